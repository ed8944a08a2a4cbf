// What a selection round leaves behind: selection, toolbar, Translate, the card with its streamed
// answer, the card closed; 200 rounds, each with a different sentence, against a loopback chat
// server. The resident memory after the first round is the base; the figure is what the rounds
// after it added, once as the process holds it and once after freed memory went back to the
// system (malloc_trim), so that what the allocator merely keeps is told apart from what a round
// keeps alive.
//
// On a display (run it inside scripts/with-session) the whole application is brought up as main()
// does, with its Linux backends, workbench, capsule, tray and history, and the selection is the
// next line of a document in Mousepad each round, read through accessibility as the user's would
// be; without one, the selection's controllers run alone on the offscreen platform with the
// platform layer's fakes and a stood-in selection, as bench_selection does.

#include "App/AppDelegate.h"
#include "App/AppSettings.h"
#include "App/EngineMode.h"
#include "App/QuickActionStatus.h"
#include "BenchSupport.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Selection/SelectionCardController.h"
#include "UI/Selection/SelectionCardPanel.h"
#include "UI/Selection/SelectionToolbarController.h"

#include "support/ChatCompletionFixtures.h"
#include "support/DesktopApps.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int rounds = 200;
constexpr double goalMiB = 15;

using BenchSupport::waitUntil;

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Deferred deletions and the like run before memory is read.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

// A different sentence each round, as a reader selects one after another.
QString sentence(int round)
{
    static const QStringList words = {QStringLiteral("quick"),  QStringLiteral("brown"),  QStringLiteral("river"),
                                      QStringLiteral("lazy"),   QStringLiteral("orange"), QStringLiteral("window"),
                                      QStringLiteral("silent"), QStringLiteral("paper"),  QStringLiteral("garden")};
    QString text = QStringLiteral("Round %1:").arg(round);
    for (int i = 0; i < 12; ++i)
        text += QLatin1Char(' ') + words.at((round * 7 + i * 5) % words.size());
    return text + QLatin1Char('.');
}

} // namespace

int main(int argc, char** argv)
{
    // Never the user's own preferences: everything lives in a temporary folder.
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (home.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    const bool wholeApplication = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (wholeApplication)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    PreferencesSandbox::reset();

    using namespace Platform;
    TestSupport::DesktopApps desktop;
    QTemporaryDir documents;
    QProcess* editor = nullptr;
    if (wholeApplication) {
        installLinuxBackends();
        if (!desktop.install()) {
            std::fprintf(stderr, "selection_rounds: the accessibility bus does not answer\n");
            return 1;
        }
        QFile document(documents.filePath(QStringLiteral("sentences.txt")));
        if (!document.open(QIODevice::WriteOnly))
            return 1;
        for (int round = 0; round <= rounds; ++round)
            document.write(sentence(round).toUtf8() + '\n');
        document.close();
        editor = desktop.start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), document.fileName()});
    } else {
        Services::install<InputMonitor>(std::make_shared<FakeInputMonitor>());
    }
    auto workspace = std::make_shared<FakeWorkspace>();
    RunningApplication frontApplication;
    frontApplication.processIdentifier = 501;
    frontApplication.bundleIdentifier = QStringLiteral("org.xfce.mousepad");
    frontApplication.localizedName = QStringLiteral("Mousepad");
    workspace->setFrontmost(frontApplication);
    auto screens = std::make_shared<FakeScreens>();
    screens->list = {Screens::Screen{QStringLiteral("screen"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 1}};
    screens->pointer = QPointF(400, 500);
    auto privacy = std::make_shared<FakePrivacyAccess>();
    privacy->accessibilityTrusted = true;
    if (!wholeApplication) {
        Services::install<Workspace>(workspace);
        Services::install<Screens>(screens);
        Services::install<PrivacyAccess>(privacy);
        Services::install<Pasteboard>(std::make_shared<FakePasteboard>());
    }

    LoopbackHttpServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "selection_rounds: the loopback server did not start\n");
        return 1;
    }
    int answered = 0;
    // Streamed when the request asks for a stream, else in one reply.
    server.setHandler([&answered](const LoopbackServer::Request& request) {
        ++answered;
        const QString first = QStringLiteral("Runde %1: der schnelle").arg(answered);
        const QString rest = QStringLiteral(" braune Fluss.");
        if (!request.json().value(QStringLiteral("stream")).toBool())
            return LoopbackHttpServer::Response::json(ChatCompletionFixtures::reply(first + rest));
        return LoopbackHttpServer::Response::eventStream()
            .write(ChatCompletionFixtures::deltaEvent(first))
            .write(ChatCompletionFixtures::deltaEvent(rest))
            .write(ChatCompletionFixtures::doneEvent());
    });
    AppSettings& settings = AppSettings::shared();
    settings.setEngineMode(EngineMode::customBYOK);
    settings.setOpenAIBaseURL(server.url(QStringLiteral("/v1")).toString());
    settings.setOpenAIKey(QStringLiteral("sk-bench"));
    settings.setTargetLanguageCode(QStringLiteral("de"));
    settings.setAutoDictionaryMode(false);
    settings.setMultiEngineCompareEnabled(false);
    settings.setHasCompletedOnboarding(true);

    std::unique_ptr<AppDelegate> delegate;
    QuickActionStatus status;
    std::unique_ptr<SelectionCardController> ownCard;
    std::shared_ptr<SelectionCardPanel> cardPanel;
    std::unique_ptr<SelectionToolbarController> ownToolbar;
    if (wholeApplication) {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
        settle();
        // The workbench opens at launch; the editor comes to the front over it.
        editor->waitForStarted(10000);
        QElapsedTimer shown;
        shown.start();
        while (!desktop.bringForward(editor) && shown.elapsed() < 15000)
            waitUntil([] { return false; }, 300);
        if (!desktop.bringForward(editor)) {
            std::fprintf(stderr, "selection_rounds: Mousepad did not come to the front\n");
            return 1;
        }
    } else {
        ownCard = std::make_unique<SelectionCardController>();
        cardPanel = std::make_shared<SelectionCardPanel>(*ownCard);
        ownCard->setPresenter(cardPanel);
        ownCard->setStatus(&status);
        ownToolbar = std::make_unique<SelectionToolbarController>();
        ownToolbar->setCard(ownCard.get());
        ownToolbar->setStatus(&status);
    }
    SelectionCardController& card = wholeApplication ? SelectionCardController::shared() : *ownCard;
    SelectionToolbarController& toolbar = wholeApplication ? SelectionToolbarController::shared() : *ownToolbar;
    SelectionSnapshot selection;
    selection.appID = 501;
    selection.appName = QStringLiteral("Mousepad");
    selection.bounds = QRectF(300, 500, 240, 18);
    selection.targetDescription = QStringLiteral("Original selection");
    if (!wholeApplication) {
        SelectionToolbarController::Readers readers = SelectionToolbarController::Readers::defaults();
        readers.selection = [&selection](RunningApplication) -> QCoro::Task<std::optional<SelectionSnapshot>> {
            co_return selection;
        };
        toolbar.setReaders(readers);
        toolbar.install();
    }
    settle();
    // The document's first line, then the next one each round.
    if (editor)
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                                      QStringLiteral("ctrl+Home")});

    double firstRound = 0;
    qsizetype firstWidgets = 0;
    double firstRoundTrimmed = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; round <= rounds; ++round) {
        selection.text = sentence(round);
        if (editor)
            QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                                          QStringLiteral("Down"), QStringLiteral("Home"),
                                                          QStringLiteral("shift+End")});
        // The keys reach the application's input monitor too, which closes a card they find.
        if (editor)
            waitUntil([] { return false; }, 300);
        toolbar.showForSelection();
        if (!waitUntil([&] { return toolbar.isVisible(); })) {
            std::fprintf(stderr, "selection_rounds: round %d showed no toolbar\n", round);
            return 1;
        }
        toolbar.perform(SelectionAction::translate);
        // The card the round ends with: a card may be replaced while the selection is read again.
        const auto cardAnswered = [&card] {
            const std::shared_ptr<SelectionCardModel> model = card.activeModel();
            return model && model->state() == SelectionCardModel::State::done;
        };
        if (!waitUntil(cardAnswered)) {
            const std::shared_ptr<SelectionCardModel> model = card.activeModel();
            std::fprintf(stderr, "selection_rounds: round %d brought no answer into the card (%s)\n", round,
                         model ? qPrintable(model->error().value_or(model->source())) : "no card");
            return 1;
        }
        card.hide();
        toolbar.hide();
        settle();
        if (round == 1) {
            firstWidgets = QApplication::allWidgets().size();
            firstRound = residentMiB();
            malloc_trim(0);
            firstRoundTrimmed = residentMiB();
        }
    }
    settle();
    const double after = residentMiB();
    malloc_trim(0);
    const double afterTrimmed = residentMiB();

    std::printf("%d rounds of selection, toolbar, Translate, card, %s (%.1f s, %d answers)\n", rounds,
                wholeApplication ? "the whole application on the display" : "the selection's controllers alone, offscreen",
                clock.elapsed() / 1000.0, answered);
    std::printf("  resident after the first round      %7.1f MiB (%.1f MiB after malloc_trim)\n", firstRound,
                firstRoundTrimmed);
    std::printf("  resident after %d rounds           %7.1f MiB (%.1f MiB after malloc_trim)\n", rounds, after,
                afterTrimmed);
    std::printf("  grown over the rounds               %7.1f MiB, %.3f MiB a round (goal <= %.0f MiB)\n",
                after - firstRound, (after - firstRound) / (rounds - 1), goalMiB);
    std::printf("  widgets alive after the first round %lld, after %d rounds %lld\n", static_cast<long long>(firstWidgets), rounds,
                static_cast<long long>(QApplication::allWidgets().size()));
    std::printf("  grown, both after malloc_trim       %7.1f MiB, %.3f MiB a round\n", afterTrimmed - firstRoundTrimmed,
                (afterTrimmed - firstRoundTrimmed) / (rounds - 1));
    if (delegate)
        delegate->applicationWillTerminate();
    return 0;
}
