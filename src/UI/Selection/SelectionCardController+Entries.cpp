// The result card's entries that do not start from a selection in the toolbar: a given text, a
// finished page summary, and a double copy.
#include "UI/Selection/SelectionCardController.h"

#include "App/AppSettings.h"
#include "App/RunSeams.h"
#include "Capture/AccessibilityCapture.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/IgnoredClipboardTargets.h"
#include "Platform/Pasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/Selection/QuickTriggerMonitor.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/Localization.h"
#include "Util/ProductIdentity.h"
#include "Util/Text/Graphemes.h"

#include <algorithm>
#include <chrono>

namespace {

// The text as a card takes it, or none when it is blank or over the limit.
std::optional<QString> usableText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || Graphemes::exceeds(trimmed, SelectionCardController::aiCharacterLimit))
        return std::nullopt;
    return trimmed;
}

class SharedSummaryCard final : public SummaryCardPresenter {
public:
    void showPreparedSummary(std::shared_ptr<SelectionCardModel> conversation, bool atScreenEdge) override
    {
        SelectionCardController::shared().showPreparedSummary(conversation, atScreenEdge);
    }
    std::shared_ptr<SelectionCardModel> prepareCompletedSummary(const QString& source, const QString& answer,
                                                                const QString& description) override
    {
        return SelectionCardController::shared().prepareCompletedSummary(source, answer, description);
    }
};

} // namespace

SelectionCardController::EntrySurroundings& SelectionCardController::entries()
{
    if (!m_entries.hideSelectionToolbar)
        m_entries.hideSelectionToolbar = [] { SelectionToolbarController::shared().hide(); };
    if (!m_entries.captureSelection)
        m_entries.captureSelection = [](Platform::RunningApplication app) {
            return SelectionSnapshot::capture(std::move(app));
        };
    if (!m_entries.frontWindowRect)
        m_entries.frontWindowRect = [] { return AccessibilityCapture::frontWindowRect(); };
    if (!m_entries.sleeper)
        m_entries.sleeper = Sleeper(sleepFor);
    return m_entries;
}

std::shared_ptr<SummaryCardPresenter> SelectionCardController::summaryPresenter()
{
    return std::make_shared<SharedSummaryCard>();
}

QString SelectionCardController::doubleCopyDescription(const QString& appName)
{
    return Lf("%1$@ · Double %2$@", appName, HotkeySpec{QuickTriggerMonitor::cKeyCode, HotkeySpec::commandMask}.nativeText());
}

void SelectionCardController::translateText(const QString& text, const QString& sourceLabel)
{
    const std::optional<QString> usable = usableText(text);
    if (!usable)
        return;
    entries().hideSelectionToolbar();
    SelectionSnapshot snapshot;
    snapshot.text = *usable;
    snapshot.appID = 0;
    snapshot.appName = sourceLabel;
    snapshot.canWrite = false;
    snapshot.targetDescription = sourceLabel;
    perform(snapshot, SelectionAction::translate, false);
}

std::shared_ptr<SelectionCardModel> SelectionCardController::prepareCompletedSummary(const QString& source,
                                                                                     const QString& answer,
                                                                                     const QString& description)
{
    // The dictionary, comparison and double-copy work are left alone.
    for (TaskSlot* slot : {&translationTask, &explainTask, &conversationTask})
        slot->cancel();
    status().cancel(m_statusToken);
    if (m_panel)
        m_panel->orderOut();

    auto card = std::make_shared<SelectionCardModel>(source, SelectionAction::summarize, false);
    card->setIsPageSummary(true);
    card->setTargetDescription(description);
    card->setTranslation(answer);
    card->setState(SelectionCardModel::State::done);

    setActiveModel(card);
    m_writeSession.reset();
    m_embedded = false;
    return card;
}

QRectF SelectionCardController::edgeFrame(const std::optional<QRectF>& frontWindow, const QPointF& pointer,
                                          const QList<Platform::Screens::Screen>& screens)
{
    QPointF anchor = pointer;
    if (frontWindow && frontWindow->width() > 40 && frontWindow->height() > 40) {
        const double top = screens.isEmpty() ? 0 : screens.first().frame.y() + screens.first().frame.height();
        anchor = QPointF(frontWindow->center().x(), top - frontWindow->center().y());
    }
    const QRectF visible = SelectionCardPanel::visibleFrameFor(anchor, screens);
    const double width = std::min(visible.width() - 24, 460.0);
    const double height = std::min(visible.height() - 64, 620.0);
    const double x = std::max(visible.x() + 12, visible.x() + visible.width() - width - 18);
    const double y = std::max(visible.y() + 18, visible.y() + visible.height() - height - 138);
    return {x, y, width, height};
}

void SelectionCardController::showPreparedSummary(const std::shared_ptr<SelectionCardModel>& model, bool atScreenEdge)
{
    if (!model || model != m_activeModel)
        return;
    model->setIsPinned(false);
    if (!m_panel)
        return;
    m_panel->show(model, false);
    if (atScreenEdge) {
        if (auto* panel = dynamic_cast<SelectionCardPanel*>(m_panel.get())) {
            auto* screens = Platform::Services::get<Platform::Screens>();
            const QRectF place = edgeFrame(entries().frontWindowRect(), screens ? screens->pointerLocation() : QPointF(),
                                           screens ? screens->screens() : QList<Platform::Screens::Screen>());
            VeltoFocusablePanel* window = panel->ensurePanel();
            window->setGeometry(ScreenGeometry::fromYUp(place, ScreenGeometry::primaryGeometry()).toRect());
            window->update();
        }
    }
    m_panel->orderFront();
}

void SelectionCardController::translateFromDoubleCopy(std::optional<qint64> changeCountAtFirstPress)
{
    if (!AppSettings::shared().doubleCmdCTranslateEnabled())
        return;
    auto* workspace = Platform::Services::get<Platform::Workspace>();
    const std::optional<Platform::RunningApplication> front =
        workspace ? workspace->frontmostApplication() : std::nullopt;
    if (!front)
        return;
    if (front->bundleIdentifier && ProductIdentity::familyBundleIDs.contains(*front->bundleIdentifier))
        return;
    CancelToken cancel;
    doubleCopyTask.start(cancel, runDoubleCopy(QPointer(this), *front, cancel, changeCountAtFirstPress));
}

QCoro::Task<> SelectionCardController::runDoubleCopy(QPointer<SelectionCardController> self,
                                                     Platform::RunningApplication app, CancelToken cancel,
                                                     std::optional<qint64> changeCountAtFirstPress)
{
    try {
        QCoro::Task<> waiting = self->entries().sleeper(std::chrono::milliseconds(doubleCopyDelayMs), cancel);
        co_await waiting;
    } catch (const CancellationError&) {
        co_return;
    }
    if (!self || cancel.isCancelled())
        co_return;
    auto* pasteboard = Platform::Services::get<Platform::Pasteboard>();
    if (!pasteboard)
        co_return;
    // Ctrl+C that copied nothing (a terminal's interrupt key): what the clipboard holds is older
    // than the gesture, perhaps by days, and is not what the user meant.
    if (changeCountAtFirstPress && pasteboard->changeCount() == *changeCountAtFirstPress)
        co_return;
    // A secret a password manager copied, or content marked transient, is never read or sent.
    if (Platform::offersIgnoredClipboardTarget(pasteboard->types()))
        co_return;
    const std::optional<QString> text = usableText(pasteboard->string().value_or(QString()));
    if (!text)
        co_return;
    self->entries().hideSelectionToolbar();

    QCoro::Task<std::optional<SelectionSnapshot>> capturing = self->entries().captureSelection(app);
    const std::optional<SelectionSnapshot> selection = co_await capturing;
    if (!self || cancel.isCancelled())
        co_return;
    if (selection && selection->text.trimmed() == *text) {
        self->perform(*selection, SelectionAction::translate, false);
        co_return;
    }
    SelectionSnapshot snapshot;
    snapshot.text = *text;
    snapshot.appID = qint32(app.processIdentifier);
    snapshot.appName = app.localizedName.value_or(L("Clipboard"));
    snapshot.canWrite = false;
    snapshot.targetDescription = doubleCopyDescription(snapshot.appName);
    self->perform(snapshot, SelectionAction::translate, false);
}
