// Freezing the screens: Qt's offscreen platform gives two screens of different tops, a stand-in
// grabber answers the grabs, and the test checks which grabs were asked for and what came back.
#include "support/LogCapture.h"

#include "Platform/ScreenGrabber.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/Screen/Studio/ScreenBackdrop.h"
#include "support/AwaitTask.h"
#include "support/OffscreenScreens.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using Platform::FakeScreenGrabber;
using Platform::FakeScreens;
using Platform::LinuxScreens;
using Platform::ScreenGrabber;
using Platform::Services;

namespace {

// The picture is opaque and of one colour, so reading back a single pixel tells which answer it
// came from. The fill is needed, since a new QImage holds whatever was in memory.
QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The frames keep the order of the backdrops, so comparing the list checks the order of the
// screens as well as their places.
QList<QRectF> framesOf(const QList<ScreenBackdrop>& backdrops)
{
    QList<QRectF> frames;
    for (const ScreenBackdrop& backdrop : backdrops)
        frames.append(backdrop.frame);
    return frames;
}

QStringList warnings()
{
    return LogCapture::takeMessages();
}

} // namespace

// The screens come from Qt's offscreen platform unless a test installs FakeScreens over them. The
// grabs go to the fake grabber, which holds the answers and records what was asked.
class TestScreenBackdrop : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeScreenGrabber> grabber;
    const QRectF primaryFrame{0, 0, 1440, 900};
    // 180 points above the primary's top in Qt's space: its bottom lies at y 0 in the y-up space.
    const QRectF secondFrame{1440, 0, 1920, 1080};

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so a FakeScreens or an
    // answer set by one test does not reach the next.
    void init()
    {
        Services::clear();
        // The test and the services share this one object: answers set through `grabber` are what
        // the code under test gets, and its requests can be read back here.
        grabber = std::make_shared<FakeScreenGrabber>();
        Services::install<ScreenGrabber>(grabber);
        Services::install<Platform::Screens>(std::make_shared<LinuxScreens>());
        LogCapture::clear();
    }

    void theScreensAsQtReportsThem()
    {
        // Qt gives the second screen y -180 and height 1080, so its bottom edge is at 900, level
        // with the primary's. Turned y-up from that edge, both frames start at y 0.
        const QList<Platform::Screens::Screen> screens = LinuxScreens().screens();
        QCOMPARE(screens.size(), 2);
        QCOMPARE(screens.at(0).frame, primaryFrame);
        QCOMPARE(screens.at(1).frame, secondFrame);
    }

    void eachScreenWholeInScreenOrder()
    {
        // Answers are looked up by the screen names given in main. The pair is an image and an
        // error text, left empty for a grab that works.
        grabber->screenAnswers.insert(QStringLiteral("A"), {filled({1440, 900}, Qt::red), {}});
        grabber->screenAnswers.insert(QStringLiteral("B"), {filled({1920, 1080}, Qt::green), {}});
        auto task = ScreenBackdrop::captureAllScreens();
        const QList<ScreenBackdrop> backdrops = TestSupport::awaitTask(task);
        QCOMPARE(framesOf(backdrops), QList<QRectF>({primaryFrame, secondFrame}));
        // The colours tie each image to its screen. Two swapped images would still pass the check
        // of the frames.
        QCOMPARE(backdrops.at(0).image.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(backdrops.at(1).image.pixelColor(5, 5), QColor(Qt::green));
        QCOMPARE(backdrops.at(1).scale, 1.0);
        QCOMPARE(grabber->screenRequests,
                 (QList<std::pair<QString, QSize>>{{QStringLiteral("A"), QSize(1440, 900)}, {QStringLiteral("B"), QSize(1920, 1080)}}));
        // `requests` records the grabs by region, the fallback. It stays empty when the
        // whole-screen grabs succeed.
        QVERIFY(grabber->requests.isEmpty());
        QVERIFY(warnings().isEmpty());
    }

    void aFailureOnTheSecondScreenFallsBackForBoth()
    {
        grabber->screenAnswers.insert(QStringLiteral("A"), {filled({1440, 900}, Qt::red), {}});
        // A null image with a reason is a failed grab. The reason must turn up in the warning
        // checked at the end.
        grabber->screenAnswers.insert(QStringLiteral("B"), {QImage(), QStringLiteral("the screen went away")});
        // The fallback image takes its size from the region asked for, and its blue cannot be
        // mistaken for the red of the whole grab.
        grabber->answerFor = [](const QRect& region) { return filled(region.size(), Qt::blue); };

        const QList<ScreenBackdrop> backdrops = ScreenBackdrop::captureAllScreensNow();
        // Never a mix: the first screen's whole grab is dropped with the failed one.
        QCOMPARE(framesOf(backdrops), QList<QRectF>({primaryFrame, secondFrame}));
        for (const ScreenBackdrop& backdrop : backdrops)
            QCOMPARE(backdrop.image.pixelColor(5, 5), QColor(Qt::blue));
        QCOMPARE(backdrops.at(1).image.size(), QSize(1920, 1080));
        // The regions in the top-left space: the second screen starts 180 points above the first.
        QCOMPARE(grabber->requests, QList<QRect>({QRect(0, 0, 1440, 900), QRect(1440, -180, 1920, 1080)}));
        // One warning for the failed whole grabs and no more, since both region grabs succeeded.
        QCOMPARE(warnings(), QStringList{QStringLiteral("ScreenCaptureKit backdrop capture failed: the screen went away")});
    }

    void aScreenThatFailsTheFallbackIsLeftOut()
    {
        // No whole-screen answer is set here, so the fallback runs at once. The region at x 0 is
        // the primary screen's and gets no image; the second screen's region does. The return type
        // is spelled out because the two returns differ in type.
        grabber->answerFor = [](const QRect& region) -> std::optional<QImage> {
            if (region.x() == 0)
                return std::nullopt;
            return filled(region.size(), Qt::blue);
        };
        const QList<ScreenBackdrop> backdrops = ScreenBackdrop::captureAllScreensNow();
        // In the fallback a failure costs just the screen it happened on, unlike a failed whole
        // grab, which drops them all.
        QCOMPARE(framesOf(backdrops), QList<QRectF>{secondFrame});
        const QStringList logged = warnings();
        // The first message is for the whole grabs, the second for the one region that failed. The
        // latter names its region as x,y,width,height, so a maintainer can tell which screen is
        // missing.
        QCOMPARE(logged.size(), 2);
        QVERIFY(logged.at(0).startsWith(QStringLiteral("ScreenCaptureKit backdrop capture failed: ")));
        QVERIFY2(logged.at(1).startsWith(QStringLiteral("Fallback backdrop capture failed: ")), qPrintable(logged.at(1)));
        QVERIFY2(logged.at(1).contains(QStringLiteral("0,0,1440,900")), qPrintable(logged.at(1)));

        // An image the screens could not give counts as a failure too.
        grabber->answerFor = {};
        // With `answerFor` emptied, both regions get this null image instead of no answer, and
        // neither screen makes it into the result.
        grabber->answer = QImage();
        QVERIFY(ScreenBackdrop::captureAllScreensNow().isEmpty());
    }

    void pixelsAreFrameTimesScale_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<double>("backdropScale");
        // 1512 × 2 = 3024 and 982 × 2 = 1964.
        QTest::newRow("scale 2") << QRectF(0, 0, 1512, 982) << 2.0 << QSize(3024, 1964) << 2.0;
        // The 1 is used for the pixel size and is also the scale the backdrop reports.
        QTest::newRow("scale 0 counts as 1") << QRectF(0, 0, 1440, 900) << 0.0 << QSize(1440, 900) << 1.0;
        // 1001 × 1.5 = 1501.5 gives 1502, and 667 × 1.5 = 1000.5 gives 1001. The height is the
        // telling one: rounding halves to even would give 1000.
        QTest::newRow("halves round away from zero") << QRectF(0, 0, 1001, 667) << 1.5 << QSize(1502, 1001) << 1.5;
    }

    void pixelsAreFrameTimesScale()
    {
        QFETCH(QRectF, frame);
        QFETCH(double, scale);
        QFETCH(QSize, pixels);
        QFETCH(double, backdropScale);
        auto screens = std::make_shared<FakeScreens>();
        screens->list = {{QStringLiteral("A"), frame, frame, scale}};
        // Installed after init, so it takes the place of the offscreen screens for this row.
        Services::install<Platform::Screens>(screens);
        grabber->screenAnswers.insert(QStringLiteral("A"), {filled(pixels, Qt::red), {}});
        const QList<ScreenBackdrop> backdrops = ScreenBackdrop::captureAllScreensNow();
        QCOMPARE(grabber->screenRequests.size(), 1);
        // The size asked for is checked apart from the image, which the test itself made in the
        // expected size.
        QCOMPARE(grabber->screenRequests.first().second, pixels);
        QCOMPARE(backdrops.size(), 1);
        QCOMPARE(backdrops.first().scale, backdropScale);
        // The frame stays in points; the scale changes the pixels alone.
        QCOMPARE(backdrops.first().frame, frame);
    }

    void screensWithoutNames()
    {
        auto screens = std::make_shared<FakeScreens>();
        const QRectF other(1440, 0, 800, 600);
        screens->list = {{QString(), primaryFrame, primaryFrame, 1}, {QStringLiteral("B"), other, other, 1}};
        Services::install<Platform::Screens>(screens);
        grabber->screenAnswers.insert(QStringLiteral("B"), {filled({800, 600}, Qt::green), {}});
        // A screen that cannot be named gets no whole grab; the others keep theirs.
        QCOMPARE(framesOf(ScreenBackdrop::captureAllScreensNow()), QList<QRectF>{other});
        QVERIFY(grabber->requests.isEmpty());

        // With no named screen at all, every screen is grabbed by its region.
        screens->list = {{QString(), primaryFrame, primaryFrame, 1}};
        // The list was changed on the object already installed, so no second install is needed.
        // Unlike the case above, the unnamed screen now reaches the region grab and appears in the
        // result.
        grabber->answer = filled({1440, 900}, Qt::blue);
        QCOMPARE(framesOf(ScreenBackdrop::captureAllScreensNow()), QList<QRectF>{primaryFrame});
        QCOMPARE(grabber->requests, QList<QRect>{QRect(0, 0, 1440, 900)});
    }

    void noScreensNoGrab()
    {
        Services::install<Platform::Screens>(std::make_shared<FakeScreens>());
        // An empty list of screens is no failure: neither kind of grab is tried and no warning is
        // logged.
        QVERIFY(ScreenBackdrop::captureAllScreensNow().isEmpty());
        QVERIFY(grabber->requests.isEmpty());
        QVERIFY(grabber->screenRequests.isEmpty());
        QVERIFY(warnings().isEmpty());
    }
};

// Written out instead of using QTEST_MAIN because the platform and its screens must be set up
// before QGuiApplication is constructed, which is when Qt loads the platform plugin. The names A
// and B are the keys the tests use for their answers.
int main(int argc, char** argv)
{
    // Qt's offscreen platform with two screens; the second's top lies 180 points above the first's.
    QTemporaryDir folder;
    if (!TestSupport::useOffscreenScreens(folder, R"({"screens":[{"name":"A","x":0,"y":0,"width":1440,"height":900,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},
                              {"name":"B","x":1440,"y":-180,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})"))
        return 1;
    QGuiApplication app(argc, argv);
    TestScreenBackdrop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenBackdrop.moc"
