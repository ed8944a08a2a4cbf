// The permissions step of the first-run guide.
#include "UI/Settings/OnboardingView.h"

#include "App/Permissions.h"
#include "Capture/Web/BrowserExtensionConnection.h"
#include "Platform/Desktop.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/OnboardingParts.h"
#include "UI/Settings/SettingsControls.h"
#include "Util/AppRelauncher.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using Role = VeltoTypography::Role;
using SettingsControls::text;

namespace {

// Tells whether Accessibility is turned on by a switch of the desktop instead of a grant in a
// settings page. Without a PrivacyAccess service the answer is false, so the guide then behaves as
// if there were a settings page. The service is asked anew on each call; nothing is cached here.
bool accessibilityIsDesktopSwitch()
{
    Platform::PrivacyAccess* access = Platform::Services::get<Platform::PrivacyAccess>();
    return access && access->accessibilityGrant() == Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
}

// Passed on as it stands to the PrivacyAccess service, which reports through a callback whether
// something opened.
const QString automationAddress =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Automation");

// The name is read as Latin-1. A caller whose name is put together at run time passes an empty one
// and sets the object name afterwards, as permissionRow does.
VeltoButton* borderedButton(const QString& title, const char* name)
{
    VeltoButton* button = SettingsControls::secondaryButton(title);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

// Builds one permission row and stores its changing parts in the matching PermissionRowViews
// member. The status and the button title stay empty here: refreshPermissionViews fills them, so
// it has to run once the rows exist. The returned widget has no parent until the caller places it
// in a card.
QWidget* OnboardingView::permissionRow(const QString& symbol, const QString& title, const QString& detail,
                                       const QString& name)
{
    // A reference, so the assignments below land in the member itself. A name other than
    // "accessibility" selects the screen recording row, so a third permission would need a case of
    // its own here and at the pane below.
    PermissionRowViews& views = name == QLatin1String("accessibility") ? m_accessibilityRow : m_screenRecordingRow;
    auto* row = new QWidget;
    QHBoxLayout* layout = SettingsControls::row(row, 12);
    views.icon = new OnboardingParts::SymbolGlyph(symbol, 18, QFont::Normal, VeltoTheme::accent(), QSize(28, 24));
    layout->addWidget(views.icon, 0, Qt::AlignVCenter);

    auto* texts = new QWidget;
    QVBoxLayout* column = SettingsControls::column(texts, 2);
    auto* titleLine = new QWidget;
    QHBoxLayout* titleRow = SettingsControls::row(titleLine, 6);
    VeltoText* titleText = text(title, Role::Body, VeltoTheme::textPrimary());
    titleText->setWeight(QFont::DemiBold);
    titleRow->addWidget(titleText, 1);
    // A negative radius gives a capsule. refreshPermissionViews sets the same 0.12 opacity again
    // with the tone of the current state, so a change of opacity belongs in both places.
    views.statusCapsule = new OnboardingParts::FilledShape(VeltoTheme::warning(), 0.12, -1);
    // A fixed policy keeps the capsule as small as its text and margins; the title beside it takes
    // the remaining width.
    views.statusCapsule->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* capsuleRow = new QHBoxLayout(views.statusCapsule);
    capsuleRow->setContentsMargins(6, 1, 6, 1);
    views.status = text(QString(), Role::Micro, VeltoTheme::warning(), false);
    views.status->setObjectName(name + QStringLiteral("Status"));
    views.status->setWeight(QFont::DemiBold);
    capsuleRow->addWidget(views.status);
    titleRow->addWidget(views.statusCapsule, 0, Qt::AlignVCenter);
    column->addWidget(titleLine);
    column->addWidget(text(detail, Role::Caption, VeltoTheme::textSecondary()));
    // Where Accessibility is a switch of the desktop, the row turns it on itself, and says here what
    // the repair left to do (restarting what was already open).
    views.note = text(QString(), Role::Caption, VeltoTheme::warning());
    views.note->setObjectName(name + QStringLiteral("Note"));
    // Both rows get a note, but refreshPermissionViews writes and shows just the accessibility
    // one; the screen recording note stays hidden.
    views.note->setVisible(false);
    column->addWidget(views.note);
    layout->addWidget(texts, 1);

    views.button = borderedButton(QString(), "");
    views.button->setObjectName(name + QStringLiteral("Button"));
    const Permissions::SettingsPane pane = name == QLatin1String("accessibility")
                                               ? Permissions::SettingsPane::accessibility
                                               : Permissions::SettingsPane::screenRecording;
    // The pane is fixed when the row is built, while the kind of accessibility grant is asked at
    // the click. With a desktop switch the accessibility button starts the repair in
    // resetOldPermissions; in the other cases the click opens the settings for its pane.
    connect(views.button, &QAbstractButton::clicked, this, [this, pane] {
        if (pane == Permissions::SettingsPane::accessibility && accessibilityIsDesktopSwitch())
            resetOldPermissions();
        else
            Permissions::openAuthorizationSettings(pane);
    });
    layout->addWidget(views.button, 0, Qt::AlignVCenter);
    return row;
}

// Builds the whole step from top to bottom and keeps pointers to the parts that change later.
// Texts and visibility that depend on the permission state are left to refreshPermissionViews,
// called at the end; the relocation warning is decided here once and is not looked at again by
// that refresh.
QWidget* OnboardingView::makePermissionsStep()
{
    auto* step = new QWidget;
    QVBoxLayout* column = SettingsControls::column(step, 12);

    // 1. Heading and the re-test.
    auto* header = new QWidget;
    QHBoxLayout* headerRow = SettingsControls::row(header, 8);
    auto* headings = new QWidget;
    QVBoxLayout* headingColumn = SettingsControls::column(headings, 2);
    VeltoText* title = text(L("Enable system permissions as needed"), Role::CardTitle, VeltoTheme::textPrimary());
    title->setWeight(QFont::DemiBold);
    headingColumn->addWidget(title);
    headingColumn->addWidget(text(L("Authorization is only required when using the corresponding function. You can "
                                    "skip it at any time and complete it in \"Settings → Permissions and About\"."),
                                  Role::Caption, VeltoTheme::textSecondary()));
    headerRow->addWidget(headings, 1);
    VeltoButton* retest = borderedButton(L("Retest"), "onboardingRetest");
    retest->setSymbol(QStringLiteral("arrow.clockwise"));
    connect(retest, &QAbstractButton::clicked, this, &OnboardingView::testPermissions);
    headerRow->addWidget(retest, 0, Qt::AlignVCenter);
    column->addWidget(header);

    // 2. Accessibility, always in view.
    column->addWidget(veltoCard(
        permissionRow(QStringLiteral("hand.tap"), L("Accessibility functions (recommended to be turned on first)"),
                      L("Required for the selection toolbar and for writing translations back to the original input "
                        "box."),
                      QStringLiteral("accessibility")),
        13, 12));

    // 3. The optional permissions, collapsed at first.
    auto* optional = new QWidget;
    // No spacing here: the gap under the heading is a margin inside the collapsible content, so it
    // disappears together with the content when that is hidden.
    QVBoxLayout* optionalColumn = SettingsControls::column(optional, 0);
    auto* disclosure = new VeltoButton(HoverButtonStyle{});
    disclosure->setObjectName(QStringLiteral("onboardingOptionalPermissions"));
    // The button shows a widget instead of a text of its own, so assistive tools get its name from
    // here.
    disclosure->setAccessibleName(L("Optional permissions (enable when needed)"));
    auto* disclosureLabel = new QWidget;
    QHBoxLayout* disclosureRow = SettingsControls::row(disclosureLabel, 6);
    disclosureRow->setContentsMargins(2, 3, 2, 3);
    m_optionalChevron = new OnboardingParts::SymbolGlyph(QStringLiteral("chevron.down"), 11, QFont::DemiBold,
                                                         VeltoTheme::textSecondary(), QSize(14, 14));
    disclosureRow->addWidget(m_optionalChevron);
    disclosureRow->addWidget(text(L("Optional permissions (enable when needed)"), Role::BodyMedium,
                                  VeltoTheme::textPrimary(), false));
    disclosureRow->addStretch(1);
    disclosure->setContent(disclosureLabel);
    optionalColumn->addWidget(disclosure);

    m_optionalContent = new QWidget;
    QVBoxLayout* optionalCards = SettingsControls::column(m_optionalContent, 10);
    optionalCards->setContentsMargins(0, 8, 0, 0);
    optionalCards->addWidget(veltoCard(
        permissionRow(QStringLiteral("rectangle.on.rectangle.angled"), L("Screen recording (required for OCR and Office)"),
                      L("Used for screenshot translation, picture captioning, LibreOffice visible page recognition and "
                        "system audio subtitles."),
                      QStringLiteral("screenRecording")),
        13, 12));

    auto* automation = new QWidget;
    QHBoxLayout* automationRow = SettingsControls::row(automation, 12);
    automationRow->addWidget(new OnboardingParts::SymbolGlyph(QStringLiteral("scope"), 18, QFont::Normal,
                                                              VeltoTheme::accent(), QSize(28, 24)),
                             0, Qt::AlignVCenter);
    auto* automationTexts = new QWidget;
    QVBoxLayout* automationColumn = SettingsControls::column(automationTexts, 2);
    VeltoText* automationTitle = text(L("Automation & browser switch (for web page translation)"), Role::Body,
                                      VeltoTheme::textPrimary());
    automationTitle->setWeight(QFont::DemiBold);
    automationColumn->addWidget(automationTitle);
    automationColumn->addWidget(text(L("For webpage translation, grant Automation permission when the system asks. See "
                                       "Settings → Permissions for browser-specific steps and checks."),
                                     Role::Caption, VeltoTheme::textSecondary()));
    m_automationNote = text(L("This desktop has no settings page for automation; browsers are driven without one."),
                            Role::Caption, VeltoTheme::warning());
    m_automationNote->setObjectName(QStringLiteral("onboardingAutomationNote"));
    m_automationNote->setVisible(false);
    automationColumn->addWidget(m_automationNote);
    automationRow->addWidget(automationTexts, 1);
    VeltoButton* openAutomation = borderedButton(L("Open automation settings"), "onboardingOpenAutomation");
    connect(openAutomation, &QAbstractButton::clicked, this, [this] {
        // Strict parsing rejects a malformed address instead of repairing it. In that case, or
        // without the service, the click ends here and the note keeps its present state.
        const QUrl address(automationAddress, QUrl::StrictMode);
        Platform::PrivacyAccess* access = Platform::Services::get<Platform::PrivacyAccess>();
        if (!address.isValid() || !access)
            return;
        // The callback holds a guarded pointer, which turns null when the label is destroyed, so
        // an answer that arrives after the guide has closed does nothing. The note is also hidden
        // again when a later attempt does open.
        QPointer<VeltoText> note = m_automationNote;
        // Where nothing opens, the card says so instead of staying silent.
        access->openSettingsAddress(address, [note](bool opened) {
            if (note)
                note->setVisible(!opened);
        });
    });
    automationRow->addWidget(openAutomation, 0, Qt::AlignVCenter);
    optionalCards->addWidget(veltoCard(automation, 13, 12));
    m_optionalContent->setVisible(m_showOptionalPermissions);
    optionalColumn->addWidget(m_optionalContent);
    // The symbol points down, which is the open state. Turned by -90 degrees, counter-clockwise on
    // screen, it points right for the closed state. The click handler below uses the same pair of
    // angles, and content and chevron must change together.
    m_optionalChevron->setRotation(m_showOptionalPermissions ? 0 : -90);
    connect(disclosure, &QAbstractButton::clicked, this, [this] {
        m_showOptionalPermissions = !m_showOptionalPermissions;
        m_optionalContent->setVisible(m_showOptionalPermissions);
        m_optionalChevron->setRotation(m_showOptionalPermissions ? 0 : -90);
    });
    column->addWidget(veltoCard(optional, 13, 12));

    // 4. A copy run from where the system does not keep permissions.
    const QString bundlePath = Permissions::bundlePath();
    if (needsRelocationWarning(bundlePath)) {
        auto* warning = new QWidget;
        warning->setObjectName(QStringLiteral("onboardingRelocationWarning"));
        QVBoxLayout* warningColumn = SettingsControls::column(warning, 6);
        warningColumn->addWidget(text(Lf("The current running location is not in the installed location (%1$@), so the "
                                         "system will not keep the permissions granted in its settings. It is "
                                         "recommended to install Veltora Pro before opening it.",
                                         bundlePath),
                                      Role::Caption, VeltoTheme::warning()));
        VeltoButton* openFolder = borderedButton(L("Open application folder"), "onboardingOpenApplicationFolder");
        // Opens the prefix of the installation, which is not the running location named in the
        // warning. A missing desktop service and a failed open end the same way: a line in the log
        // and nothing on screen.
        connect(openFolder, &QAbstractButton::clicked, this, [] {
            Platform::Desktop* desktop = Platform::Services::get<Platform::Desktop>();
            const QString folder = BrowserExtensionConnection::Installation::current().prefix;
            if (!desktop || !desktop->open(folder))
                Log::warn(QStringLiteral("opening the installed location failed"));
        });
        warningColumn->addWidget(openFolder, 0, Qt::AlignLeft);
        column->addWidget(veltoCard(warning, 12, 12));
    }

    // 5. The reset of stale records, while a permission is missing.
    auto* reset = new QWidget;
    QVBoxLayout* resetColumn = SettingsControls::column(reset, 6);
    resetColumn->addWidget(text(L("If the accessibility bus is on but a permission still shows as not granted, restart "
                                  "Veltora Pro; applications opened before the bus was turned on must be restarted "
                                  "too before they can be read."),
                                Role::Caption, VeltoTheme::warning()));
    // Side by side where they fit; the long reset title stacks them in narrow languages.
    auto* buttons = new OnboardingParts::WrappingRow(8);
    buttons->setObjectName(QStringLiteral("onboardingResetButtons"));
    // The title is empty because it depends on whether a reset is running; refreshPermissionViews
    // sets it together with the enabled state.
    m_resetButton = borderedButton(QString(), "onboardingResetPermissions");
    connect(m_resetButton, &QAbstractButton::clicked, this, &OnboardingView::resetOldPermissions);
    buttons->addWidget(m_resetButton);
    auto* relaunch = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Restart the app to take effect"));
    relaunch->setObjectName(QStringLiteral("onboardingRelaunch"));
    relaunch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(relaunch, &QAbstractButton::clicked, this, [] { AppRelauncher::relaunch(); });
    buttons->addWidget(relaunch);
    resetColumn->addWidget(buttons);
    m_resetStatusText = text(QString(), Role::Micro, VeltoTheme::textSecondary());
    m_resetStatusText->setObjectName(QStringLiteral("onboardingResetStatus"));
    resetColumn->addWidget(m_resetStatusText);
    // The card is kept so that the text, both buttons and the status line can be shown or hidden
    // as one.
    m_resetCard = veltoCard(reset, 12, 12);
    m_resetCard->setObjectName(QStringLiteral("onboardingResetCard"));
    column->addWidget(m_resetCard);

    // Has to come last: the rows, the reset button and the status line were created without their
    // texts, and the reset card is still visible whatever the state.
    refreshPermissionViews();
    return step;
}

// Brings the widgets of the step in line with the stored state: the two granted flags,
// m_resettingPermissions and m_resetStatus. It asks for no permission itself, so whoever changes
// that state has to call it afterwards. Parts that were not built are skipped.
void OnboardingView::refreshPermissionViews()
{
    const bool desktopSwitch = accessibilityIsDesktopSwitch();
    const auto showRow = [](PermissionRowViews& views, bool granted, const QString& missingTitle) {
        // permissionRow assigns the button last, so once it is set the icon, the status, its
        // capsule and the note are set as well.
        if (!views.button)
            return;
        const VeltoTheme::DynamicColor& tone = granted ? VeltoTheme::success() : VeltoTheme::warning();
        // The icon of a missing permission takes the accent colour, while the status text and its
        // capsule take the warning tone; once granted, all three share the success colour.
        views.icon->setColor(granted ? VeltoTheme::success() : VeltoTheme::accent());
        views.status->setText(granted ? L("Ready") : L("Pending authorization"));
        views.status->setColor(tone);
        views.statusCapsule->setFill(tone, 0.12);
        views.button->setText(granted ? L("Authorized") : missingTitle);
        views.button->setEnabled(!granted);
    };
    showRow(m_accessibilityRow, m_accessibilityGranted,
            desktopSwitch ? L("Turn on accessibility") : L("Go to authorization"));
    showRow(m_screenRecordingRow, m_screenRecordingGranted, L("Go to authorization"));
    // Must follow showRow, which enables the button whenever the permission is missing. Without
    // this the button would look usable during a running repair, though resetOldPermissions would
    // ignore the click.
    if (desktopSwitch && m_accessibilityRow.button && m_resettingPermissions)
        m_accessibilityRow.button->setEnabled(false);
    // The row's note speaks only once the user has run the repair here: then it says what is left
    // to do, naming the applications that still need a restart, or why the repair failed.
    if (m_accessibilityRow.note) {
        QString note;
        // While the repair runs, the note shows its progress text. After it ends with access
        // granted, the list of applications to restart takes over if it is not empty; otherwise
        // the repair's own message stays. Before the first repair m_resetStatus has no value, so
        // the note is empty and hidden.
        if (desktopSwitch && m_resetStatus) {
            const QString restart = m_accessibilityGranted && !m_resettingPermissions
                                        ? Permissions::restartApplicationsNote()
                                        : QString();
            note = restart.isEmpty() ? *m_resetStatus : restart;
        }
        m_accessibilityRow.note->setText(note);
        m_accessibilityRow.note->setVisible(!note.isEmpty());
    }
    // Stale records exist only where the system keeps them: a desktop switch has its repair in
    // the row above, and nothing here would be restarted for it.
    if (m_resetCard)
        m_resetCard->setVisible(!desktopSwitch && !(m_accessibilityGranted && m_screenRecordingGranted));
    if (m_resetButton) {
        m_resetButton->setText(m_resettingPermissions ? L("Resetting...")
                                                      : L("Permissions invalid after upgrade? Reset old records with "
                                                          "one click"));
        m_resetButton->setEnabled(!m_resettingPermissions);
    }
    // The same status also feeds the note of the accessibility row. With a desktop switch the
    // reset card is hidden, so the text is seen there and not twice.
    if (m_resetStatusText) {
        m_resetStatusText->setText(m_resetStatus.value_or(QString()));
        m_resetStatusText->setVisible(m_resetStatus.has_value());
    }
}

// Runs the reset in the background and carries its outcome back to the guide. Both the reset
// button and, with a desktop switch, the accessibility row's button come here. The flag and the
// progress text are set first and shown at once; the finished handler then replaces the text,
// clears the flag and tests the permissions again.
void OnboardingView::resetOldPermissions()
{
    // A second call during a running reset is dropped, so two resets started from this guide do
    // not overlap.
    if (m_resettingPermissions)
        return;
    m_resettingPermissions = true;
    m_resetStatus = accessibilityIsDesktopSwitch() ? L("Turning on the desktop's accessibility...")
                                                   : L("Cleaning up old TCC permission records...");
    refreshPermissionViews();
    // Sent once at the start and once at the end, so that listeners can follow both changes of the
    // running state.
    Q_EMIT permissionStateChanged();
    // The reset blocks on the system's tools; the guide stays responsive meanwhile. Should the
    // guide close first, the reset still runs to its end and nobody hears of it.
    auto* watcher = new QFutureWatcher<QString>(this);
    connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
        // The future has finished by now, so result() returns without waiting. The flag has to be
        // cleared before the refresh, or the buttons would stay disabled.
        m_resetStatus = watcher->result();
        m_resettingPermissions = false;
        // The watcher is still sending its signal at this point, so it may not be deleted
        // directly.
        watcher->deleteLater();
        refreshPermissionViews();
        testPermissions();
        Q_EMIT permissionStateChanged();
        // Applications that follow the switch join the bus in the seconds after it turns on: the
        // row's note is written again then, so it stops naming them.
        if (accessibilityIsDesktopSwitch() && m_accessibilityGranted)
            QTimer::singleShot(Permissions::busSettleMs, this, &OnboardingView::refreshPermissionViews);
    });
    // Set after the connection above: a reset that ended very quickly could otherwise finish
    // unheard. The function runs on a thread of the global pool, so it must not touch widgets; the
    // handler runs in the guide's own thread.
    watcher->setFuture(QtConcurrent::run(&Permissions::resetStaleTCCPermissions));
}
