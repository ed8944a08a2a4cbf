/*
 * Builds a settings page of five sections once, in the constructor, and afterwards changes their
 * views in place. A timer armed while the page is shown calls tick, which reads the permissions
 * and the state of the community edition again, updates the views and arms the next tick. The
 * self-test runs as a coroutine and the permission repair on a worker thread; both bring their
 * result back to the page, store it in members and call a refresh method that derives the views
 * from those members. So members are changed first and the refresh follows, and a flag for each of
 * the two jobs keeps it from running twice at once.
 */
#include "UI/Settings/PermissionsTab.h"

#include "App/Account/AccountSessionStore.h"
#include "App/Account/CommunityEditionImport.h"
#include "App/BuildInfo.h"
#include "App/Permissions.h"
#include "Capture/Web/BrowserExtensionConnection.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoInlineBanner.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Settings/BrowserExtensionConnectionSection.h"
#include "UI/Settings/BrowserSwitchRow.h"
#include "UI/Settings/CommunityImportSheet.h"
#include "UI/Settings/SettingsControls.h"
#include "UI/Settings/SettingsDivider.h"
#include "UI/Settings/SoftwareUpdateRow.h"
#include "UI/Settings/UpdateAndPrivacyToggles.h"
#include "Util/AppRelauncher.h"
#include "Util/Localization.h"

#include <QCoroFuture>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent>

using Role = VeltoTypography::Role;

namespace {

// A symbol drawn in a theme colour, named for assistive technologies by its symbol; its "tone"
// names the colour.
class SymbolView final : public QWidget {
public:
    // The accessible name is also the drawing input: paintEvent paints whatever symbol it names,
    // and showPermission compares it to see whether the view is still right. Giving it a
    // friendlier text would change the picture and that comparison. The colour is kept unresolved,
    // so each paint takes the value the theme has at that moment.
    SymbolView(const QString& symbol, const VeltoTheme::DynamicColor& color, const char* tone, int side)
        : m_color(color)
    {
        setFixedSize(side, side);
        setAccessibleName(symbol);
        setProperty("tone", QString::fromLatin1(tone));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        VeltoSymbols::paint(painter, accessibleName(), QRectF(rect()), m_color.resolve(this));
    }

private:
    VeltoTheme::DynamicColor m_color;
};

// The self-test's lines on a muted rounded box with a hairline edge.
class ReportBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A stroke is centred on its path, so the box is inset by half the 0.75 pen. With a width
        // of 100 the path runs from 0.375 to 99.625 and the stroke covers 0 to 100; without the
        // inset its outer half would be clipped at the widget's edge.
        const QRectF area = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
        QPainterPath shape;
        shape.addRoundedRect(area, 10, 10);
        painter.fillPath(shape, VeltoTheme::surfaceMuted().resolve(this));
        painter.setPen(QPen(VeltoTheme::hairline().resolve(this), 0.75));
        painter.drawPath(shape);
    }
};

VeltoText* caption(const QString& text, double lineSpacing = 0)
{
    VeltoText* view = SettingsControls::text(text, Role::Caption, VeltoTheme::textSecondary());
    view->setLineSpacing(lineSpacing);
    return view;
}

QHBoxLayout* buttonLine(QWidget* host)
{
    QHBoxLayout* line = SettingsControls::row(host, 8);
    line->setAlignment(Qt::AlignVCenter);
    return line;
}

// The service may be absent: desktopSwitch and refreshRows both test the pointer before using it.
Platform::PrivacyAccess* privacy()
{
    return Platform::Services::get<Platform::PrivacyAccess>();
}

} // namespace

// The account store is only handed on to the About section. The sections are added in the order
// the user sees them.
PermissionsTab::PermissionsTab(AccountSessionStore& account, Seams seams, QWidget* parent)
    : VeltoSettingsPage(parent)
    , m_seams(std::move(seams))
{
    setObjectName(QStringLiteral("permissionsTab"));
    // Each seam is filled on its own, so a test can replace the clock alone and keep the real
    // self-test and repair. After these three checks no seam is empty, which is why later code
    // calls them without testing.
    if (!m_seams.runSelfTest)
        m_seams.runSelfTest = [] { return SelfTest::runAll(false); };
    if (!m_seams.resetPermissions)
        m_seams.resetPermissions = &Permissions::resetStaleTCCPermissions;
    if (!m_seams.clock)
        m_seams.clock = UiClock::system();

    addSection(makeSelfTestSection());
    addSection(makePermissionsSection());
    addSection(makeBrowsersSection());
    addSection(new BrowserExtensionConnectionSection);
    addSection(makeAboutSection(account));
}

PermissionsTab::~PermissionsTab()
{
    // By the time the base destructors run, this class's hideEvent can no longer be reached, so a
    // tick still waiting has to be cancelled here.
    if (m_pendingTick)
        m_pendingTick->cancel();
}

QString PermissionsTab::version(const BuildInfo& info)
{
    return info.shortVersion.isEmpty() ? QStringLiteral("1.0") : info.shortVersion;
}

QString PermissionsTab::build(const BuildInfo& info)
{
    return info.buildVersion.isEmpty() ? QStringLiteral("1") : info.buildVersion;
}

// The checks compare plain text and are case-sensitive. "/Applications/X.app" and
// "/Applications/Tools/X.app" do not warn; "/home/u/X.app" does, and so does
// "/home/u/Applications/X.app", because the folder must be at the start of the path.
// "/opt/x/bin/x" and an empty path do not end in ".app" and give false. A translocated path warns
// whatever its ending.
bool PermissionsTab::locationWarns(const QString& path)
{
    if (path.contains(QLatin1String("/AppTranslocation/")))
        return true;
    return path.endsWith(QLatin1String(".app")) && !path.startsWith(QLatin1String("/Applications/"));
}

// ---- self-test

VeltoSettingsSection* PermissionsTab::makeSelfTestSection()
{
    auto* section = new VeltoSettingsSection(L("Self-test"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 12);
    auto* line = new QWidget;
    QHBoxLayout* lineLayout = buttonLine(line);
    m_selfTestButton = SettingsControls::secondaryButton(L("Run self-test"));
    m_selfTestButton->setObjectName(QStringLiteral("runSelfTestButton"));
    connect(m_selfTestButton, &QAbstractButton::clicked, this, &PermissionsTab::runSelfTest);
    lineLayout->addWidget(m_selfTestButton);
    lineLayout->addStretch(1);
    column->addWidget(line);
    auto* holder = new QWidget;
    m_reportHolder = SettingsControls::column(holder, 0);
    column->addWidget(holder);
    section->addRow(content);
    // The report is still empty here, so this creates no box; the call matters once a test has
    // finished.
    rebuildReport();
    return section;
}

void PermissionsTab::runSelfTest()
{
    // The button is disabled during a run, but this method is public and can be called directly,
    // so the flag is what prevents a second run.
    if (m_testing)
        return;
    m_testing = true;
    refreshSelfTestButton();
    // The returned task is dropped on purpose: a QCoro task starts at once and keeps running
    // without its handle.
    runSelfTestTask(this);
}

// A static coroutine with a guarded pointer passed by value: the pointer is kept in the
// coroutine's frame and becomes null if the page is destroyed during the wait. The first use needs
// no check, because the caller passes itself and the body runs synchronously up to the first
// suspension.
QCoro::Task<> PermissionsTab::runSelfTestTask(QPointer<PermissionsTab> self)
{
    // After this line the page may be gone, so nothing of it may be touched before the check that
    // follows.
    QList<SelfTest::Line> lines = co_await self->m_seams.runSelfTest();
    if (!self)
        co_return;
    // The report and the flag are set before the two refreshes, which read nothing else.
    self->m_report = std::move(lines);
    self->m_testing = false;
    self->refreshSelfTestButton();
    self->rebuildReport();
}

void PermissionsTab::refreshSelfTestButton()
{
    m_selfTestButton->setText(m_testing ? L("Running…") : L("Run self-test"));
    m_selfTestButton->setEnabled(!m_testing);
}

void PermissionsTab::rebuildReport()
{
    // deleteLater acts only when control is back in the event loop. Hiding the old box first keeps
    // it from showing beside its replacement until then, and clearing the pointer makes
    // reportBox() return null when the report is empty.
    if (m_reportBox) {
        m_reportBox->hide();
        m_reportBox->deleteLater();
        m_reportBox = nullptr;
    }
    if (m_report.isEmpty())
        return;
    m_reportBox = new ReportBox;
    m_reportBox->setObjectName(QStringLiteral("selfTestReport"));
    QVBoxLayout* lines = SettingsControls::column(m_reportBox, 8);
    lines->setContentsMargins(12, 12, 12, 12);
    // as_const keeps the loop from detaching the implicitly shared list. The symbol is chosen by
    // `ok` first and `available` second: a line that is ok gets the check mark whatever
    // `available` says, one that is not ok but available gets the cross, and one that is neither
    // gets the minus.
    for (const SelfTest::Line& result : std::as_const(m_report)) {
        auto* line = new QWidget;
        // Each line carries its check's name as object name, so a single result can be found among
        // the report's children; its symbol is found below it as "state".
        line->setObjectName(result.name);
        QHBoxLayout* lineLayout = SettingsControls::row(line, 8);
        lineLayout->setAlignment(Qt::AlignTop);
        // A failed check is a warning to look at, not an error of the application.
        SymbolView* symbol =
            result.ok ? new SymbolView(QStringLiteral("checkmark.circle.fill"), VeltoTheme::success(), "success", 16)
            : result.available
                ? new SymbolView(QStringLiteral("xmark.circle.fill"), VeltoTheme::warning(), "warning", 16)
                : new SymbolView(QStringLiteral("minus.circle"), VeltoTheme::textSecondary(), "textSecondary", 16);
        symbol->setObjectName(QStringLiteral("state"));
        lineLayout->addWidget(symbol, 0, Qt::AlignTop);
        auto* text = new QWidget;
        QVBoxLayout* textLayout = SettingsControls::column(text, 2);
        textLayout->addWidget(SettingsControls::text(result.name, Role::BodyMedium, VeltoTheme::textPrimary()));
        VeltoText* detail = caption(result.detail, 2);
        textLayout->addWidget(detail);
        lineLayout->addWidget(text, 1);
        lines->addWidget(line);
    }
    m_reportHolder->addWidget(m_reportBox);
}

// ---- permissions

namespace {

// Where Accessibility is the desktop's switch there is no settings page to open, and no
// permission at all for screen capture (X11) or for scripting the browser this program opens.
bool desktopSwitch(Platform::PrivacyAccess* access)
{
    // Without the service this is false, so the page takes the form for systems with permission
    // records: settings buttons visible and, as both permissions then count as missing, the repair
    // banner too.
    return access && access->accessibilityGrant() == Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
}

} // namespace

// Creates the views for both kinds of desktop, whichever one is running. Which of them are
// visible, and the texts that vary, is decided by refreshRows alone, so a new view that depends on
// state needs its line there as well.
VeltoSettingsSection* PermissionsTab::makePermissionsSection()
{
    auto* section = new VeltoSettingsSection(L("System permissions"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 10);
    m_rows = new QWidget;
    m_rows->setObjectName(QStringLiteral("permissionRows"));
    QVBoxLayout* rows = SettingsControls::column(m_rows, 10);

    // An empty action leaves this row's button unconnected; refreshRows keeps it hidden by passing
    // false for canOpenSettings.
    m_automationRow = permissionRow(Permissions::displayName(Permissions::SettingsPane::automation), {});
    rows->addWidget(m_automationRow.row);
    rows->addWidget(new SettingsDivider);
    m_accessibilityRow = permissionRow(Permissions::displayName(Permissions::SettingsPane::accessibility), [] {
        Permissions::openAuthorizationSettings(Permissions::SettingsPane::accessibility);
    });
    // Where Accessibility is the desktop's switch, the row turns it on itself.
    m_turnOnButton = SettingsControls::secondaryButton(L("Turn on accessibility"));
    m_turnOnButton->setObjectName(QStringLiteral("turnOnAccessibilityButton"));
    // This button, the banner's button and the link below all start the same method, so they share
    // its running flag and its status message.
    connect(m_turnOnButton, &QAbstractButton::clicked, this, &PermissionsTab::resetOldPermissions);
    // Added behind the row's own settings button. refreshRows shows at most one of the two: the
    // settings button needs a desktop without the switch, this one a desktop with it.
    m_accessibilityRow.row->layout()->addWidget(m_turnOnButton);
    rows->addWidget(m_accessibilityRow.row);
    rows->addWidget(new SettingsDivider);
    m_screenRow = permissionRow(Permissions::displayName(Permissions::SettingsPane::screenRecording), [] {
        Permissions::openAuthorizationSettings(Permissions::SettingsPane::screenRecording);
    });
    rows->addWidget(m_screenRow.row);

    // The location cannot change while the process runs, so the warning is built once here, or not
    // at all, and refreshRows does not deal with it.
    const QString path = BuildInfo::current().bundlePath;
    if (locationWarns(path)) {
        rows->addWidget(new SettingsDivider);
        auto* banner = new VeltoInlineBanner(
            VeltoInlineBanner::Tone::Warning,
            Lf("The current running location is not the installed location (%1$@), and the desktop may not keep the "
               "permissions granted to it. Please install Veltora Pro and open the installed copy.",
               path),
            std::nullopt);
        banner->setObjectName(QStringLiteral("locationWarning"));
        rows->addWidget(banner);
        auto* line = new QWidget;
        QHBoxLayout* lineLayout = buttonLine(line);
        VeltoButton* open = SettingsControls::secondaryButton(L("Open application folder"));
        // Opens the prefix of the installation record, not the running path that the banner names.
        connect(open, &QAbstractButton::clicked, this, [] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(BrowserExtensionConnection::Installation::current().prefix));
        });
        lineLayout->addWidget(open);
        lineLayout->addStretch(1);
        rows->addWidget(line);
    }

    // The repair offer: a banner with its buttons while a permission is missing, else a link.
    m_repairDivider = new SettingsDivider;
    rows->addWidget(m_repairDivider);
    m_repairBanner = new QWidget;
    QVBoxLayout* repair = SettingsControls::column(m_repairBanner, 10);
    auto* banner = new VeltoInlineBanner(
        VeltoInlineBanner::Tone::Warning,
        L("Text in other applications can only be read while the desktop's accessibility switch is on. Click "
          "\"Turn on accessibility\" to turn it on; applications that were already open, Veltora Pro among them, "
          "read their text only after they restart: then click \"Restart the app for permissions to take "
          "effect\"."),
        std::nullopt);
    banner->setObjectName(QStringLiteral("resetBanner"));
    repair->addWidget(banner);
    auto* line = new QWidget;
    QHBoxLayout* lineLayout = buttonLine(line);
    m_resetButton = SettingsControls::secondaryButton(L("Turn on accessibility"));
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    connect(m_resetButton, &QAbstractButton::clicked, this, &PermissionsTab::resetOldPermissions);
    lineLayout->addWidget(m_resetButton);
    auto* restart = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Restart the app for permissions to take effect"));
    restart->setObjectName(QStringLiteral("restartButton"));
    connect(restart, &QAbstractButton::clicked, this, [] { AppRelauncher::relaunch(); });
    lineLayout->addWidget(restart);
    lineLayout->addStretch(1);
    repair->addWidget(line);
    rows->addWidget(m_repairBanner);
    // Created without a label; refreshRows supplies it, since the text depends on whether a repair
    // is running.
    m_resetLink = new VeltoButton(HoverButtonStyle{}, QString());
    m_resetLink->setObjectName(QStringLiteral("resetLink"));
    m_resetLink->setLabelFont(VeltoTypography::caption());
    m_resetLink->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_resetLink, &QAbstractButton::clicked, this, &PermissionsTab::resetOldPermissions);
    rows->addWidget(m_resetLink, 0, Qt::AlignLeft);
    m_resetStatusText = caption(QString());
    m_resetStatusText->setObjectName(QStringLiteral("resetStatus"));
    rows->addWidget(m_resetStatusText);

    column->addWidget(m_rows);
    section->addRow(content);
    // Must come after all the views above exist, because refreshRows uses their pointers without
    // checking them.
    refreshRows();
    return section;
}

// Builds the fixed parts of a row and returns pointers to the parts that change. The symbol holder
// and the detail text stay empty until showPermission fills them, so each row needs a refresh
// before it is complete.
PermissionsTab::PermissionRow PermissionsTab::permissionRow(const QString& name, std::function<void()> action)
{
    PermissionRow views;
    views.row = new QWidget;
    views.row->setObjectName(name);
    QHBoxLayout* layout = SettingsControls::row(views.row, 10);
    views.symbol = new QWidget;
    // The holder has the size of the symbol itself, so the texts do not move while the symbol is
    // missing or being replaced.
    views.symbol->setFixedSize(18, 18);
    views.symbolLayout = new QHBoxLayout(views.symbol);
    views.symbolLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(views.symbol, 0, Qt::AlignVCenter);
    auto* text = new QWidget;
    QVBoxLayout* textLayout = SettingsControls::column(text, 2);
    textLayout->addWidget(SettingsControls::text(name, Role::Body, VeltoTheme::textPrimary()));
    views.detail = caption(QString());
    textLayout->addWidget(views.detail);
    layout->addWidget(text, 1, Qt::AlignVCenter);
    views.button = SettingsControls::secondaryButton(L("Open settings"));
    views.button->setObjectName(QStringLiteral("openSettingsButton"));
    // Calling an empty std::function throws, so a row without an action gets no connection. The
    // row is the context object, which ends the connection with it.
    if (action)
        connect(views.button, &QAbstractButton::clicked, views.row, [action = std::move(action)] { action(); });
    layout->addWidget(views.button, 0, Qt::AlignVCenter);
    return views;
}

void PermissionsTab::showPermission(PermissionRow& views, const QString& detail, std::optional<bool> granted,
                                    bool canOpenSettings)
{
    // The state symbol is the one view replaced; the row, its texts and its button stay, so
    // focus and the page's scroll position stay where they are.
    const QString symbol = !granted ? QStringLiteral("minus.circle")
                           : *granted ? QStringLiteral("checkmark.circle.fill")
                                      : QStringLiteral("xmark.circle.fill");
    // Null on a row's first refresh. Later the view is found by the object name set below, so
    // nothing else under the holder may be called "state".
    auto* current = views.symbol->findChild<SymbolView*>(QStringLiteral("state"));
    // Comparing the symbol is enough to catch a change of colour too, since each of the three
    // symbols goes with exactly one tone.
    if (!current || current->accessibleName() != symbol) {
        // Deleted at once, not with deleteLater: the old view leaves the layout before the new one
        // enters, and the next refresh cannot find it by name. On the first refresh the pointer is
        // null and delete does nothing.
        delete current;
        SymbolView* view = !granted ? new SymbolView(symbol, VeltoTheme::textSecondary(), "textSecondary", 18)
                           : *granted ? new SymbolView(symbol, VeltoTheme::success(), "success", 18)
                                      : new SymbolView(symbol, VeltoTheme::danger(), "danger", 18);
        view->setObjectName(QStringLiteral("state"));
        views.symbolLayout->addWidget(view);
    }
    views.detail->setText(detail);
    views.button->setVisible(canOpenSettings);
}

// Reads the system once and derives every changing view of the section from that reading plus
// m_resettingPermissions and m_resetStatus. It keeps no result of its own, so it may be called at
// any time after the section is built, as often as needed.
void PermissionsTab::refreshRows()
{
    // Publishes the refresh counter on the rows' container. Callers raise the counter before they
    // call this method.
    m_rows->setProperty("tick", m_permissionTick);
    Platform::PrivacyAccess* access = privacy();
    // A missing service counts as not granted, for both permissions.
    const bool accessibility = access && access->isAccessibilityTrusted(false);
    const bool screenRecording = access && access->screenCaptureGranted();
    const bool linuxDesktop = desktopSwitch(access);

    showPermission(m_automationRow,
                   L("Not needed here: Veltora Pro runs page scripts only in the browser window it opens itself, which "
                     "asks for no permission."),
                   std::nullopt, false);
    const QString readsWindows = L("Used to read text in any App window (universal crawl path).");
    // After a repair run here, the row says what is left to do: restarting the applications that
    // were already open (named where they are known), or why the switch stayed off.
    QString repairNote;
    // While the repair runs, the note is its progress message. Once it has ended with the switch
    // on, the note about restarting applications takes its place; if that note is empty, or the
    // switch is still off, the repair's own message is shown. m_resetStatus is never cleared, so
    // later ticks work the note out again and it changes when the switch does.
    if (linuxDesktop && m_resetStatus) {
        if (accessibility && !m_resettingPermissions)
            repairNote = Permissions::restartApplicationsNote();
        if (repairNote.isEmpty())
            repairNote = *m_resetStatus;
    }
    showPermission(m_accessibilityRow,
                   repairNote.isEmpty() ? readsWindows : readsWindows + QLatin1Char(' ') + repairNote, accessibility,
                   !linuxDesktop);
    m_turnOnButton->setVisible(linuxDesktop && !accessibility);
    m_turnOnButton->setText(m_resettingPermissions ? L("Resetting...") : L("Turn on accessibility"));
    m_turnOnButton->setEnabled(!m_resettingPermissions);
    const QString ocr = L("Used for OCR back-up: recognize text locally after intercepting the current window.");
    // On a desktop with the switch only the text and the button differ; the symbol still follows
    // what the service reports.
    showPermission(m_screenRow,
                   linuxDesktop ? ocr + QLatin1Char(' ') + L("No permission is needed for it on X11.") : ocr,
                   screenRecording, !linuxDesktop);

    // The record repair and its restart belong to systems that keep permission records; a
    // desktop switch is repaired in its row, and no restart of this application is needed.
    const bool missing = !accessibility || !screenRecording;
    // With permission records, accessibility on and screen capture off count as missing: the
    // banner shows and the link hides. With both on it is the other way round. On a desktop with
    // the switch all three are hidden, and so is the status text below, because the accessibility
    // row carries the message instead.
    m_repairDivider->setVisible(!linuxDesktop);
    m_repairBanner->setVisible(!linuxDesktop && missing);
    m_resetLink->setVisible(!linuxDesktop && !missing);
    m_resetButton->setText(m_resettingPermissions ? L("Resetting...") : L("Turn on accessibility"));
    m_resetButton->setEnabled(!m_resettingPermissions);
    m_resetLink->setText(m_resettingPermissions ? L("Resetting...")
                                                : L("If other applications cannot be read after an update, click here "
                                                    "to turn the desktop's accessibility on again."));
    m_resetLink->setEnabled(!m_resettingPermissions);
    m_resetStatusText->setText(m_resetStatus.value_or(QString()));
    m_resetStatusText->setVisible(!linuxDesktop && m_resetStatus.has_value());
}

// Returns at once; the outcome arrives later through m_resetStatus.
void PermissionsTab::resetOldPermissions()
{
    if (m_resettingPermissions)
        return;
    // Set before the refresh, so that all three repair controls are disabled and the progress
    // message is visible before the work starts.
    m_resettingPermissions = true;
    m_resetStatus = L("Turning on the desktop's accessibility...");
    refreshRows();
    // The repair runs child processes and waits for them: never on the main thread.
    QPointer<PermissionsTab> self(this);
    // The function is copied into the task, so the worker thread does not reach into the page.
    // Dropping the local future at the end of this method does not wait for the work.
    QFuture<QString> repair = QtConcurrent::run(m_seams.resetPermissions);
    // Passing the page as context makes the continuation run in the page's thread, where widgets
    // may be changed.
    repair.then(this, [self](const QString& message) {
        if (!self)
            return;
        // The message, the flag and the counter are all in place before refreshRows reads them;
        // with the flag still set, the controls would stay disabled until the next tick.
        self->m_resetStatus = message;
        self->m_resettingPermissions = false;
        ++self->m_permissionTick;
        self->refreshRows();
    });
}

// ---- browsers

VeltoSettingsSection* PermissionsTab::makeBrowsersSection()
{
    auto* section = new VeltoSettingsSection(L("Browser scripting permissions"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 10);
    bool first = true;
    // The list is read once, while the page is built. Dividers go in front of each row but the
    // first, and the one after the loop separates the rows from the hint.
    for (const BrowserScriptAccess::ManagedBrowser& browser : BrowserScriptAccess::manageable()) {
        if (!first)
            column->addWidget(new SettingsDivider);
        first = false;
        column->addWidget(new BrowserSwitchRow(browser.name, browser.bundleID));
    }
    column->addWidget(new SettingsDivider);
    column->addWidget(caption(L("Open the browser's window that runs page scripts, open a regular webpage in it, then "
                                "check here."),
                              3));
    section->addRow(content);
    return section;
}

// ---- about

VeltoSettingsSection* PermissionsTab::makeAboutSection(AccountSessionStore& account)
{
    auto* section = new VeltoSettingsSection(L("About"));
    auto* content = new QWidget;
    QVBoxLayout* column = SettingsControls::column(content, 10);

    auto* line = new QWidget;
    QHBoxLayout* lineLayout = SettingsControls::row(line, 10);
    m_importButton = SettingsControls::secondaryButton(L("Import from community Veltora…"));
    m_importButton->setObjectName(QStringLiteral("communityImportButton"));
    connect(m_importButton, &QAbstractButton::clicked, this, &PermissionsTab::showCommunityImport);
    lineLayout->addWidget(m_importButton);
    lineLayout->addStretch(1);
    column->addWidget(line);

    auto* bannerHolder = new QWidget;
    m_bannerHolder = SettingsControls::column(bannerHolder, 0);
    column->addWidget(bannerHolder);
    // Needs the holder made just above. If the community edition is already running, the banner is
    // there from the start.
    refreshCommunityBanner();

    const BuildInfo info = BuildInfo::current();
    const auto valueText = [](const QString& value, Role role) {
        return SettingsControls::text(value, role, VeltoTheme::textSecondary(), false);
    };
    column->addWidget(new SettingsDivider);
    m_version = valueText(version(info), Role::Mono);
    column->addWidget(new VeltoSettingsRow(L("Version"), std::nullopt, m_version));
    column->addWidget(new SettingsDivider);
    column->addWidget(new SoftwareUpdateRow(account));
    column->addWidget(new SettingsDivider);
    column->addWidget(new UpdateAndPrivacyToggles);
    column->addWidget(new SettingsDivider);
    m_build = valueText(build(info), Role::Mono);
    column->addWidget(new VeltoSettingsRow(L("Build"), std::nullopt, m_build));
    column->addWidget(new SettingsDivider);
    // One line, shortened in the middle, where the two ends tell most about the place.
    m_path = valueText(info.bundlePath, Role::MonoCaption);
    m_path->setElideMode(Qt::ElideMiddle);
    // Any explicit minimum (a zero one counts as none) lets it shrink below its text.
    m_path->setMinimumWidth(1);
    // Maximum makes the text's own width the upper limit: a short path is not stretched and the
    // spare room goes to the stretch before it, while a long one shrinks and is shortened.
    m_path->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // The shortened text hides the middle of a long path, so the tooltip gives it whole.
    m_path->setToolTip(info.bundlePath);
    // A settings row keeps its control at full width; the path takes what the title leaves.
    auto* pathRow = new QWidget;
    pathRow->setMinimumHeight(VeltoSettingsRow::minimumRowHeight);
    QHBoxLayout* pathLayout = SettingsControls::row(pathRow, 14);
    pathLayout->addWidget(SettingsControls::text(L("Operating position"), Role::Body, VeltoTheme::textPrimary(), false));
    pathLayout->addStretch(1);
    pathLayout->addWidget(m_path, 0, Qt::AlignVCenter);
    column->addWidget(pathRow);
    column->addWidget(new SettingsDivider);
    column->addWidget(caption(L("API keys and session tokens are stored in the system keyring (Secret Service); "
                                "content is sent only to Veltora Cloud or the custom model endpoint you configure."),
                              3));
    section->addRow(content);
    return section;
}

// Brings the banner in line with whether the community edition runs. It is called on each tick and
// each show, so it has to do nothing when nothing has changed.
void PermissionsTab::refreshCommunityBanner()
{
    const bool running = CommunityEditionImport::isCommunityRunning();
    // Equal means the view already fits: running with a banner, or not running without one. Past
    // this line the two differ, so an existing banner means the other edition has ended, and none
    // means it has started.
    if (running == (m_communityBanner != nullptr))
        return;
    if (m_communityBanner) {
        // Hidden at once because deleteLater waits for the event loop; the pointer is cleared so
        // that the next call sees no banner.
        m_communityBanner->hide();
        m_communityBanner->deleteLater();
        m_communityBanner = nullptr;
        return;
    }
    m_communityBanner = new VeltoInlineBanner(
        VeltoInlineBanner::Tone::Info,
        L("Community Veltora is running. Global shortcuts and gestures may conflict; keep them enabled in only one "
          "edition."),
        std::nullopt);
    m_communityBanner->setObjectName(QStringLiteral("communityBanner"));
    m_bannerHolder->addWidget(m_communityBanner);
}

void PermissionsTab::showCommunityImport()
{
    // The guarded pointer becomes null when the sheet is destroyed, so the sheet can be opened
    // again afterwards, while a second request during its life is ignored.
    if (m_sheet)
        return;
    m_sheet = CommunityImportSheet::present(this);
}

// ---- refresh

void PermissionsTab::tick()
{
    // The handle of the tick now running must go first: scheduleTick returns early while one is
    // stored, and the refresh would stop after a single round. The next tick is armed only after
    // the work is done, so slow reads delay the rounds but cannot pile up.
    m_pendingTick.reset();
    ++m_permissionTick;
    refreshRows();
    refreshCommunityBanner();
    scheduleTick();
}

void PermissionsTab::scheduleTick()
{
    // Keeps at most one tick waiting. A show event can come without a hide event handled in
    // between, and a second chain of ticks would then run beside the first.
    if (m_pendingTick)
        return;
    QPointer<PermissionsTab> self(this);
    // The handle is kept so that hiding or destroying the page can cancel the wait; the guarded
    // pointer covers a callback that comes after the page is gone.
    m_pendingTick = m_seams.clock->schedule(tickMs, [self] {
        if (self)
            self->tick();
    });
}

void PermissionsTab::showEvent(QShowEvent* event)
{
    VeltoSettingsPage::showEvent(event);
    // Only the banner is brought up to date at once. The permission rows keep their last reading
    // until the first tick, 2000 ms later.
    refreshCommunityBanner();
    scheduleTick();
}

void PermissionsTab::hideEvent(QHideEvent* event)
{
    VeltoSettingsPage::hideEvent(event);
    // Stops the polling while the page is out of sight. Clearing the handle matters as much as
    // cancelling it: with an old handle stored, the next showEvent could not arm a tick.
    if (m_pendingTick) {
        m_pendingTick->cancel();
        m_pendingTick.reset();
    }
}
#include "moc_PermissionsTab.cpp"
