#include "App/Checks/OfficeReadingCheck.h"

#include "App/AppSettings.h"
#include "App/Checks/FixtureHosts.h"
#include "App/Checks/OfficeCheckFormats.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "UI/Office/OfficeReadingController.h"
#include "UI/Office/OfficeReadingWindows.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "Util/CommandLine.h"
#include "Util/Localization.h"
#include "Util/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPixmap>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <exception>
#include <memory>

using namespace std::chrono_literals;
using FixtureHosts::fail;
using Mode = OfficeReadingController::Mode;
using Phase = OfficeReadingController::Phase;

namespace OfficeReadingCheck {

namespace {

// The panels are found by their titles in Simplified Chinese, the interface the check runs in.
const QString documentPanelTitle = QStringLiteral("Veltora Pro 文档阅读");
const QString overlayTitle = QStringLiteral("Veltora Pro 当前页译文");
const QString hoverTipTitle = QStringLiteral("Veltora Pro 悬停译文");
const QString toolbarTitle = QStringLiteral("Veltora Pro 划词工具条");
const QString resultTitle = QStringLiteral("Veltora Pro 划词翻译");

const QString readingLanguage = QStringLiteral("zh-Hans");
const QString changedLanguage = QStringLiteral("ja");
const QPointF selectionPoint(300, 300);

constexpr auto activationPause = 250ms;
constexpr auto lookInterval = 100ms;
constexpr auto modeSettle = 150ms;
constexpr auto pageLimit = 65s;
constexpr auto stepLimit = 45s;

// What the frame and the steps share; main thread only.
struct Run {
    QString savedLanguage;
};

// Puts back what every ending leaves: reading stopped, the user's target language. The check's
// process ends without tearing anything down, so the language is written to its file at once.
void restore(const Run& run)
{
    OfficeReadingController::shared().stop();
    AppSettings::shared().setTargetLanguageCode(run.savedLanguage);
    UserDefaults::flushAll();
}

// This program's top-level windows titled `title`, in the order they were made.
QList<QWindow*> windowsTitled(const QString& title)
{
    QList<QWindow*> found;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->title() == title)
            found.append(window);
    }
    return found;
}

QWindow* firstVisible(const QString& title)
{
    for (QWindow* window : windowsTitled(title)) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

bool anyVisible(const QStringList& titles)
{
    for (const QString& title : titles) {
        if (firstVisible(title))
            return true;
    }
    return false;
}

QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// Reads `condition` at once, then after every pause; fails with `timeoutText` once more than
// `limit` has passed since `start`.
QCoro::Task<> waitUntil(std::function<bool()> condition, Environment environment,
                        std::chrono::steady_clock::time_point start, std::chrono::milliseconds limit,
                        QString timeoutText)
{
    if (condition())
        co_return;
    for (;;) {
        co_await environment.sleeper(lookInterval, CancelToken());
        if (environment.clock() - start > limit)
            fail(timeoutText);
        if (condition())
            co_return;
    }
}

bool settled(const OfficeReadingController& controller)
{
    return controller.phase() == Phase::ready || controller.phase() == Phase::failed;
}

SelectionSnapshot fixtureSnapshot(const Platform::RunningApplication& app)
{
    SelectionSnapshot snapshot;
    snapshot.text = fixtureSelection;
    snapshot.appID = qint32(app.processIdentifier);
    snapshot.appName = QStringLiteral("WPS");
    snapshot.canWrite = false;
    snapshot.targetDescription = SelectionSnapshot::originalSelectionDescription();
    return snapshot;
}

// The page overlay as a PNG at `path`. Without the overlay or a picture of it nothing is written;
// a file that cannot be written fails the check, and a failed write leaves no part of a file.
void renderPage(const QString& path)
{
    const QList<QWindow*> overlays = windowsTitled(overlayTitle);
    QWidget* view = overlays.isEmpty() ? nullptr : widgetOf(overlays.first());
    if (!view)
        return;
    const QPixmap picture = view->grab(view->rect());
    if (picture.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || png.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        fail(Lf("Could not write %1$@: %2$@", QDir::toNativeSeparators(path), file.errorString()));
}

QCoro::Task<> proofs(OfficeCheckFormats::ReadingOptions options, Environment environment, CheckOutput out)
{
    OfficeReadingController& controller = OfficeReadingController::shared();
    AppSettings& settings = AppSettings::shared();

    // 1. The fixture document in front.
    const std::optional<Platform::RunningApplication> app
        = FixtureHosts::firstRunning({QString::fromLatin1(OfficeDocumentIdentity::wpsBundleIdentifier)});
    const std::optional<OfficeDocumentIdentity> identity = app ? OfficeDocumentIdentity::capture(*app) : std::nullopt;
    if (!identity || DocumentCapture::filenameFromTitle(identity->title) != fixtureTitle)
        fail(fixtureText);
    if (auto* workspace = Platform::Services::get<Platform::Workspace>())
        workspace->activate(*app);
    co_await environment.sleeper(activationPause, CancelToken());

    // 2. The visible page, read and translated without any selection.
    settings.setTargetLanguageCode(readingLanguage);
    const auto pageStart = environment.clock();
    controller.start(Mode::page);
    co_await waitUntil([&controller] { return settled(controller); }, environment, pageStart, pageLimit,
                       pageTimedOutText);
    if (controller.phase() != Phase::ready)
        fail(controller.status());
    const QList<OfficeReadBlock> blocks = controller.page().blocks();
    const auto fixture = std::find_if(blocks.cbegin(), blocks.cend(), [](const OfficeReadBlock& block) {
        return block.source.contains(fixtureMarker, Qt::CaseSensitive);
    });
    if (fixture == blocks.cend() || fixture->lines.isEmpty() || !fixture->translation)
        fail(controller.status());
    const QRectF fixtureLine = fixture->lines.first();
    const auto pageTime = std::chrono::duration_cast<std::chrono::milliseconds>(environment.clock() - pageStart);
    out.pass(QStringLiteral("current visible page prepared without selecting text; %1 blocks; %2 ms")
                 .arg(blocks.size())
                 .arg(pageTime.count()));

    // 3. What was read, block by block.
    if (options.inspectFixture) {
        for (const OfficeReadBlock& block : controller.page().blocks())
            out.line(QStringLiteral("FIXTURE: ") + OfficeCheckFormats::rectangle(block.rect) + QLatin1Char(' ')
                     + OfficeCheckFormats::quoted(block.source) + QStringLiteral(" -> ")
                     + OfficeCheckFormats::optionalQuoted(block.translation));
    }

    // 4. Hover look-ups on the prepared page.
    const int capturesA = controller.captureCount();
    const int requestsA = controller.translationRequestCount();
    const QPointF centre = fixtureLine.center();
    const auto hoverStart = std::chrono::steady_clock::now();
    for (int i = 0; i < hoverLookups; ++i) {
        const std::optional<OfficeReadBlock> hit = controller.page().hit(centre);
        if (!hit || !hit->translation)
            fail(hoverText);
    }
    const std::chrono::duration<double, std::milli> hoverTime = std::chrono::steady_clock::now() - hoverStart;
    out.pass(QStringLiteral("%1 prepared hover lookups in %2 ms")
                 .arg(hoverLookups)
                 .arg(OfficeCheckFormats::number(hoverTime.count())));
    controller.setMode(Mode::original);
    controller.setMode(Mode::page);
    co_await environment.sleeper(modeSettle, CancelToken());

    // 5. The translated page as a picture.
    if (options.renderPagePath)
        renderPage(*options.renderPagePath);

    // 6. Switching modes reads nothing again.
    controller.setMode(Mode::hover);
    if (controller.captureCount() != capturesA || controller.translationRequestCount() != requestsA)
        fail(modeText);

    // 7. Another language: the old translations go at once, the recognised text stays.
    const QUuid ticketBeforeLanguage = controller.page().ticket();
    controller.setTargetLanguageCode(changedLanguage);
    controller.changeLanguage();
    if (controller.page().completed() != 0 || controller.page().ticket() == ticketBeforeLanguage
        || controller.captureCount() != capturesA)
        fail(languageInvalidateText);
    co_await waitUntil([&controller] { return settled(controller); }, environment, environment.clock(), stepLimit,
                       languageTimedOutText);
    if (controller.phase() != Phase::ready || controller.captureCount() != capturesA
        || controller.page().completed() != controller.page().blocks().size() || controller.page().blocks().isEmpty())
        fail(languageReuseText);
    out.pass(languageProof);

    // 8. A refresh: the old block places go at once, a late result for them is refused, and the
    // page is read once more.
    const QUuid ticketBeforeRefresh = controller.page().ticket();
    controller.refresh();
    if (!controller.page().blocks().isEmpty()
        || controller.page().apply({QStringLiteral("stale")}, {0}, ticketBeforeRefresh))
        fail(staleText);
    co_await waitUntil([&controller] { return settled(controller); }, environment, environment.clock(), stepLimit,
                       refreshTimedOutText);
    if (controller.phase() != Phase::ready || controller.captureCount() != capturesA + 1)
        fail(refreshText);
    out.pass(refreshProof);

    // 9. A selection joins the document panel where it stands.
    const QPointer<QWindow> panel = firstVisible(documentPanelTitle);
    if (!panel)
        fail(panelMissingText);
    const QRect panelFrame = panel->geometry();
    const auto panelStill = [&panel, &panelFrame] {
        return panel && panel->isVisible() && panel->geometry() == panelFrame;
    };
    const SelectionSnapshot snapshot = fixtureSnapshot(*app);
    SelectionToolbarController& toolbar = SelectionToolbarController::shared();
    toolbar.present(snapshot, selectionPoint);
    if (!controller.selection() || !panelStill())
        fail(selectionMovedText);
    if (anyVisible({hoverTipTitle, overlayTitle, toolbarTitle, resultTitle}))
        fail(overlapText);

    // 10. Translated inside the panel, in the reader's language, without reading the page.
    const int capturesB = controller.captureCount();
    toolbar.perform(SelectionAction::translate);
    co_await waitUntil(
        [&controller] {
            const std::shared_ptr<SelectionCardModel> result = controller.result();
            return result
                   && (result->state() == SelectionCardModel::State::done
                       || result->state() == SelectionCardModel::State::failed);
        },
        environment, environment.clock(), stepLimit, resultTimedOutText);
    const std::shared_ptr<SelectionCardModel> result = controller.result();
    // Qt's frames grow downwards from the top edge, which is the one that must hold.
    if (!result || result->state() != SelectionCardModel::State::done
        || result->targetLanguageCode() != controller.targetLanguageCode() || !panel || !panel->isVisible()
        || std::abs(panel->geometry().top() - panelFrame.top()) >= 1.0 || controller.captureCount() != capturesB)
        fail(resultText);
    if (anyVisible({toolbarTitle, resultTitle}))
        fail(standaloneText);

    // 11. Back to the page, in the same compact panel.
    controller.returnToPage();
    if (controller.selection() || controller.result() || !panelStill())
        fail(returnText);
    out.pass(panelProof);

    // 12. A selection while reading is stopped opens the reading panel with it, untranslated.
    controller.stop();
    toolbar.present(snapshot, selectionPoint);
    if (!controller.isReading() || !controller.selection() || controller.result())
        fail(directText);
    out.pass(directProof);
}

// 13, and the failure handling: every ending leaves reading stopped and the language as it was.
QCoro::Task<> steps(std::shared_ptr<Run> run, OfficeCheckFormats::ReadingOptions options, Environment environment,
                    CheckOutput out)
{
    std::exception_ptr error;
    try {
        co_await proofs(std::move(options), std::move(environment), out);
    } catch (...) {
        error = std::current_exception();
    }
    restore(*run);
    if (error)
        std::rethrow_exception(error);
}

} // namespace

CheckFrame::Check check(const QStringList& arguments, Environment environment)
{
    const auto run = std::make_shared<Run>();
    CheckFrame::Check check;
    check.deadline = deadline;
    check.deadlineText = deadlineText;
    check.slice = 20ms;
    check.startUp = [run] { run->savedLanguage = AppSettings::shared().targetLanguageCode(); };
    // The steps stay suspended until the process ends: they cannot put anything back themselves.
    check.atDeadline = [run] { restore(*run); };
    const OfficeCheckFormats::ReadingOptions options = OfficeCheckFormats::readingOptions(arguments);
    check.steps = [run, options, environment](CheckOutput out) { return steps(run, options, environment, out); };
    return check;
}

void installPanels()
{
    if (!OfficeReadingController::shared().panels())
        OfficeReadingWindows::install();
    SelectionCardController& card = SelectionCardController::shared();
    if (!card.panel())
        card.setPresenter(std::make_shared<SelectionCardPanel>(card));
}

int runCLI()
{
    installPanels();
    CheckFrame::runCLI(check(CommandLine::arguments()));
}

} // namespace OfficeReadingCheck
