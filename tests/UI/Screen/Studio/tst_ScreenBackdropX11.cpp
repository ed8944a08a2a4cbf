// The studio on the real desktop: the frozen screens come from the X server and show a window
// where it stands, and a copied screenshot is offered to other programs as PNG and TIFF.
#include "Platform/Linux/LinuxPasteboard.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Screen/Studio/ScreenBackdrop.h"
#include "UI/Screen/Studio/ScreenshotRenderer.h"
#include "support/AwaitTask.h"
#include "support/DesktopWindows.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

using namespace Platform;

namespace {

// Opaque, so it reads back unchanged from the screen and from a decoded image; both tests compare
// against it.
const QColor shownColor(0x33, 0x66, 0xcc);

class ColorWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), shownColor);
    }
};

} // namespace

// The real Linux services are installed once for the class, as neither test replaces them. It
// needs a running X server.
class TestScreenBackdropX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Services::install<Screens>(std::make_shared<LinuxScreens>());
        Services::install<ScreenGrabber>(std::make_shared<LinuxScreenGrabber>());
        Services::install<Pasteboard>(std::make_shared<LinuxPasteboard>());
    }

    void eachScreenIsFrozenWithWhatItShows()
    {
        // Placed by us, not by the window manager, so its place on the screen is known.
        ColorWindow window;
        // Without a frame the window's geometry is exactly the painted area, and staying on top
        // keeps other windows from covering the pixels read below.
        window.setFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
        // The offset is taken from the primary screen's own corner, which need not be (0, 0) on a
        // desktop with several screens. The backdrop's image starts at that same corner, so the
        // checks below use (140, 90) alone.
        const QRect placed(QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(140, 90), QSize(300, 200));
        window.setGeometry(placed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Being exposed does not mean the painted pixels are on the screen yet; the pause gives
        // the X server and a compositor time to show them.
        QTest::qWait(300);

        auto task = ScreenBackdrop::captureAllScreens();
        const QList<ScreenBackdrop> backdrops = TestSupport::awaitTask(task);
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(backdrops.size(), screens.size());
        const QList<Screens::Screen> listed = LinuxScreens().screens();
        for (int i = 0; i < backdrops.size(); ++i) {
            QCOMPARE(backdrops.at(i).frame, listed.at(i).frame);
            QCOMPARE(backdrops.at(i).image.size(),
                     (listed.at(i).frame.size() * listed.at(i).scale).toSize());
        }
        // This relies on the primary screen being first in the list.
        const QImage& primary = backdrops.first().image;
        // Saved before the pixel checks, so the picture is there to look at when one of them
        // fails.
        QVERIFY(primary.save(TestFiles::artifactPath(QStringLiteral("screen-backdrop.png"))));
        const double scale = backdrops.first().scale;
        // The middle of the window in points is (290, 190); at scale 1.5 that is pixel (435, 285).
        const QPoint inside = ((QPointF(140, 90) + QPointF(150, 100)) * scale).toPoint();
        QCOMPARE(primary.pixelColor(inside), shownColor);
        const QPoint corner = ((QPointF(140, 90) + QPointF(3, 3)) * scale).toPoint();
        QCOMPARE(primary.pixelColor(corner), shownColor);
        // Five points outside the corner, at (135, 85). Together with the point three inside it,
        // this pins the window's place to a few points. What the desktop shows there is unknown,
        // so the check is just that it differs.
        const QPoint beside = ((QPointF(140, 90) - QPointF(5, 5)) * scale).toPoint();
        QVERIFY(primary.pixelColor(beside) != shownColor);
        window.hide();
    }

    void aCopiedScreenshotIsOfferedAsPngAndTiff()
    {
        QImage image(120, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(shownColor);
        ScreenshotRenderer::copyToPasteboard(image);

        // TARGETS is the X11 convention by which a clipboard owner lists the formats it offers.
        const QStringList targets = QString::fromLatin1(TestSupport::clipboardTarget(QStringLiteral("TARGETS"))).split(QLatin1Char('\n'));
        QVERIFY2(targets.contains(QStringLiteral("image/png")), qPrintable(targets.join(QLatin1Char(' '))));
        QVERIFY2(targets.contains(QStringLiteral("image/tiff")), qPrintable(targets.join(QLatin1Char(' '))));
        for (const QString& type : {QStringLiteral("image/png"), QStringLiteral("image/tiff")}) {
            QBuffer buffer;
            buffer.setData(TestSupport::clipboardTarget(type));
            // The buffer need not be opened first: QImageReader opens a closed device for reading.
            QImageReader reader(&buffer);
            const QImage read = reader.read();
            QVERIFY2(!read.isNull(), qPrintable(type + QLatin1Char(' ') + reader.errorString()));
            QCOMPARE(read.size(), QSize(120, 80));
            QCOMPARE(read.pixelColor(60, 40), shownColor);
        }
    }
};

QTEST_MAIN(TestScreenBackdropX11)
#include "tst_ScreenBackdropX11.moc"
