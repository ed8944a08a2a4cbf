// Screen text on the real desktop: a window of another process showing known text is read by
// the engine through the X server's screen grabs, the window list and the Tesseract module.
#include "Capture/AccessibilityCapture.h"
#include "Capture/Screen/OCRCapture.h"
#include "Capture/ScriptRunner.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "Platform/TextRecognizer.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "support/AwaitTask.h"
#include "support/DesktopWindows.h"

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QTest>

using TestSupport::awaitTask;

namespace {

// The child process draws these lines and the test process looks for them, so both sides use the
// same text.
const QStringList shownLines{QStringLiteral("Screen text comes back"), QStringLiteral("from a real window.")};
// Must stay equal to the lines above joined with a space, which is what unwrapping makes of them.
const QString shownParagraph = QStringLiteral("Screen text comes back from a real window.");

// The window the other process shows: black text on white, large enough to read at a glance.
class TextWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Baselines fall at 70 and 112. At a font size of 30 pixels both lines fit into the window
        // height of 180 set in main.
        int baseline = 70;
        for (const QString& line : shownLines) {
            painter.drawText(QPoint(30, baseline), line);
            baseline += 42;
        }
    }
};

QByteArray run(const QString& program, const QStringList& args)
{
    return TestSupport::runTool(program, args);
}

bool activate(const QString& window)
{
    return TestSupport::activateWindow(window);
}

QStringList textsOf(const QList<OCRCapture::OCRLine>& lines)
{
    QStringList out;
    for (const auto& line : lines)
        out.append(line.text);
    return out;
}

} // namespace

class TestScreenTextX11 : public QObject {
    Q_OBJECT

    QProcess m_fixture;
    // Holds the id printed by xdotool. It stays empty until the window is visible, which the
    // waiting loop relies on.
    QString m_window;

private Q_SLOTS:
    void initTestCase()
    {
        // The page title is later compared with the English suffix, so the language must be fixed
        // first.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        using namespace Platform;
        Services::install<Workspace>(std::make_shared<LinuxWorkspace>());
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::install<ScreenGrabber>(std::make_shared<LinuxScreenGrabber>());
        Services::install<PrivacyAccess>(std::make_shared<LinuxPrivacyAccess>());
        Services::installModule<TextRecognizer>(QStringLiteral("tesseract"),
                                                [] { return L("Text recognition is not installed"); });

        // Runs this same executable again. The argument sends main into its window branch, so the
        // text belongs to another process.
        m_fixture.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show-text")});
        QVERIFY(m_fixture.waitForStarted());
        // A started process may not have shown its window yet. The loop pauses 100 ms after each
        // failed search, for about ten seconds of waiting at most.
        for (int attempt = 0; attempt < 100 && m_window.isEmpty(); ++attempt) {
            const QByteArray out = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                                   QStringLiteral("--pid"), QString::number(m_fixture.processId())});
            // The search prints one id per line, and the first is used. Empty output still splits
            // into one empty element, so first() has a value and the loop goes on.
            m_window = QString::fromLatin1(out.split('\n').first());
            if (m_window.isEmpty())
                QTest::qWait(100);
        }
        QVERIFY2(!m_window.isEmpty(), "the text window did not appear");
        QVERIFY(activate(m_window));
        // Moves the pointer outside the area requested for the window, 60 to 580 by 60 to 240, so
        // that it does not lie over the text.
        run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("640"), QStringLiteral("400")});
    }

    void cleanupTestCase()
    {
        // The child sits in its event loop and does not end by itself, so it is killed and then
        // waited for.
        m_fixture.kill();
        m_fixture.waitForFinished(5000);
    }

    void theFrontWindowIsReadWithoutARegion()
    {
        const auto app = ScriptRunner::frontmostApp();
        // If another window were in front, the capture below would read that one, so this is
        // checked first.
        QVERIFY(app && app->processIdentifier == m_fixture.processId());
        QVERIFY(app->localizedName && !app->localizedName->isEmpty());

        const CapturedPage page = awaitTask(OCRCapture::capture(20, std::nullopt, true));
        QCOMPARE(page.appName, *app->localizedName);
        QCOMPARE(page.title, *app->localizedName + QStringLiteral(" (screen text)"));
        // Looks for the paragraph among the texts, since the page may hold others as well. On
        // failure the whole text read is printed.
        QVERIFY2(page.texts().contains(shownParagraph), qPrintable(page.fullText()));
    }

    void theWindowsFrameIsReadLineByLine()
    {
        const std::optional<QRectF> frame = AccessibilityCapture::frontWindowRect();
        QVERIFY(frame);
        const QStringList texts = textsOf(awaitTask(OCRCapture::captureLines(*frame)));
        // These lines are not merged into paragraphs, so each drawn line must appear as an entry
        // of its own.
        for (const QString& line : shownLines)
            QVERIFY2(texts.contains(line), qPrintable(texts.join(QLatin1Char('|'))));

        const auto positioned = awaitTask(OCRCapture::positionedLines(*frame));
        auto first = std::find_if(positioned.cbegin(), positioned.cend(),
                                  [](const OCRCapture::PositionedLine& line) { return line.text == shownLines.first(); });
        QVERIFY(first != positioned.cend());
        QVERIFY2(frame->contains(first->rect), "the line lies outside the window");
        // The font is 30 pixels high, so the limits are half and one and a half times that. A
        // rectangle scaled by two or by a half would tend to fall outside.
        QVERIFY(first->rect.height() > 15 && first->rect.height() < 45);
    }

    // A region over the bare desktop falls back to the screen, which shows the window too.
    void aRegionOverTheBareDesktopFallsBackToTheScreen()
    {
        const std::optional<QRectF> frame = AccessibilityCapture::frontWindowRect();
        QVERIFY(frame);
        // Covers 1020 to 1220 by 590 to 740, near the lower right corner of a 1280 × 800 desktop.
        // Another screen size would need other numbers.
        const QRectF region(1280 - 260, 800 - 210, 200, 150);
        // If the window reached into the region, the text could be found without the fallback and
        // the test would prove nothing.
        QVERIFY(!region.intersects(*frame));
        const CapturedPage page = awaitTask(OCRCapture::capture(20, region, true));
        QVERIFY2(page.texts().contains(shownParagraph), qPrintable(page.fullText()));
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Must be decided before qExec, which parses the arguments itself and does not know this
    // option.
    if (app.arguments().contains(QStringLiteral("--show-text"))) {
        TextWindow window;
        window.setTitle(QStringLiteral("Known text"));
        // Keeps the window in the upper left, leaving the lower right free for the region over the
        // bare desktop.
        window.setGeometry(60, 60, 520, 180);
        window.show();
        return app.exec();
    }
    TestScreenTextX11 test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenTextX11.moc"
