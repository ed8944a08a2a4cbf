// Office reading, following the document and translating its page: the controller over the
// platform fakes of the document window, its image and the recogniser, a recorder in place of
// the panels, a fake chat engine inside the real router and a clock the test moves.

#include "UI/Office/OfficeReadingController.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/LastActiveAppTracker.h"
#include "Capture/Office/OfficePageCapture.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakeTextRecognizer.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Workbench/VeltoActions.h"
#include "Util/Localization.h"

#include "support/PreferencesSandbox.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <coroutine>

using namespace Platform;
using Phase = OfficeReadingController::Phase;
using Mode = OfficeReadingController::Mode;
using Kind = InputEvent::Kind;

namespace {

const QString wps = QStringLiteral("com.kingsoft.wpsoffice.mac");
constexpr qint64 officePid = 4242;
constexpr quint32 documentWindow = 0x2200005;
const QRectF documentFrame(100, 50, 800, 600);
const QString documentTitle = QStringLiteral("Report.docx - LibreOffice Writer");

RunningApplication application(qint64 pid, const QString& bundle)
{
    RunningApplication app;
    app.processIdentifier = pid;
    app.processStartTime = 9000;
    app.bundleIdentifier = bundle;
    app.localizedName = QStringLiteral("LibreOffice");
    return app;
}

const RunningApplication office = application(officePid, wps);
const RunningApplication terminal = application(777, QStringLiteral("org.gnome.Terminal"));

// Grey, with a white page at (60, 150, 640 × 420) of the window, at twice its points.
QImage windowImage(const QSize& pixels)
{
    QImage image(documentFrame.size().toSize() * 2, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    QPainter painter(&image);
    painter.fillRect(QRect(120, 300, 1280, 840), Qt::white);
    painter.end();
    return image.scaled(pixels);
}

// `count` recognised lines far enough apart to stay blocks of their own, as the recogniser gives
// them (bottom-left boxes of the paper).
QList<RecognizedText> lines(int count, const QString& prefix = QStringLiteral("Block"))
{
    QList<RecognizedText> out;
    for (int i = 0; i < count; ++i) {
        const double top = 0.02 + i * 0.038;
        out.append(RecognizedText{QStringLiteral("%1 %2").arg(prefix).arg(i), 0.9f, QRectF(0.1, 1 - top - 0.015, 0.5, 0.015)});
    }
    return out;
}

// One batch the engine holds until the test answers it.
class Gate {
public:
    void answer()
    {
        m_open = true;
        resume();
    }
    void fail(const TranslateError& error)
    {
        m_error = std::make_exception_ptr(error);
        answer();
    }
    bool isOpen() const { return m_open; }

    struct Awaiter {
        Gate* gate;
        bool await_ready() const { return gate->m_open; }
        void await_suspend(std::coroutine_handle<> handle) { gate->m_waiter = handle; }
        void await_resume() const
        {
            if (gate->m_error)
                std::rethrow_exception(gate->m_error);
        }
    };
    Awaiter wait() { return Awaiter{this}; }

private:
    void resume()
    {
        if (const std::coroutine_handle<> waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }
    bool m_open = false;
    std::exception_ptr m_error;
    std::coroutine_handle<> m_waiter;
};

// The chat engine behind the real router: answers "<target>:<text>" at once, or holds each batch
// while `hold` is set.
class Engine final : public TranslateProvider {
public:
    struct Call {
        QStringList texts;
        QString target;
        std::shared_ptr<Gate> gate;
    };
    mutable QList<Call> calls;
    bool hold = false;

    ProviderID id() const override { return ProviderID::openAI; }
    QString displayName() const override { return QStringLiteral("Test engine"); }
    bool requiresCredential() const override { return false; }
    bool isConfigured(const ProviderConfig&) const override { return true; }
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage>, TargetLanguage target,
                                       ProviderConfig, RequestContext) const override
    {
        auto gate = std::make_shared<Gate>();
        calls.append(Call{texts, target.code, gate});
        if (!hold)
            gate->answer();
        co_await gate->wait();
        QStringList out;
        for (const QString& text : texts)
            out.append(target.code + QLatin1Char(':') + text);
        co_return out;
    }

    QList<qsizetype> sizes() const
    {
        QList<qsizetype> out;
        for (const Call& call : calls)
            out.append(call.texts.size());
        return out;
    }
    QStringList allTexts() const
    {
        QStringList out;
        for (const Call& call : calls)
            out.append(call.texts);
        return out;
    }
};

// Records what the controller asks of the panels.
class Panels final : public OfficeReadingPanels {
public:
    QStringList calls;
    bool keyWindow = false;
    QRectF barFrame;
    QList<OfficeReadBlock> overlayBlocks;
    int tipUpdates = 0;

    void showBar(const QRectF& windowFrame, bool pinned) override
    {
        calls.append(pinned ? QStringLiteral("showBar pinned") : QStringLiteral("showBar placed"));
        lastWindowFrame = windowFrame;
    }
    void orderOutBar() override { calls.append(QStringLiteral("orderOutBar")); }
    void orderOutTip() override { calls.append(QStringLiteral("orderOutTip")); }
    void orderOutOverlay() override { calls.append(QStringLiteral("orderOutOverlay")); }
    bool barIsKeyWindow() const override { return keyWindow; }
    bool barContains(const QPointF& point) const override { return barFrame.contains(point); }
    void showOverlay(const QRectF&, const QList<OfficeReadBlock>& blocks, OfficePageLayout, bool redraw) override
    {
        calls.append(redraw ? QStringLiteral("showOverlay redraw") : QStringLiteral("showOverlay"));
        overlayBlocks = blocks;
    }
    void updateTip(const QPointF&) override { ++tipUpdates; }

    int count(const QString& call) const { return int(calls.count(call)); }
    QRectF lastWindowFrame;
};

class Capsule final : public CapsulePresenter {
public:
    void sync() override { ++syncs; }
    void syncSize() override {}
    int syncs = 0;
};

} // namespace

class TestOfficeReadingController : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakePrivacyAccess> m_access;
    std::shared_ptr<FakeScreenGrabber> m_grabber;
    std::shared_ptr<FakeTextRecognizer> m_recognizer;
    std::shared_ptr<FakeInputMonitor> m_monitor;
    std::shared_ptr<Engine> m_engine;
    std::shared_ptr<ManualUiClock> m_clock;
    std::shared_ptr<Panels> m_panels;
    std::unique_ptr<OfficeReadingController> m_reader;
    // What the controller did to the toolbar and the card.
    QStringList m_around;
    bool m_toolbarVisible = false;
    std::optional<SelectionSnapshot> m_summarized;

    OfficeReadingController& reader() { return *m_reader; }

    void install(OfficeReadingController& controller)
    {
        controller.setClock(m_clock);
        controller.setPanels(m_panels);
        OfficeReadingController::Surroundings s;
        s.hideSelectionToolbar = [this] { m_around << QStringLiteral("hide toolbar"); };
        s.selectionToolbarVisible = [this] { return m_toolbarVisible; };
        s.hideResultCard = [this, &controller] {
            m_around << QStringLiteral("hide card");
            // A card shown inside the bar is let go, as the card does.
            if (controller.result())
                controller.setResult(nullptr);
        };
        s.resultCardEmbedded = [] { return false; };
        s.resultCardPanelVisible = [] { return false; };
        s.performCardAction = [this](const SelectionSnapshot& snapshot, SelectionAction action, bool isHover) {
            m_around << QStringLiteral("perform %1%2").arg(action.rawValue(), isHover ? QStringLiteral(" hover") : QString());
            m_summarized = snapshot;
        };
        s.retryCard = [this](const std::shared_ptr<SelectionCardModel>& card) {
            m_around << QStringLiteral("retry ") + card->targetLanguageCode();
        };
        controller.setSurroundings(s);
    }

    // Starts reading the front document and waits until its page is read and translated.
    void startAndRead(int blocks = 3)
    {
        m_recognizer->result.candidates = lines(blocks);
        reader().start(Mode::page);
        QVERIFY(reader().isReading());
        QTRY_VERIFY(reader().phase() != Phase::reading && reader().phase() != Phase::translating);
    }

    void send(Kind kind, bool isOwn = false)
    {
        InputEvent event;
        event.kind = kind;
        event.isOwn = isOwn;
        m_monitor->send(event);
    }

    QStringList translations() const
    {
        QStringList out;
        for (const OfficeReadBlock& block : m_reader->page().blocks())
            out.append(block.translation.value_or(QStringLiteral("-")));
        return out;
    }

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("de"));
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        TranslationCache::shared().clear();
        LastActiveAppTracker::shared().resetForTesting();

        m_workspace = std::make_shared<FakeWorkspace>();
        m_access = std::make_shared<FakePrivacyAccess>();
        m_access->accessibilityTrusted = true;
        m_grabber = std::make_shared<FakeScreenGrabber>();
        m_recognizer = std::make_shared<FakeTextRecognizer>();
        m_monitor = std::make_shared<FakeInputMonitor>();
        Services::install<Workspace>(m_workspace);
        Services::install<PrivacyAccess>(m_access);
        Services::install<ScreenGrabber>(m_grabber);
        Services::install<TextRecognizer>(m_recognizer);
        Services::install<InputMonitor>(m_monitor);
        Services::install<Screens>(std::make_shared<FakeScreens>());
        m_workspace->addRunning(office);
        m_workspace->addRunning(terminal);
        m_workspace->setFrontmost(office);
        m_workspace->setFocusedWindow(officePid, documentWindow);
        m_workspace->setWindowTitle(documentWindow, documentTitle);
        m_workspace->setWindowFrame(documentWindow, documentFrame);
        m_workspace->setWindows({Workspace::WindowInfo{officePid, 0, documentTitle, documentFrame.adjusted(0, -19, 0, 0),
                                                       documentWindow, documentFrame}});
        m_grabber->windowAnswer = [](quint32, const QSize& pixels) {
            return ScreenGrabber::ScreenImage{windowImage(pixels), QString()};
        };

        m_engine = std::make_shared<Engine>();
        TranslateRouter::setRegistryForTesting(TranslateRouter::Registry{{ProviderID::openAI, m_engine}});
        m_clock = std::make_shared<ManualUiClock>();
        m_panels = std::make_shared<Panels>();
        m_around.clear();
        m_toolbarVisible = false;
        m_summarized.reset();
        m_reader = std::make_unique<OfficeReadingController>();
        install(*m_reader);
        QuickActionStatus::shared().begin(QStringLiteral("Earlier action"), QString());
        QuickActionStatus::shared().cancel(std::nullopt);
        AppState::shared().seams() = {};
    }

    void cleanup()
    {
        m_reader.reset();
        TranslateRouter::setRegistryForTesting(std::nullopt);
        VeltoActions::setClockForTesting(nullptr);
        VeltoActions::features() = {};
        AppState::shared().seams() = {};
        Services::clear();
    }

    // ---- Starting, following and stopping.

    // The front document is bound, its window held, and its page read and translated at once.
    void startReadsThePage()
    {
        QSignalSpy running(&reader(), &OfficeReadingController::isReadingChanged);
        startAndRead(3);
        QVERIFY(running.size() >= 1);
        QCOMPARE(reader().phase(), Phase::ready);
        QCOMPARE(reader().status(),
                 QStringLiteral("The currently visible page is ready · 3 paragraph · Hover to view the translation directly"));
        QCOMPARE(reader().documentTitle(), documentTitle);
        QCOMPARE(reader().mode(), Mode(Mode::page));
        QCOMPARE(translations(), (QStringList{"ja:Block 0", "ja:Block 1", "ja:Block 2"}));
        QCOMPARE(reader().captureCount(), 1);
        QCOMPARE(reader().translationRequestCount(), 1);
        QVERIFY(m_grabber->holdsWindow(documentWindow));
        QCOMPARE(m_grabber->heldAtShot, QList<bool>{true});
        QVERIFY(reader().hasTimer());
        QVERIFY(reader().hasMonitor());
        QCOMPARE(m_around.mid(0, 2), (QStringList{"hide toolbar", "hide card"}));
        QVERIFY(!AppState::shared().capsuleExpanded());
        // The bar was placed over the window, then kept there; the complete page shows the overlay.
        const QStringList bars = m_panels->calls.filter(QStringLiteral("showBar"));
        QCOMPARE(bars.first(), QStringLiteral("showBar placed"));
        QCOMPARE(bars.count(QStringLiteral("showBar placed")), 1);
        QCOMPARE(m_panels->lastWindowFrame, documentFrame);
        QCOMPARE(m_panels->overlayBlocks.size(), 3);
        QuickActionStatus& status = QuickActionStatus::shared();
        QCOMPARE(status.title(), QStringLiteral("Translate current page"));
        QCOMPARE(status.phase(), QuickActionStatus::Phase::ready);
        QCOMPARE(status.result(), QStringLiteral("The currently visible page has 3 segment translation prepared."));
        QCOMPARE(status.detail(), QStringLiteral("Toggle hover and current page translation in the document control bar."));
        QCOMPARE(status.reopenTitle(), QStringLiteral("Open results overlay"));
        QVERIFY(!status.canReopen());
    }

    // A second start on the same document only switches the mode and shows the bar.
    void secondStartOnlySwitchesTheMode()
    {
        startAndRead(3);
        m_panels->calls.clear();
        reader().start(Mode::hover);
        QCOMPARE(reader().mode(), Mode(Mode::hover));
        QCOMPARE(reader().captureCount(), 1);
        QCOMPARE(reader().translationRequestCount(), 1);
        QCOMPARE(reader().phase(), Phase::ready);
        QVERIFY(m_panels->calls.contains(QStringLiteral("showBar pinned")));
        QVERIFY(m_panels->calls.contains(QStringLiteral("orderOutOverlay")));
        // The mode changes the drawing only.
        reader().setMode(Mode::page);
        QCOMPARE(reader().captureCount(), 1);
        QCOMPARE(reader().translationRequestCount(), 1);
    }

    // Without a document in front, the capsule opens on a failed status.
    void startWithoutDocumentFails_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("accessibility on") << true;
        QTest::newRow("accessibility off: the prompt") << false;
    }
    void startWithoutDocumentFails()
    {
        QFETCH(bool, trusted);
        auto capsule = std::make_shared<Capsule>();
        AppState::shared().seams().capsule = capsule;
        AppState::shared().setCapsuleExpanded(false);
        m_access->accessibilityTrusted = trusted;
        m_workspace->setFrontmost(terminal);
        reader().start(Mode::page);
        QVERIFY(!reader().isReading());
        QuickActionStatus& status = QuickActionStatus::shared();
        QCOMPARE(status.title(), QStringLiteral("Translate documents"));
        QCOMPARE(status.phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(status.detail(), OfficeReadingController::noDocumentMessage());
        QVERIFY(AppState::shared().capsuleExpanded());
        QVERIFY(capsule->syncs > 0);
        // Asked of the system without prompting, and with the prompt only when not trusted.
        QCOMPARE(m_access->accessibilityPrompts > 0, !trusted);
    }

    // Without screen recording the settings open, and the read that follows fails saying so.
    void screenRecordingRefused()
    {
        m_access->screenCapture = false;
        reader().start(Mode::page);
        QVERIFY(reader().isReading());
        QCOMPARE(m_access->openedAddresses.size(), 1);
        m_clock->advance(401);
        reader().tick();
        QTRY_COMPARE(reader().phase(), Phase::failed);
        QCOMPARE(reader().status(), OfficePageCapture::unreadableMessage());
        QVERIFY(m_grabber->windowRequests.isEmpty());
    }

    // A move of one point reads the page again and places the bar again; an unchanged frame does
    // neither.
    void windowMoveInvalidates()
    {
        startAndRead(3);
        m_panels->calls.clear();
        m_clock->advance(1000);
        reader().tick();
        QCOMPARE(reader().phase(), Phase::ready);
        QCOMPARE(m_panels->calls.first(), QStringLiteral("showBar pinned"));

        m_workspace->setWindowFrame(documentWindow, documentFrame.translated(1, 0));
        m_panels->calls.clear();
        reader().tick();
        QCOMPARE(reader().phase(), Phase::waiting);
        QVERIFY(reader().page().blocks().isEmpty());
        QVERIFY(m_panels->calls.contains(QStringLiteral("showBar placed")));
        QCOMPARE(reader().status(), QStringLiteral("Page changes, preparing to update the currently visible content..."));
    }

    // Scrolling keeps the page waiting; it is read 0.4 s after the last event. A release alone
    // changes nothing but postpones a read that was due.
    void scrollingWaitsForQuiet()
    {
        startAndRead(3);
        for (int i = 0; i < 5; ++i) {
            send(Kind::scrollWheel);
            m_clock->advance(300);
            reader().tick();
            QCOMPARE(reader().phase(), Phase::waiting);
        }
        QCOMPARE(reader().captureCount(), 1);
        m_clock->advance(100);
        reader().tick();
        QCOMPARE(reader().phase(), Phase::waiting); // exactly 0.4 s is not more than 0.4 s
        m_clock->advance(1);
        reader().tick();
        QCOMPARE(reader().captureCount(), 2);
        QTRY_COMPARE(reader().phase(), Phase::ready);

        // A left release alone does not invalidate.
        send(Kind::leftMouseUp);
        QCOMPARE(reader().phase(), Phase::ready);
        // A scroll, then a release 0.3 s later: the read waits 0.4 s after the release.
        send(Kind::scrollWheel);
        m_clock->advance(300);
        send(Kind::leftMouseUp);
        m_clock->advance(300);
        reader().tick();
        QCOMPARE(reader().captureCount(), 2);
        m_clock->advance(101);
        reader().tick();
        QCOMPARE(reader().captureCount(), 3);
    }

    // A press or drag of the left button holds the page: nothing is read while it is down.
    void draggingHoldsTheRead()
    {
        startAndRead(3);
        send(Kind::leftMouseDown);
        send(Kind::leftMouseDragged);
        QCOMPARE(reader().phase(), Phase::waiting);
        QVERIFY(reader().selectionActive());
        m_clock->advance(1000);
        reader().tick();
        QCOMPARE(reader().captureCount(), 1);
        send(Kind::leftMouseUp);
        m_clock->advance(401);
        reader().tick();
        QCOMPARE(reader().captureCount(), 2);
    }

    // This program's own keys change nothing; events of kinds the page ignores neither.
    void ownEventsAreSkipped()
    {
        startAndRead(3);
        for (Kind kind : {Kind::keyDown, Kind::leftMouseDown, Kind::scrollWheel})
            send(kind, true);
        send(Kind::keyUp);
        send(Kind::otherMouseDown);
        QCOMPARE(reader().phase(), Phase::ready);
        QCOMPARE(reader().page().completed(), 3);
        // The user's key is a change.
        send(Kind::keyDown);
        QCOMPARE(reader().phase(), Phase::waiting);
    }

    // With automatic updates off nothing is read until the user refreshes.
    void autoUpdateOffWaitsForRefresh()
    {
        startAndRead(3);
        reader().setAutoUpdate(false);
        send(Kind::keyDown);
        QCOMPARE(reader().status(), QStringLiteral("The page has changed · Click to refresh the current page"));
        m_clock->advance(5000);
        reader().tick();
        QCOMPARE(reader().captureCount(), 1);
        QCOMPARE(reader().phase(), Phase::waiting);
        reader().refresh();
        QCOMPARE(reader().captureCount(), 2);
        QCOMPARE(reader().status(), OfficeReadingController::readingStatus());
        QTRY_COMPARE(reader().phase(), Phase::ready);
    }

    // Another application in front hides the panels and ignores its input; back in front, the
    // page is read again. The bar holding the keyboard keeps the document in front.
    void otherApplicationInFront()
    {
        startAndRead(3);
        m_workspace->setFrontmost(terminal);
        m_panels->calls.clear();
        reader().tick();
        QCOMPARE(m_panels->calls, (QStringList{"orderOutTip", "orderOutOverlay", "orderOutBar"}));
        send(Kind::keyDown); // typed into the terminal
        QCOMPARE(reader().phase(), Phase::ready);

        m_workspace->setFrontmost(office);
        reader().tick();
        QCOMPARE(reader().phase(), Phase::waiting);
        m_clock->advance(401);
        reader().tick();
        QCOMPARE(reader().captureCount(), 2);
        QTRY_COMPARE(reader().phase(), Phase::ready);

        // This program in front: the document counts as in front only while the bar is key.
        RunningApplication ourselves = application(QCoreApplication::applicationPid(), QStringLiteral("com.brannic.VeltoraPro"));
        m_workspace->setFrontmost(ourselves);
        m_panels->keyWindow = true;
        QVERIFY(reader().foreground());
        m_panels->calls.clear();
        reader().tick();
        QVERIFY(!m_panels->calls.contains(QStringLiteral("orderOutBar")));
        QCOMPARE(reader().phase(), Phase::ready);
        m_panels->keyWindow = false;
        QVERIFY(!reader().foreground());
    }

    // The overlay shows only once every block is translated.
    void overlayWaitsForEveryBlock()
    {
        m_engine->hold = true;
        m_recognizer->result.candidates = lines(12);
        reader().start(Mode::page);
        QTRY_COMPARE(m_engine->calls.size(), 1);
        m_engine->calls.at(0).gate->answer();
        QTRY_COMPARE(m_engine->calls.size(), 2);
        QCOMPARE(reader().page().completed(), 10);
        QCOMPARE(reader().status(),
                 QStringLiteral("Prepare translation · 10 / 12 paragraph · Completed content can be viewed by hovering"));
        QVERIFY(!m_panels->calls.contains(QStringLiteral("showOverlay redraw")));
        m_engine->calls.at(1).gate->answer();
        QTRY_COMPARE(reader().phase(), Phase::ready);
        QCOMPARE(m_panels->count(QStringLiteral("showOverlay redraw")), 1);
        QCOMPARE(m_panels->overlayBlocks.size(), 12);
        // Hover mode draws no overlay.
        reader().setMode(Mode::hover);
        m_panels->calls.clear();
        reader().tick();
        QVERIFY(!m_panels->calls.contains(QStringLiteral("showOverlay")));
    }

    // The document closing ends reading; a second stop is harmless and leaves nothing running.
    void documentGoneStops()
    {
        startAndRead(3);
        QSignalSpy running(&reader(), &OfficeReadingController::isReadingChanged);
        m_workspace->setWindowTitle(documentWindow, QStringLiteral("Other.docx - LibreOffice Writer"));
        reader().tick();
        QVERIFY(!reader().isReading());
        QCOMPARE(running.size(), 1);
        QCOMPARE(reader().phase(), Phase::idle);
        QCOMPARE(reader().status(), QStringLiteral("Document translation completed"));
        QVERIFY(!reader().hasTimer());
        QVERIFY(!reader().hasMonitor());
        QVERIFY(!m_grabber->holdsWindow(documentWindow));
        QCOMPARE(reader().document(), std::nullopt);
        QCOMPARE(reader().documentTitle(), QString());
        QVERIFY(reader().page().blocks().isEmpty());

        reader().stop();
        QVERIFY(!reader().hasTimer());
        QVERIFY(!reader().hasMonitor());
        QCOMPARE(reader().status(), QStringLiteral("Document translation completed"));
        QVERIFY(m_grabber->held.isEmpty());
        // Input after the stop reaches nothing.
        send(Kind::keyDown);
        QCOMPARE(reader().phase(), Phase::idle);
    }

    // ---- Page translation.

    // 25 blocks go out as 10, 10 and 5, in block order; one capture.
    void batchesOfTen()
    {
        startAndRead(25);
        QCOMPARE(m_engine->sizes(), (QList<qsizetype>{10, 10, 5}));
        QStringList expected;
        for (int i = 0; i < 25; ++i)
            expected.append(QStringLiteral("Block %1").arg(i));
        QCOMPARE(m_engine->allTexts(), expected);
        QCOMPARE(reader().translationRequestCount(), 3);
        QCOMPARE(reader().captureCount(), 1);
        QCOMPARE(reader().page().completed(), 25);
    }

    void noTextFails()
    {
        startAndRead(0);
        QCOMPARE(reader().phase(), Phase::failed);
        QCOMPARE(reader().status(), OfficeReadingController::noTextMessage());
        QCOMPARE(QuickActionStatus::shared().phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(QuickActionStatus::shared().detail(), OfficeReadingController::noTextMessage());
        QCOMPARE(reader().translationRequestCount(), 0);
    }

    // An error in the second batch keeps the first ten translations.
    void errorInSecondBatch()
    {
        m_engine->hold = true;
        m_recognizer->result.candidates = lines(25);
        reader().start(Mode::page);
        QTRY_COMPARE(m_engine->calls.size(), 1);
        m_engine->calls.at(0).gate->answer();
        QTRY_COMPARE(m_engine->calls.size(), 2);
        m_engine->calls.at(1).gate->fail(TranslateError::badResponse(QStringLiteral("broken")));
        QTRY_COMPARE(reader().phase(), Phase::failed);
        const QString message = QStringLiteral("Some content is not completed:The returned content cannot be parsed: broken");
        QCOMPARE(reader().status(), message);
        QCOMPARE(reader().page().completed(), 10);
        QCOMPARE(m_engine->calls.size(), 2);
        QCOMPARE(QuickActionStatus::shared().phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(QuickActionStatus::shared().detail(), message);
    }

    // A batch that comes back for a page whose ticket or generation moved on is dropped without
    // a word, and no further batch is asked for.
    void staleBatchesAreDropped_data()
    {
        QTest::addColumn<bool>("newGeneration");
        QTest::newRow("page ticket renewed") << false;
        QTest::newRow("generation renewed") << true;
    }
    void staleBatchesAreDropped()
    {
        QFETCH(bool, newGeneration);
        m_engine->hold = true;
        m_recognizer->result.candidates = lines(25);
        reader().start(Mode::page);
        QTRY_COMPARE(m_engine->calls.size(), 1);
        if (newGeneration)
            reader().invalidate();
        else
            reader().page().clearTranslations();
        const Phase phase = reader().phase();
        const QString status = reader().status();
        m_engine->calls.at(0).gate->answer();
        QTest::qWait(50);
        QCOMPARE(m_engine->calls.size(), 1);
        QCOMPARE(reader().page().completed(), 0);
        QCOMPARE(reader().phase(), phase);
        QCOMPARE(reader().status(), status);
        QVERIFY(QuickActionStatus::shared().phase() != QuickActionStatus::Phase::failed);
    }

    // The bar's target, else the settings', else English.
    void targetFallbacks_data()
    {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("target");
        QTest::newRow("the bar's") << QStringLiteral("fr") << QStringLiteral("ja") << QStringLiteral("fr");
        QTest::newRow("unknown: the settings'") << QStringLiteral("xx") << QStringLiteral("ja") << QStringLiteral("ja");
        QTest::newRow("both unknown: English") << QStringLiteral("xx") << QStringLiteral("yy") << QStringLiteral("en");
    }
    void targetFallbacks()
    {
        QFETCH(QString, bar);
        QFETCH(QString, settings);
        QFETCH(QString, target);
        startAndRead(2);
        m_engine->calls.clear();
        // Every language asks the engine, even the one the page was just translated into.
        TranslationCache::shared().clear();
        AppSettings::shared().setTargetLanguageCode(settings);
        reader().setTargetLanguageCode(bar);
        reader().refresh();
        QTRY_COMPARE(reader().phase(), Phase::ready);
        QCOMPARE(m_engine->calls.size(), 1);
        QCOMPARE(m_engine->calls.first().target, target);
    }

    // A status entry that another action took over is left alone when the page is ready.
    void takenOverStatusIsLeftAlone()
    {
        m_engine->hold = true;
        m_recognizer->result.candidates = lines(3);
        reader().start(Mode::page);
        QTRY_COMPARE(m_engine->calls.size(), 1);
        QuickActionStatus& status = QuickActionStatus::shared();
        status.begin(QStringLiteral("Translate files"), QStringLiteral("Reading a.txt…"));
        m_engine->calls.at(0).gate->answer();
        QTRY_COMPARE(reader().phase(), Phase::ready);
        QCOMPARE(status.title(), QStringLiteral("Translate files"));
        QCOMPARE(status.phase(), QuickActionStatus::Phase::running);
        QCOMPARE(status.detail(), QStringLiteral("Reading a.txt…"));
    }

    // Back to the page during its translation, after a summary shown in the bar: the running
    // translation finishes the page and every batch is asked for once.
    void returnToPageDuringTranslation()
    {
        m_engine->hold = true;
        m_recognizer->result.candidates = lines(25);
        reader().start(Mode::page);
        QTRY_COMPARE(m_engine->calls.size(), 1);
        reader().summarizePage();
        QCOMPARE(m_around.last(), QStringLiteral("perform summarize"));
        reader().setResult(std::make_shared<SelectionCardModel>(QStringLiteral("summary"), SelectionAction::summarize, false));
        reader().returnToPage();
        QCOMPARE(reader().result(), nullptr);
        for (int batch = 0; batch < 3; ++batch) {
            QTRY_COMPARE(m_engine->calls.size(), batch + 1);
            QTest::qWait(20);
            QCOMPARE(m_engine->calls.size(), batch + 1);
            m_engine->calls.at(batch).gate->answer();
        }
        QTRY_COMPARE(reader().phase(), Phase::ready);
        QCOMPARE(m_engine->sizes(), (QList<qsizetype>{10, 10, 5}));
        QCOMPARE(reader().translationRequestCount(), 3);
        QCOMPARE(reader().page().completed(), 25);
    }

    // ---- Language and summary.

    // A result in the bar is retried in the new language; a clean page is translated again from
    // its blocks; a changed page is read again.
    void changeLanguageRoads_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("result in the bar") << QStringLiteral("result");
        QTest::newRow("clean page") << QStringLiteral("clean");
        QTest::newRow("changed page") << QStringLiteral("changed");
    }
    void changeLanguageRoads()
    {
        QFETCH(QString, road);
        startAndRead(3);
        std::shared_ptr<SelectionCardModel> card;
        if (road == QLatin1String("result")) {
            card = std::make_shared<SelectionCardModel>(QStringLiteral("text"), SelectionAction::translate, false);
            reader().setResult(card);
        } else if (road == QLatin1String("changed")) {
            send(Kind::scrollWheel);
        }
        m_engine->hold = true;
        reader().setTargetLanguageCode(QStringLiteral("fr"));
        reader().changeLanguage();
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("fr"));
        QCOMPARE(reader().page().completed(), 0);
        if (road == QLatin1String("result")) {
            QCOMPARE(card->targetLanguageCode(), QStringLiteral("fr"));
            QCOMPARE(m_around.last(), QStringLiteral("retry fr"));
            QCOMPARE(reader().captureCount(), 1);
            QCOMPARE(reader().translationRequestCount(), 1);
            return;
        }
        if (road == QLatin1String("clean")) {
            QCOMPARE(reader().phase(), Phase::translating);
            QCOMPARE(reader().captureCount(), 1);
        } else {
            QCOMPARE(reader().phase(), Phase::reading);
            QCOMPARE(reader().captureCount(), 2);
        }
        QTRY_COMPARE(m_engine->calls.size(), 2);
        QCOMPARE(m_engine->calls.last().target, QStringLiteral("fr"));
        m_engine->calls.last().gate->answer();
        QTRY_COMPARE(reader().phase(), Phase::ready);
        QCOMPARE(reader().translationRequestCount(), 2);
        QCOMPARE(translations(), (QStringList{"fr:Block 0", "fr:Block 1", "fr:Block 2"}));
    }

    // The summary takes the page's text, at most 12,000 characters of it; a page without blocks
    // has nothing to summarise.
    void summarizePage()
    {
        reader().summarizePage();
        QVERIFY(m_around.isEmpty());
        startAndRead(2);
        reader().summarizePage();
        QCOMPARE(m_around.last(), QStringLiteral("perform summarize"));
        QCOMPARE(m_summarized->text, QStringLiteral("Block 0\nBlock 1"));
        QCOMPARE(m_summarized->appID, qint32(officePid));
        QCOMPARE(m_summarized->appName, QStringLiteral("LibreOffice"));
        QVERIFY(!m_summarized->canWrite);
        QCOMPARE(m_summarized->targetDescription, documentTitle + QStringLiteral("· Currently visible pages"));

        // 8 blocks of 1,600 characters: 12,807 joined.
        OfficePageSnapshot big;
        for (int i = 0; i < 8; ++i)
            big.blocks.append(OfficeReadBlock{i, QString(1600, QChar(u'a' + i)), QRectF(), {QRectF()}, std::nullopt});
        reader().page().load(big);
        reader().summarizePage();
        QCOMPARE(m_summarized->text.size(), 12000);
        // Seven whole blocks and their line feeds, then the start of the eighth.
        QCOMPARE(m_summarized->text.mid(11206, 2), QStringLiteral("\nh"));
        QCOMPARE(m_summarized->targetDescription,
                 documentTitle + QStringLiteral("· Currently visible pages") + QStringLiteral("(part of the content)"));

        reader().page().invalidate();
        m_around.clear();
        reader().summarizePage();
        QVERIFY(m_around.isEmpty());
    }

    // ---- Entry points.

    // The quick action for a document in front starts reading through the shared controller.
    void quickActionStartsReading()
    {
        auto clock = std::make_shared<ManualUiClock>();
        VeltoActions::setClockForTesting(clock);
        OfficeReadingController::installEntryPoints();
        OfficeReadingController& shared = OfficeReadingController::shared();
        install(shared);
        m_recognizer->result.candidates = lines(2);
        VeltoActions::contextualTranslation();
        clock->advance(VeltoActions::handBackDelayMs);
        QVERIFY(shared.isReading());
        QCOMPARE(shared.mode(), Mode(Mode::page));
        QVERIFY(!QuickActionStatus::shared().detail().contains(QStringLiteral("not available yet")));
        QTRY_COMPARE(shared.phase(), Phase::ready);
        shared.stop();
        QVERIFY(!shared.isReading());
    }

    // The conversation's screenshot hides the panels, and 0.12 s after the document is back the
    // bar shows again.
    void attachmentCapture()
    {
        startAndRead(2);
        m_panels->calls.clear();
        reader().beginAttachmentCapture();
        QCOMPARE(m_panels->calls, (QStringList{"orderOutTip", "orderOutOverlay", "orderOutBar"}));
        m_workspace->setFrontmost(terminal);
        reader().endAttachmentCapture();
        QCOMPARE(m_workspace->frontmostApplication()->processIdentifier, officePid);
        m_panels->calls.clear();
        m_clock->advance(119);
        QVERIFY(m_panels->calls.isEmpty());
        m_clock->advance(1);
        QCOMPARE(m_panels->calls, QStringList{"showBar pinned"});
    }
};

QTEST_MAIN(TestOfficeReadingController)
#include "tst_OfficeReadingController.moc"
