/*
 * Builds and drives a four-step first-run guide: a header of clickable step pills, a scroll area
 * holding one step at a time, and a footer whose buttons change on the last step. The current step
 * number is the shared state: setStep() changes it, then pills, footer and content are redrawn
 * from it. Engine fields write through a shared drafts object, which is loaded on first show and
 * flushed on hide and on leaving. Permission flags are read at construction and again whenever the
 * application becomes active. The ways out through the buttons meet in leave(), which saves, marks
 * the guide completed, clears the state flag and closes the window.
 */
#include "UI/Settings/OnboardingView.h"

#include "App/Account/AccountSessionStore.h"
#include "App/Account/CommunityEditionImport.h"
#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/BuildInfo.h"
#include "App/RunSeams.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Settings/CommunityImportSheet.h"
#include "UI/Settings/EngineDrafts.h"
#include "UI/Settings/OnboardingParts.h"
#include "UI/Settings/PermissionDropGuide.h"
#include "UI/Settings/SettingsDivider.h"
#include "UI/Workbench/WorkbenchPanes.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using Role = VeltoTypography::Role;

namespace {

// Holds the one process-wide import offer. The static is filled with the default on first use, so
// a later setCommunityImport() overwrites it in place, and references handed out by
// communityImport() then see the new functions.
OnboardingView::CommunityImport& installedImport()
{
    static OnboardingView::CommunityImport offer = OnboardingView::defaultCommunityImport();
    return offer;
}

// Fallback opener, used when the constructor gets none. Both the delegate and its openInBrowser
// function may be absent; the request is then dropped with a debug line instead of failing.
void openThroughDelegate(const QUrl& url)
{
    if (AppDelegate* delegate = AppDelegate::shared(); delegate && delegate->services().openInBrowser) {
        delegate->services().openInBrowser(url);
        return;
    }
    // The address carries a sign-in state: it is not logged.
    Log::debug(QStringLiteral("onboarding: no browser opener in this run"));
}

// One step pill: a numbered badge and the step's title, on a capsule that shows whether the step
// is the current one, one already passed, or one ahead.
class StepPill final : public QAbstractButton {
public:
    // The index counts from 0 and serves both the object name and the comparison with the current
    // step; the badge paints index + 1, so pill 0 shows "1".
    StepPill(int index, const QString& title)
        : m_index(index)
    {
        setText(title);
        setObjectName(QStringLiteral("onboardingPill%1").arg(index));
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(30);
    }
    void setCurrentStep(int step)
    {
        m_step = step;
        update();
    }
    OnboardingView::PillLook look() const { return OnboardingView::pillLook(m_index, m_step); }
    QSize sizeHint() const override { return QSize(150, 30); }
    QSize minimumSizeHint() const override { return QSize(60, 30); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const OnboardingView::PillLook pill = look();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset is half the 0.75 pen width. A stroke is centred on its path, so without the
        // inset its outer half would be clipped at the widget's edge.
        const QRectF area = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
        painter.setBrush(pill.fill->resolve(this));
        painter.setPen(QPen(VeltoTheme::withOpacity(pill.stroke->resolve(this), pill.strokeOpacity), 0.75));
        painter.drawRoundedRect(area, area.height() / 2, area.height() / 2);

        const QRectF badge(10, (height() - 18) / 2.0, 18, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pill.badgeFill->resolve(this));
        painter.drawEllipse(badge);
        painter.setFont(VeltoTypography::micro());
        // A null number colour stands for white, which pillLook() uses for the current and the
        // passed steps.
        painter.setPen(pill.number ? pill.number->resolve(this) : QColor(Qt::white));
        painter.drawText(badge, Qt::AlignCenter, QString::number(m_index + 1));

        // One line, shrinking to 0.82 of its size before it is cut.
        QFont font = VeltoTypography::caption();
        font.setWeight(pill.semibold ? QFont::DemiBold : QFont::Normal);
        // What is left for the title after the badge, a 6 pixel gap and a 10 pixel right margin.
        // At a width of 150 the badge ends at 28, so the title gets 150 - 28 - 6 - 10 = 106.
        const QRectF room(badge.right() + 6, 0, width() - badge.right() - 6 - 10, height());
        QFontMetricsF metrics(font);
        const double full = metrics.horizontalAdvance(text());
        // With 106 of room, a title 120 wide scales by about 0.88 and fits. One 200 wide would
        // need 0.53, is held at 0.82 and still measures about 164, so elidedText() cuts it below.
        // The test for a positive width also guards the division.
        if (full > room.width() && full > 0) {
            const double scale = std::max(0.82, room.width() / full);
            font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() * scale : -1);
            // QFont reports a pixel size of -1 when it was sized in points, so this branch is for
            // pixel-sized fonts. The cast rounds down, 11 at 0.82 giving 9, and the floor of 1
            // keeps the size valid.
            if (font.pixelSize() > 0)
                font.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
            metrics = QFontMetricsF(font);
        }
        painter.setFont(font);
        painter.setPen((pill.semibold ? VeltoTheme::textPrimary() : VeltoTheme::textSecondary()).resolve(this));
        painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(text(), Qt::ElideRight, room.width()));
    }

private:
    int m_index;
    int m_step = 0;
};

} // namespace

// Pairs a check for existing data with a function that opens the import sheet. appear() asks the
// first before offerCommunityImport() calls the second.
OnboardingView::CommunityImport OnboardingView::defaultCommunityImport()
{
    return {&CommunityEditionImport::hasCommunityData,
            [](QWidget* parent) -> QDialog* { return CommunityImportSheet::present(parent); }};
}

// Replaces the offer for the whole process, not for one guide. A guide reads it when first shown
// and again when the sheet opens, so a replacement between the two takes effect.
void OnboardingView::setCommunityImport(CommunityImport offer)
{
    installedImport() = std::move(offer);
}

const OnboardingView::CommunityImport& OnboardingView::communityImport()
{
    return installedImport();
}

// Must run before the workbench asks for its onboarding sheet, since this is what registers make()
// as the factory for it.
void OnboardingView::install()
{
    WorkbenchPanes::setSheetFactory(WorkbenchPanes::Sheet::onboarding, &OnboardingView::make);
    PermissionDropGuide::install();
}

QWidget* OnboardingView::make(QWidget* parent)
{
    return new OnboardingView(AppSettings::shared(), AppState::shared(), AccountSessionStore::shared(), parent);
}

QString OnboardingView::versionString()
{
    const QString version = BuildInfo::current().shortVersion;
    return version.isEmpty() ? fallbackVersion : version;
}

// The translocation test comes first and wins wherever the bundle seems to be. Otherwise a warning
// needs a path ending in ".app" outside the top-level folder: "/Applications/Demo.app" gives
// false, "/Users/u/Applications/Demo.app" gives true because the prefix must match from the start,
// and a plain binary such as "/usr/bin/demo" gives false.
bool OnboardingView::needsRelocationWarning(const QString& bundlePath)
{
    if (bundlePath.contains(QLatin1String("/AppTranslocation/")))
        return true;
    return bundlePath.endsWith(QLatin1String(".app")) && !bundlePath.startsWith(QLatin1String("/Applications/"));
}

// Compares a pill's index with the current step. At step 1, pill 0 is passed, pill 1 is current
// and pills 2 and 3 are ahead. The result points at theme colours instead of holding resolved
// ones, so StepPill resolves them against itself on each paint.
OnboardingView::PillLook OnboardingView::pillLook(int index, int step)
{
    if (index == step)
        return {&VeltoTheme::accent(), nullptr, &VeltoTheme::cardSurface(), &VeltoTheme::accent(), 0.35, true};
    if (index < step)
        return {&VeltoTheme::success(), nullptr, &VeltoTheme::surfaceMuted(), &VeltoTheme::hairline(), 0.6, false};
    return {&VeltoTheme::hairline(), &VeltoTheme::textSecondary(), &VeltoTheme::surfaceMuted(), &VeltoTheme::hairline(),
            0.6, false};
}

// The referenced settings, state and account objects are kept by reference and must outlive the
// guide. The drafts object is created in the initialiser list, ahead of the steps built in the
// body, and is a child of this widget.
OnboardingView::OnboardingView(AppSettings& settings, AppState& state, AccountSessionStore& account, QWidget* parent,
                               std::shared_ptr<UiClock> clock, Opener opener)
    : QWidget(parent)
    , m_settings(settings)
    , m_state(state)
    , m_account(account)
    , m_opener(opener ? std::move(opener) : Opener(&openThroughDelegate))
    , m_drafts(new EngineDrafts(settings, std::move(clock), false, this))
    , m_stepTitles{L("Meet Veltora Pro"), L("Engine & account"), L("Core permission"), L("Quick operation")}
{
    setObjectName(QStringLiteral("onboardingView"));
    setFixedSize(viewSize);
    setWindowTitle(L("Veltora Pro User Guide"));
    // Read before the first step is built, so that step starts from the real flags. A difference
    // found here reaches refreshPermissionViews() while no step exists yet.
    testPermissions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* header = makeHeader();
    layout->addWidget(header);
    layout->addWidget(new SettingsDivider);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("onboardingStepScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(new SettingsDivider);
    QWidget* footer = makeFooter();
    layout->addWidget(footer);

    // Needs m_scroll and the step number, and runs before the measurement below, which reads the
    // finished step from the scroll area. No fade for the first step.
    showStepContent(false);

    // The first step shows whole without scrolling: desktop fonts and key names run longer than
    // the steps were drawn for, so the window grows to the step, never past the screen.
    if (QWidget* step = m_scroll->widget()) {
        // Measured as wide as it is while a scroll bar shows, so it never comes out short.
        const int width = viewSize.width() - m_scroll->verticalScrollBar()->sizeHint().width();
        // Wrapped text gets taller as it gets narrower, so a step that supports it is measured at
        // the real width; its plain size hint could assume a different one.
        const int stepHeight = step->hasHeightForWidth() ? step->heightForWidth(width) : step->sizeHint().height();
        int wanted = header->sizeHint().height() + footer->sizeHint().height() + 2 + stepHeight;
        // Leaves 48 pixels of the available height free: with 768 available the cap is 720. The
        // result can only enlarge the window, because a value at or below viewSize.height() leaves
        // the fixed size set earlier.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            wanted = std::min(wanted, screen->availableGeometry().height() - 48);
        if (wanted > viewSize.height())
            setFixedSize(viewSize.width(), wanted);
    }

    // A grant made in the desktop's settings shows as soon as the user comes back.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState appState) {
        if (appState == Qt::ApplicationActive)
            testPermissions();
    });
}

// The drafts object is still alive in this body, since QWidget deletes its children only after it,
// in the base destructor.
OnboardingView::~OnboardingView()
{
    // Whatever was typed in the last quarter second is not lost with the guide.
    if (m_drafts->hasPendingWrite())
        m_drafts->flush();
}

// Also fills m_pills in step order, then refreshes them so the starting step is marked before the
// first paint.
QWidget* OnboardingView::makeHeader()
{
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(22, 14, 22, 14);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(new VeltoMark(28), 0, Qt::AlignVCenter);
    titleRow->addWidget(new VeltoText(L("Veltora Pro User Guide"), Role::CardTitle, VeltoTheme::textPrimary()), 0,
                        Qt::AlignVCenter);
    auto* version = new OnboardingParts::FilledShape(VeltoTheme::surfaceMuted(), 1, -1);
    version->setObjectName(QStringLiteral("onboardingVersion"));
    auto* versionRow = new QHBoxLayout(version);
    versionRow->setContentsMargins(7, 2, 7, 2);
    auto* versionText = new VeltoText(QStringLiteral("v") + versionString(), Role::MonoCaption,
                                      VeltoTheme::textSecondary());
    versionText->setObjectName(QStringLiteral("onboardingVersionText"));
    versionText->setWrapping(false);
    versionRow->addWidget(versionText);
    version->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleRow->addWidget(version, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    auto* skip = new VeltoButton(HoverButtonStyle{false, 6, VeltoTheme::textSecondary()}, L("Skip guide"));
    skip->setObjectName(QStringLiteral("onboardingSkip"));
    skip->setLabelFont(VeltoTypography::caption());
    skip->setLabelInsets(QMarginsF(6, 3, 6, 3));
    connect(skip, &QAbstractButton::clicked, this, &OnboardingView::skipGuide);
    titleRow->addWidget(skip, 0, Qt::AlignVCenter);
    column->addLayout(titleRow);

    auto* pills = new QHBoxLayout;
    pills->setSpacing(8);
    for (int i = 0; i < m_stepTitles.size(); ++i) {
        auto* pill = new StepPill(i, m_stepTitles.at(i));
        // The index is captured by value because the loop variable is gone by the time of a click.
        // Clicks can jump to any step, forwards or backwards.
        connect(pill, &QAbstractButton::clicked, this, [this, i] { setStep(i); });
        pills->addWidget(pill, 1);
        m_pills.append(pill);
    }
    column->addLayout(pills);
    refreshPills();
    return header;
}

// Creates the four buttons once and leaves the choice of which to show to refreshFooter(), so
// moving between steps never rebuilds the row.
QWidget* OnboardingView::makeFooter()
{
    auto* footer = new QWidget;
    auto* row = new QHBoxLayout(footer);
    // Narrower side insets than the page's 22: on the last step three buttons share the row, and
    // with common Linux interface fonts the fold-away label would otherwise be cut.
    row->setContentsMargins(16, 13, 16, 13);
    auto button = [this](ButtonStyle style, const QString& title, const char* name, std::function<void()> action) {
        auto* b = new VeltoButton(style, title);
        b->setObjectName(QString::fromLatin1(name));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(b, &QAbstractButton::clicked, this, std::move(action));
        return b;
    };
    // Steps by one without checking bounds here; setStep() ignores a result outside the range.
    m_previous = button(VeltoSecondaryButtonStyle{false}, L("Previous step"), "onboardingPrevious",
                        [this] { setStep(m_step - 1); });
    m_next = button(VeltoPrimaryButtonStyle{false}, L("Next step"), "onboardingNext", [this] { setStep(m_step + 1); });
    m_foldAway = button(VeltoSecondaryButtonStyle{false}, L("Fold away to experience the suspended capsule"),
                        "onboardingFoldAway", [this] { foldAway(); });
    m_getStarted = button(VeltoPrimaryButtonStyle{false}, L("Get started with Veltora Pro"), "onboardingGetStarted",
                          [this] { getStarted(); });
    row->addWidget(m_previous);
    row->addStretch(1);
    row->addWidget(m_next);
    row->addWidget(m_foldAway);
    row->addWidget(m_getStarted);
    // Comes after the buttons are in the row, which gives them a parent. Calling setVisible(true)
    // on a parentless widget would open it as a window of its own.
    refreshFooter();
    return footer;
}

// The cast relies on makeHeader() putting only StepPill objects into m_pills; adding another kind
// of button there would make it undefined behaviour.
void OnboardingView::refreshPills()
{
    for (QAbstractButton* pill : std::as_const(m_pills))
        static_cast<StepPill*>(pill)->setCurrentStep(m_step);
}

// The first step shows only the next button, middle steps add the previous one, and the last step
// swaps next for the fold-away and get-started buttons.
void OnboardingView::refreshFooter()
{
    const bool last = m_step >= stepCount - 1;
    m_previous->setVisible(m_step >= 1);
    m_next->setVisible(!last);
    m_foldAway->setVisible(last);
    m_getStarted->setVisible(last);
}

// Single entry point for changing step. With four titles it accepts 0 to 3, so -1, 4 or the step
// already shown do nothing and emit nothing. The number is stored first because the refreshes read
// it, and the signal goes out once the new content is in place.
void OnboardingView::setStep(int step)
{
    if (step < 0 || step >= m_stepTitles.size() || step == m_step)
        return;
    m_step = step;
    refreshPills();
    refreshFooter();
    showStepContent(true);
    Q_EMIT stepChanged(step);
}

// Builds the step afresh on each call, so widgets of an earlier visit are not reused and anything
// worth keeping must live outside them. The default branch serves the last step.
void OnboardingView::showStepContent(bool animated)
{
    QWidget* content = nullptr;
    switch (m_step) {
    case 0:
        content = makeWelcomeStep();
        break;
    case 1:
        content = makeEngineStep();
        break;
    case 2:
        content = makePermissionsStep();
        break;
    default:
        content = makeShortcutsStep();
        break;
    }
    content->setObjectName(QStringLiteral("onboardingStep%1").arg(m_step));
    auto* holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto* inset = new QVBoxLayout(holder);
    inset->setContentsMargins(22, 22, 22, 22);
    inset->setSpacing(14);
    inset->addWidget(content);
    inset->addStretch(1);
    // takeWidget() hands ownership back, so the old step must be deleted here. deleteLater() waits
    // for the event loop, which lets a handler still running inside that step finish; hiding it
    // first removes it from view at once.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(holder);
    // setWidget() paints the widget's background; the guide's canvas shows through instead.
    holder->setAutoFillBackground(false);
    m_stepView = content;
    if (!animated)
        return;
    // The new step eases in over 0.16 s; the effect goes once it is done, so text fields draw
    // directly again.
    auto* effect = new QGraphicsOpacityEffect(holder);
    effect->setOpacity(0);
    holder->setGraphicsEffect(effect);
    // Owned by the holder, so a step replaced in the middle of its fade takes the animation with
    // it and the finished handler cannot touch a deleted widget.
    auto* fade = new QPropertyAnimation(effect, "opacity", holder);
    fade->setDuration(stepAnimationMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // Clearing the effect also deletes it, as QWidget owns the effect it was given.
    connect(fade, &QPropertyAnimation::finished, holder, [holder] { holder->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Without a privacy service both flags count as not granted. The new values are stored before the
// views refresh, and permissionStateChanged() is emitted only when at least one flag differs, so
// repeated activations stay quiet.
void OnboardingView::testPermissions()
{
    bool accessibility = false;
    bool screenRecording = false;
    if (Platform::PrivacyAccess* access = Platform::Services::get<Platform::PrivacyAccess>()) {
        accessibility = access->isAccessibilityTrusted(false);
        screenRecording = access->screenCaptureGranted();
    }
    if (accessibility == m_accessibilityGranted && screenRecording == m_screenRecordingGranted) {
        // After a repair the accessibility row names the applications still off the bus, which
        // change without the flags.
        if (m_resetStatus)
            refreshPermissionViews();
        return;
    }
    m_accessibilityGranted = accessibility;
    m_screenRecordingGranted = screenRecording;
    refreshPermissionViews();
    Q_EMIT permissionStateChanged();
}

// A widget can be shown many times, for instance after being minimised; the flag limits appear()
// to the first, so later shows neither reload the drafts nor repeat the import offer.
void OnboardingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_appeared) {
        m_appeared = true;
        appear();
    }
}

void OnboardingView::appear()
{
    m_drafts->load();
    showDraftsInFields();
    const CommunityImport& offer = communityImport();
    // The order matters: both functions are checked for presence before hasCommunityData() is
    // called, and a completed guide stops the test before any look for data.
    if (!m_settings.hasCompletedOnboarding() && offer.openSheet && offer.hasCommunityData && offer.hasCommunityData()) {
        m_showingCommunityImport = true;
        // After the guide's own sheet is on screen, so the import stands over it.
        QMetaObject::invokeMethod(this, &OnboardingView::offerCommunityImport, Qt::QueuedConnection);
    }
}

// Reads the offer again, since it may have been replaced while this call waited in the queue. If
// no sheet comes back, the showing flag set by appear() is cleared here, as no finished signal
// will do it.
void OnboardingView::offerCommunityImport()
{
    QDialog* sheet = communityImport().openSheet ? communityImport().openSheet(window()) : nullptr;
    if (!sheet) {
        m_showingCommunityImport = false;
        return;
    }
    sheet->setObjectName(sheet->objectName().isEmpty() ? QStringLiteral("communityImportSheet") : sheet->objectName());
    // Engine settings just imported appear in the drafts.
    connect(sheet, &QDialog::finished, this, [this] {
        m_showingCommunityImport = false;
        m_drafts->load();
        showDraftsInFields();
    });
}

// Flushes on each hide, including the one caused by leave() closing the window, so edits do not
// wait for the destructor.
void OnboardingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_drafts->flush();
}

// Paints the background for the whole guide; the scroll viewport and step holder have their own
// fill turned off so that this colour shows through.
void OnboardingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), VeltoTheme::canvas().resolve(this));
}

// Skipping ends exactly like getting started: the guide counts as completed, so appear() will not
// offer the import again.
void OnboardingView::skipGuide()
{
    leave(false);
}

void OnboardingView::getStarted()
{
    leave(false);
}

void OnboardingView::foldAway()
{
    leave(true);
}

// Drafts are flushed before the state changes, because clearing the flag can already close the
// guide. The capsule is switched on before the workbench goes away, and the workbench is ordered
// out last, after its sheet has closed. The local shared_ptr keeps the presenter alive during that
// call, and a run without one skips it.
void OnboardingView::leave(bool foldingAway)
{
    if (foldingAway)
        m_settings.setShowCapsule(true);
    m_drafts->flush();
    m_settings.setHasCompletedOnboarding(true);
    m_state.setShowOnboarding(false);
    closeSheet();
    if (foldingAway) {
        if (const std::shared_ptr<WorkbenchPresenter> workbench = m_state.seams().workbench)
            workbench->orderOut();
    }
}

// Runs after the onboarding flag is cleared; the visibility test avoids a second close on a window
// the workbench has already closed.
void OnboardingView::closeSheet()
{
    // The workbench closes its sheet when the flag clears; a guide shown anywhere else closes
    // its own window.
    if (QWidget* sheet = window(); sheet && sheet->isVisible())
        sheet->close();
}
#include "moc_OnboardingView.cpp"
