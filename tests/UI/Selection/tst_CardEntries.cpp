// The double-copy trigger's timing on event timestamps, and the result card's entries that do not
// start from the toolbar: a given text, a prepared page summary at the screen edge, and a double
// copy read from the pasteboard.
#include "App/AppSettings.h"
#include "App/QuickActionStatus.h"
#include "Platform/Fakes/FakeInputMonitor.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Selection/QuickTriggerMonitor.h"
#include "UI/Selection/SelectionCardController.h"
#include "support/ModifierNames.h"
#include "support/PreferencesSandbox.h"
#include "support/RunningApps.h"
#include "support/SelectionCardFixtures.h"

#include <QTest>

using namespace CardFixtures;

namespace {

// Feeds the double-copy trigger with key presses that carry their own timestamps, and calls the
// card controller's entries directly, all against fakes made anew for each test. Nothing waits for
// real time: the pause after a double copy becomes a gate in m_waits, and the card can open only
// after the test has answered it. Results are read from the active model, from the calls the fake
// engine and panel recorded, and from the count of toolbar hides. Entries that must not open a
// card are checked to have left all of these untouched.
constexpr auto app = &TestSupport::runningApp;

// The application in front at the start of each test; its name appears in the card's description
// of a double copy.
const Platform::RunningApplication editor = app(501, QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"));
const Platform::RunningApplication ours = app(700, QStringLiteral("com.brannic.VeltoraPro"), QStringLiteral("Veltora Pro"));

Platform::Screens::Screen screen(const QRectF& frame, const QRectF& visible)
{
    return Platform::Screens::Screen{QStringLiteral("screen"), frame, visible, 1};
}

// On this desktop the command flag is the Ctrl key, and the control flag is Super, as the rows
// named Ctrl+Shift+C and Ctrl+Super+C below show.
constexpr quint32 command = Platform::InputMonitor::commandFlag;

} // namespace

class TestCardEntries : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeWorkspace> m_workspace;
    std::shared_ptr<Platform::FakePasteboard> m_pasteboard;
    std::shared_ptr<Platform::FakeInputMonitor> m_monitor;
    std::shared_ptr<FakeEngine> m_engine;
    std::shared_ptr<RecordingPanel> m_panel;
    // The controller gets the bar and the status as plain pointers. Both are declared before
    // m_card, so they are destroyed after it.
    std::unique_ptr<ReadingBar> m_bar;
    std::unique_ptr<QuickActionStatus> m_status;
    std::unique_ptr<SelectionCardController> m_card;
    int m_toolbarHides = 0;
    // What the capture finds when the controller asks for the selection; empty means that nothing
    // is selected.
    std::optional<SelectionSnapshot> m_selection;
    // One gate for each double copy that has begun to wait, in the order in which they were made.
    QList<std::shared_ptr<Reply>> m_waits;

private Q_SLOTS:
    void init()
    {
        PreferencesSandbox::reset();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        m_workspace->setFrontmost(editor);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        m_pasteboard = std::make_shared<Platform::FakePasteboard>();
        Platform::Services::install<Platform::Pasteboard>(m_pasteboard);
        m_monitor = std::make_shared<Platform::FakeInputMonitor>();
        Platform::Services::install<Platform::InputMonitor>(m_monitor);
        auto privacy = std::make_shared<Platform::FakePrivacyAccess>();
        privacy->accessibilityTrusted = true;
        Platform::Services::install<Platform::PrivacyAccess>(privacy);

        m_engine = std::make_shared<FakeEngine>();
        m_panel = std::make_shared<RecordingPanel>();
        m_bar = std::make_unique<ReadingBar>();
        m_status = std::make_unique<QuickActionStatus>();
        m_card = std::make_unique<SelectionCardController>();
        m_card->setEngine(m_engine);
        m_card->setPresenter(m_panel);
        m_card->setReadingBar(m_bar.get());
        m_card->setStatus(m_status.get());
        // The side lookups do nothing, so no test depends on an answer from them.
        m_card->setSideLookups({[](auto, auto, auto, auto, auto) {}, [](auto) {}});
        m_toolbarHides = 0;
        m_selection.reset();
        m_waits.clear();
        SelectionCardController::EntrySurroundings surroundings;
        // Counts instead of hiding, so a test can also tell that a refused entry left the toolbar
        // alone.
        surroundings.hideSelectionToolbar = [this] { ++m_toolbarHides; };
        surroundings.captureSelection = [this](Platform::RunningApplication) -> QCoro::Task<std::optional<SelectionSnapshot>> {
            co_return m_selection;
        };
        // No front window is reported here; the placement by window is tested through edgeFrame()
        // with given rectangles.
        surroundings.frontWindowRect = [] { return std::optional<QRectF>(); };
        // The 80 ms wait ends when the test releases it.
        surroundings.sleeper = [this](std::chrono::nanoseconds, CancelToken token) -> QCoro::Task<> {
            // Both this coroutine and m_waits hold the gate, so it stays alive whichever lets go
            // first.
            auto gate = std::make_shared<Reply>();
            m_waits.append(gate);
            // The token is checked only after the gate opens. A wait that was cancelled meanwhile
            // therefore ends with an exception instead of going on to open a card.
            co_await gate->wait();
            token.throwIfCancelled();
        };
        m_card->setEntrySurroundings(surroundings);
    }

    void cleanup()
    {
        // The card goes first, while the fakes, the bar and the status it uses still exist.
        m_card.reset();
        Platform::Services::uninstall<Platform::InputMonitor>();
    }

    // ---- The detector ----

    void doubleCopyTiming_data()
    {
        // Steps are separated by semicolons, with times in seconds: "c time [flags]" is a press of
        // C, with Ctrl if no flags are given; "key code time" is another key; "rep time" is an
        // auto-repeat; "own time" is a press sent by the application itself.
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("fires");
        // The limit of 0.45 s is inclusive; the next row is 0.01 s over it.
        QTest::newRow("0.45 s apart fires") << "c 1.0; c 1.45" << 1;
        QTest::newRow("0.46 s apart arms anew") << "c 1.0; c 1.46" << 0;
        // 1.46 is too late for 1.0 but starts a pair of its own, and 1.8 follows it after 0.34 s.
        QTest::newRow("the late press is the first of a new pair") << "c 1.0; c 1.46; c 1.8" << 1;
        // In floating point 100.450 − 100.000 is not exactly 0.45, so the comparison has to allow
        // for a tiny rounding error.
        QTest::newRow("millisecond times 450 ms apart") << "c 100.000; c 100.450" << 1;
        // The pair fires at 1.2; the press at 1.4 falls into the cooldown, although it is only 0.2
        // s after the one before.
        QTest::newRow("a triple press fires once") << "c 1.0; c 1.2; c 1.4" << 1;
        // The first fire is at 1.2. By 2.1, 0.9 s later, presses count again, and 2.3 completes
        // the second pair.
        QTest::newRow("after the cooldown a new pair") << "c 1.0; c 1.2; c 1.4; c 2.1; c 2.3" << 2;
        QTest::newRow("another key resets") << "c 1.0; key 9 1.1; c 1.2" << 0;
        // 1.0 and 1.2 would be close enough, but the press between them clears the first, so 1.2
        // only begins a new pair. The other resetting rows work the same way.
        QTest::newRow("Ctrl+Shift+C resets") << "c 1.0; c 1.1 command|shift; c 1.2" << 0;
        QTest::newRow("Ctrl+Alt+C resets") << "c 1.0; c 1.1 command|option; c 1.2" << 0;
        QTest::newRow("Ctrl+Super+C resets") << "c 1.0; c 1.1 command|control; c 1.2" << 0;
        QTest::newRow("C alone resets") << "c 1.0; c 1.1 none; c 1.2" << 0;
        // Caps Lock is a state and not a held key, so it must not count as an extra modifier.
        QTest::newRow("Caps Lock counts") << "c 1.0 command|caps; c 1.2 command|caps" << 1;
        // Repeats neither complete nor reset a pair: 1.4 is still measured from 1.0, which gives
        // 0.4 s.
        QTest::newRow("repeats are ignored") << "c 1.0; rep 1.2; rep 1.3; c 1.4" << 1;
        QTest::newRow("repeats never fire") << "c 1.0; rep 1.1; rep 1.2" << 0;
        QTest::newRow("our own Ctrl+C resets") << "c 1.0; own 1.1; c 1.2" << 0;
    }

    void doubleCopyTiming()
    {
        QFETCH(QString, presses);
        QFETCH(int, fires);
        QuickTriggerMonitor trigger;
        int fired = 0;
        trigger.setOnDoubleCopy([&fired] { ++fired; });
        // Each step becomes one call with its own timestamp, so the result does not depend on how
        // fast the test runs.
        for (const QString& step : presses.split(QLatin1Char(';'))) {
            const QStringList w = step.trimmed().split(QLatin1Char(' '));
            if (w.at(0) == QLatin1String("c"))
                trigger.handleGlobalKeyDown(false, 8, w.size() > 2 ? TestSupport::modifierFlags(w.at(2)) : command, false, w.at(1).toDouble());
            else if (w.at(0) == QLatin1String("key"))
                trigger.handleGlobalKeyDown(false, w.at(1).toUInt(), command, false, w.at(2).toDouble());
            else if (w.at(0) == QLatin1String("rep"))
                trigger.handleGlobalKeyDown(false, 8, command, true, w.at(1).toDouble());
            else if (w.at(0) == QLatin1String("own"))
                trigger.handleGlobalKeyDown(true, 8, command, false, w.at(1).toDouble());
        }
        QCOMPARE(fired, fires);
    }

    void theFrontApplicationAndThePreferenceReset_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("preference off") << "off";
        QTest::newRow("our application in front") << "ours";
        QTest::newRow("no application in front") << "none";
    }

    // Presses three times, 0.1 s apart, so the time limit plays no part: the first arms the
    // detector, the second comes in the wrong situation and must clear it, and the third, back in
    // the normal situation, may only arm it again.
    void theFrontApplicationAndThePreferenceReset()
    {
        QFETCH(QString, situation);
        QuickTriggerMonitor trigger;
        int fired = 0;
        trigger.setOnDoubleCopy([&fired] { ++fired; });
        trigger.handleGlobalKeyDown(false, 8, command, false, 1.0);
        // Without this check the test would also pass if the first press had never been noted.
        QVERIFY(trigger.detector().lastTimestamp);
        if (situation == QLatin1String("off"))
            AppSettings::shared().setDoubleCmdCTranslateEnabled(false);
        else if (situation == QLatin1String("ours"))
            m_workspace->setFrontmost(ours);
        else
            m_workspace->setFrontmost(std::nullopt);
        trigger.handleGlobalKeyDown(false, 8, command, false, 1.1);
        QCOMPARE(trigger.detector().lastTimestamp, std::nullopt);
        AppSettings::shared().setDoubleCmdCTranslateEnabled(true);
        m_workspace->setFrontmost(editor);
        // The press in the wrong situation was forgotten, not taken as the first of a pair.
        trigger.handleGlobalKeyDown(false, 8, command, false, 1.2);
        QCOMPARE(fired, 0);
    }

    void theMonitorFeedsTheDetector()
    {
        QuickTriggerMonitor trigger;
        int fired = 0;
        trigger.setOnDoubleCopy([&fired] { ++fired; });
        trigger.install();
        // The second call must not register again, or each press would reach the detector twice.
        trigger.install();
        QVERIFY(trigger.isInstalled());
        QVERIFY(trigger.installedWithAccessibility());
        const auto press = [this](double at) {
            Platform::InputEvent event;
            event.keyCode = 8;
            event.modifierFlags = command;
            event.timestamp = at;
            m_monitor->send(event);
            // The release goes through the monitor too, as with a real key, and must not break the
            // pair.
            Platform::InputEvent release = event;
            release.kind = Platform::InputEvent::Kind::keyUp;
            m_monitor->send(release);
            // Delivers calls that were queued for the event loop; otherwise the counter could be
            // compared before the trigger has handled the press.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        };
        press(5.0);
        press(5.3);
        QCOMPARE(fired, 1);
        trigger.stop();
        QVERIFY(!trigger.isInstalled());
        // 7.0 is 1.7 s after the last fire, so the silence comes from stop() and not from the
        // cooldown.
        press(7.0);
        press(7.2);
        QCOMPARE(fired, 1);
    }

    // ---- A given text ----

    void translateTextLimits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("blank") << QStringLiteral(" \n\t ") << false;
        // The text has 12,003 characters as given and 12,000 once trimmed, so the limit applies to
        // the trimmed text and includes 12,000.
        QTest::newRow("12,000 characters after trimming") << QStringLiteral("  ") + QString(12000, QLatin1Char('a')) + QStringLiteral("\n") << true;
        QTest::newRow("12,001 characters") << QString(12001, QLatin1Char('a')) << false;
    }

    void translateTextLimits()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        m_card->translateText(text, QStringLiteral("clipboard"));
        QCOMPARE(bool(m_card->activeModel()), opens);
        // A refused text must leave the toolbar where it is.
        QCOMPARE(m_toolbarHides, opens ? 1 : 0);
        if (opens) {
            const auto model = m_card->activeModel();
            QCOMPARE(model->source(), text.trimmed());
            QCOMPARE(model->operation(), SelectionAction(SelectionAction::translate));
            QCOMPARE(model->targetDescription(), QStringLiteral("clipboard"));
            // A given text has no selection behind it, so there is nowhere to write a result back.
            QVERIFY(!model->canWrite());
            QCOMPARE(m_engine->callsOf(QStringLiteral("translate")).size(), 1);
        }
    }

    // ---- The prepared summary ----

    void aPreparedSummaryIsDoneAndShownOnlyWhileActive()
    {
        // Starts a translation that is still running, so that preparing the summary has something
        // to cancel.
        m_card->translateText(QStringLiteral("earlier"), QStringLiteral("clipboard"));
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::running);
        const auto summary = m_card->prepareCompletedSummary(QStringLiteral("page text"), QStringLiteral("the summary"),
                                                             QStringLiteral("Example page"));
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::cancelled);
        QCOMPARE(m_card->activeModel(), summary);
        QVERIFY(summary->isPageSummary());
        QCOMPARE(summary->state(), SelectionCardModel::State::done);
        QCOMPARE(summary->translation(), QStringLiteral("the summary"));
        QCOMPARE(summary->targetDescription(), QStringLiteral("Example page"));
        QCOMPARE(summary->operation(), SelectionAction(SelectionAction::summarize));
        // Preparing only puts the earlier card away; the summary appears with
        // showPreparedSummary().
        QCOMPARE(m_panel->calls.last(), QStringLiteral("orderOut"));

        m_panel->calls.clear();
        // Pinned on purpose, to see that showing the summary clears the pin.
        summary->setIsPinned(true);
        m_card->showPreparedSummary(summary, true);
        QCOMPARE(m_panel->calls, QStringList({"show", "orderFront"}));
        QVERIFY(!summary->isPinned());

        m_panel->calls.clear();
        // The newer text takes the summary's place as the active model, so showing the old summary
        // afterwards must do nothing.
        m_card->translateText(QStringLiteral("newer"), QStringLiteral("clipboard"));
        // Drops the calls made by the newer card, so the list holds only what
        // showPreparedSummary() does.
        m_panel->calls.clear();
        m_card->showPreparedSummary(summary, true);
        QVERIFY(m_panel->calls.isEmpty());
    }

    void theEdgeCard_data()
    {
        QTest::addColumn<QVariant>("frontWindow");
        QTest::addColumn<QRectF>("expected");
        // The right edge is 962 + 460 = 1422, 18 short of 1440. The upper edge is 117 + 620 = 737,
        // 138 below the visible top at 25 + 850 = 875.
        QTest::newRow("full screen") << QVariant() << QRectF(962, 117, 460, 620);
        // A small visible frame: the left and bottom margins win.
        QTest::newRow("front window on the second screen") << QVariant(QRectF(1600, 100, 400, 300))
                                                           << QRectF(1440 + 12, 300 + 18, 456, 536);
        // The window lies over the second screen but is too narrow to count, so the card goes to
        // the first screen, where the pointer is.
        QTest::newRow("a 40-point wide front window is ignored") << QVariant(QRectF(1600, 100, 40, 300))
                                                                 << QRectF(962, 117, 460, 620);
    }

    void theEdgeCard()
    {
        QFETCH(QVariant, frontWindow);
        QFETCH(QRectF, expected);
        const QList<Platform::Screens::Screen> screens = {
            screen(QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 850)),
            screen(QRectF(1440, 300, 480, 600), QRectF(1440, 300, 480, 600)),
        };
        // An invalid QVariant in the row stands for no front window at all.
        std::optional<QRectF> front;
        if (frontWindow.isValid())
            front = frontWindow.toRectF();
        // The pointer is on the first screen in each row, so the second row also shows that a
        // usable front window wins over it.
        QCOMPARE(SelectionCardController::edgeFrame(front, QPointF(300, 300), screens), expected);
        // Without any screen the frame is computed as for one of 1440 × 900 with nothing reserved:
        // x is 1440 − 18 − 460 = 962, and y is 900 − 620 − 138 = 142.
        QCOMPARE(SelectionCardController::edgeFrame(std::nullopt, QPointF(), {}),
                 QRectF(962, 900 - 620 - 138, 460, 620));
    }

    // ---- The double copy ----

    void twoDoubleCopiesWithin80msOpenOneCard()
    {
        // The second copy comes while the first still waits, which gives two gates but must lead
        // to one card.
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("first"));
        m_card->translateFromDoubleCopy();
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("second"));
        m_card->translateFromDoubleCopy();
        QCOMPARE(m_waits.size(), 2);
        m_waits.at(0)->answer(QString());
        // The first wait was superseded, so its end opens nothing.
        QVERIFY(!m_card->activeModel());
        m_waits.at(1)->answer(QString());
        QVERIFY(m_card->activeModel());
        // The card has the text that was on the pasteboard last.
        QCOMPARE(m_card->activeModel()->source(), QStringLiteral("second"));
        QCOMPARE(m_engine->callsOf(QStringLiteral("translate")).size(), 1);
        QCOMPARE(m_toolbarHides, 1);
    }

    void aDoubleCopyOfTheSelectionKeepsItWritable()
    {
        // The selection ends with a newline and the pasteboard text has spaces around it. They
        // count as the same text, and the card keeps the selection's own form, newline included.
        SelectionSnapshot selection = snapshotOf(QStringLiteral("copied words\n"), true);
        selection.bounds = QRectF(10, 10, 50, 12);
        m_selection = selection;
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral(" copied words "));
        m_card->translateFromDoubleCopy();
        m_waits.at(0)->answer(QString());
        const auto model = m_card->activeModel();
        QVERIFY(model);
        QVERIFY(model->canWrite());
        QCOMPARE(model->source(), QStringLiteral("copied words\n"));
        QCOMPARE(model->targetDescription(), QStringLiteral("Original selection"));
    }

    void aDoubleCopyElsewhereIsReadOnly()
    {
        // This selection could be written to, but its text differs from the copied one. The card
        // must take the pasteboard's text and not offer to replace the wrong words.
        m_selection = snapshotOf(QStringLiteral("something else"), true);
        m_pasteboard->writeStringFromOtherProgram(QStringLiteral("from the terminal"));
        m_card->translateFromDoubleCopy();
        m_waits.at(0)->answer(QString());
        const auto model = m_card->activeModel();
        QVERIFY(model);
        QVERIFY(!model->canWrite());
        QCOMPARE(model->source(), QStringLiteral("from the terminal"));
        QCOMPARE(model->targetDescription(), QStringLiteral("Mousepad · Double Ctrl+C"));
    }

    void doubleCopiesThatOpenNoCard_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("a password manager's secret") << "secret";
        QTest::newRow("an empty clipboard") << "empty";
        QTest::newRow("over 12,000 characters") << "long";
        QTest::newRow("preference off") << "off";
        QTest::newRow("our application in front") << "ours";
    }

    void doubleCopiesThatOpenNoCard()
    {
        QFETCH(QString, situation);
        if (situation == QLatin1String("secret")) {
            // The text itself would be acceptable; it is the hint beside it that marks the entry
            // as secret and must stop the card.
            m_pasteboard->writeFromOtherProgram({{QStringLiteral("text/plain"), QByteArray("hunter2")},
                                                 {QStringLiteral("x-kde-passwordManagerHint"), QByteArray("secret")}});
        } else if (situation == QLatin1String("long")) {
            m_pasteboard->writeStringFromOtherProgram(QString(12001, QLatin1Char('x')));
        } else if (situation != QLatin1String("empty")) {
            // The last two situations get a usable text, so only the preference or the front
            // application can be the reason for the refusal.
            m_pasteboard->writeStringFromOtherProgram(QStringLiteral("text"));
        }
        if (situation == QLatin1String("off"))
            AppSettings::shared().setDoubleCmdCTranslateEnabled(false);
        if (situation == QLatin1String("ours"))
            m_workspace->setFrontmost(ours);
        m_card->translateFromDoubleCopy();
        // Some situations may end before any wait, so the list can be empty. Answering whatever is
        // there lets a card that was merely delayed show itself before the checks.
        for (const auto& wait : std::as_const(m_waits))
            wait->answer(QString());
        QVERIFY(!m_card->activeModel());
        QCOMPARE(m_toolbarHides, 0);
        QCOMPARE(m_engine->calls.size(), 0);
        // Still idle, so a refused double copy is not reported as a failure either.
        QCOMPARE(m_status->phase(), QuickActionStatus::Phase::idle);
    }
};

QTEST_MAIN(TestCardEntries)
#include "tst_CardEntries.moc"
