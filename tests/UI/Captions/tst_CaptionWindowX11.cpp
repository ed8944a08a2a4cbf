// The caption window in the desktop session: clicks pass through it to an xterm beneath while
// dragging is off, an xdotool drag moves it and saves its origin while dragging is on; and
// captions started from the Live pane on a private PulseAudio hear espeak-ng speech played into
// "speakers", show it in the bar and the pane, hide the bar at the stop, and stream the minutes
// from a loopback chat server into the card, which exports them.

#include "UI/Captions/CaptionWindow.h"
#include "UI/Captions/CaptionsBarView.h"
#include "UI/Captions/LivePane.h"

#include "Platform/AudioCapture.h"
#include "Platform/Compositor.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/SpeechRecognizer.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Selection/SelectionCardParts.h"
#include "Util/UserDefaults.h"

#include "CaptionsViewFixture.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/PrivatePulseAudio.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace CaptionsViewFixture;
using TestSupport::runTool;

namespace {

QString xdotool(const QStringList& args)
{
    return QString::fromUtf8(runTool(QStringLiteral("xdotool"), args));
}

// Runs xdotool while this process keeps answering the X server and its own events.
void xdotoolServing(const QStringList& args)
{
    // qWaitFor() processes events while it waits, which lets the caption window handle the input
    // and lets QProcess notice that the tool has ended. A tool still running after 10 seconds is
    // killed.
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 10000))
        tool.kill();
}

// Captures the whole root window and blocks until the picture is taken. The outcome is not
// checked, as the pictures are there to be looked at and decide no test.
void screenshot(const QString& name)
{
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-window"), QStringLiteral("root"), TestFiles::artifactPath(name)});
}

} // namespace

class TestCaptionWindowX11 : public QObject {
    Q_OBJECT

    TestSupport::PrivatePulseAudio m_pulse;
    // Path of the spoken sentences, made once in initTestCase() and played by the speech test.
    QString m_wav;
    LoopbackHttpServer m_chat;
    // Receives the exported minutes; the replaced save dialog points into it, and it is removed
    // together with the test object.
    QTemporaryDir m_dir;
    QList<QProcess*> m_xterms;

    // An xterm with this title at this X geometry (columns x rows + x + y); its window id.
    QString xterm(const QString& title, const QString& geometry)
    {
        // The process is also kept in m_xterms so that cleanupTestCase() can end it. The window is
        // found by process id, so another window with the same title cannot be picked up; callers
        // check that the id is not empty.
        auto* process = new QProcess(this);
        process->start(QStringLiteral("xterm"), {QStringLiteral("-T"), title, QStringLiteral("-geometry"), geometry});
        m_xterms << process;
        return TestSupport::windowOfProcess(process->processId());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The sound server has to run before speak() is called on it, and the services that record
        // from it are installed further down.
        QVERIFY(m_pulse.start());
        m_wav = m_pulse.speak(QStringLiteral("speech.wav"),
                              QStringLiteral("I am interested in your project. Can we discuss it tomorrow?"));
        QVERIFY(!m_wav.isEmpty());
        PreferencesSandbox::reset();
        QVERIFY(m_chat.listen());
        // One server plays two parts. A request with "stream" set gets the minutes in two pieces
        // 200 ms apart, so they arrive bit by bit; other requests are translations and get their
        // text back in angle brackets.
        m_chat.setHandler([](const LoopbackHttpServer::Request& request) {
            if (request.json().value(QStringLiteral("stream")).toBool())
                return LoopbackHttpServer::Response::eventStream()
                    .write(ChatCompletionFixtures::deltaEvent(QStringLiteral("## Decisions\n")))
                    .wait(200)
                    .write(ChatCompletionFixtures::deltaEvent(QStringLiteral("- discuss the project tomorrow")))
                    .write(ChatCompletionFixtures::doneEvent());
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return "<" + text + ">"; });
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_chat.url(QStringLiteral("/v1"))));
        Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
        Platform::Services::install<Platform::Screens>(std::make_shared<Platform::LinuxScreens>());
        Platform::Services::install<Platform::Compositor>(std::make_shared<Platform::LinuxCompositor>());
        Platform::Services::installModule<Platform::AudioCapture>(QStringLiteral("captionaudio"), [] { return QStringLiteral("missing"); });
        Platform::Services::installModule<Platform::SpeechRecognition>(QStringLiteral("captionaudio"), [] { return QStringLiteral("missing"); });
        // Takes the place of the file dialog and answers at once, so pane.exportMinutes() needs
        // nobody to click and the file ends up in m_dir under the name the pane suggests.
        LivePane::setSaveChooser([this](QWidget*, const QString& name, std::function<void(std::optional<QString>)> done) {
            done(m_dir.filePath(name));
        });
    }

    void cleanupTestCase()
    {
        // Each xterm is killed and given up to 3 seconds to end, since a QProcess should not be
        // destroyed while its program is running.
        for (QProcess* process : std::as_const(m_xterms)) {
            process->kill();
            process->waitForFinished(3000);
        }
        Platform::Services::clear();
        m_pulse.kill();
    }

    void clicksPassThroughUnlessDraggable()
    {
        auto engines = std::make_shared<Engines>();
        const auto controller = make(engines, &UserDefaults::standard());
        controller->setWindowFactory(CaptionWindow::factory());
        // The bar opens centred 24 points above the bottom; the xterm lies under its card.
        const QString beneath = xterm(QStringLiteral("veltora-beneath"), QStringLiteral("180x24+0+440"));
        const QString other = xterm(QStringLiteral("veltora-other"), QStringLiteral("40x5+0+0"));
        QVERIFY(!beneath.isEmpty() && !other.isEmpty());
        // Another xterm is made active first. Otherwise the lower one might already be active, and
        // the check after the click would prove nothing.
        QVERIFY(TestSupport::activateWindow(other));

        run(*engines, *controller);
        auto* window = dynamic_cast<CaptionWindow*>(controller->window().get());
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->isClickThrough());
        QApplication::processEvents();
        // cardRect() is relative to the window, while xdotool needs positions on the screen, hence
        // the shift by the window's position. On a screen 800 high without a panel the card ends
        // 24 + 12 = 36 above the bottom, at about y 764.
        const QRect card = window->bar()->cardRect().translated(window->pos()).toRect();
        QVERIFY2(card.bottom() < 790 && card.top() > 600, qPrintable(QStringLiteral("%1,%2").arg(card.top()).arg(card.bottom())));
        // Our own placement is not saved.
        QVERIFY(!UserDefaults::standard().hasStoredValue(Controller::originXKey));
        screenshot(QStringLiteral("caption-window-x11-over-xterm.png"));

        const QPoint middle = card.center();
        xdotoolServing({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                        QStringLiteral("click"), QStringLiteral("1")});
        // The window manager switches windows in its own time, so the answer is asked for
        // repeatedly for up to 5 seconds. The lower xterm becoming active shows that the click
        // went through the card.
        QTRY_COMPARE_WITH_TIMEOUT(xdotool({QStringLiteral("getactivewindow")}), beneath, 5000);
        QVERIFY(window->isVisible());

        // Dragging on: the same press moves the window instead.
        controller->setCaptionDraggable(true);
        QApplication::processEvents();
        QVERIFY(!window->isClickThrough());
        const QPoint before = window->pos();
        // Presses at the same spot as the click before, but holds the button down so that the
        // moves that follow form a drag.
        xdotoolServing({QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
                        QStringLiteral("mousedown"), QStringLiteral("1")});
        QTest::qWait(100);
        // Moves in five steps with a pause after each, so the window sees a real drag and not one
        // jump. Each step is 20 left and 30 up, which adds up to the -100, -150 expected below.
        for (int step = 1; step <= 5; ++step) {
            xdotoolServing({QStringLiteral("mousemove"), QString::number(middle.x() - 20 * step),
                            QString::number(middle.y() - 30 * step)});
            QTest::qWait(50);
        }
        xdotoolServing({QStringLiteral("mouseup"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(window->pos(), before + QPoint(-100, -150), 5000);
        const QRectF frame = window->frameInScreens();
        QTRY_COMPARE(UserDefaults::standard().doubleValue(Controller::originXKey), frame.x());
        QCOMPARE(UserDefaults::standard().doubleValue(Controller::originYKey), frame.y());
        screenshot(QStringLiteral("caption-window-x11-dragged.png"));
        controller->stop(true);
        controller->setCaptionDraggable(false);
    }

    void speechFromThePaneToTheBarAndTheMinutes()
    {
        // The drag in the test before this one has saved an origin. It is removed so that the bar
        // opens at its default place here.
        UserDefaults::standard().remove(Controller::originXKey);
        UserDefaults::standard().remove(Controller::originYKey);
        // Built without make(), so no fixture engines are involved: recording, recognition and
        // translation go through the installed services and the loopback server.
        Controller controller(&UserDefaults::standard(), TargetLanguage::find(QStringLiteral("zh-Hans")), 1.0, true);
        controller.setWindowFactory(CaptionWindow::factory());
        LivePane pane(controller);
        pane.resize(900, 800);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QComboBox* locale = pane.sourceLocalePicker();
        // A combo box emits activated() when the user picks an entry, not when code sets the
        // index, so the signal is emitted by hand. Entries are found by their data, which does not
        // depend on the label's language.
        Q_EMIT locale->activated(locale->findData(QStringLiteral("en-US")));
        QComboBox* audio = pane.audioPicker();
        Q_EMIT audio->activated(audio->findData(QStringLiteral("systemAudio")));
        QCOMPARE(controller.audioSource(), Controller::AudioSource(Controller::AudioSource::systemAudio));

        QTest::mouseClick(pane.actionButton(), Qt::LeftButton);
        // The wait also ends when an issue appears, so a failed start is reported right away with
        // its details and not after the full 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(controller.isRunning() || controller.issue(), 30000);
        QVERIFY2(!controller.issue(), qPrintable(controller.issue() ? controller.issue()->details.value_or(QString()) : QString()));
        auto* window = dynamic_cast<CaptionWindow*>(controller.window().get());
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        // The controller lets go of the window at the stop, after which the raw pointer may no
        // longer be valid. This one turns null by itself when the window is deleted.
        QPointer<CaptionWindow> shown(window);

        QProcess player;
        // Playback begins only once the controller is running, so the first words are not spoken
        // before anyone listens.
        player.start(QStringLiteral("paplay"), TestSupport::PrivatePulseAudio::playArguments(QStringLiteral("speakers"), m_wav));
        const auto translatedLines = [&] {
            int count = 0;
            for (const Controller::Line& line : controller.lines())
                count += line.complete && line.state == Controller::Line::State::translated;
            return count;
        };
        // The speech holds two sentences, so two finished lines are awaited. The result is not
        // checked here: the lines are logged first, and the check after that then fails with
        // something to read.
        [[maybe_unused]] const bool enough = QTest::qWaitFor([&] { return translatedLines() >= 2; }, 90000);
        for (const Controller::Line& line : controller.lines())
            qInfo() << line.source << line.translation;
        QVERIFY(translatedLines() >= 2);
        player.waitForFinished(10000);
        screenshot(QStringLiteral("caption-window-x11-speech.png"));

        // The bar shows the last two lines, translations first.
        const CaptionsBarView::Content content = window->bar()->currentContent();
        QCOMPARE(content.rows.size(), 2);
        QCOMPARE(content.rows.last().primary, controller.lines().last().translation);
        // The angle bracket comes from the loopback server, so it proves that the text was really
        // sent there and back.
        QVERIFY(content.rows.last().primary.startsWith(QLatin1Char('<')));
        QCOMPARE(content.sourceLabel, std::optional<QString>(QStringLiteral("· System audio")));
        // The pane shows every line.
        QApplication::processEvents();
        QCOMPARE(pane.lineRows().size(), controller.lines().size());
        QStringList heard;
        for (const Controller::Line& line : controller.lines())
            heard << line.source.toLower();
        // Recognition may get words wrong or divide the lines differently, so one word is looked
        // for in all the lines joined together, in lower case.
        QVERIFY(heard.join(QLatin1Char(' ')).contains(QLatin1String("tomorrow")));

        // Stop: the bar goes, the minutes stream in.
        QTest::mouseClick(pane.actionButton(), Qt::LeftButton);
        QVERIFY(!controller.isRunning());
        QVERIFY(!controller.window());
        QTRY_VERIFY(!shown || !shown->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(controller.summaryState(), Controller::SummaryState::ready, 30000);
        // The two streamed pieces joined together, with the line break that ended the first.
        QCOMPARE(controller.summaryText(), QStringLiteral("## Decisions\n- discuss the project tomorrow"));
        QApplication::processEvents();
        auto* text = pane.minutesCardContent()->findChild<CardParts::Text*>(QStringLiteral("liveMinutesText"));
        QVERIFY(text);
        QCOMPARE(text->fullText(), controller.summaryText());

        pane.exportMinutes();
        QFile file(m_dir.filePath(QStringLiteral("Veltora-Meeting-Minutes.md")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The export puts a title and a blank line before the minutes and ends the file with a
        // line break, neither of which is part of summaryText().
        QCOMPARE(file.readAll(), QByteArray("# Meeting minutes\n\n## Decisions\n- discuss the project tomorrow\n"));
        QVERIFY(!pane.exportError());
    }
};

// Makes the QApplication on the platform of the running session. Unlike the offscreen test there
// is no screen layout to prepare first.
QTEST_MAIN(TestCaptionWindowX11)
#include "tst_CaptionWindowX11.moc"
