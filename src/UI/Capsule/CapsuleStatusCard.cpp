/*
 * Draws a status card for quick actions and keeps it in step with the action's status, the run
 * state and the kind of front target. A change in one of them leads to refresh(), which takes a
 * snapshot with inputs(), lets StatusCardContent::make() decide what to show, and copies that
 * decision onto widgets built once in the constructor. Button clicks go out through replaceable
 * callbacks, to the status or to the run state. The permission reset runs on a worker thread and
 * returns its outcome as a new status entry, so it reaches the card along the same path as other
 * changes.
 */
#include "UI/Capsule/CapsuleStatusCard.h"

#include "App/AppDelegate.h"
#include "App/AppState.h"
#include "App/Permissions.h"
#include "App/RunSeams.h"
#include "Capture/Web/BrowserScriptAccess.h"
#include "Platform/Desktop.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/ActivitySpinner.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/AppRelauncher.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Opening reports where the user looks only when it fails; the window itself is the answer.
QCoro::Task<> openFrontPageInOwnWindow()
{
    // The coroutine has no parameters and captures nothing, so it can outlive the click that
    // started it without holding a reference to the card.
    QCoro::Task<BrowserScriptAccess::OwnWindowOpening> opening = BrowserScriptAccess::openFrontPageInOwnWindow();
    const BrowserScriptAccess::OwnWindowOpening opened = co_await opening;
    if (!opened.opened) {
        QuickActionStatus& status = QuickActionStatus::shared();
        // begin() opens a fresh entry and returns the token that fail() needs to close that same
        // entry. A successful opening leaves the status untouched.
        status.fail(status.begin(BrowserScriptAccess::openInOwnWindowTitle(), QString()),
                    BrowserScriptAccess::ownWindowFailedMessage(), QString());
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Content

bool StatusCardContent::namesAutomation(const QString& detail)
{
    // One match is enough. The Latin word matches in either case, the Chinese phrases exactly as
    // written. The check works on message text, so rewording a failure message can change which
    // buttons the card offers.
    return detail.contains(QStringLiteral("允许 Apple 事件中的 JavaScript"))
           || detail.contains(QLatin1String("automation"), Qt::CaseInsensitive)
           || detail.contains(QStringLiteral("自动化权限"));
}

// The title sought comes from the same function that labels the button, so a message built with
// that title matches whatever the language.
bool StatusCardContent::namesOwnWindow(const QString& detail)
{
    return detail.contains(BrowserScriptAccess::openInOwnWindowTitle());
}

// "permission" is a broad word, so make() tests the own-window and automation checks first. A
// detail such as "Automation permission denied" satisfies both this check and namesAutomation(),
// and ends in the automation group.
bool StatusCardContent::namesPermissions(const QString& detail)
{
    return detail.contains(QLatin1String("accessibility"), Qt::CaseInsensitive)
           || detail.contains(QLatin1String("permission"), Qt::CaseInsensitive)
           || detail.contains(QStringLiteral("辅助功能")) || detail.contains(QStringLiteral("权限记录"));
}

// Both slashes belong to the match, so it has to be a whole folder name:
// "/x/AppTranslocation/y/App.app" matches, "/x/AppTranslocationOld/App.app" does not.
bool StatusCardContent::isTranslocated(const QString& bundlePath)
{
    return bundlePath.contains(QLatin1String("/AppTranslocation/"));
}

// Reads nothing but its argument and static texts. The action group follows a fixed precedence: a
// result first, then the kind of failure told from its text, then the hint.
StatusCardContent StatusCardContent::make(const Inputs& in)
{
    using Phase = QuickActionStatus::Phase;
    StatusCardContent c;
    // Two separate sources make the card busy. With phase running and stateBusy false, the spinner
    // shows beside the action's title and there is no Cancel; with stateBusy true, the run state's
    // text replaces the title.
    c.busy = in.phase == Phase::running || in.stateBusy;
    c.statusLine = in.stateBusy ? in.capsuleStatusText : in.title;
    // Busy is tested before the phase, so a failed entry shows the spinner while a run is going
    // on, although its warning text below stays.
    if (c.busy)
        c.icon = Icon::progress;
    else if (in.phase == Phase::failed)
        c.icon = Icon::failed;
    else if (in.phase == Phase::ready)
        c.icon = Icon::ready;
    else
        c.icon = Icon::sparkles;

    // Taken from the phase alone, not from the icon chosen above. A failure hides the web row but
    // leaves the document row in place.
    const bool failed = in.phase == Phase::failed;
    c.showsWebRow = in.kind == TargetMonitor::Kind::web && !failed;
    c.webRowEnabled = !c.busy;
    c.showsDocumentRow = in.kind == TargetMonitor::Kind::document;
    c.documentRowEnabled = !c.busy;

    if (failed)
        c.warningText = in.detail;
    // A failure without a result has no body, as its detail is already the warning. A failure with
    // a partial result shows both: detail as warning, result as body. Otherwise the body is the
    // result, or the detail while the result is empty.
    if (!failed || !in.result.isEmpty())
        c.bodyText = in.result.isEmpty() ? in.detail : in.result;

    // A result outranks the failure checks: a failed action that still produced text offers
    // copying, not a repair. Reopening additionally needs the ready phase.
    if (!in.result.isEmpty()) {
        c.group = Group::copy;
        c.showsReopen = in.hasReopen && in.phase == Phase::ready;
    } else if (failed && namesOwnWindow(in.detail)) {
        c.group = Group::ownWindow;
    } else if (failed && namesAutomation(in.detail)) {
        c.group = Group::automation;
    } else if (failed && namesPermissions(in.detail) && !in.accessibilityOnNote.isEmpty()) {
        // The switch was turned on since (here or in the settings): the failure no longer holds,
        // and the card says what is left instead of offering the repair again.
        c.warningText.reset();
        // The warning set earlier has to be dropped here, or the card would show the old failure
        // above the note that replaces it.
        c.bodyText = in.accessibilityOnNote;
        c.group = Group::hint;
        c.hint = L("The operation acts directly on the current content");
    } else if (failed && namesPermissions(in.detail)) {
        // A translocated copy gets the buttons for the applications folder and the permission
        // settings in place of the reset.
        c.group = isTranslocated(in.bundlePath) ? Group::translocated : Group::repair;
    } else {
        c.group = Group::hint;
        c.hint = c.busy ? L("Once completed, you can view the results here")
                        : L("The operation acts directly on the current content");
    }
    // Filled in for each group, since refresh() writes the title and the enabled flag to the
    // button even while it is hidden.
    c.repairTitle = in.resettingPermissions ? L("Resetting…") : Permissions::repairTitle();
    c.repairEnabled = !in.resettingPermissions;
    c.showsRestart = c.group == Group::repair && !in.accessibilityIsDesktopSwitch;
    // Follows stateBusy rather than c.busy, because the button calls AppState::cancel(); a quick
    // action that is merely in its running phase gets no Cancel.
    c.showsCancel = in.stateBusy;
    return c;
}

// The callbacks capture nothing and look up their services when called, so they can be built
// before those services exist. A missing platform service makes the click do nothing.
StatusCardActions StatusCardActions::defaults()
{
    StatusCardActions actions;
    actions.restoreWeb = [] { VeltoActions::restoreWeb(); };
    actions.contextualSummary = [] { VeltoActions::contextualSummary(); };
    actions.exportCurrentDocument = [] { VeltoActions::exportCurrentDocument(); };
    actions.retranslateWeb = [] { VeltoActions::web(); };
    actions.openAutomationSettings = [] {
        const QUrl address(StatusCardContent::automationSettingsAddress);
        if (!address.isValid())
            return;
        if (auto* access = Platform::Services::get<Platform::PrivacyAccess>())
            access->openSettingsAddress(address, {});
    };
    actions.openInOwnWindow = [] {
        // Dropping the task object does not stop the work: a QCoro task starts at once and its
        // coroutine carries on by itself, reporting a failure through the shared status.
        QCoro::Task<> opening = openFrontPageInOwnWindow();
        Q_UNUSED(opening);
    };
    actions.openApplicationsFolder = [] {
        if (auto* desktop = Platform::Services::get<Platform::Desktop>())
            desktop->open(QStringLiteral("/Applications"));
    };
    actions.openPermissionSettings = [] {
        // The delegate is preferred and the workbench seam is the fallback; the return keeps the
        // workbench from being shown twice. The tab within the settings is chosen by the button's
        // click handler before this runs.
        if (AppDelegate* delegate = AppDelegate::shared()) {
            delegate->services().showWorkbench(AppState::MainPane::settings);
            return;
        }
        if (const auto& workbench = AppState::shared().seams().workbench)
            workbench->show(AppState::MainPane::settings);
    };
    actions.relaunch = [] { AppRelauncher::relaunch(); };
    actions.resetPermissions = [] { return Permissions::resetStaleTCCPermissions(); };
    return actions;
}

// ---------------------------------------------------------------------------------------------
// The icon at the start of the status line: a turning spinner while busy, else a symbol.

class CapsuleStatusCard::StatusIcon final : public QWidget {
public:
    // One pass takes 1000 ms and runs linearly from 0 to 1, so 250 ms in, the value is 0.25. A
    // loop count of -1 repeats until stop(). Each step schedules a repaint, which reads the
    // current value.
    explicit StatusIcon(QWidget* parent)
        : QWidget(parent)
        , m_turn(new QVariantAnimation(this))
    {
        setFixedSize(16, 16);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(1.0);
        m_turn->setDuration(1000);
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }

    // While hidden, a progress icon is just remembered and showEvent() starts the turn later.
    // Calling start() on a running animation has no effect, so repeated refreshes during a run
    // don't make the spinner jump back.
    void setIcon(StatusCardContent::Icon icon)
    {
        m_icon = icon;
        if (icon == StatusCardContent::Icon::progress && isVisible())
            m_turn->start();
        else if (icon != StatusCardContent::Icon::progress)
            m_turn->stop();
        update();
    }

protected:
    // Picks up a progress icon that was set while the widget was hidden.
    void showEvent(QShowEvent*) override
    {
        if (m_icon == StatusCardContent::Icon::progress)
            m_turn->start();
    }
    // Stops the timer-driven repaints while nobody sees them; m_icon is kept, so showing the
    // widget again resumes the spinner.
    void hideEvent(QHideEvent*) override { m_turn->stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // One pixel is left free on each side: the 16 × 16 widget draws into a 14 × 14 box.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        switch (m_icon) {
        case StatusCardContent::Icon::progress:
            ActivitySpinner::paint(painter, box, VeltoTheme::textSecondary().resolve(this),
                                   m_turn->currentValue().toDouble());
            break;
        case StatusCardContent::Icon::failed:
            VeltoSymbols::paint(painter, QStringLiteral("exclamationmark.circle.fill"), box,
                                VeltoTheme::warning().resolve(this));
            break;
        case StatusCardContent::Icon::ready:
            VeltoSymbols::paint(painter, QStringLiteral("checkmark.circle.fill"), box, VeltoTheme::success().resolve(this));
            break;
        case StatusCardContent::Icon::sparkles:
            VeltoSymbols::paint(painter, QStringLiteral("sparkles"), box, VeltoTheme::accent().resolve(this));
            break;
        }
    }

private:
    StatusCardContent::Icon m_icon = StatusCardContent::Icon::sparkles;
    QVariantAnimation* m_turn;
};

// ---------------------------------------------------------------------------------------------
// The card

namespace {

// Text the user can select and copy, wrapping to the card's width.
QLabel* selectableText(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    // Plain text keeps markup in a result or an error message literal; automatic detection could
    // render it as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(VeltoTypography::body());
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

QPushButton* borderlessButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFont(VeltoTypography::caption());
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Sets both text roles, so the colour holds whichever of them the label draws with. The colour is
// resolved at the time of the call and then stays in the palette, which is why refresh() calls
// this again each time.
void colorLabel(QLabel* label, const VeltoTheme::DynamicColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve(label));
    palette.setColor(QPalette::Text, color.resolve(label));
    label->setPalette(palette);
}

} // namespace

// Holds references to the status and the run state, so both must outlive the card. The widget
// pointers have no initial values and refresh() uses nearly all of them, so the signals are
// connected and the first refresh runs after everything is built.
CapsuleStatusCard::CapsuleStatusCard(QuickActionStatus& status, AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_state(state)
{
    setObjectName(QStringLiteral("statusCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(7);

    // Status line.
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    m_icon = new StatusIcon(this);
    m_statusText = new VeltoText(QString(), VeltoTypography::Role::Caption, VeltoTheme::textPrimary(), this);
    m_statusText->setWeight(QFont::DemiBold);
    m_statusText->setWrapping(false);
    // Ignoring the width hint stops a long status line from widening the card. refresh() puts the
    // full text into the tooltip.
    m_statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    statusRow->addWidget(m_icon, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_statusText, 1, Qt::AlignVCenter);
    column->addLayout(statusRow);

    // Web row.
    m_webRow = new QWidget(this);
    auto* webLayout = new QHBoxLayout(m_webRow);
    webLayout->setContentsMargins(0, 0, 0, 0);
    auto* webText = new VeltoText(L("The translation is displayed directly on the original web page"),
                                  VeltoTypography::Role::Micro, VeltoTheme::textSecondary(), m_webRow);
    webText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_restoreButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Restore web page"), m_webRow);
    webLayout->addWidget(webText, 1);
    webLayout->addWidget(m_restoreButton);
    // The callback is looked up at the click, not copied here, so setActions() also works after
    // construction. An empty callback is skipped; the other action buttons follow the same
    // pattern.
    connect(m_restoreButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.restoreWeb)
            m_actions.restoreWeb();
    });
    column->addWidget(m_webRow);

    // Document row.
    m_documentRow = new QWidget(this);
    auto* documentLayout = new QHBoxLayout(m_documentRow);
    documentLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Summary document"), m_documentRow);
    // The card's width is fixed and its height is taken: the title says it short to share the row.
    m_exportButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Export translation"), m_documentRow);
    documentLayout->addWidget(m_summaryButton);
    documentLayout->addStretch(1);
    documentLayout->addWidget(m_exportButton);
    connect(m_summaryButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.contextualSummary)
            m_actions.contextualSummary();
    });
    connect(m_exportButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.exportCurrentDocument)
            m_actions.exportCurrentDocument();
    });
    column->addWidget(m_documentRow);

    // Result area.
    m_resultArea = new QScrollArea(this);
    m_resultArea->setFrameShape(QFrame::NoFrame);
    m_resultArea->setWidgetResizable(true);
    // The labels wrap to the available width, so vertical scrolling is enough for long text.
    m_resultArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_resultArea->setMinimumHeight(56);
    m_resultArea->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget() below hands its ownership to the scroll area.
    auto* resultContent = new QWidget;
    resultContent->setAutoFillBackground(false);
    auto* resultColumn = new QVBoxLayout(resultContent);
    resultColumn->setContentsMargins(0, 0, 0, 0);
    resultColumn->setSpacing(5);
    m_warningLabel = selectableText(resultContent);
    m_bodyLabel = selectableText(resultContent);
    resultColumn->addWidget(m_warningLabel);
    resultColumn->addWidget(m_bodyLabel);
    // Keeps short text at the top instead of spreading the labels over the height.
    resultColumn->addStretch(1);
    m_resultArea->setWidget(resultContent);
    // setWidget() makes the content fill its background; the card's surface shows through instead.
    resultContent->setAutoFillBackground(false);
    // The stretch of 1 gives the spare height of the card to this area; the rows above and the bar
    // below keep their own.
    column->addWidget(m_resultArea, 1);

    // Action bar.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    // The text to copy is read from the status when the callback runs, so the button needs no
    // update when the result changes.
    m_copyButton = new CopyActionButton(L("Copy results"), L("Copied"), QStringLiteral("doc.on.doc"),
                                        CopyActionButton::Style::HoverChip, VeltoTypography::caption(),
                                        [this] { return m_status.result(); }, this);
    // Starts without a title; refresh() fills in the one that belongs to the current entry.
    m_reopenButton = borderlessButton(QString(), this);
    connect(m_reopenButton, &QPushButton::clicked, this, [this] { m_status.performReopen(); });
    m_ownWindowButton = new VeltoButton(VeltoPrimaryButtonStyle{true}, BrowserScriptAccess::openInOwnWindowTitle(), this);
    connect(m_ownWindowButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openInOwnWindow)
            m_actions.openInOwnWindow();
    });
    m_automationButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Open automation settings"), this);
    connect(m_automationButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openAutomationSettings)
            m_actions.openAutomationSettings();
    });
    m_retranslateButton = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Re-translate web page"), this);
    connect(m_retranslateButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.retranslateWeb)
            m_actions.retranslateWeb();
    });
    m_openAppButton = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Open application"), this);
    connect(m_openAppButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.openApplicationsFolder)
            m_actions.openApplicationsFolder();
    });
    m_permissionSettingsButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Permission settings"), this);
    connect(m_permissionSettingsButton, &QAbstractButton::clicked, this, [this] {
        // The tab is set before the settings are opened, so that the pane comes up on the
        // permissions.
        m_state.setSettingsTab(AppState::SettingsTab::permissions);
        if (m_actions.openPermissionSettings)
            m_actions.openPermissionSettings();
    });
    m_repairButton = new VeltoButton(VeltoPrimaryButtonStyle{true}, Permissions::repairTitle(), this);
    connect(m_repairButton, &QAbstractButton::clicked, this, &CapsuleStatusCard::resetPermissions);
    m_restartButton = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Restart app"), this);
    connect(m_restartButton, &QAbstractButton::clicked, this, [this] {
        if (m_actions.relaunch)
            m_actions.relaunch();
    });
    m_hintText = new VeltoText(QString(), VeltoTypography::Role::Micro, VeltoTheme::textTertiary(), this);
    m_hintText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_cancelButton = borderlessButton(L("Cancel"), this);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { m_state.cancel(); });
    // The casts give the list a single element type. All groups share this one bar: refresh()
    // hides the buttons of the other groups, and a hidden widget takes no room in the layout.
    for (QWidget* item : {static_cast<QWidget*>(m_copyButton), static_cast<QWidget*>(m_reopenButton),
                          static_cast<QWidget*>(m_ownWindowButton), static_cast<QWidget*>(m_automationButton),
                          static_cast<QWidget*>(m_retranslateButton),
                          static_cast<QWidget*>(m_openAppButton), static_cast<QWidget*>(m_permissionSettingsButton),
                          static_cast<QWidget*>(m_repairButton), static_cast<QWidget*>(m_restartButton)})
        bar->addWidget(item);
    bar->addWidget(m_hintText, 1);
    // Takes up the slack when the hint is hidden, so that Cancel stays at the right end.
    bar->addStretch(0);
    bar->addWidget(m_cancelButton);
    column->addLayout(bar);

    // A new entry asks afresh whether the accessibility bus is on (connected first, so it runs
    // before the refresh).
    connect(&m_status, &QuickActionStatus::phaseChanged, this, [this] { m_noteAsked.invalidate(); });
    // The loop needs the five signals to have the same signature. One step of an action may emit
    // several of them, which is harmless because refresh() redraws from the current state and
    // changes neither the status nor the run state.
    for (auto signal : {&QuickActionStatus::phaseChanged, &QuickActionStatus::titleChanged,
                        &QuickActionStatus::detailChanged, &QuickActionStatus::resultChanged,
                        &QuickActionStatus::reopenTitleChanged})
        connect(&m_status, signal, this, &CapsuleStatusCard::refresh);
    connect(&m_state, &AppState::changed, this, &CapsuleStatusCard::refresh);
    TargetMonitor& target = TargetMonitor::shared();
    connect(&target, &TargetMonitor::kindChanged, this, &CapsuleStatusCard::refresh);
    refresh();
}

// Takes a snapshot for make(). Although const, it may update the cached note, which is why m_note
// and m_noteAsked are mutable.
StatusCardContent::Inputs CapsuleStatusCard::inputs() const
{
    StatusCardContent::Inputs in;
    in.phase = m_status.phase();
    in.title = m_status.title();
    in.detail = m_status.detail();
    in.result = m_status.result();
    in.reopenTitle = m_status.reopenTitle();
    in.hasReopen = m_status.canReopen();
    in.stateBusy = m_state.busy();
    in.capsuleStatusText = m_state.busy() ? m_state.capsuleStatusText() : QString();
    in.kind = TargetMonitor::shared().kind();
    in.resettingPermissions = m_resettingPermissions;
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    // Without the platform service this is false, and then the note below is not asked for either.
    in.accessibilityIsDesktopSwitch
        = access && access->accessibilityGrant() == Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch;
    // Asked only while the card shows a permission failure, and at most every 2 s: it costs a
    // walk of the running applications, and the card redraws with every step of a run.
    // Only a failure about Accessibility itself: another permission's stays as it is.
    const bool aboutAccessibility = in.detail == Permissions::accessibilityDiagnosticMessage(Permissions::bundlePath())
                                    || in.detail.contains(QLatin1String("accessibility"), Qt::CaseInsensitive)
                                    || in.detail.contains(QStringLiteral("辅助功能"));
    // During a reset the note stays empty, so make() keeps the repair group with its disabled
    // "Resetting…" button instead of switching to the hint.
    if (in.accessibilityIsDesktopSwitch && in.phase == QuickActionStatus::Phase::failed && !m_resettingPermissions
        && aboutAccessibility) {
        // An invalid timer means that this entry has not asked yet. After asking at 0 ms, a
        // refresh at 500 ms reuses m_note, and one at 2000 ms asks again.
        if (!m_noteAsked.isValid() || m_noteAsked.elapsed() >= noteRefreshMs) {
            m_note = Permissions::restartApplicationsNote();
            m_noteAsked.start();
        }
        in.accessibilityOnNote = m_note;
    }
    in.bundlePath = Permissions::bundlePath();
    return in;
}

// Writes every visible property on each call, not just the changed ones, so no widget can keep a
// value from an earlier state. New content needs its rule in make() and its line here.
void CapsuleStatusCard::refresh()
{
    const StatusCardContent::Inputs in = inputs();
    // Stored as a member, so content() returns what was last drawn rather than a new evaluation.
    m_content = StatusCardContent::make(in);
    const StatusCardContent& c = m_content;
    using Group = StatusCardContent::Group;

    m_icon->setIcon(c.icon);
    m_statusText->setText(c.statusLine);
    m_statusText->setToolTip(c.statusLine);

    m_webRow->setVisible(c.showsWebRow);
    m_restoreButton->setEnabled(c.webRowEnabled);
    m_documentRow->setVisible(c.showsDocumentRow);
    // Disabling the row disables both buttons in it; the web row, in contrast, disables just its
    // button and leaves its text normal.
    m_documentRow->setEnabled(c.documentRowEnabled);

    m_warningLabel->setVisible(c.warningText.has_value());
    m_warningLabel->setText(c.warningText.value_or(QString()));
    colorLabel(m_warningLabel, VeltoTheme::warning());
    // The body can hold an empty string, for example when both the result and the detail are
    // empty. The label is then hidden so that it leaves no gap.
    m_bodyLabel->setVisible(c.bodyText.has_value() && !c.bodyText->isEmpty());
    m_bodyLabel->setText(c.bodyText.value_or(QString()));
    colorLabel(m_bodyLabel, VeltoTheme::textPrimary());

    m_copyButton->setVisible(c.group == Group::copy);
    m_reopenButton->setVisible(c.group == Group::copy && c.showsReopen);
    m_reopenButton->setText(in.reopenTitle);
    m_ownWindowButton->setVisible(c.group == Group::ownWindow);
    m_automationButton->setVisible(c.group == Group::automation);
    m_retranslateButton->setVisible(c.group == Group::automation);
    m_openAppButton->setVisible(c.group == Group::translocated);
    m_permissionSettingsButton->setVisible(c.group == Group::translocated);
    m_repairButton->setVisible(c.group == Group::repair);
    m_repairButton->setText(c.repairTitle);
    m_repairButton->setEnabled(c.repairEnabled);
    // No group check is needed here, since make() sets the flag in the repair group alone.
    m_restartButton->setVisible(c.showsRestart);
    m_hintText->setVisible(c.group == Group::hint);
    m_hintText->setText(c.hint);
    m_cancelButton->setVisible(c.showsCancel);
}

// Runs in three steps: the flag and the button change at once, the reset works on the thread pool,
// and the finished handler clears the flag and posts an entry. A call during that time returns
// without effect.
void CapsuleStatusCard::resetPermissions()
{
    if (m_resettingPermissions)
        return;
    // Set before refresh(), which reads it to disable the button and show "Resetting…".
    m_resettingPermissions = true;
    refresh();
    // Copied on the calling thread, so the worker touches neither the card nor m_actions, which
    // may be replaced or destroyed in the meantime.
    const std::function<QString()> reset = m_actions.resetPermissions;
    // The status outlives the card; the reset reports there even when the panel has gone.
    QuickActionStatus* status = &m_status;
    // Turns null when the card is destroyed, which the delayed handler checks before touching it.
    QPointer<CapsuleStatusCard> self(this);
    // Owned by the status rather than the card, so closing the panel during a reset does not lose
    // the outcome.
    auto* watcher = new QFutureWatcher<QString>(status);
    connect(watcher, &QFutureWatcher<QString>::finished, status, [watcher, status, self] {
        const QString message = watcher->result();
        // Deletion is deferred because the watcher is still emitting the signal being handled. The
        // message has been read out before.
        watcher->deleteLater();
        auto* access = Platform::Services::get<Platform::PrivacyAccess>();
        // The wait applies just where accessibility is a desktop switch that is now on; otherwise
        // the delay is 0 and the handler runs on the next pass of the event loop.
        const bool switchedOn = access
                                && access->accessibilityGrant()
                                       == Platform::PrivacyAccess::AccessibilityGrant::desktopSwitch
                                && access->isAccessibilityTrusted(false);
        // Applications that follow the switch join the bus in the seconds after it turns on: the
        // note waits for them, so it names only those that really need a restart.
        QTimer::singleShot(switchedOn ? Permissions::busSettleMs : 0, status, [status, self, message] {
            if (self) {
                // Cleared before begin() below, whose changes refresh the card: with the flag
                // still set, inputs() would skip the note.
                self->m_resettingPermissions = false;
                self->refresh();
            }
            // The token ties the complete() or fail() below to this entry.
            const QUuid token = status->begin(L("Permissions fix"), L("Translating…"));
            // A switch turned on has worked: the card says so, with what is left to do, instead
            // of offering the repair again.
            const QString restart = Permissions::restartApplicationsNote();
            // A note to show ends the entry as completed. Without one it ends as failed with the
            // reset's message, which is empty if no reset callback was set.
            if (!restart.isEmpty())
                status->complete(token, restart, QString(), QString(), {});
            else
                status->fail(token, message, QString());
        });
    });
    // The future is set after the connection, so that a reset that ends quickly is not missed. The
    // callback runs off the main thread and must not touch widgets.
    watcher->setFuture(QtConcurrent::run([reset] { return reset ? reset() : QString(); }));
}

// Finds a button by its displayed, localized text. Hidden buttons are found too, the first match
// wins, and an unknown text gives null.
QAbstractButton* CapsuleStatusCard::button(const QString& text) const
{
    // The copy control wraps its actual button and has a title of its own, so it is compared by
    // the title it has now.
    if (text == m_copyButton->currentTitle())
        return m_copyButton->button();
    for (QAbstractButton* candidate : findChildren<QAbstractButton*>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

void CapsuleStatusCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    painter.fillPath(RoundedShape::continuous(box, 10), VeltoTheme::textSurface().resolve(this));
    // The 0.75 wide line lies inside the same rounded box of radius 10, so the widget's edge does
    // not clip it.
    RoundedShape::drawInsideStroke(painter, box, 10, 0.75, VeltoTheme::hairline().resolve(this));
}
#include "moc_CapsuleStatusCard.cpp"
