// The screenshot studio on the desktop session: the region hotkey pressed with xdotool, drags and
// keys against the real covering window and its grabs, the clipboard read back by xclip, real
// Tesseract behind the translate button, and pictures of the studio and of a pin.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/RunSeams.h"
#include "Hotkey/HotkeyCenter.h"
#include "Hotkey/HotkeyRegistration.h"
#include "Platform/Linux/LinuxGlobalHotkeys.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/Studio/PinnedScreenshotController.h"
#include "UI/Screen/Studio/PinnedScreenshotPanel.h"
#include "UI/Screen/Studio/ScreenshotCanvasView.h"
#include "UI/Screen/Studio/ScreenshotToolbarView.h"
#include "Util/Localization.h"

#include "support/DesktopWindows.h"
#include "support/PreferencesSandbox.h"
#include "support/RecordingPresenters.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using Mode = RegionOCRController::Mode;

namespace {

// Input goes through the X server in one xdotool process, so it lands where the pointer, the focus
// and the active grabs send it, not on a widget the test has picked. Commands chained in one list
// run in order.
void xdotool(const QStringList& args)
{
    TestSupport::runTool(QStringLiteral("xdotool"), args);
}

// A left-button drag between two points of the screen (Qt's global coordinates).
void drag(QPoint from, QPoint to)
{
    // The pointer passes a halfway point, so motion with the button held is sent before the final
    // position. From (110, 160) to (610, 230) the stop is (360, 195).
    const QPoint middle = (from + to) / 2;
    xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()), QStringLiteral("mousedown"),
             QStringLiteral("1"), QStringLiteral("mousemove"), QString::number(middle.x()), QString::number(middle.y()),
             QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"),
             QStringLiteral("1")});
}

void clickAt(QPoint global)
{
    // Move and click go in one call, so the click falls at the given point wherever an earlier
    // case left the pointer.
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

// The folder comes from VELTORA_TEST_ARTIFACTS, or is the temporary folder when that is not set.
// It is created if missing, as saving an image does not make folders.
QString artifactPath(const QString& name)
{
    const QString folder = qEnvironmentVariable("VELTORA_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

// The text the studio is dragged over.
const QString knownText = QStringLiteral("Veltora studio 2468");

} // namespace

// The cases share one desktop session, one label and the application's singletons. initTestCase()
// builds these once, and cleanup() must bring the session back to "no studio, no pins" after each
// case, because the next one starts by pressing the hotkey again.
class TestStudioSessionX11 : public QObject {
    Q_OBJECT

    std::shared_ptr<TestSupport::RecordingCapsule> m_capsule;
    // Shared with m_center, which is built on it in initTestCase().
    std::shared_ptr<Platform::LinuxGlobalHotkeys> m_hotkeys;
    std::unique_ptr<HotkeyCenter> m_center;
    // Stays on the screen through all the cases. textRect() reads its geometry, so moving the
    // label moves every region dragged over it.
    std::unique_ptr<QLabel> m_text;

    static RegionOCRController& controller() { return RegionOCRController::shared(); }

    // Presses the region hotkey and waits until the studio is mapped and holds the keyboard.
    void openStudioByHotkey()
    {
        // The combination has to be the one the region action has in freshly reset preferences. A
        // different default there means a change here too.
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+x")});
        // The key press travels through the X server and back into this event loop, so the window
        // cannot be there yet when xdotool returns. A non-null captureWindow() is the sign, used
        // throughout this class, that the studio is open.
        QTRY_VERIFY_WITH_TIMEOUT(controller().captureWindow(), 5000);
        QVERIFY(QTest::qWaitForWindowExposed(controller().captureWindow()));
        // The grabs are taken once the server has mapped the window.
        QTest::qWait(300);
    }

    // The known text's rectangle on the screen, 10 points inside the label.
    QRect textRect() const { return QRect(m_text->geometry().topLeft() + QPoint(10, 10), QSize(500, 70)); }

    // Only for use while the studio is open, because canvasView() is dereferenced. The result is
    // null while there is no toolbar view, which is why callers wait for "toolbar() &&
    // toolbar()->isVisible()".
    ScreenshotToolbarView* toolbar() const
    {
        return qobject_cast<ScreenshotToolbarView*>(controller().canvasView()->toolbarView());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // First of all, so that the settings read below, the hotkey preferences among them, do not
        // come from an earlier run.
        PreferencesSandbox::reset();
        Localization::setCurrentLanguage(QStringLiteral("en"));
        Platform::installLinuxBackends();
        m_capsule = std::make_shared<TestSupport::RecordingCapsule>();
        // The recording capsule takes the place of the real one; theHotkeyCoversTheScreen() reads
        // from it whether the studio has suspended the capsule.
        AppState::shared().seams().capsule = m_capsule;
        // This code reaches the translator below as its target and comes back as the "[ja] " mark
        // that theTranslateButtonShowsTheRecognisedText() looks for.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        // The translation itself is not what is tested here: it marks the recognised lines.
        controller().setTranslator([](QStringList texts, std::optional<TargetLanguage>, TargetLanguage target, ProviderID,
                                      bool, ProviderConfig, RequestContext) -> QCoro::Task<TranslateRouter::Result> {
            // One result for each recognised line, in the same order. "Veltora studio 2468" with
            // target ja gives "[ja] Veltora studio 2468", so the source can still be read in the
            // output, and no network is needed.
            TranslateRouter::Result result;
            for (const QString& text : texts)
                result.texts.append(QStringLiteral("[%1] %2").arg(target.code, text));
            co_return result;
        });
        RegionOCRController::installEntryPoints();

        m_hotkeys = std::make_shared<Platform::LinuxGlobalHotkeys>();
        m_center = std::make_unique<HotkeyCenter>(m_hotkeys);
        installHotkeys(*m_center, HotkeyPreferences::fromSettings(AppSettings::shared()), HotkeyActions::shared());
        // A registration issue ends the run here with its own text. Without this check each case
        // would instead wait five seconds for a studio that cannot open.
        QVERIFY2(m_center->registrationIssues().isEmpty(), qPrintable(m_center->registrationIssues().join('\n')));

        m_text = std::make_unique<QLabel>(knownText);
        // Another application's window: an ordinary one, which the studio pictures.
        m_text->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        // The label is shown without taking the focus, in line with its part as some other
        // program's window.
        m_text->setAttribute(Qt::WA_ShowWithoutActivating);
        // Large black letters on plain white give Tesseract an easy text, and give the copied
        // picture a background colour that can be compared exactly.
        m_text->setStyleSheet(QStringLiteral("background: white; color: black; font: 40px 'DejaVu Sans';"));
        // With this geometry textRect() is (110, 160) with size 500 × 70, which leaves 10 points
        // of the label on each side. The whole region is therefore label and none of the desktop
        // behind it.
        m_text->setGeometry(100, 150, 520, 90);
        // The text starts 20 points in, so the left edge of textRect(), 10 points in, has a white
        // strip before the first letter.
        m_text->setContentsMargins(20, 0, 0, 0);
        m_text->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_text.get()));
        // Exposed does not yet mean drawn on the screen, and the studio freezes what the screen
        // shows.
        QTest::qWait(200);
    }

    // QtTest runs this after failed cases as well. A studio left open would keep the keyboard and
    // the pointer from the next case, and a pin left over would break the count of one panel in
    // picturesOfTheStudioAndAPin().
    void cleanup()
    {
        controller().dismissStudio(true, false);
        PinnedScreenshotController::shared().closeAll();
        QTest::qWait(100);
    }

    void cleanupTestCase()
    {
        // The hotkeys go while the application object still exists. The empty seams then drop the
        // application's reference to the recording capsule.
        m_center.reset();
        AppState::shared().seams() = {};
    }

    void theHotkeyCoversTheScreen()
    {
        openStudioByHotkey();
        QVERIFY(m_capsule->suspended());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The full geometry of the primary screen is expected, not the area left over by desktop
        // panels.
        QCOMPARE(controller().captureWindow()->geometry(), screen);
        QVERIFY(controller().captureWindow()->isVisible());
        // The key goes to whoever holds the keyboard, so the studio closing also shows that it had
        // taken it.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(!controller().captureWindow());
        QVERIFY(!m_capsule->suspended());
    }

    void aDragThenCtrlCCopiesThePicture()
    {
        openStudioByHotkey();
        const QRect region = textRect();
        // QRect::bottomRight() is one short of the far edge: for (110, 160) and 500 × 70 it is
        // (609, 229). Adding (1, 1) ends the drag at (610, 230), and the selection becomes exactly
        // 500 × 70.
        drag(region.topLeft(), region.bottomRight() + QPoint(1, 1));
        // The drag arrives through the event loop, so the selection has to be complete before the
        // copy key is sent.
        QTRY_COMPARE(controller().canvasView()->selectionRect().size(), QSizeF(region.size()));
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")});
        QTRY_VERIFY(!controller().captureWindow());
        // Read back through the X selection as another program would read it, once the studio
        // window has gone. The copy must therefore outlive the studio.
        const QImage copied = QImage::fromData(TestSupport::clipboardTarget(QStringLiteral("image/png")), "PNG");
        // Points are compared with pixels here, which holds on a screen with a scale of 1.
        QCOMPARE(copied.size(), region.size());
        // The frozen text, not the studio's dimming: the picture is mostly white with dark glyphs.
        QCOMPARE(copied.pixelColor(2, 2), QColor(Qt::white));
    }

    void theTranslateButtonShowsTheRecognisedText()
    {
        openStudioByHotkey();
        const QRect region = textRect();
        drag(region.topLeft(), region.bottomRight() + QPoint(1, 1));
        QTRY_VERIFY(toolbar() && toolbar()->isVisible());
        QWidget* translate = toolbar()->translateButton();
        clickAt(translate->mapToGlobal(translate->rect().center()));
        // The studio closes first and the recognition result comes later, so the two are awaited
        // one after the other.
        QTRY_VERIFY(!controller().captureWindow());
        // Real Tesseract runs here, hence the long limit; the translator that follows answers at
        // once.
        QTRY_VERIFY_WITH_TIMEOUT(controller().activeResultModel(), 60000);
        RegionResultModel* model = controller().activeResultModel();
        QTRY_VERIFY_WITH_TIMEOUT(!model->translatedLines().isEmpty(), 10000);
        // Recognition may split the text over several lines, so they are joined before the search.
        const QString source = model->sourceLines().join(QLatin1Char(' '));
        // Only the first word and the number are required, so a misread "studio" in the middle
        // does not fail the case.
        QVERIFY2(source.contains(QStringLiteral("Veltora")) && source.contains(QStringLiteral("2468")), qPrintable(source));
        QVERIFY(model->translatedLines().join(QLatin1Char(' ')).startsWith(QStringLiteral("[ja] ")));
        QVERIFY(controller().resultPanel()->isVisible());
        // cleanup() makes no call on the result panel, so it is hidden here and does not stand
        // over the screen in later cases.
        controller().resultPanel()->hide();
    }

    // The language menu takes the keys and the pointer while it is open; once it is closed the
    // studio has them again.
    void theLanguageMenuGivesTheInputBack()
    {
        openStudioByHotkey();
        const QRect region = textRect();
        drag(region.topLeft(), region.bottomRight() + QPoint(1, 1));
        QTRY_VERIFY(toolbar() && toolbar()->isVisible());
        QWidget* chooser = toolbar()->languageButton();
        clickAt(chooser->mapToGlobal(chooser->rect().center()));
        QTRY_VERIFY(toolbar()->languageMenu()->isVisible());
        // This Escape belongs to the menu alone. The studio must still be open afterwards, which
        // is checked below.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(!toolbar()->languageMenu()->isVisible());
        // Leaves time for the studio to take the input back after the menu's window has gone.
        QTest::qWait(300);
        QVERIFY(controller().captureWindow());
        // A fresh drag well away from the first selection, which ended at (610, 230). From (700,
        // 400) to (900, 550) it gives 200 × 150, a size that can only come from this drag, so the
        // pointer is back with the studio.
        drag(QPoint(700, 400), QPoint(900, 550));
        QTRY_COMPARE(controller().canvasView()->selectionRect().size(), QSizeF(200, 150));
        // The second Escape does the same for the keyboard: now it closes the studio.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(!controller().captureWindow());
    }

    void afterEscapeKeysReachOtherWindows()
    {
        QLineEdit field;
        field.setGeometry(100, 500, 300, 30);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        const QString window = QString::number(field.winId());
        // Activated once before the studio opens, which shows that the window can take the focus
        // at all.
        QVERIFY(TestSupport::activateWindow(window));

        openStudioByHotkey();
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(!controller().captureWindow());
        QVERIFY(TestSupport::activateWindow(window));
        // Real key presses, 20 ms apart. They reach the field only if the studio has let go of the
        // keyboard.
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("free")});
        QTRY_COMPARE(field.text(), QStringLiteral("free"));
    }

    // Our own floating windows leave the screen for the grab: a magenta pin is not in the
    // frozen screen (nor in the copy made from it), and it is back once the studio ends.
    void ownWindowsAreNotFrozenIntoTheStudio()
    {
        // Magenta occurs neither in the label nor in the studio's expected picture, so one pixel
        // is enough to tell whether the pin is there.
        QImage magenta(160, 100, QImage::Format_ARGB32);
        magenta.fill(QColor(255, 0, 255));
        PinnedScreenshotPanel* pin = PinnedScreenshotController::shared().pin(magenta, QRectF(700, 300, 160, 100));
        QVERIFY(pin);
        // The place is asked of the panel itself, so the steps below do not depend on how the
        // controller turns the given rectangle into a window position.
        const QRect where = pin->geometry();
        QVERIFY(QTest::qWaitForWindowExposed(pin));
        QTest::qWait(300);
        // One pixel from the middle of the pin, taken from the screen. Without this proof that the
        // pin was showing, its absence from the copy would mean nothing.
        const QColor before = QGuiApplication::primaryScreen()->grabWindow(0, where.center().x(), where.center().y(), 1, 1)
                                  .toImage().pixelColor(0, 0);
        QCOMPARE(before, QColor(255, 0, 255));

        openStudioByHotkey();
        QVERIFY(!pin->isVisible());
        // 20 points in from each edge, so a panel of 160 × 100 gives a region of 120 × 60 lying
        // wholly under the pin. The middle of the copy is then the middle of the pin.
        const QRect region = where.adjusted(20, 20, -20, -20);
        drag(region.topLeft(), region.bottomRight() + QPoint(1, 1));
        QTRY_COMPARE(controller().canvasView()->selectionRect().size(), QSizeF(region.size()));
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+c")});
        QTRY_VERIFY(!controller().captureWindow());
        const QImage copied = QImage::fromData(TestSupport::clipboardTarget(QStringLiteral("image/png")), "PNG");
        QCOMPARE(copied.size(), region.size());
        QVERIFY2(copied.pixelColor(copied.width() / 2, copied.height() / 2) != QColor(255, 0, 255),
                 "the pin was frozen into the studio");
        QTRY_VERIFY(pin->isVisible());
    }

    // Pictures to look at: the studio with a selection and marks, then the pin made from it.
    void picturesOfTheStudioAndAPin()
    {
        openStudioByHotkey();
        const QRect region = textRect();
        drag(region.topLeft(), region.bottomRight() + QPoint(1, 1));
        QTRY_VERIFY(toolbar() && toolbar()->isVisible());
        // A red frame drawn with the rectangle tool inside the selection.
        clickAt(toolbar()->toolButton(ScreenshotTool::rectangle)->mapToGlobal(QPoint(8, 8)));
        // The tool has to be active before the next drag, so that the drag draws a mark and leaves
        // the selection alone.
        QTRY_COMPARE(controller().studioState().activeTool(), std::optional<ScreenshotTool>(ScreenshotTool::rectangle));
        // With the region at (110, 160) the frame runs from (140, 175) to (370, 220), well inside
        // the 500 × 70 selection.
        drag(region.topLeft() + QPoint(30, 15), region.topLeft() + QPoint(260, 60));
        QTRY_COMPARE(controller().studioState().annotations().size(), 1);
        QTest::qWait(100);
        // The window is rendered through Qt and not read from the screen, so nothing lying over it
        // can get into the picture.
        const QImage studio = controller().captureWindow()->grab().toImage();
        QVERIFY(studio.save(artifactPath(QStringLiteral("studio-with-marks.png"))));

        QWidget* pin = toolbar()->pinButton();
        clickAt(pin->mapToGlobal(pin->rect().center()));
        QTRY_VERIFY(!controller().captureWindow());
        // Exactly one panel, which relies on cleanup() having closed the pin of the case before.
        QTRY_COMPARE(PinnedScreenshotController::shared().panels().size(), 1);
        PinnedScreenshotPanel* panel = PinnedScreenshotController::shared().panels().first();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QTest::qWait(300);
        // The pin stands exactly where the region was.
        QCOMPARE(panel->geometry(), region);
        // Read from the screen with a margin of 20 points, so the pin is seen against its
        // surroundings: region (110, 160) 500 × 70 gives the area (90, 140) 540 × 110.
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0, region.x() - 20, region.y() - 20,
                                                                           region.width() + 40, region.height() + 40)
                                  .toImage();
        QVERIFY(screen.save(artifactPath(QStringLiteral("pinned-screenshot.png"))));
    }
};

QTEST_MAIN(TestStudioSessionX11)
#include "tst_StudioSessionX11.moc"
