// The bilingual overlay's logic against an accessibility tree in memory, scripted recognised
// lines and a scripted translator: what is read, when it is translated, when a result is
// dropped, and where labels land on two screens whose tops differ.

#include "App/AppSettings.h"
#include "Platform/Compositor.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"
#include "UI/Screen/CoveringWindow.h"
#include "UI/Screen/GlobalOverlayController.h"
#include "UI/Screen/GlobalOverlayView.h"

#include "support/LogCapture.h"
#include "support/OffscreenScreens.h"
#include "support/PreferencesSandbox.h"

#include <QApplication>
#include <QCoroSignal>
#include <QElapsedTimer>
#include <QTest>

using Platform::AccessibleElement;
using Platform::AXValue;
using Collected = GlobalOverlayController::Collected;

namespace {

// A signal that coroutines wait on. It does not remember being opened: open() wakes those waiting
// now, and a later wait needs another open().
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// The scripted desktop and engine the controller reads.
struct Desk {
    // The environment reads these fields at each call, so a test can change the desktop between
    // refreshes or in the middle of one.
    std::optional<Platform::RunningApplication> front;
    std::optional<QRectF> frontRect;
    bool screenCapture = true;
    QList<OCRCapture::PositionedLine> lines;
    // Goes up each time the controller reports that accessibility is missing.
    int reportedMissing = 0;
    // The translator: by default "<text> (t)"; `identity` gives the texts back.
    bool identity = false;
    // When set, the translation throws this as a bad response, after the gate and
    // duringTranslation.
    std::optional<QString> failure;
    // One entry per translation, added before the wait at the gate, so a request that is still
    // held can already be counted.
    QList<QStringList> requests;
    // Target codes, in step with `requests`.
    QStringList targets;
    // While set, translations and recognitions wait for it to open.
    std::shared_ptr<Gate> gate;
    // Runs while the translation waits, before it answers.
    std::function<void()> duringTranslation;

    // A static coroutine with its arguments by value: the texts and the target live in its own
    // frame and outlast the caller's while it waits. The desk is a plain pointer and must outlive
    // the wait.
    static QCoro::Task<QStringList> translate(Desk* desk, QStringList texts, TargetLanguage target)
    {
        desk->requests.append(texts);
        desk->targets.append(target.code);
        if (desk->gate) {
            // The local copy keeps the gate alive during the wait, even if the desk's pointer is
            // replaced or reset.
            std::shared_ptr<Gate> gate = desk->gate;
            co_await qCoro(gate.get(), &Gate::opened);
        }
        // Runs before the failure is thrown as well as before an answer, so both arrive after
        // whatever the hook changed.
        if (desk->duringTranslation)
            desk->duringTranslation();
        if (desk->failure)
            throw TranslateError::badResponse(*desk->failure);
        if (desk->identity)
            co_return texts;
        QStringList out;
        for (const QString& text : texts)
            out.append(text + QStringLiteral(" (t)"));
        co_return out;
    }

    // Each recognition: whether the labels' window was on screen, and when (since `clock`).
    int recognitions = 0;
    // May be left empty; a grab then counts as made without labels.
    std::function<bool()> labelsShown;
    QElapsedTimer clock;
    QList<std::pair<bool, qint64>> grabs;

    static QCoro::Task<QList<OCRCapture::PositionedLine>> recognise(Desk* desk)
    {
        ++desk->recognitions;
        // Noted before the gate, so it describes the moment the grab was asked for. The time is -1
        // while the clock has not been started.
        desk->grabs.append({desk->labelsShown && desk->labelsShown(), desk->clock.isValid() ? desk->clock.elapsed() : -1});
        if (desk->gate) {
            std::shared_ptr<Gate> gate = desk->gate;
            co_await qCoro(gate.get(), &Gate::opened);
        }
        // The lines are read after the wait, so a test may still change them while the gate is
        // closed.
        co_return desk->lines;
    }

    // The functions hold a pointer to this desk, so it must neither move nor be destroyed while a
    // controller uses them.
    GlobalOverlayController::Environment environment()
    {
        GlobalOverlayController::Environment env;
        env.frontmostApp = [this] { return front; };
        env.accessibilityTrusted = [] { return true; };
        env.reportMissingAccessibility = [this] { ++reportedMissing; };
        env.screenCaptureGranted = [this] { return screenCapture; };
        env.frontWindowRect = [this] { return frontRect; };
        // The rectangle asked for is ignored: the scripted lines come back whatever the region is.
        env.positionedLines = [this](QRectF) { return recognise(this); };
        // Only the texts and the target reach the translator. A change of engine shows in the
        // tests as one more request, not as a different answer.
        env.translate = [this](QStringList texts, std::optional<TargetLanguage>, TargetLanguage target, ProviderID,
                               bool, ProviderConfig) { return translate(this, texts, target); };
        return env;
    }
};

Platform::RunningApplication app(qint64 pid, const QString& name = QStringLiteral("Fixture"))
{
    Platform::RunningApplication a;
    a.processIdentifier = pid;
    a.localizedName = name;
    return a;
}

// Turns the event loop until no refresh is under way. The labels' window may appear later than
// that, so tests that need it visible wait for it separately.
void settle(GlobalOverlayController& controller)
{
    QTRY_VERIFY(!controller.busy());
}

} // namespace

class TestGlobalOverlay : public QObject {
    Q_OBJECT

    std::shared_ptr<Platform::FakeAccessibility> m_ax;
    // The single window of process 501. Tests give it its content through setWindowChildren().
    AccessibleElement m_window;
    // Declared before m_overlay so that it is destroyed after it, since the controller's
    // environment points into the desk.
    std::unique_ptr<Desk> m_desk;
    std::unique_ptr<GlobalOverlayController> m_overlay;

    // Adds an element whose text sits under the given attribute, for roles that carry it as a
    // title or a description instead of a value.
    AccessibleElement text(const QString& role, const QString& value, const QRectF& rect, const QString& attribute = QStringLiteral("AXValue"))
    {
        return m_ax->add({{QStringLiteral("AXRole"), role}, {attribute, value}, {QStringLiteral("AXFrame"), rect}});
    }
    void setWindowChildren(const QList<AccessibleElement>& children)
    {
        // Replaces the whole list, so a second call in the same test discards the first tree.
        m_ax->set(m_window, QStringLiteral("AXChildren"), children);
    }
    QStringList collectedTexts()
    {
        QStringList out;
        // Calls the walk directly, so no translation or label is involved and the result is there
        // at once.
        for (const Collected& item : m_overlay->collectTexts(501))
            out.append(item.text);
        return out;
    }
    void refreshNow()
    {
        // A QCoro task starts running at once, and dropping its handle does not stop it; settle()
        // waits for the refresh to end.
        QCoro::Task<> task = m_overlay->refresh();
        Q_UNUSED(task);
        settle(*m_overlay);
    }

private Q_SLOTS:
    void init()
    {
        // Reset first, because some tests change the target language or the engine, and those
        // settings would otherwise carry over to the next test.
        PreferencesSandbox::reset();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        m_ax = std::make_shared<Platform::FakeAccessibility>();
        // The services are replaced before the controller is built, and each test gets a new tree.
        Platform::Services::install<Platform::Accessibility>(m_ax);
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        // A desktop without compositing, which the tests that look at the window's mask depend on.
        Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::FakeCompositor>(false));
        m_window = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXWindow")}});
        const AccessibleElement application = m_ax->add({{QStringLiteral("AXWindows"), QList<AccessibleElement>{m_window}}});
        // The same process number as the front application below; it links that application to
        // this tree.
        m_ax->setApplication(501, application);
        m_desk = std::make_unique<Desk>();
        m_desk->front = app(501);
        m_overlay = std::make_unique<GlobalOverlayController>(m_desk->environment());
    }

    void cleanup()
    {
        // A translation still held at the gate would keep the controller busy, and settle() would
        // run into its timeout.
        if (m_desk->gate)
            m_desk->gate->open();
        // The running refresh has to end before the controller is destroyed.
        if (m_overlay)
            settle(*m_overlay);
        m_overlay.reset();
    }

    void startTwiceMakesOneWindowAndOneTimer()
    {
        setWindowChildren({text(QStringLiteral("AXStaticText"), QStringLiteral("Hello"), QRectF(10, 20, 100, 18))});
        m_overlay->start();
        QWidget* window = m_overlay->window();
        QVERIFY(window);
        QVERIFY(m_overlay->hasTimer());
        m_overlay->start();
        QCOMPARE(m_overlay->window(), window);
        // The search covers all descendants of the controller, so a second timer anywhere below it
        // would be counted.
        QCOMPARE(m_overlay->findChildren<QTimer*>().size(), 1);
        settle(*m_overlay);
        // The second start() must not translate the screen again.
        QCOMPARE(m_desk->requests.size(), 1);
        // Clicks have to pass through on both levels: the attribute concerns Qt's own delivery of
        // mouse events, the flag tells the window system.
        QVERIFY(window->testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowTransparentForInput));

        m_overlay->stop();
        // stop() takes away the timer, the window and the labels together, and leaves a status
        // that says so.
        QVERIFY(!m_overlay->hasTimer());
        QVERIFY(!m_overlay->window());
        QVERIFY(m_overlay->labels().isEmpty());
        QCOMPARE(m_overlay->statusMessage(), QStringLiteral("Global translation is turned off"));
    }

    void withoutAccessibilityTheOverlayStaysOff()
    {
        // A copy of the environment with one answer changed, given to a second controller;
        // m_overlay is never started here.
        GlobalOverlayController::Environment env = m_desk->environment();
        env.accessibilityTrusted = [] { return false; };
        GlobalOverlayController overlay(env);
        overlay.start();
        QVERIFY(!overlay.isRunning());
        QVERIFY(!overlay.window());
        QCOMPARE(m_desk->reportedMissing, 1);
    }

    // What the walk keeps of each element.
    void collectsTheCoveredTexts()
    {
        // Used for two of the texts below, which makes them duplicates in place as well as in
        // wording.
        const QRectF r(10, 10, 80, 16);
        // A static text by role, but its value can be set, so it counts as the user's input and is
        // left out.
        const AccessibleElement field = text(QStringLiteral("AXStaticText"), QStringLiteral("typed by the user"), QRectF(10, 200, 80, 16));
        m_ax->setSettable(field, QStringLiteral("AXValue"));
        // The group has no text of its own; "Send" is found only if the walk goes down into its
        // children.
        const AccessibleElement group = m_ax->add({{QStringLiteral("AXRole"), QStringLiteral("AXGroup")},
                                           {QStringLiteral("AXChildren"),
                                            QList<AccessibleElement>{text(QStringLiteral("AXButton"), QStringLiteral("Send"),
                                                                  QRectF(10, 100, 60, 24), QStringLiteral("AXTitle"))}}});
        // In order: spaces around "OK" are trimmed, "A" is too short, "Flat" is only 4 high, the
        // second "OK" repeats the first in the same place, the third is 300 lower and stays, and
        // the text field is left out by its role. The next three are read from a title, a
        // description and a title.
        setWindowChildren({
            text(QStringLiteral("AXStaticText"), QStringLiteral(" \tOK "), r),
            text(QStringLiteral("AXStaticText"), QStringLiteral("A"), QRectF(10, 40, 80, 16)),
            text(QStringLiteral("AXStaticText"), QStringLiteral("Flat"), QRectF(10, 60, 80, 4)),
            text(QStringLiteral("AXStaticText"), QStringLiteral("OK"), r),
            text(QStringLiteral("AXStaticText"), QStringLiteral("OK"), r.translated(0, 300)),
            text(QStringLiteral("AXTextField"), QStringLiteral("a text field"), QRectF(10, 80, 80, 16)),
            text(QStringLiteral("AXCheckBox"), QStringLiteral("Remember me"), QRectF(10, 120, 80, 16), QStringLiteral("AXTitle")),
            text(QStringLiteral("AXHeading"), QStringLiteral("Described"), QRectF(10, 140, 80, 16), QStringLiteral("AXDescription")),
            text(QStringLiteral("AXComboBox"), QStringLiteral("Medium"), QRectF(10, 160, 80, 16), QStringLiteral("AXTitle")),
            field,
            group,
        });
        const QList<Collected> items = m_overlay->collectTexts(501);
        QStringList texts;
        for (const Collected& item : items)
            texts.append(item.text);
        // Six texts remain of the eleven children, in the order of the tree.
        QCOMPARE(texts, (QStringList{QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("Remember me"),
                                     QStringLiteral("Described"), QStringLiteral("Medium"), QStringLiteral("Send")}));
        QCOMPARE(items.first().rect, r);
        QCOMPARE(items.at(1).rect, r.translated(0, 300));
        // The walk must set a messaging timeout of 1.0 on the element at this path. init() adds
        // the window and then the application before any text, so the order of those calls matters
        // here.
        QCOMPARE(m_ax->messagingTimeouts.value(QStringLiteral("/fake/2")), 1.0);
    }

    void depthAndCountAreBounded()
    {
        // A chain 30 levels deep with a text at every level: levels 0…24 are read.
        AccessibleElement below;
        // Built from the deepest level up, because a node's child has to exist before it can be
        // attached. After the loop `below` is level 1.
        for (int level = 30; level >= 1; --level) {
            const AccessibleElement node = text(QStringLiteral("AXStaticText"), QStringLiteral("level %1").arg(level), QRectF(0, level * 20, 90, 16));
            if (level < 30)
                m_ax->set(node, QStringLiteral("AXChildren"), QList<AccessibleElement>{below});
            below = node;
        }
        setWindowChildren({below});
        const QStringList chain = collectedTexts();
        // The window itself is level 0 and has no text, so levels 1 to 24 give 24 texts.
        QCOMPARE(chain.size(), 24);
        QCOMPARE(chain.last(), QStringLiteral("level 24"));

        QList<AccessibleElement> many;
        for (int i = 0; i < 130; ++i)
            many.append(text(QStringLiteral("AXStaticText"), QStringLiteral("item %1").arg(i), QRectF(0, i * 20, 90, 16)));
        setWindowChildren(many);
        const QStringList items = collectedTexts();
        // The first 120 of the 130 are kept in tree order, so the last one is number 119.
        QCOMPARE(items.size(), 120);
        QCOMPARE(items.last(), QStringLiteral("item 119"));
    }

    void anApplicationThatDoesNotAnswerEndsTheWalk()
    {
        const AccessibleElement slow = text(QStringLiteral("AXStaticText"), QStringLiteral("Second"), QRectF(0, 40, 90, 16));
        const AccessibleElement after = text(QStringLiteral("AXStaticText"), QStringLiteral("Third"), QRectF(0, 60, 90, 16));
        setWindowChildren({text(QStringLiteral("AXStaticText"), QStringLiteral("First"), QRectF(0, 20, 90, 16)), slow, after});
        // Reading any attribute of the second element times out; the other elements answer as
        // usual.
        m_ax->timesOut = [slow](const AccessibleElement& element, const QString&) { return element == slow; };
        // What was read before the timeout is kept.
        QCOMPARE(collectedTexts(), QStringList{QStringLiteral("First")});
        // The third element must not even be asked. The space after the path keeps a longer path
        // that begins the same way from matching.
        QVERIFY(!m_ax->readLog.join(QLatin1Char('\n')).contains(after.path + QLatin1Char(' ')));
    }

    void signatureAndLabelIdentity()
    {
        // The position and width are rounded: 10.5 gives 11, 20.4 gives 20 and 100.5 gives 101.
        // The height of 7 does not appear, so a change of height alone leaves the signature as it
        // is.
        QCOMPARE(GlobalOverlayController::makeSignature(501, QStringLiteral("zh-Hans"), QStringLiteral("openAI"),
                                                        {Collected{QStringLiteral("Hello"), QRectF(10.5, 20.4, 100.5, 7)}}),
                 QStringLiteral("501-zh-Hans-openAI-Hello@11:20:101"));
        // The identity is the index and the position with the fractions cut off: 100.7 gives 100,
        // where the signature would round to 101.
        QCOMPARE(GlobalOverlayController::labelID(3, QRectF(100.7, 200.2, 5, 5)), QStringLiteral("3-100-200"));
        // A code that is not known falls back to English.
        QCOMPARE(GlobalOverlayController::targetLanguage(QStringLiteral("xx-Unknown")).code, QStringLiteral("en"));
        QCOMPARE(GlobalOverlayController::targetLanguage(QStringLiteral("ja")).code, QStringLiteral("ja"));
    }

    void translatesWhatChanged()
    {
        setWindowChildren({text(QStringLiteral("AXStaticText"), QStringLiteral("Hello"), QRectF(10, 20, 100, 18)),
                           text(QStringLiteral("AXButton"), QStringLiteral("Cancel"), QRectF(10, 50, 60, 24), QStringLiteral("AXTitle"))});
        m_overlay->start();
        settle(*m_overlay);
        QCOMPARE(m_overlay->labels().size(), 2);
        // Index 0 at 10, 20, in the form checked in signatureAndLabelIdentity().
        QCOMPARE(m_overlay->labels().first().id, QStringLiteral("0-10-20"));
        QCOMPARE(m_overlay->labels().first().translation, QStringLiteral("Hello (t)"));
        QCOMPARE(m_overlay->statusMessage(), QStringLiteral("Translating text at Fixture · 2"));

        // Unchanged screen: no request.
        refreshNow();
        // Process, target, engine and texts are all as before, so the signature matches and the
        // labels already shown stay.
        QCOMPARE(m_desk->requests.size(), 1);
        // A new target, then a new engine: the same screen is translated again.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("xx-Unknown"));
        refreshNow();
        // The unknown code still counts as a change of target, although the translator is then
        // asked for English.
        QCOMPARE(m_desk->requests.size(), 2);
        QCOMPARE(m_desk->targets.last(), QStringLiteral("en"));
        AppSettings::shared().setProviderID(ProviderID::deepL);
        refreshNow();
        // The engine is part of the signature too, so the same texts are sent a third time.
        QCOMPARE(m_desk->requests.size(), 3);
    }

    void translationsEqualToTheirSourceGetNoLabel()
    {
        setWindowChildren({text(QStringLiteral("AXStaticText"), QStringLiteral("Hello"), QRectF(10, 20, 100, 18))});
        // The translator now returns its input, so there is nothing worth showing above the text.
        m_desk->identity = true;
        m_overlay->start();
        settle(*m_overlay);
        QVERIFY(m_overlay->labels().isEmpty());
        // An empty label list always asks again.
        refreshNow();
        // The signature has not changed, but without labels it does not hold the request back.
        QCOMPARE(m_desk->requests.size(), 2);
    }

    void aBusyRefreshDropsTicks()
    {
        setWindowChildren({text(QStringLiteral("AXStaticText"), QStringLiteral("Hello"), QRectF(10, 20, 100, 18))});
        // The closed gate holds the first translation, which keeps the overlay busy during the
        // ticks below.
        m_desk->gate = std::make_shared<Gate>();
        m_overlay->start();
        QVERIFY(m_overlay->busy());
        // These stand for timer ticks that arrive while the first refresh is still waiting.
        for (int i = 0; i < 3; ++i) {
            QCoro::Task<> tick = m_overlay->refresh();
            Q_UNUSED(tick);
        }
        // The walk runs on a worker: the translation is asked once it is back.
        QTRY_COMPARE(m_desk->requests.size(), 1);
        m_desk->gate->open();
        settle(*m_overlay);
        // Still one request after the gate opens: the three ticks were dropped, not put off until
        // later.
        QCOMPARE(m_desk->requests.size(), 1);
        QCOMPARE(m_overlay->labels().size(), 1);
    }

    // A result that arrives after a stop or a switch of application never reaches the screen;
    // only a failure still says so.
    void lateResultsAreDropped_data()
    {
        QTest::addColumn<QString>("during");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("status");
        QTest::newRow("stopped") << "stop" << false << "Global translation is turned off";
        QTest::newRow("stopped, translation fails") << "stop" << true << "The service returned an unexpected response: boom";
        QTest::newRow("another application") << "switch" << false << "Bilingual coverage · Keep clicking and scrolling · Accessibility reading";
    }
    void lateResultsAreDropped()
    {
        QFETCH(QString, during);
        QFETCH(bool, fails);
        QFETCH(QString, status);
        setWindowChildren({text(QStringLiteral("AXStaticText"), QStringLiteral("Hello"), QRectF(10, 20, 100, 18))});
        if (fails)
            m_desk->failure = QStringLiteral("boom");
        // Called from inside translate(), so the screen has been read and the request made, but
        // the answer has not yet come back.
        m_desk->duringTranslation = [this, during] {
            if (during == QLatin1String("stop"))
                m_overlay->stop();
            else
                m_desk->front = app(777, QStringLiteral("Other"));
        };
        // Cleared so that the messages taken below come from this run alone.
        LogCapture::clear();
        m_overlay->start();
        settle(*m_overlay);
        QVERIFY(m_overlay->labels().isEmpty());
        // A failure is recognised by its reason in the status and by a line in the log, even
        // though the overlay has been stopped.
        if (fails) {
            QVERIFY(m_overlay->statusMessage().contains(QStringLiteral("boom")));
            QVERIFY(LogCapture::takeMessages().join(QLatin1Char('\n')).contains(QStringLiteral("global overlay translate failed: ")));
        } else {
            QCOMPARE(m_overlay->statusMessage(), status);
        }
    }

    void recognitionStandsInForAnUnreadableWindow()
    {
        // The window has no children, so the walk finds nothing and the overlay turns to
        // recognising this rectangle.
        m_desk->frontRect = QRectF(100, 100, 400, 300);
        m_desk->screenCapture = false;
        m_overlay->start();
        settle(*m_overlay);
        QCOMPARE(m_overlay->statusMessage(), QStringLiteral("This app requires OCR; it is automatically compatible after "
                                                           "authorizing screen recording using Diroziriza Vazovozive."));
        // Without the permission nothing is recognised, so there is nothing to send.
        QVERIFY(m_desk->requests.isEmpty());

        // The permission is asked for again at each refresh, so granting it takes effect without a
        // restart.
        m_desk->screenCapture = true;
        for (int i = 0; i < 130; ++i)
            m_desk->lines.append({QStringLiteral("line %1").arg(i), QRectF(110, 110 + i, 200, 12)});
        refreshNow();
        QCOMPARE(m_desk->requests.size(), 1);
        // Recognised lines have the same limit as the walk: 120 of the 130 are sent.
        QCOMPARE(m_desk->requests.first().size(), 120);
        // Many labels are measured over a few turns of the event loop before they show.
        QTRY_VERIFY(m_overlay->window()->isVisible());

        m_desk->lines.clear();
        refreshNow();
        // An empty recognition also removes the labels of the previous screen.
        QVERIFY(m_overlay->labels().isEmpty());
        QCOMPARE(m_overlay->statusMessage(), QStringLiteral("There is no translatable text in the current screen."));
    }

    // Falling back to a grab, the labels leave the screen and the windows below get time to
    // repaint first; while a covering window (the studio) is up nothing is grabbed and the labels
    // stay off the screen, below it.
    void theFallbackGrabsWithoutItsLabelsAndStaysBelowACoveringWindow()
    {
        m_desk->frontRect = QRectF(100, 100, 400, 300);
        m_desk->lines = {{QStringLiteral("Hello there"), QRectF(110, 110, 200, 12)}};
        // Looks the window up at the moment of the grab. The first grab may come before there is a
        // window, hence the check for null.
        m_desk->labelsShown = [this] { return m_overlay->window() && m_overlay->window()->isVisible(); };
        m_overlay->start();
        settle(*m_overlay);
        // The window is made and shown in steps of its own after the walk.
        QTRY_VERIFY(m_overlay->window() && m_overlay->window()->isVisible());

        m_desk->lines = {{QStringLiteral("Another line"), QRectF(110, 130, 200, 12)}};
        // Drops the grab made by start(), so that only the next refresh is counted.
        m_desk->grabs.clear();
        // Started just before the refresh, so the time noted at the grab includes the pause for
        // repainting.
        m_desk->clock.start();
        refreshNow();
        QCOMPARE(m_desk->grabs.size(), 1);
        // The labels were visible before the refresh, so this shows that they were hidden for the
        // grab.
        QVERIFY(!m_desk->grabs.first().first);
        QVERIFY2(m_desk->grabs.first().second >= GlobalOverlayController::repaintDelayMs,
                 qPrintable(QString::number(m_desk->grabs.first().second)));
        QTRY_VERIFY(m_overlay->window()->isVisible());

        QWidget cover;
        CoveringWindow::present(&cover, QRectF(0, 0, 800, 600));
        QVERIFY(CoveringWindow::isCovering());
        // The studio takes the labels off; the overlay's ticks neither grab nor bring them back.
        CoveringWindow::takeFloatingWindowsOff();
        QVERIFY(!m_overlay->window()->isVisible());
        const int before = m_desk->recognitions;
        // The text differs from the last one, so a missing recognition cannot be put down to an
        // unchanged screen.
        m_desk->lines = {{QStringLiteral("Third line"), QRectF(110, 150, 200, 12)}};
        refreshNow();
        QCOMPARE(m_desk->recognitions, before);
        // Even a direct request to show the window is refused while something covers the screen.
        qobject_cast<GlobalOverlayView*>(m_overlay->window())->showWithoutActivating();
        QVERIFY(!m_overlay->window()->isVisible());

        // The cover is released first, because the labels' window does not show as long as one is
        // up.
        CoveringWindow::release(&cover);
        CoveringWindow::bringFloatingWindowsBack();
        refreshNow();
        // Exactly one more recognition: the refresh made under the cover is not caught up on.
        QCOMPARE(m_desk->recognitions, before + 1);
        QTRY_VERIFY(m_overlay->window()->isVisible());
    }

    // Screen A (primary) at 0,0 1440×900; screen B right of it with its top 200 above A's.
    void labelsSitOverTheirTextOnTwoScreens()
    {
        // Past A's width of 1440, so on B, and 50 below B's top at -200.
        const QRectF onB(1500, -150, 100, 20);
        const QRectF onA(200, 300, 80, 20);
        setWindowChildren({text(QStringLiteral("AXStaticText"), QStringLiteral("High"), onB),
                           text(QStringLiteral("AXStaticText"), QStringLiteral("Low"), onA)});
        m_overlay->start();
        settle(*m_overlay);
        auto* view = qobject_cast<GlobalOverlayView*>(m_overlay->window());
        QVERIFY(view);
        // The window spans both screens: 1440 + 1280 is 2720 wide, and from -200 down to 900 is
        // 1100 high.
        QCOMPARE(view->geometry(), QRect(0, -200, 2720, 1100));
        const QList<QRectF> rects = view->labelRects();
        QCOMPARE(rects.size(), 2);
        // Label positions count from the window's top left corner at 0, -200. The text's centre at
        // 1550, -140 on the desktop becomes 1550, 60.
        QCOMPARE(rects.at(0).center(), QPointF(1550, 60));
        // The same shift for the lower text: 310 + 200 is 510.
        QCOMPARE(rects.at(1).center(), QPointF(240, 510));
        QVERIFY(rects.at(0).width() <= GlobalOverlayView::maxLabelWidth);
        // Without a compositor the window is only its labels (shaped once they are all measured).
        QTRY_VERIFY(view->mask().contains(QPoint(1550, 60)));
        // A point far from both labels lies outside the mask, so the window does not cover the
        // desktop between them.
        QVERIFY(!view->mask().contains(QPoint(800, 700)));
        QTRY_VERIFY(view->isVisible());
    }

    // More labels than are laid out in one turn of the event loop: measuring goes on over the next
    // turns, and the window then shows every label, shaped to all of them.
    void manyLabelsAllShowOnceMeasured()
    {
        QList<AccessibleElement> children;
        for (int i = 0; i < 100; ++i) {
            // Four columns 340 apart and rows 34 apart. Item 99 is in column 3 of row 24, at 1040,
            // 836, so all the texts fit on screen A without overlapping.
            children.append(text(QStringLiteral("AXStaticText"),
                                 QStringLiteral("Paragraph %1 of a long page, with words enough to wrap its translation "
                                                "over more than one line of its label")
                                     .arg(i),
                                 QRectF(20 + (i % 4) * 340, 20 + (i / 4) * 34, 320, 16)));
        }
        setWindowChildren(children);
        m_overlay->start();
        settle(*m_overlay);
        auto* view = qobject_cast<GlobalOverlayView*>(m_overlay->window());
        QVERIFY(view);
        // 100 stays below the limit of 120, so no text is cut off.
        QCOMPARE(m_overlay->labels().size(), 100);
        QTRY_VERIFY(view->isVisible());
        const QList<QRectF> rects = view->labelRects();
        QCOMPARE(rects.size(), 100);
        // Labels from the start, the middle and the end, so a mask made from only the first ones
        // measured would fail.
        for (const QRectF& rect : {rects.first(), rects.at(50), rects.last()})
            QVERIFY(view->mask().contains(rect.center().toPoint()));
    }
};

int main(int argc, char** argv)
{
    // Declared before the application, so the folder is removed only after the application has
    // been destroyed.
    QTemporaryDir folder;
    // The layout has to be set before QApplication is built, because the platform plugin is loaded
    // there. If it cannot be set, the run ends with 1 before any test.
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1440,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                              {"name":"B","x":1440,"y":-200,"width":1280,"height":800,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QApplication app(argc, argv);
    TestGlobalOverlay test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_GlobalOverlay.moc"
