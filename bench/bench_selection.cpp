// How fast the selection toolbar answers: from the end of a selecting gesture to the toolbar drawn
// on screen (the gesture rules wait 220 ms by design before reading the selection), and from the
// selection hotkey to the toolbar drawn, then from pressing Explain to the result card's first
// streamed piece drawn, with a loopback chat server that streams its answer at once.
//
// Runs on the offscreen platform with the desktop's input, screens and front application stood
// in by the platform layer's fakes; the selection is read at once. What is measured is this
// program's own path: the monitors, the waits, the panels, the card's request and its drawing.

#include "App/AppSettings.h"
#include "App/EngineMode.h"
#include "App/QuickActionStatus.h"
#include "Platform/FakeInputMonitor.h"
#include "Platform/FakePasteboard.h"
#include "Platform/FakeWorkspace.h"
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

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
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

    report("gesture end to toolbar drawn (includes the 220 ms wait)", gesture);
    report("selection hotkey to toolbar drawn", hotkey);
    report("Explain to the card's first streamed piece drawn", explain);
    return 0;
}
