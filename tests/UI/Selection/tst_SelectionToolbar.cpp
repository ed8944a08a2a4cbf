// The selection toolbar on a fake desktop: the gesture rules fed through a fake input monitor,
// waits that end at once, placement with fixed screens, the actions handed to a result card whose
// engine the test answers, and the view's rows.
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "Capture/Selection/ClipboardSelectionCandidate.h"
#include "Hotkey/HotkeySpec.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/FloatingPanelDragView.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/Selection/SelectionToolbarController.h"
#include "UI/Selection/SelectionToolbarModel.h"
#include "UI/Selection/SelectionToolbarView.h"
#include "Util/Localization.h"
#include "support/ElidedTitles.h"
#include "support/ModifierNames.h"
#include "support/PreferencesSandbox.h"
#include "support/RunningApps.h"
#include "support/SelectionCardFixtures.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTest>

using namespace CardFixtures;
using Platform::InputEvent;
using Kind = Platform::InputEvent::Kind;

namespace {

constexpr auto app = &TestSupport::runningApp;

// The process ids and bundle ids are distinct, so a test can tell from the read log which
// application was asked. The editor stands for an ordinary application with no reader rules of its
// own, and it is the one in front when each test starts.
const Platform::RunningApplication editor = app(501, QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"));
const Platform::RunningApplication weChat = app(610, QStringLiteral("com.tencent.xinWeChat"), QStringLiteral("WeChat"));
const Platform::RunningApplication wps = app(620, QStringLiteral("com.kingsoft.wpsoffice.mac"), QStringLiteral("WPS"));
// Stands for this program itself. Gestures made while it is in front are ignored, and switching to
// it does not hide the toolbar.
const Platform::RunningApplication ours = app(700, QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("Veltora Pro"));

// Stands in for the capsule so a test can place it and count updates. A default QRectF contains no
// point, so the capsule claims no part of the screen until a test sets its frame.
class FakeCapsule final : public CapsulePresenter {
public:
    QRectF frame;
    int syncs = 0;
    void sync() override { ++syncs; }
    void syncSize() override {}
    bool contains(const QPointF& point) const override { return frame.contains(point); }
};

// Builds a screen with its full frame and the smaller visible part the toolbar may use. The y axis
// grows upwards: in the default screen the visible part is 875 of 900 high from y 0, so the strip
// left out lies at the top, and "below" means a smaller y.
Platform::Screens::Screen screen(const QRectF& frame, const QRectF& visible)
{
    return Platform::Screens::Screen{QStringLiteral("screen"), frame, visible, 1};
}

// Gives the selection a fixed box from which the expected frames follow. Its centre is x 200, so a
// toolbar 424 wide would start at 200 - 212 = -12 and is clamped to 0, while its y is 500 - 46 -
// 10 = 444.
SelectionSnapshot readSelection(const QString& text, bool canWrite = false)
{
    SelectionSnapshot snapshot = snapshotOf(text, canWrite);
    snapshot.bounds = QRectF(100, 500, 200, 20);
    return snapshot;
}

} // namespace

// Runs a real controller and card against fakes that are rebuilt for each test. Events go in
// through the fake monitor or straight into handle(), the readers and the sleeper log each call,
// and the tests compare those logs with the toolbar's visibility, its snapshot and its frame.
class TestSelectionToolbar : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeInputMonitor> m_monitor;
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    std::shared_ptr<Platform::FakeScreens> m_screens;
    std::shared_ptr<Platform::FakePrivacyAccess> m_privacy;
    std::shared_ptr<Platform::FakePasteboard> m_pasteboard;
    std::shared_ptr<FakeCapsule> m_capsule;
    // The card's engine, reading bar and status are shared with the toolbar's collaborators, so a
    // test can follow one action through all of them.
    std::shared_ptr<FakeEngine> m_engine;
    std::shared_ptr<RecordingPanel> m_cardPanel;
    std::unique_ptr<ReadingBar> m_bar;
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<SelectionCardController> m_card;
    std::unique_ptr<SelectionToolbarController> m_toolbar;

    // What the selection reader returns on each call. Resetting it to nullopt makes the front
    // application look as if nothing were selected.
    std::optional<SelectionSnapshot> m_selection;
    // The reader calls in order, each as the reader's name and the application's bundle id. An
    // empty list proves that a gesture ended before any reading.
    QStringList m_reads;
    // The waits asked for, in milliseconds. No time passes in them, so the list shows which waits
    // a gesture led to rather than how long it took.
    QList<qint64> m_sleeps;
    // Runs in the middle of every faked wait, which lets a test switch applications or press a key
    // at a moment it could not hit reliably with a real timer.
    std::function<void()> m_duringSleep;
    // The reply the latest clipboard read is waiting for. It is created when that read starts, so
    // a test may use it only after performing an action on a deferred selection.
    std::shared_ptr<Reply> m_deferred;

    SelectionToolbarController& toolbar() { return *m_toolbar; }

    void pointAt(const QPointF& p) { m_screens->pointer = p; }

    // A global event, handled on the turn after the monitor reports it.
    void global(InputEvent event)
    {
        // The monitor's report is queued, so the posted calls are delivered here. The wait is
        // faked and ends at once, which lets a test check the outcome of a gesture right after the
        // helper returns.
        m_monitor->send(event);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    void mouse(Kind kind, const QPointF& at, int clicks = 1, bool own = false)
    {
        // The event is given no position. The toolbar takes the pointer from the screens fake, so
        // the pointer has to be moved before the event is sent.
        pointAt(at);
        InputEvent event;
        event.kind = kind;
        event.clickCount = clicks;
        event.isOwn = own;
        global(event);
    }
    void key(Kind kind, quint32 code, quint32 modifiers = 0, bool own = false)
    {
        InputEvent event;
        event.kind = kind;
        event.keyCode = code;
        event.modifierFlags = modifiers;
        event.isOwn = own;
        global(event);
    }
    // Feeds an event that arrived in one of our own windows. It goes straight to handle() with
    // true as the second argument instead of through the monitor, and it leaves the pointer where
    // it was.
    void local(Kind kind, std::optional<quint32> code = std::nullopt)
    {
        InputEvent event;
        event.kind = kind;
        event.keyCode = code;
        toolbar().handle(event, true);
    }
    // Presents a selection directly, with no gesture, wait or read, so m_sleeps and m_reads stay
    // empty for the checks that follow. By default a failed QVERIFY here returns from this helper
    // alone and the calling test goes on.
    void showToolbar(bool canWrite = false)
    {
        toolbar().present(readSelection(QStringLiteral("selected words"), canWrite), QPointF(200, 500));
        QVERIFY(toolbar().isVisible());
    }
    std::shared_ptr<ClipboardSelectionCandidate> weChatCandidate()
    {
        return std::make_shared<ClipboardSelectionCandidate>(weChat, Platform::AccessibleElement{}, QStringLiteral("Chat"), 0);
    }
    // A selection that is known to exist but has not been read: it has no text, just a clipboard
    // candidate. An action on it must first go through readClipboard, which waits for the test to
    // answer.
    SelectionSnapshot deferredSnapshot()
    {
        SelectionSnapshot snapshot;
        snapshot.appID = qint32(weChat.processIdentifier);
        snapshot.appName = QStringLiteral("WeChat");
        snapshot.clipboardCandidate = weChatCandidate();
        snapshot.targetDescription = QStringLiteral("Original selection");
        return snapshot;
    }

private Q_SLOTS:
    // The fake services are installed before the controller is built, and install() on the toolbar
    // comes last, once its readers, sleeper, card and status are in place. A monitor or service
    // replaced after that point would not be the one the toolbar is listening to.
    void init()
    {
        PreferencesSandbox::reset();
        // Custom actions widen the toolbar, so the list is emptied to keep the frames of the
        // controller tests at their base width.
        AppSettings::shared().setCustomSelectionActions({});
        m_monitor = std::make_shared<Platform::FakeInputMonitor>();
        Platform::Services::install<Platform::InputMonitor>(m_monitor);
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        m_workspace->setFrontmost(editor);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_screens = std::make_shared<Platform::FakeScreens>();
        m_screens->list = {screen(QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875))};
        Platform::Services::install<Platform::Screens>(m_screens);
        m_privacy = std::make_shared<Platform::FakePrivacyAccess>();
        // Gestures are ignored without accessibility access, so it is granted by default and
        // withdrawn in the tests about it.
        m_privacy->accessibilityTrusted = true;
        Platform::Services::install<Platform::PrivacyAccess>(m_privacy);
        m_pasteboard = std::make_shared<Platform::FakePasteboard>();
        Platform::Services::install<Platform::Pasteboard>(m_pasteboard);
        m_capsule = std::make_shared<FakeCapsule>();
        AppState::shared().seams().capsule = m_capsule;
        // AppState is shared by all tests. A failed read expands the capsule, and without this
        // reset that state would leak into the tests which check that it stays collapsed or
        // becomes expanded.
        AppState::shared().setCapsuleExpanded(false);

        m_engine = std::make_shared<FakeEngine>();
        m_cardPanel = std::make_shared<RecordingPanel>();
        m_bar = std::make_unique<ReadingBar>();
        m_status = std::make_unique<QuickActionStatus>();
        m_card = std::make_unique<SelectionCardController>();
        m_card->setEngine(m_engine);
        m_card->setPresenter(m_cardPanel);
        m_card->setReadingBar(m_bar.get());
        m_card->setStatus(m_status.get());
        // The side lookups are replaced with functions that do nothing, so opening a card starts
        // no work beyond the fake engine.
        m_card->setSideLookups({[](auto, auto, auto, auto, auto) {}, [](auto) {}});

        m_selection = readSelection(QStringLiteral("selected words"));
        m_reads.clear();
        m_sleeps.clear();
        m_duringSleep = nullptr;
        m_toolbar = std::make_unique<SelectionToolbarController>();
        m_toolbar->setCard(m_card.get());
        m_toolbar->setReadingBar(m_bar.get());
        m_toolbar->setStatus(m_status.get());
        SelectionToolbarController::Readers readers;
        readers.selection = [this](Platform::RunningApplication a) -> QCoro::Task<std::optional<SelectionSnapshot>> {
            m_reads.append(QStringLiteral("selection ") + a.bundleIdentifier.value_or(QString()));
            // A copy: the task takes what it returns, and the next read must find the selection again.
            std::optional<SelectionSnapshot> read = m_selection;
            co_return read;
        };
        // Logs the call and finds nothing. Together with an empty m_selection this leaves a
        // gesture with no selection at all, which is the case the second try depends on.
        readers.clipboardCandidate = [this](const Platform::RunningApplication& a) -> std::optional<SelectionSnapshot> {
            m_reads.append(QStringLiteral("clipboard ") + a.bundleIdentifier.value_or(QString()));
            return std::nullopt;
        };
        readers.officeCandidate = [this](const Platform::RunningApplication& a) -> std::optional<SelectionSnapshot> {
            m_reads.append(QStringLiteral("office ") + a.bundleIdentifier.value_or(QString()));
            return std::nullopt;
        };
        // Suspends until the test answers or fails the reply, so the state during a read can be
        // checked. The snapshot it returns has text and no candidate, which means the action can
        // use it without reading again.
        readers.readClipboard = [this](std::shared_ptr<ClipboardSelectionCandidate>,
                                       RequestContext) -> QCoro::Task<SelectionSnapshot> {
            m_deferred = std::make_shared<Reply>();
            // A copy held by the coroutine itself. A later read replaces m_deferred, and without
            // this copy the reply still being waited on could be destroyed.
            const std::shared_ptr<Reply> reply = m_deferred;
            const QString text = co_await reply->wait();
            SelectionSnapshot read;
            read.text = text;
            read.appID = qint32(weChat.processIdentifier);
            read.appName = QStringLiteral("WeChat");
            read.targetDescription = QStringLiteral("Original selection");
            co_return read;
        };
        m_toolbar->setReaders(readers);
        // Replaces the timer: it logs the duration in milliseconds, runs the test's hook and
        // returns without waiting.
        m_toolbar->setSleeper([this](std::chrono::nanoseconds duration, CancelToken token) -> QCoro::Task<> {
            m_sleeps.append(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
            if (m_duringSleep)
                m_duringSleep();
            // The token is checked after the hook, so a cancellation made by the hook ends the
            // wait with an exception and the capture goes no further. Checked before the hook,
            // such a cancellation would pass unnoticed here.
            token.throwIfCancelled();
            co_return;
        });
        m_toolbar->install();
    }

    void cleanup()
    {
        // The toolbar holds plain pointers to the card, the reading bar and the status, so it is
        // destroyed first. The bar and the status may live on until the next init() replaces them,
        // because nothing refers to them by then.
        m_toolbar.reset();
        m_card.reset();
        AppState::shared().seams().capsule.reset();
        Platform::Services::uninstall<Platform::InputMonitor>();
    }

    // ---- Gestures ----

    void gesturesThatSelect_data()
    {
        // Each script is a list of steps split at semicolons. A step is a verb, then a point or
        // key code, then an optional click count or modifier names. For example, "up 100,100 2" is
        // a mouse up at that point with a click count of 2.
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("shows");
        // The smallest drag that counts: 104 - 100 = 4.0 points shows the toolbar, and the 3.9
        // points of the next row do not.
        QTest::newRow("drag of 4.0 points") << "down 100,100; up 104,100" << true;
        QTest::newRow("drag of 3.9 points") << "down 100,100; up 103.9,100" << false;
        // A click count of 2 or more selects a word or line without movement, so the distance rule
        // does not apply to it.
        QTest::newRow("double click without movement") << "down 100,100; up 100,100 2" << true;
        QTest::newRow("single click without movement") << "down 100,100; up 100,100" << false;
        QTest::newRow("right-button drag start") << "rdown 100,100; up 100,104" << true;
        // The press in our own window clears the start recorded at 100,100. The mouse up is 50
        // points away, but with no start there is no drag to measure.
        QTest::newRow("mouse up after a start in our window") << "down 100,100; local; up 150,100" << false;
        QTest::newRow("multiple click after a cleared start") << "down 100,100; local; up 150,100 3" << true;
        // The synthetic press at 102 must not replace the start at 100. Measured from 100 the drag
        // is 4 points and counts; measured from 102 it would be 2 and the toolbar would stay
        // hidden.
        QTest::newRow("synthetic mouse down leaves the start") << "down 100,100; own 102,100; up 104,100" << true;
        // The second mouse up is 40 points from the old start, so it would count as a drag if the
        // first one had left that start behind.
        QTest::newRow("each mouse up clears the start") << "down 100,100; up 100,100; up 140,100" << false;
        // Keyboard selection is judged on release and needs the right modifier for the key: Shift
        // with a movement key, or Command with key 0. The rows without a fitting modifier, and the
        // row with a key press instead of a release, show nothing.
        QTest::newRow("Shift+Option+Left released") << "keyup 123 shift|option" << true;
        QTest::newRow("Left released") << "keyup 123" << false;
        QTest::newRow("Command+A released") << "keyup 0 command" << true;
        QTest::newRow("Control+A released") << "keyup 0 control" << false;
        QTest::newRow("Shift+A released") << "keyup 0 shift" << false;
        QTest::newRow("Shift+End released") << "keyup 119 shift" << true;
        QTest::newRow("Command+A pressed, not released") << "keydown 0 command" << false;
    }

    // Plays a script step by step through the event helpers. Every row starts with a selection
    // ready to be read, so whether the toolbar shows depends on the gesture rules alone.
    void gesturesThatSelect()
    {
        QFETCH(QString, script);
        QFETCH(bool, shows);
        const auto point = [](const QString& text) {
            const QStringList xy = text.split(QLatin1Char(','));
            return QPointF(xy.at(0).toDouble(), xy.at(1).toDouble());
        };
        const auto flags = &TestSupport::modifierFlags;
        for (const QString& step : script.split(QLatin1Char(';'))) {
            const QStringList words = step.trimmed().split(QLatin1Char(' '));
            const QString verb = words.at(0);
            if (verb == QLatin1String("down"))
                mouse(Kind::leftMouseDown, point(words.at(1)));
            else if (verb == QLatin1String("rdown"))
                mouse(Kind::rightMouseDown, point(words.at(1)));
            else if (verb == QLatin1String("own"))
                mouse(Kind::leftMouseDown, point(words.at(1)), 1, true);
            else if (verb == QLatin1String("local"))
                local(Kind::leftMouseDown);
            else if (verb == QLatin1String("up"))
                mouse(Kind::leftMouseUp, point(words.at(1)), words.size() > 2 ? words.at(2).toInt() : 1);
            else if (verb == QLatin1String("keyup"))
                key(Kind::keyUp, words.at(1).toUInt(), words.size() > 2 ? flags(words.at(2)) : 0);
            else if (verb == QLatin1String("keydown"))
                key(Kind::keyDown, words.at(1).toUInt(), words.size() > 2 ? flags(words.at(2)) : 0);
        }
        QCOMPARE(toolbar().isVisible(), shows);
        if (shows) {
            // One gesture leads to exactly one wait of 220 ms before the selection is read. The
            // start must be gone as well, or the next mouse up would be measured from an old
            // point.
            QCOMPARE(m_sleeps, QList<qint64>({220}));
            QCOMPARE(toolbar().snapshot()->text, QStringLiteral("selected words"));
            QCOMPARE(toolbar().mouseStart(), std::nullopt);
        }
    }

    // Both events would hide the toolbar if they came from the user: a key press elsewhere, and a
    // press at 900,100, which is outside its frame. Marked as our own they are dropped before they
    // can hide it or record a drag start.
    void ownSyntheticEventsChangeNothing()
    {
        showToolbar();
        key(Kind::keyDown, 8, Platform::InputMonitor::commandFlag, true);
        QVERIFY(toolbar().isVisible());
        mouse(Kind::leftMouseDown, QPointF(900, 100), 1, true);
        QVERIFY(toolbar().isVisible());
        QCOMPARE(toolbar().mouseStart(), std::nullopt);
    }

    void theFrontApplicationMustStayDuringTheWait()
    {
        // Switched to another application within 220 ms: nothing is read or shown.
        m_duringSleep = [this] { m_workspace->setFrontmost(weChat); };
        // A double click with a count of 2 is the shortest gesture that starts a capture. The
        // front application is compared again after the wait, before any reader is called.
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QVERIFY(!toolbar().isVisible());
        QVERIFY(m_reads.isEmpty());

        // The desktop announcing the switch cancels the wait by itself.
        m_workspace->setFrontmost(editor);
        // The workspace still reports the editor in front here, so comparing applications after
        // the wait would find no change. The capture can stop only because the announcement
        // cancels it, and the queued call has to be delivered inside the hook, before the sleeper
        // checks its token.
        m_duringSleep = [this] {
            Q_EMIT m_workspace->applicationActivated(weChat);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        };
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QVERIFY(!toolbar().isVisible());
        QVERIFY(m_reads.isEmpty());
    }

    void onlyASwitchToAnotherApplicationHides()
    {
        showToolbar();
        // The announcement is handled through a queued call, so it is delivered before the
        // visibility is checked.
        const auto announce = [this](const Platform::RunningApplication& a) {
            Q_EMIT m_workspace->applicationActivated(a);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        };
        announce(editor); // the application already in front, announced again
        QVERIFY(toolbar().isVisible());
        announce(ours);
        QVERIFY(toolbar().isVisible());
        // The same announcement that changed nothing at first hides the toolbar now, because our
        // own application was announced in between. The comparison is with the application
        // announced last, not with the one the selection came from.
        announce(editor);
        QVERIFY(!toolbar().isVisible());
    }

    void thePreferenceOffStopsGesturesButNotTheHotkey()
    {
        showToolbar();
        toolbar().model().setPinned(true);
        // Turning the preference off hides even a pinned toolbar and drops the pin. The change
        // reaches the controller as a queued call, which the next line delivers.
        AppSettings::shared().setShowSelectionToolbar(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(!toolbar().isVisible());
        QVERIFY(!toolbar().model().pinned());

        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QVERIFY(!toolbar().isVisible());
        // With the preference off a gesture stops before the wait, so not even the 220 ms are
        // asked for.
        QVERIFY(m_sleeps.isEmpty());

        // The hotkey ignores the preference, and it reads without the gesture's wait, since no
        // mouse up or key release has to settle first. The read may finish on a later turn of the
        // event loop, hence the retrying check.
        toolbar().showForSelection();
        QTRY_VERIFY(toolbar().isVisible());
        QCOMPARE(m_sleeps, QList<qint64>());
    }

    void noGestureOverOurOwnInterface_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("our application in front") << "front";
        QTest::newRow("pointer over the capsule") << "capsule";
        QTest::newRow("pointer over the reading bar") << "bar";
        QTest::newRow("pointer over the card") << "card";
        QTest::newRow("pointer over the toolbar") << "toolbar";
        QTest::newRow("no accessibility") << "untrusted";
    }

    void noGestureOverOurOwnInterface()
    {
        QFETCH(QString, where);
        // This point is clear of the toolbar and of the card's frame. The capsule and bar cases
        // put a 60 by 60 frame from 980,780 around it, so the pointer is inside that one surface
        // and no other.
        QPointF at(1000, 800);
        if (where == QLatin1String("front")) {
            m_workspace->setFrontmost(ours);
        } else if (where == QLatin1String("capsule")) {
            m_capsule->frame = QRectF(980, 780, 60, 60);
        } else if (where == QLatin1String("bar")) {
            m_bar->barFrame = QRectF(980, 780, 60, 60);
        } else if (where == QLatin1String("card")) {
            m_cardPanel->visible = true;
            at = QPointF(20, 20); // inside the recorder's frame
        } else if (where == QLatin1String("toolbar")) {
            showToolbar();
            at = toolbar().frame().center();
            m_selection = readSelection(QStringLiteral("other words"));
        } else if (where == QLatin1String("untrusted")) {
            m_privacy->accessibilityTrusted = false;
        }
        mouse(Kind::leftMouseUp, at, 2);
        // In the toolbar case the toolbar is already visible, so visibility alone could not show
        // that the gesture was ignored. The empty wait and read logs do.
        QVERIFY(m_sleeps.isEmpty());
        QVERIFY(m_reads.isEmpty());
        QCOMPARE(toolbar().isVisible(), where == QLatin1String("toolbar"));
    }

    void typingElsewhereHidesAnUnpinnedToolbar()
    {
        showToolbar();
        // Keys typed in our own windows are not typing elsewhere, so they leave the toolbar open.
        local(Kind::keyDown);
        QVERIFY(toolbar().isVisible());

        toolbar().model().setPinned(true);
        key(Kind::keyDown, 4);
        QVERIFY(toolbar().isVisible());

        toolbar().model().setPinned(false);
        key(Kind::keyDown, 4);
        QVERIFY(!toolbar().isVisible());
        // Hiding also drops the snapshot, so a later action cannot run on a selection that is no
        // longer shown.
        QCOMPARE(toolbar().snapshot(), std::nullopt);

        // A pending capture is cancelled by the next key press.
        m_duringSleep = [this] { key(Kind::keyDown, 4); };
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QVERIFY(!toolbar().isVisible());
        QVERIFY(m_reads.isEmpty());
    }

    void clicksElsewhereHideTheToolbarAndTheCard()
    {
        showToolbar();
        toolbar().perform(SelectionAction::translate);
        QVERIFY(m_card->activeModel());
        m_cardPanel->visible = true;
        // Performing the action hid the toolbar, so it is shown again to have both it and the card
        // open for the clicks.
        showToolbar();
        mouse(Kind::leftMouseDown, QPointF(20, 20)); // on the card
        QVERIFY(toolbar().isVisible());
        QVERIFY(m_cardPanel->visible);
        // This point is outside the toolbar and the card, so one press hides both.
        mouse(Kind::leftMouseDown, QPointF(900, 700));
        QVERIFY(!toolbar().isVisible());
        QVERIFY(!m_cardPanel->visible);
        // The press that closes the toolbar is also the possible start of the next drag, so its
        // position is kept.
        QCOMPARE(toolbar().mouseStart(), std::optional<QPointF>(QPointF(900, 700)));
    }

    void escapeHidesToolbarAndCard()
    {
        // While the reading bar writes into its document, Escape belongs to that write.
        auto writingResult = std::make_shared<SelectionCardModel>(QStringLiteral("x"), SelectionAction::replace, true);
        writingResult->setWriting(true);
        m_bar->setResult(writingResult);
        showToolbar();
        toolbar().model().setPinned(true);
        key(Kind::keyDown, SelectionToolbarController::escapeKeyCode);
        QVERIFY(toolbar().isVisible());

        m_bar->setResult(nullptr);
        m_bar->reading = true;
        m_cardPanel->visible = true;
        // Unlike other keys, Escape works from our own windows as well and overrides the pin. It
        // closes the toolbar and the card and stops the bar's reading in one press.
        local(Kind::keyDown, SelectionToolbarController::escapeKeyCode);
        QVERIFY(!toolbar().isVisible());
        QVERIFY(!m_cardPanel->visible);
        QVERIFY(m_bar->calls.contains(QStringLiteral("stop")));

        m_bar->calls.clear();
        // With a selection held in the document, Escape goes one step back to the page instead of
        // stopping the reading. The call log is cleared first so that the earlier stop does not
        // count.
        m_bar->heldSelection = snapshotOf(QStringLiteral("in the document"));
        key(Kind::keyDown, SelectionToolbarController::escapeKeyCode);
        QVERIFY(m_bar->calls.contains(QStringLiteral("returnToPage")));
        QVERIFY(!m_bar->calls.contains(QStringLiteral("stop")));
    }

    void weChatGetsOneMoreTry()
    {
        m_selection.reset();
        m_workspace->setFrontmost(weChat);
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        // The first try comes after 220 ms and finds nothing, and a second follows after another
        // 160 ms. Each try asks the selection reader first and the clipboard reader after it,
        // which gives four log entries.
        QCOMPARE(m_sleeps, QList<qint64>({220, 160}));
        QCOMPARE(m_reads, QStringList({"selection com.tencent.xinWeChat", "clipboard com.tencent.xinWeChat",
                                       "selection com.tencent.xinWeChat", "clipboard com.tencent.xinWeChat"}));

        m_sleeps.clear();
        m_reads.clear();
        m_workspace->setFrontmost(editor);
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        // Any other application gets a single try, so the same empty result ends after one wait
        // and two reads.
        QCOMPARE(m_sleeps, QList<qint64>({220}));
        QCOMPARE(m_reads, QStringList({"selection org.xfce.mousepad", "clipboard org.xfce.mousepad"}));
    }

    void wpsIsReadThroughTheOfficeSessionOnly()
    {
        m_workspace->setFrontmost(wps);
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        // m_selection still holds text that the ordinary reader would return. The log shows that
        // this reader is not asked, not even as a fallback when the office reader finds nothing,
        // so the toolbar stays hidden.
        QCOMPARE(m_reads, QStringList({"office com.kingsoft.wpsoffice.mac"}));
        QVERIFY(!toolbar().isVisible());
    }

    void installIsIdempotent()
    {
        // init() has already installed the monitors. A second install() must not add another pair,
        // or every gesture would be handled twice; the count of waits below would then be 2
        // instead of 1.
        toolbar().install();
        QCOMPARE(toolbar().monitorCount(), 2);
        int handled = 0;
        m_toolbar->setSleeper([&handled](std::chrono::nanoseconds, CancelToken) -> QCoro::Task<> {
            ++handled;
            co_return;
        });
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QCOMPARE(handled, 1);

        toolbar().stop();
        // After stop() no event reaches the toolbar, and a later install() brings the same two
        // monitors back.
        QCOMPARE(toolbar().monitorCount(), 0);
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QCOMPARE(handled, 1);
        toolbar().install();
        QCOMPARE(toolbar().monitorCount(), 2);
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QCOMPARE(handled, 2);
    }

    void grantingAccessibilityLaterReinstallsTheMonitors()
    {
        toolbar().stop();
        m_privacy->accessibilityTrusted = false;
        // Installing without access still works, but the controller remembers that it was done so.
        // A refresh while access is still absent changes nothing.
        toolbar().install();
        QVERIFY(!toolbar().installedWithAccessibility());
        toolbar().refreshMonitorsIfAccessibilityChanged();
        QVERIFY(!toolbar().installedWithAccessibility());

        m_privacy->accessibilityTrusted = true;
        // The refresh sees that access has changed since the install and replaces the monitors.
        // The count stays at 2, so the old ones are removed and not merely added to.
        toolbar().refreshMonitorsIfAccessibilityChanged();
        QVERIFY(toolbar().installedWithAccessibility());
        QCOMPARE(toolbar().monitorCount(), 2);
        mouse(Kind::leftMouseUp, QPointF(100, 100), 2);
        QVERIFY(toolbar().isVisible());
    }

    void theHotkeyReportsAMissingSelection()
    {
        m_selection.reset();
        AppState::shared().setCapsuleExpanded(false);
        // The hotkey's entry goes to the shared status, where the capsule shows it.
        toolbar().setStatus(&QuickActionStatus::shared());
        toolbar().showForSelection();
        // A missing selection is worth reporting here because the user asked for it explicitly.
        // The failure also expands the capsule, since a collapsed one would not show the message.
        QTRY_COMPARE(QuickActionStatus::shared().phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(QuickActionStatus::shared().detail(), SelectionToolbarController::noSelectionMessage());
        QVERIFY(AppState::shared().capsuleExpanded());
        QVERIFY(!toolbar().isVisible());
    }

    // A second press that finds the same selection brings the toolbar under the pointer with its
    // first action marked; the hotkey's own key press does not close the toolbar first. Another
    // selection, or the toolbar closed meanwhile, is shown beside the text again.
    void aSecondHotkeyPressAnswersVisibly()
    {
        m_selection = readSelection(QStringLiteral("selected words"), true);
        // The pointer is far from the text, so a frame beside the selection cannot be mistaken for
        // one under the pointer.
        pointAt(QPointF(900, 300));
        toolbar().showForSelection();
        QTRY_VERIFY(toolbar().isVisible());
        const QRectF beside = toolbar().frame();
        QCOMPARE(beside.y(), 500.0 - 46 - 10);
        QVERIFY(!toolbar().model().firstActionFocused());

        // The key and modifiers come from the settings, so the test follows whatever hotkey is
        // configured. This key press would otherwise hide the unpinned toolbar as typing, and the
        // second press would then look like a first one.
        const HotkeySpec hotkey = AppSettings::shared().hotkeyPanel();
        key(Kind::keyDown, hotkey.keyCode, hotkey.carbonModifiers);
        QVERIFY(toolbar().isVisible());
        toolbar().showForSelection();
        QTRY_VERIFY(toolbar().model().firstActionFocused());
        QVERIFY(toolbar().isVisible());
        // At a width of 562 the frame runs from 900 - 281 = 619 to 1181, clear of both screen
        // edges, so no clamping moves its centre away from the pointer.
        const QRectF under = toolbar().frame();
        // Centred below the pointer (to the pixel the window takes), 10 apart.
        QVERIFY(qAbs(under.center().x() - 900.0) <= 1);
        QCOMPARE(under.y(), 300.0 - 46 - 10);
        QVERIFY(toolbar().view()->actionButtons().first()->focusRingShown());
        // The selection keeps its box for what the card does with it.
        QCOMPARE(toolbar().snapshot()->bounds, std::optional<QRectF>(QRectF(100, 500, 200, 20)));
        QVERIFY(m_status->phase() != QuickActionStatus::Phase::failed);

        // The same key with another modifier is typing.
        key(Kind::keyDown, hotkey.keyCode, HotkeySpec::commandMask);
        QVERIFY(!toolbar().isVisible());
        QVERIFY(!toolbar().model().firstActionFocused());

        // Closed meanwhile: the press is a first one.
        toolbar().showForSelection();
        QTRY_VERIFY(toolbar().isVisible());
        QCOMPARE(toolbar().frame(), beside);
        QVERIFY(!toolbar().model().firstActionFocused());
        // The toolbar is still open, but the text differs, so this press counts as a new
        // selection: it is placed beside the text and no action is marked.
        m_selection = readSelection(QStringLiteral("other words"), true);
        toolbar().showForSelection();
        QTRY_COMPARE(toolbar().snapshot()->text, QStringLiteral("other words"));
        QCOMPARE(toolbar().frame(), beside);
        QVERIFY(!toolbar().model().firstActionFocused());
    }

    // ---- Placement ----

    void placement_data()
    {
        // The bounds are a QVariant so that an invalid one can stand for a selection without a
        // box, which is then placed from the pointer instead.
        QTest::addColumn<QVariant>("bounds");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("candidate");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("custom");
        QTest::addColumn<QRectF>("visible");
        QTest::addColumn<QRectF>("expected");
        const QRectF normal(0, 0, 1440, 875);
        // The selection's centre is 200, so the left edge would be 200 - 212 = -12 and is clamped
        // to 0. The y is 500 - 46 - 10 = 444.
        QTest::newRow("below the selection, clamped left")
            << QVariant(QRectF(100, 500, 200, 20)) << QPointF() << false << false << 0 << normal
            << QRectF(0, 444, 424, 46);
        // Below the selection the toolbar would start at 40 - 46 - 10 = -16, under the bottom of
        // the visible frame, so the usual place is given up.
        QTest::newRow("no room below")
            << QVariant(QRectF(100, 40, 200, 20)) << QPointF() << false << false << 0 << normal << QRectF(0, 54, 424, 46);
        // Centred on the pointer, 700 - 212 = 488, and 16 above it, 300 + 16 = 316. A copied
        // selection has no box, so the pointer is the best hint of where the text is.
        QTest::newRow("copied selection above the pointer")
            << QVariant() << QPointF(700, 300) << true << false << 0 << normal << QRectF(488, 316, 424, 46);
        // Above the pointer the top edge would reach 850 + 16 + 46 = 912, past the visible 875, so
        // the toolbar goes below instead: 850 - 46 - 10 = 794.
        QTest::newRow("copied selection near the top")
            << QVariant() << QPointF(700, 850) << true << false << 0 << normal << QRectF(488, 794, 424, 46);
        // The editable width is 562 and three custom actions add 222, giving 784 and a left edge
        // of 700 - 392 = 308. Two actions add 188, so the third adds only 34: beyond two, actions
        // share a menu instead of getting their own buttons.
        QTest::newRow("editable with three custom actions")
            << QVariant(QRectF(600, 500, 200, 20)) << QPointF() << false << true << 3 << normal
            << QRectF(308, 444, 784, 46);
        // One custom action adds 100: 562 + 100 = 662, and the left edge is 700 - 331 = 369.
        QTest::newRow("editable with one custom action")
            << QVariant(QRectF(600, 500, 200, 20)) << QPointF() << false << true << 1 << normal
            << QRectF(369, 444, 662, 46);
        // The wanted 562 does not fit into a visible width of 300, so the toolbar is cut to 300
        // and starts at the visible left edge of 50.
        QTest::newRow("narrow visible frame")
            << QVariant(QRectF(100, 500, 200, 20)) << QPointF() << false << true << 0 << QRectF(50, 0, 300, 875)
            << QRectF(50, 444, 300, 46);
    }

    // Placement is a static function of its input, so each case is checked without a window or a
    // selection.
    void placement()
    {
        QFETCH(QVariant, bounds);
        QFETCH(QPointF, point);
        QFETCH(bool, candidate);
        QFETCH(bool, editable);
        QFETCH(int, custom);
        QFETCH(QRectF, visible);
        QFETCH(QRectF, expected);
        SelectionToolbarController::PlacementInput input;
        if (bounds.isValid())
            input.bounds = bounds.toRectF();
        input.point = point;
        input.clipboardCandidate = candidate;
        input.editable = editable;
        input.customActions = custom;
        input.screens = {screen(QRectF(0, 0, 1440, 900), visible)};
        QCOMPARE(SelectionToolbarController::placement(input), expected);
    }

    // The toolbar is at least as wide as its buttons at their whole titles: desktop fonts and the
    // other languages need more than the default width.
    void buttonsWhole_data()
    {
        QTest::addColumn<QString>("language");
        for (const char* code : {"en", "zh-Hans", "ja"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void buttonsWhole()
    {
        QFETCH(QString, language);
        SelectionToolbarController::PlacementInput input;
        input.bounds = QRectF(600, 500, 200, 20);
        // Buttons that need 700 win over the default 424 for this read-only input, and the frame
        // takes exactly the width they need.
        input.contentWidth = 700;
        input.screens = {screen(QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875))};
        QCOMPARE(SelectionToolbarController::placement(input).width(), 700.0);

        // The language is set just for building the toolbar and put back before the checks,
        // because a failed check leaves the test at once and would otherwise leave the other
        // language to the tests after it.
        Localization::setCurrentLanguage(language);
        showToolbar(true);
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QWidget* panel = toolbar().panel();
        QTRY_VERIFY(panel->isVisible());
        const QStringList cut = ElidedTitles::under(panel);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        QVERIFY(panel->width() >= SelectionToolbarController::editableWidth);
    }

    void aPinnedToolbarKeepsItsTopLeft()
    {
        SelectionToolbarController::PlacementInput input;
        input.bounds = QRectF(1000, 100, 50, 20);
        input.editable = true;
        input.pinned = true;
        // The pinned frame keeps its corner at 500,600 although the selection is elsewhere. Only
        // the width changes, from 424 to the 562 that an editable selection needs.
        input.panelFrame = QRectF(500, 600, 424, 46);
        input.screens = {screen(QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875))};
        QCOMPARE(SelectionToolbarController::placement(input), QRectF(500, 600, 562, 46));
        QCOMPARE(SelectionToolbarController::wantedWidth(false, 2), 424.0 + 188);

        // Through the controller: pinned, a new selection elsewhere leaves it in place; after
        // hide() it follows the selection again.
        showToolbar();
        const QRectF before = toolbar().frame();
        toolbar().model().setPinned(true);
        SelectionSnapshot elsewhere = readSelection(QStringLiteral("far"));
        // Unpinned, this box would put the toolbar at 950 - 212 = 738 and 300 - 46 - 10 = 244, far
        // from the first frame, so staying in place is a clear result.
        elsewhere.bounds = QRectF(900, 300, 100, 20);
        toolbar().present(elsewhere, QPointF());
        QCOMPARE(toolbar().frame().topLeft(), before.topLeft());
        // Hiding drops the pin, so the next selection decides the position again.
        toolbar().hide();
        toolbar().present(elsewhere, QPointF());
        QVERIFY(toolbar().frame().topLeft() != before.topLeft());
    }

    void presentingStartsNoWorkAndTakesNoFocus()
    {
        showToolbar();
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::idle);
        QVERIFY(!m_cardPanel->visible);
        // The toolbar must not take focus: the selected text belongs to another application, which
        // has to stay active while the toolbar is shown.
        QVERIFY(toolbar().panel()->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(toolbar().panel()->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(QApplication::activeWindow() != toolbar().panel());
        QVERIFY(m_bar->calls.contains(QStringLiteral("orderOutHoverPanels")));
    }

    // ---- Actions ----

    void theReadingBarTakesEveryBuiltInAction()
    {
        showToolbar(true);
        // While the reading bar holds a selection from its document, built-in actions go to the
        // bar. The toolbar stays open, no card appears, and even Copy leaves the pasteboard alone.
        m_bar->heldSelection = snapshotOf(QStringLiteral("in the document"));
        QStringList expected;
        for (const SelectionAction action : SelectionAction::available(true)) {
            toolbar().perform(action);
            expected.append(QStringLiteral("performSelection ") + action.rawValue());
        }
        // Showing the toolbar logged this call too. It is taken out so that the rest can be
        // compared with the actions one by one, in order.
        m_bar->calls.removeAll(QStringLiteral("orderOutHoverPanels"));
        QCOMPARE(m_bar->calls, expected);
        QVERIFY(toolbar().isVisible());
        QVERIFY(!m_card->activeModel());
        QCOMPARE(m_pasteboard->writes, 0);

        // Custom prompts still go to the card, with the toolbar's own selection.
        toolbar().performCustom(CustomSelectionAction::defaultActions().at(0));
        QVERIFY(m_card->activeModel());
        QCOMPARE(m_card->activeModel()->source(), QStringLiteral("selected words"));
    }

    void copyPutsTheTextOnThePasteboard()
    {
        showToolbar();
        toolbar().perform(SelectionAction::copy);
        // The text is already known, so copying finishes at once and needs no status entry. An
        // unpinned toolbar then closes; a pinned one, checked below, stays for further actions.
        QCOMPARE(m_pasteboard->string(), std::optional<QString>(QStringLiteral("selected words")));
        QVERIFY(!toolbar().isVisible());
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::idle);

        showToolbar();
        toolbar().model().setPinned(true);
        toolbar().perform(SelectionAction::copy);
        QVERIFY(toolbar().isVisible());
    }

    void anActionOpensTheCardAndKeepsTheSelection()
    {
        showToolbar();
        toolbar().model().setPinned(true);
        toolbar().perform(SelectionAction::explain);
        // Opening a card hides even a pinned toolbar, but this is not the same as hide(): the
        // snapshot and the pin are kept.
        QVERIFY(!toolbar().isVisible());
        QVERIFY(toolbar().snapshot());
        QVERIFY(toolbar().model().pinned());
        QVERIFY(m_card->activeModel());
        QCOMPARE(m_card->activeModel()->operation(), SelectionAction(SelectionAction::explain));
        QCOMPARE(m_card->activeModel()->source(), QStringLiteral("selected words"));

        // hide() drops the snapshot, so the next action has nothing to work on and the card still
        // shows Explain.
        toolbar().hide();
        toolbar().perform(SelectionAction::translate); // no snapshot: nothing
        QCOMPARE(m_card->activeModel()->operation(), SelectionAction(SelectionAction::explain));
    }

    void aDeferredSelectionIsReadUnderAStatusEntry()
    {
        toolbar().present(deferredSnapshot(), QPointF(700, 300));
        toolbar().perform(SelectionAction::translate);
        QVERIFY(!toolbar().isVisible());
        // The read is suspended at the test's reply, so the entry is running and no card may exist
        // yet.
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::running);
        QCOMPARE(m_status->title(), QStringLiteral("Read WeChat selection"));
        QCOMPARE(m_status->detail(), QStringLiteral("Reading currently selected text..."));
        QVERIFY(!m_card->activeModel());

        // Answering resumes the waiting read directly, and the card can be checked on the next
        // line without turning the event loop.
        m_deferred->answer(QStringLiteral("message text"));
        QVERIFY(m_card->activeModel());
        QCOMPARE(m_card->activeModel()->source(), QStringLiteral("message text"));
        QCOMPARE(m_card->activeModel()->operation(), SelectionAction(SelectionAction::translate));
        // The toolbar keeps the unread candidate: the read text served this one action.
        QVERIFY(toolbar().snapshot()->text.isEmpty());
    }

    void aFailedReadFailsTheEntryAndExpandsTheCapsule()
    {
        toolbar().present(deferredSnapshot(), QPointF(700, 300));
        toolbar().perform(SelectionAction::explain);
        // The reader's message becomes the entry's detail unchanged. The capsule is expanded and
        // synced so that the failure is seen, and neither a card nor the pasteboard is touched.
        m_deferred->fail(ClipboardSelectionCandidate::changedMessage());
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::failed);
        QCOMPARE(m_status->detail(), ClipboardSelectionCandidate::changedMessage());
        QVERIFY(m_status->result().isEmpty());
        QVERIFY(AppState::shared().capsuleExpanded());
        QVERIFY(m_capsule->syncs > 0);
        QVERIFY(!m_card->activeModel());
        QCOMPARE(m_pasteboard->writes, 0);
    }

    void aClickElsewhereCancelsTheRead()
    {
        toolbar().present(deferredSnapshot(), QPointF(700, 300));
        toolbar().perform(SelectionAction::translate);
        mouse(Kind::leftMouseDown, QPointF(900, 700));
        // The answer arrives after the press has cancelled the read, and its text must be
        // discarded. A cancelled entry is not a failure, so the capsule stays collapsed.
        m_deferred->answer(QStringLiteral("message text"));
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::cancelled);
        QVERIFY(!AppState::shared().capsuleExpanded());
        QVERIFY(!m_card->activeModel());
    }

    void aDeferredCopyFinishesOnlyItsOwnEntry()
    {
        toolbar().present(deferredSnapshot(), QPointF(700, 300));
        toolbar().perform(SelectionAction::copy);
        m_deferred->answer(QStringLiteral("copied message"));
        QCOMPARE(m_pasteboard->string(), std::optional<QString>(QStringLiteral("copied message")));
        // Unlike a copy of known text, this one had to open an entry for the read, so the entry is
        // completed with the copied text as its result.
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::ready);
        QCOMPARE(m_status->result(), QStringLiteral("copied message"));
        QCOMPARE(m_status->detail(), QStringLiteral("Selection copied"));
        QCOMPARE(m_status->reopenTitle(), QStringLiteral("Open results overlay"));
        QVERIFY(!m_status->canReopen());
        QVERIFY(!toolbar().isVisible());

        toolbar().present(deferredSnapshot(), QPointF(700, 300));
        toolbar().perform(SelectionAction::copy);
        // Another action takes over the status while the read is pending. The copy still reaches
        // the pasteboard, but finishing it must not mark the newer entry as ready.
        m_status->begin(QStringLiteral("Another action"), QStringLiteral("busy"));
        m_deferred->answer(QStringLiteral("second copy"));
        QCOMPARE(m_pasteboard->string(), std::optional<QString>(QStringLiteral("second copy")));
        QCOMPARE(m_status->title(), QStringLiteral("Another action"));
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::running);
    }

    // ---- The view ----

    void theViewShowsTheModel_data()
    {
        // A menuItems value of -1 means that there is no menu at all. Up to two custom actions get
        // buttons and the rest go into the menu, so four give 2 and 2.
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("custom");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("customButtons");
        QTest::addColumn<int>("menuItems");
        QTest::newRow("read-only") << false << 0 << QStringList({"Translate", "Explain", "Summarize", "Copy"}) << 0 << -1;
        QTest::newRow("editable, two custom")
            << true << 2 << QStringList({"Translate", "Explain", "Summarize", "Polish", "Replace", "Copy"}) << 2 << -1;
        QTest::newRow("one custom") << false << 1 << QStringList({"Translate", "Explain", "Summarize", "Copy"}) << 1 << -1;
        QTest::newRow("four custom") << false << 4 << QStringList({"Translate", "Explain", "Summarize", "Copy"}) << 2 << 2;
    }

    void theViewShowsTheModel()
    {
        QFETCH(bool, editable);
        QFETCH(int, custom);
        QFETCH(QStringList, buttons);
        QFETCH(int, customButtons);
        QFETCH(int, menuItems);
        SelectionToolbarModel model;
        model.setEditable(editable);
        model.setAppName(QStringLiteral("Mousepad"));
        QList<CustomSelectionAction> actions;
        for (int i = 0; i < custom; ++i)
            actions.append(CustomSelectionAction::make(QStringLiteral("Custom %1").arg(i), QStringLiteral("sparkles"),
                                                       QStringLiteral("Prompt %1").arg(i)));
        model.setCustomActions(actions);
        QList<CustomSelectionAction> chosen;
        // The view is built on a plain model without a controller or panel. Just the callback for
        // custom actions is given, since it is the only one this test triggers.
        SelectionToolbarView view(&model, {}, [&](const CustomSelectionAction& a) { chosen.append(a); }, {});
        QStringList titles;
        for (VeltoButton* button : view.actionButtons())
            titles.append(button->text());
        QCOMPARE(titles, buttons);
        QCOMPARE(view.customButtons().size(), customButtons);
        QCOMPARE(view.mark()->toolTip(), QStringLiteral("Mousepad"));
        if (editable)
            QCOMPARE(view.actionButtons().at(4)->toolTip(),
                     QStringLiteral("Generate a translation and replace the original selection after confirmation"));
        if (customButtons > 0)
            QCOMPARE(view.customButtons().at(0)->toolTip(), QStringLiteral("Prompt 0"));
        // The menu exists only when there are actions to put into it, so its absence is checked as
        // well as its size.
        QCOMPARE(view.moreMenu() != nullptr, menuItems >= 0);
        if (menuItems >= 0) {
            QCOMPARE(view.moreMenu()->actions().size(), menuItems);
            QCOMPARE(view.moreButton()->toolTip(), QStringLiteral("More custom prompt actions"));
            // The first two actions, Custom 0 and Custom 1, have buttons, so the menu starts at
            // Custom 2 and its entry at index 1 is Custom 3.
            view.moreMenu()->actions().at(1)->trigger();
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen.at(0).title, QStringLiteral("Custom 3"));
        }
    }

    void pinAndCloseButtons()
    {
        showToolbar();
        SelectionToolbarView* view = toolbar().view();
        QVERIFY(!view->unpinButton());

        // A press on the grip that does not move the window does not pin.
        QTest::mousePress(view->grip(), Qt::LeftButton, {}, QPoint(5, 10));
        QTest::mouseRelease(view->grip(), Qt::LeftButton, {}, QPoint(5, 10));
        QVERIFY(!toolbar().model().pinned());

        // Pinning adds the unpin button to the open view, so it is looked up again on each use
        // instead of being kept in a variable.
        toolbar().model().setPinned(true);
        QVERIFY(view->unpinButton());
        QCOMPARE(view->unpinButton()->toolTip(), QStringLiteral("Unpin"));
        // The button has just been added and has no geometry yet. Activating the layout places it
        // now, so the two positions can be compared without waiting for the event loop.
        view->unpinButton()->parentWidget()->layout()->activate();
        QVERIFY(view->unpinButton()->geometry().right() < view->closeButton()->geometry().left());
        view->unpinButton()->click();
        QVERIFY(!toolbar().model().pinned());
        QVERIFY(toolbar().isVisible());

        toolbar().model().setPinned(true);
        // Runs the deletions queued so far, so that the close button is looked up and clicked in a
        // view that has finished changing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        toolbar().view()->closeButton()->click();
        QVERIFY(!toolbar().isVisible());
        // Closing drops the pin as well, so the next selection places the toolbar anew.
        QVERIFY(!toolbar().model().pinned());
    }
};

// Creates the QApplication that the widgets need and runs each private slot between init() and
// cleanup(). The class is declared in a source file, so its generated moc code has to be included
// below.
QTEST_MAIN(TestSelectionToolbar)
#include "tst_SelectionToolbar.moc"
