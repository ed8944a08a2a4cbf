// How fast the selection toolbar answers: from the end of a selecting gesture to the toolbar drawn
// on screen (the gesture rules wait 220 ms by design before reading the selection), and from the
// selection hotkey to the toolbar drawn, then from pressing Explain to the result card's first
// streamed piece drawn, with a loopback chat server that streams its answer at once. Then a long
// answer (15,000 characters in 5-character pieces, paced as a fast model streams) polished into the
// shown card: the time to its last piece drawn against the stream's own duration without a view,
// and the longest stall of the event loop from the first piece to the last one drawn.
//
// Runs on the offscreen platform with the desktop's input, screens and front application stood
// in by the platform layer's fakes; the selection is read at once. What is measured is this
// program's own path: the monitors, the waits, the panels, the card's request and its drawing.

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
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int runs = 20;

// Notes the first paint of a window after it is armed.
class PaintWatcher final : public QObject {
public:
    QString window; // the object name of the window
    bool armed = false;
    bool painted = false;

    void arm(const QString& target)
    {
        window = target;
        armed = true;
        painted = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (armed && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window()->objectName() == window) {
                painted = true;
                armed = false;
            }
        }
        return false;
    }
};

using BenchSupport::waitUntil;

// The longest gap between turns of the event loop while it runs: a zero timer fires on every
// turn, so a gap is the time one piece of work held the loop.
class StallMeter final : public QObject {
public:
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const double now = m_clock.nsecsElapsed() / 1e6;
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        m_timer.disconnect();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

// 15,000 characters in 5-character pieces, in paragraphs as an answer has them; ten pieces
// every 10 ms (about 5,000 characters a second).
LoopbackHttpServer::Response longAnswer()
{
    LoopbackHttpServer::Response response = LoopbackHttpServer::Response::eventStream();
    const QString word = QStringLiteral("Lorem ipsum dolor sit amet, consectetur adipiscing elit. ");
    QString text;
    while (text.size() < 15000)
        text += text.size() % 600 < word.size() && !text.isEmpty() ? QStringLiteral("\n\n") + word : word;
    text.truncate(15000);
    for (int at = 0, piece = 0; at < text.size(); at += 5, ++piece) {
        if (piece > 0 && piece % 10 == 0)
            response.wait(10);
        response.write(ChatCompletionFixtures::deltaEvent(text.mid(at, 5)));
    }
    response.write(ChatCompletionFixtures::doneEvent());
    return response;
}

void report(const char* what, QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const double median = (samples.at((samples.size() - 1) / 2) + samples.at(samples.size() / 2)) / 2;
    std::printf("%-58s median %7.1f ms   worst %7.1f ms   (%lld runs)\n", what, median, samples.last(),
                static_cast<long long>(samples.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // Never the user's own preferences: everything lives in a temporary folder.
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, (home.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
    QApplication app(argc, argv);
    PreferencesSandbox::reset();

    using namespace Platform;
    auto monitor = std::make_shared<FakeInputMonitor>();
    Services::install<InputMonitor>(monitor);
    auto workspace = std::make_shared<FakeWorkspace>();
    RunningApplication editor;
    editor.processIdentifier = 501;
    editor.bundleIdentifier = QStringLiteral("org.xfce.mousepad");
    editor.localizedName = QStringLiteral("Mousepad");
    workspace->setFrontmost(editor);
    Services::install<Workspace>(workspace);
    auto screens = std::make_shared<FakeScreens>();
    screens->list = {Screens::Screen{QStringLiteral("screen"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 1}};
    screens->pointer = QPointF(400, 500);
    Services::install<Screens>(screens);
    auto privacy = std::make_shared<FakePrivacyAccess>();
    privacy->accessibilityTrusted = true;
    Services::install<PrivacyAccess>(privacy);
    Services::install<Pasteboard>(std::make_shared<FakePasteboard>());

    LoopbackHttpServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "bench_selection: the loopback server did not start\n");
        return 1;
    }
    server.setHandler([](const LoopbackServer::Request&) {
        return LoopbackHttpServer::Response::eventStream()
            .write(ChatCompletionFixtures::deltaEvent(QStringLiteral("The first piece")))
            .write(ChatCompletionFixtures::deltaEvent(QStringLiteral(" and the rest.")))
            .write(ChatCompletionFixtures::doneEvent());
    });
    AppSettings& settings = AppSettings::shared();
    settings.setEngineMode(EngineMode::customBYOK);
    settings.setOpenAIBaseURL(server.url(QStringLiteral("/v1")).toString());
    settings.setOpenAIKey(QStringLiteral("sk-bench"));
    settings.setTargetLanguageCode(QStringLiteral("de"));
    settings.setAutoDictionaryMode(false);
    settings.setMultiEngineCompareEnabled(false);

    QuickActionStatus status;
    SelectionCardController card;
    auto cardPanel = std::make_shared<SelectionCardPanel>(card);
    card.setPresenter(cardPanel);
    card.setStatus(&status);
    SelectionToolbarController toolbar;
    toolbar.setCard(&card);
    toolbar.setStatus(&status);
    SelectionSnapshot selection;
    selection.text = QStringLiteral("The quick brown fox jumps over the lazy dog.");
    selection.appID = 501;
    selection.appName = QStringLiteral("Mousepad");
    selection.bounds = QRectF(300, 500, 240, 18);
    selection.targetDescription = QStringLiteral("Original selection");
    SelectionToolbarController::Readers readers = SelectionToolbarController::Readers::defaults();
    readers.selection = [&selection](RunningApplication) -> QCoro::Task<std::optional<SelectionSnapshot>> {
        co_return selection;
    };
    toolbar.setReaders(readers);
    toolbar.install();

    PaintWatcher paints;
    app.installEventFilter(&paints);

    QList<double> gesture;
    for (int i = 0; i < runs; ++i) {
        toolbar.hide();
        QCoreApplication::processEvents();
        InputEvent up;
        up.kind = InputEvent::Kind::leftMouseUp;
        up.clickCount = 2;
        QElapsedTimer timer;
        paints.arm(QStringLiteral("selectionToolbarPanel"));
        timer.start();
        monitor->send(up);
        if (!waitUntil([&] { return toolbar.isVisible() && paints.painted; })) {
            std::fprintf(stderr, "bench_selection: the gesture showed no toolbar\n");
            return 1;
        }
        gesture.append(timer.nsecsElapsed() / 1e6);
    }

    QList<double> hotkey;
    QList<double> explain;
    for (int i = 0; i < runs; ++i) {
        toolbar.hide();
        card.hide();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        paints.arm(QStringLiteral("selectionToolbarPanel"));
        timer.start();
        toolbar.showForSelection();
        if (!waitUntil([&] { return toolbar.isVisible() && paints.painted; })) {
            std::fprintf(stderr, "bench_selection: the hotkey showed no toolbar\n");
            return 1;
        }
        hotkey.append(timer.nsecsElapsed() / 1e6);

        paints.armed = false;
        timer.restart();
        toolbar.perform(SelectionAction::explain);
        const std::shared_ptr<SelectionCardModel> model = card.activeModel();
        if (!model) {
            std::fprintf(stderr, "bench_selection: Explain opened no card\n");
            return 1;
        }
        // The drawing that counts is the first one after the piece arrived.
        const QMetaObject::Connection piece = QObject::connect(model.get(), &SelectionCardModel::translationChanged, [&] {
            if (!model->translation().isEmpty() && !paints.painted && !paints.armed)
                paints.arm(QStringLiteral("selectionCardPanel"));
        });
        const bool drawn = waitUntil([&] { return !model->translation().isEmpty() && paints.painted; });
        QObject::disconnect(piece);
        if (!drawn) {
            std::fprintf(stderr, "bench_selection: no streamed piece was drawn in the card\n");
            return 1;
        }
        explain.append(timer.nsecsElapsed() / 1e6);
        waitUntil([&] { return model->state() != SelectionCardModel::State::loading; });
    }

    // The long answer: first without a view (the stream's own duration), then into the shown card.
    toolbar.hide();
    card.hide();
    QCoreApplication::processEvents();
    server.setHandler([](const LoopbackServer::Request&) { return longAnswer(); });
    QList<double> streamOnly;
    QList<double> drawnLast;
    QList<double> stalls;
    QList<double> viewlessStalls; // what the machine and the stream cost the loop by themselves
    SelectionCardController viewless;
    viewless.setStatus(&status);
    // Polish asks for a selection that can be written back.
    SelectionSnapshot writable = selection;
    writable.canWrite = true;
    constexpr int longRuns = 3;
    for (int i = 0; i < longRuns; ++i) {
        QElapsedTimer timer;
        StallMeter meter;
        meter.start();
        timer.start();
        viewless.perform(writable, SelectionAction::polish);
        const std::shared_ptr<SelectionCardModel> model = viewless.activeModel();
        if (!model || !waitUntil([&] { return model->state() != SelectionCardModel::State::loading; }, 60000)
            || model->translation().size() < 14000) {
            std::fprintf(stderr, "bench_selection: the long answer did not arrive without a view\n");
            return 1;
        }
        streamOnly.append(timer.nsecsElapsed() / 1e6);
        viewlessStalls.append(meter.stop());
        viewless.hide();
    }
    for (int i = 0; i < longRuns; ++i) {
        card.hide();
        QCoreApplication::processEvents();
        StallMeter meter;
        QElapsedTimer timer;
        timer.start();
        card.perform(writable, SelectionAction::polish);
        const std::shared_ptr<SelectionCardModel> model = card.activeModel();
        if (!model) {
            std::fprintf(stderr, "bench_selection: Polish opened no card\n");
            return 1;
        }
        // Stalls count from the first piece: opening the card is measured above.
        bool streaming = false;
        const QMetaObject::Connection first = QObject::connect(model.get(), &SelectionCardModel::translationChanged, [&] {
            if (!streaming && !model->translation().isEmpty()) {
                streaming = true;
                meter.start();
            }
        });
        // Drawn last: the first paint of the card after the stream has ended.
        const QMetaObject::Connection ended = QObject::connect(model.get(), &SelectionCardModel::stateChanged, [&] {
            if (model->state() == SelectionCardModel::State::done)
                paints.arm(QStringLiteral("selectionCardPanel"));
        });
        paints.armed = false;
        paints.painted = false;
        const bool drawn = waitUntil([&] { return model->state() == SelectionCardModel::State::done && paints.painted; },
                                     120000);
        QObject::disconnect(ended);
        QObject::disconnect(first);
        stalls.append(meter.stop());
        if (!drawn || model->translation().size() < 14000) {
            std::fprintf(stderr, "bench_selection: the long answer was not drawn in the card\n");
            return 1;
        }
        drawnLast.append(timer.nsecsElapsed() / 1e6);
    }

    report("gesture end to toolbar drawn (includes the 220 ms wait)", gesture);
    report("selection hotkey to toolbar drawn", hotkey);
    report("Explain to the card's first streamed piece drawn", explain);
    std::sort(streamOnly.begin(), streamOnly.end());
    const double stream = streamOnly.at(streamOnly.size() / 2);
    report("long answer, stream alone without a view", streamOnly);
    report("long answer, Polish to the last piece drawn in the card", drawnLast);
    std::sort(drawnLast.begin(), drawnLast.end());
    std::printf("%-58s %.2fx the stream alone (limit 1.20x)\n", "long answer, last piece drawn",
                drawnLast.at(drawnLast.size() / 2) / stream);
    std::sort(stalls.begin(), stalls.end());
    std::printf("%-58s worst %7.1f ms   (limit 16 ms)\n", "long answer, longest event-loop stall", stalls.last());
    std::sort(viewlessStalls.begin(), viewlessStalls.end());
    std::printf("%-58s worst %7.1f ms\n", "long answer, longest stall of the stream alone", viewlessStalls.last());
    return 0;
}
