// A region's image read by the real Tesseract module and translated through the real router and
// chat engine (on a loopback server), shown in the result panel on the real desktop: over the
// region, with the translated lines, and without taking the focus from the window in front.
#include "App/AppSettings.h"
#include "App/EngineMode.h"
#include "App/QuickActionStatus.h"
#include "Platform/Compositor.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/TranslationCache.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/RegionOCRController.h"
#include "UI/Screen/RegionOCRResultPanelView.h"
#include "UI/Screen/RegionResultModel.h"
#include "UI/Screen/RegionResultView.h"
#include "UI/Screen/ScreenshotQRResultView.h"
#include "Util/Localization.h"
#include "support/ChatCompletionFixtures.h"
#include "support/DesktopWindows.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using Mode = RegionOCRController::Mode;
using Tab = RegionResultModel::DisplayTab;

namespace {

// Runs the same executable in two roles: with --front-window it shows one plain window, otherwise
// it runs the tests and starts itself in that first role, so the focused window belongs to another
// process. The setup installs the real Linux services and activates that window, and the first
// test depends on it still being in front. Its server answers with upper-cased lines, so the
// expected translation can be computed from the source. The second test needs no recognition: it
// draws the views from prepared models and saves the pictures.
const QStringList knownLines{QStringLiteral("Reading a region of the screen."),
                             QStringLiteral("The panel shows its translation.")};

QImage knownTextImage()
{
    // A new QImage has undefined pixels, so the fill has to come before any drawing.
    QImage image(760, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size keeps the letters equally large at every screen DPI, which a point size would
    // not.
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The y values are baselines: 60 and 120 leave 60 pixels for letters of 30, so the two lines
    // stay clearly apart.
    painter.drawText(QPoint(24, 60), knownLines.at(0));
    painter.drawText(QPoint(24, 120), knownLines.at(1));
    return image;
}

// The window of another process that is in front while the panel appears.
class FrontWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), QColor(230, 236, 245));
    }
};

QString activeWindow()
{
    // The id stays text because it is only compared with the text that windowOfProcess() gave for
    // the front window.
    return QString::fromLatin1(TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}));
}

// A view in a plain window of the panel's size, drawn in one appearance and saved.
void render(QWidget* view, VeltoTheme::Appearance appearance, const QString& name)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window now owns the view and deletes it when render() returns. Callers pass a fresh
    // widget and must not use it afterwards.
    view->setParent(&window);
    layout->addWidget(view);
    // Set before the window is shown, so its first paint already has the right colours.
    VeltoTheme::setForcedAppearance(&window, appearance);
    window.resize(420, 300);
    window.show();
    // A failed check in here leaves only render(); the test is marked as failed, but the caller
    // goes on to its next view.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    const QString suffix = appearance == VeltoTheme::Appearance::Dark ? QStringLiteral("dark") : QStringLiteral("light");
    const QString path = TestFiles::artifactPath(QStringLiteral("region-results/%1-%2.png").arg(name, suffix));
    // QImage::save() does not create missing directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage image = window.grab().toImage();
    QVERIFY(image.save(path));
    // Something was drawn: the text colour differs from the background at some pixel.
    QSet<QRgb> colours;
    // Every third pixel both ways is enough: at scale 1 the 420 × 300 window gives 140 × 100
    // samples.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    // An empty window has a single colour, while smoothed letter edges add many shades, hence the
    // demand for at least 11.
    QVERIFY2(colours.size() > 10, qPrintable(path));
}

} // namespace

class TestRegionResultsX11 : public QObject {
    Q_OBJECT

    QProcess m_front;
    // Set once by initTestCase() and compared again after the panel has appeared.
    QString m_frontWindow;

private Q_SLOTS:
    void initTestCase()
    {
        // The language is fixed first, so the texts from L() do not depend on the machine's
        // locale.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        using namespace Platform;
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::install<Pasteboard>(std::make_shared<LinuxPasteboard>());
        Services::install<Compositor>(std::make_shared<LinuxCompositor>());
        // The message comes as a function, so L() is called when the text is asked for and not
        // during installation.
        Services::installModule<TextRecognizer>(QStringLiteral("tesseract"),
                                                [] { return L("Text recognition is not installed"); });

        m_front.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--front-window")});
        // If a check in this function fails, Qt Test runs none of the test functions.
        QVERIFY(m_front.waitForStarted());
        m_frontWindow = TestSupport::windowOfProcess(m_front.processId());
        QVERIFY2(!m_frontWindow.isEmpty(), "the front window did not appear");
        QVERIFY(TestSupport::activateWindow(m_frontWindow));
    }

    void cleanupTestCase()
    {
        m_front.kill();
        // Waiting lets the QProcess see the end of its child before it is destroyed; the limit
        // keeps a stuck child from blocking the run.
        m_front.waitForFinished(5000);
        // Done while the QApplication in main() still exists, so the services are released before
        // it goes.
        Platform::Services::clear();
    }

    void aRegionIsReadTranslatedAndShownOverIt()
    {
        PreferencesSandbox::reset();
        // A remembered translation could answer without a request, and the server would then go
        // untested.
        TranslationCache::shared().clear();
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const LoopbackServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [](const QString& text) { return text.toUpper(); });
        });
        AppSettings& settings = AppSettings::shared();
        // The engine has to point at the loopback server before the run starts.
        settings.setEngineMode(EngineMode::customBYOK);
        settings.setOpenAIBaseURL(server.url(QStringLiteral("/v1")).toString());
        settings.setOpenAIKey(QStringLiteral("sk-test"));
        settings.setSourceLanguageCode(QStringLiteral("en"));
        settings.setTargetLanguageCode(QStringLiteral("de"));
        // With merging on, the two recognised lines could be joined into one, and the line-by-line
        // comparison below would fail.
        settings.setOcrSmartUnwrap(false);

        // Declared before the controller that keeps its address, so it is destroyed after it.
        QuickActionStatus status;
        RegionOCRController controller;
        controller.setStatus(&status);
        // y-up, well inside the 1280 × 800 screen.
        const QRectF region(300, 420, 520, 110);
        // The image is handed over directly, without a screen capture; the region is there to
        // place the panel.
        controller.runOCROnImage(knownTextImage(), region, Mode::translate);
        // The panel is on the screen at once, at work, while the real recogniser reads.
        QVERIFY(controller.resultPanel() && controller.resultPanel()->isVisible());
        auto* working = controller.resultPanel()->findChild<RegionOCRResultPanelView*>();
        QVERIFY(working && working->model()->isWorking());
        // The wait runs the event loop and ends at any phase but running, so a failed recognition
        // shows up in the next check and not as a 90-second timeout.
        QTRY_VERIFY_WITH_TIMEOUT(status.phase() != QuickActionStatus::Phase::running, 90000);
        QCOMPARE(status.phase(), QuickActionStatus::Phase::ready);

        RegionResultModel* model = controller.activeResultModel();
        QVERIFY(model);
        QCOMPARE(model->sourceLines(), knownLines);
        QStringList upper;
        for (const QString& line : knownLines)
            upper.append(line.toUpper());
        QCOMPARE(model->translatedLines(), upper);

        QWidget* panel = controller.resultPanel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        // Looked up afresh, so the test does not assume that the view seen at work is still the
        // one shown.
        auto* view = panel->findChild<RegionOCRResultPanelView*>();
        QVERIFY(view);
        // Only the translated lines are shown, one paragraph each and without their source.
        QCOMPARE(view->textView()->toPlainText(), upper.join(QLatin1Char('\n')));
        // Over the region: the frame rule's corner on the region's, raised to 220 from its
        // lower-left corner, converted once into the X screen's space and kept there by the
        // window manager.
        const QRectF primary = ScreenGeometry::primaryGeometry();
        QRectF frame = RegionOCRController::resultFrame(upper, region, RegionOCRController::visibleFrame(region));
        // setHeight() keeps y(), which is the lower edge in y-up coordinates, so the frame grows
        // upwards: y 420 and height 180 would move the upper edge from 600 to 640.
        frame.setHeight(std::max(220.0, frame.height()));
        // Retried because the window manager may place the window some time after it was mapped.
        QTRY_COMPARE(QRectF(panel->geometry()), ScreenGeometry::fromYUp(frame, primary));
        // On a screen 800 high the region's upper edge at 420 + 110 = 530 becomes 800 − 530 = 270
        // from the top; x stays 300.
        const QRect regionOnScreen = ScreenGeometry::fromYUp(region, primary).toRect();
        QCOMPARE(panel->x(), regionOnScreen.x());
        QVERIFY(panel->geometry().contains(regionOnScreen.topLeft()));
        QCOMPARE(panel->width(), 520);
        QVERIFY(panel->height() >= 220);
        // On every desktop.
        const auto desktop = [panel] {
            return TestSupport::runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(panel->winId()),
                                                                  QStringLiteral("_NET_WM_DESKTOP")});
        };
        // 4294967295 is 0xFFFFFFFF, the value that stands for all desktops in the window manager
        // hints.
        QTRY_VERIFY2(desktop().endsWith("= 4294967295"), desktop().constData());
        // The front window keeps the focus.
        QTest::qWait(200);
        QCOMPARE(activeWindow(), m_frontWindow);

        const QString path = TestFiles::artifactPath(QStringLiteral("region-results/panel-on-desktop.png"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // grab() makes the widget paint itself, so the picture holds the panel without the desktop
        // around it.
        QVERIFY(panel->grab().save(path));
    }

    void theViewsAreDrawnInBothAppearances()
    {
        RegionOCRController controller;
        for (auto appearance : {VeltoTheme::Appearance::Light, VeltoTheme::Appearance::Dark}) {
            // The model lives on the stack and the view only points to it; that works because
            // render() deletes the view before this round ends.
            RegionResultModel model(Mode::translate, {}, {QStringLiteral("Reading a region of the screen."),
                                                          QStringLiteral("A second line that is long enough to wrap in the panel.")},
                                    {QStringLiteral("Einen Bereich des Bildschirms lesen."),
                                     QStringLiteral("Eine zweite Zeile, lang genug, um im Fenster umzubrechen.")},
                                    true, Tab::bilingual);
            render(new RegionOCRResultPanelView(&model, {}, &controller), appearance, QStringLiteral("recognition"));
            // No lines at all, only the working text, which must still give more than ten colours.
            RegionResultModel atWork(Mode::translate, {}, {}, {}, true, Tab::translated);
            atWork.setWorkingText(L("Recognizing selection text..."));
            render(new RegionOCRResultPanelView(&atWork, {}, &controller), appearance, QStringLiteral("at-work"));
            render(new RegionResultView({QStringLiteral("Recognition/translation failed: No text was recognized in the "
                                                        "selection, please select again.")},
                                        L("Screenshot translation"), QStringLiteral("text.viewfinder"),
                                        L("Copy translation"), {}, false),
                   appearance, QStringLiteral("lines"));
            render(new ScreenshotQRResultView({QStringLiteral("https://example.org/welcome"), QStringLiteral("CODE-128 4006381333931")},
                                              {}, {}),
                   appearance, QStringLiteral("codes"));
        }
    }
};

// The role is settled before an application object exists, because the two roles need different
// classes and a process can have only one.
int main(int argc, char** argv)
{
    bool front = false;
    for (int i = 1; i < argc; ++i)
        front = front || qstrcmp(argv[i], "--front-window") == 0;
    if (front) {
        QGuiApplication app(argc, argv);
        FrontWindow window;
        window.setTitle(QStringLiteral("Front window"));
        window.setGeometry(40, 40, 400, 200);
        window.show();
        // Runs until cleanupTestCase() kills the process.
        return app.exec();
    }
    QApplication app(argc, argv);
    TestRegionResultsX11 test;
    // The result is the number of failed tests, so the exit code is zero only when all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_RegionResultsX11.moc"
