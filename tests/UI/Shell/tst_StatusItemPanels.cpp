// The tray glyph reads on dark and on light panels. Each panel is a real tray host (trayer, tinted
// dark or light) on an X server of its own, with the application's status item embedded in it;
// the screenshots land in the test artifacts as tray-panel-dark.png and tray-panel-light.png.

#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Shell/TrayIconController.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

using TestFiles::artifactPath;

// Turns each sRGB channel into linear light and adds the three up with the WCAG weights, so black
// gives 0 and white gives 1. Middle grey 0x80 comes out near 0.22, not 0.5, because the curve is
// steep.
double luminance(const QColor& c)
{
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A process of this test's own, ended when it goes out of scope.
struct Child {
    QProcess process;
    // Also runs when a failed check returns early from a test. Locals are destroyed in reverse
    // order, so in glyphReadsOnThePanel the probe ends before the tray, and both before the X
    // server they are connected to.
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    }
};

} // namespace

// The first two tests call TrayIconController's static colour functions on made-up input. The last
// runs the whole chain in other processes, then measures the screenshot with the same
// panelColorAround the second test has checked.
class tst_StatusItemPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void glyphColourForAPanel_data()
    {
        QTest::addColumn<QColor>("panel");
        QTest::newRow("black") << QColor(0, 0, 0);
        QTest::newRow("dark grey") << QColor(0x30, 0x30, 0x30);
        QTest::newRow("light grey") << QColor(0xdc, 0xda, 0xd5);
        QTest::newRow("white") << QColor(255, 255, 255);
        // Blue and middle grey pull in opposite directions. The blue has a luminance near 0.12,
        // where white reaches about 6.3 and black only 3.4; on the grey, near 0.22, black reaches
        // 5.3 and white stops at about 3.9.
        QTest::newRow("saturated blue") << QColor(0x25, 0x54, 0xd9);
        QTest::newRow("middle grey") << QColor(0x80, 0x80, 0x80);
    }

    void glyphColourForAPanel()
    {
        QFETCH(QColor, panel);
        const QColor glyph = TrayIconController::glyphColorForPanel(panel);
        // The names describe the ink, not the theme: text for the light appearance is the dark
        // candidate, and the other way round.
        const QColor dark = VeltoTheme::textPrimary().resolve(VeltoTheme::Appearance::Light);
        const QColor light = VeltoTheme::textPrimary().resolve(VeltoTheme::Appearance::Dark);
        QVERIFY(glyph == dark || glyph == light);
        // Compares ratios and not colours, so the choice has to be the better of the two on this
        // panel.
        QCOMPARE(contrast(glyph, panel), std::max(contrast(dark, panel), contrast(light, panel)));
        QVERIFY2(contrast(glyph, panel) >= 4.5, qPrintable(glyph.name()));
    }

    void panelColourAroundTheGlyph()
    {
        // The white square covers 18 x 18 = 324 of the 484 pixels, so a majority over the whole
        // image would answer white. Just the two-pixel border, 160 pixels, has the panel's colour.
        QImage capture(22, 22, QImage::Format_RGB32);
        capture.fill(QColor(40, 40, 40));
        // The glyph in the middle does not count, however much of the capture it covers.
        for (int y = 2; y < 20; ++y)
            for (int x = 2; x < 20; ++x)
                capture.setPixelColor(x, y, Qt::white);
        QCOMPARE(TrayIconController::panelColorAround(capture), std::optional(QColor(40, 40, 40)));
        QVERIFY(!TrayIconController::panelColorAround(QImage()));
        // The pixels of this image are never set, so the refusal has to come from its size.
        QVERIFY(!TrayIconController::panelColorAround(QImage(3, 3, QImage::Format_RGB32)));
    }

    void glyphReadsOnThePanel_data()
    {
        QTest::addColumn<QString>("tint");
        QTest::addColumn<bool>("darkPanel");
        QTest::newRow("dark") << QStringLiteral("0x202020") << true;
        QTest::newRow("light") << QStringLiteral("0xe4e4e4") << false;
    }

    void glyphReadsOnThePanel()
    {
        QFETCH(QString, tint);
        QFETCH(bool, darkPanel);

        Child server;
        // With -displayfd 1 the server picks a free display number itself and writes it to its
        // standard output, so runs side by side do not collide.
        server.process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                      QStringLiteral("0"), QStringLiteral("480x120x24"), QStringLiteral("-nolisten"),
                                                      QStringLiteral("tcp")});
        QVERIFY2(server.process.waitForStarted(), "Xvfb is not installed");
        // The number is written once the server accepts connections, so this line also serves as
        // the ready signal.
        QTRY_VERIFY_WITH_TIMEOUT(server.process.canReadLine(), 10000);
        const QString display = QLatin1Char(':') + QString::fromLatin1(server.process.readLine().trimmed());
        // Both the tray and the probe get this environment. A server answering "99" gives DISPLAY
        // ":99", and xcb overrides a platform such as offscreen inherited from the test run.
        // XAUTHORITY goes because it names the cookies of the session's own display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("XAUTHORITY"));

        Child tray;
        tray.process.setProcessEnvironment(env);
        tray.process.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                                      QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                                                      QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--transparent"),
                                                      QStringLiteral("true"), QStringLiteral("--alpha"), QStringLiteral("0"),
                                                      QStringLiteral("--tint"), tint});
        QVERIFY(tray.process.waitForStarted());
        // The probe starts after the tray's window exists, so that there is a host to embed the
        // icon. A search without a match exits with an error, which makes onDisplay false and the
        // check try again.
        QTRY_VERIFY_WITH_TIMEOUT(onDisplay(env, QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--class"),
                                                                          QStringLiteral("trayer")}),
                                 10000);

        Child probe;
        probe.process.setProcessEnvironment(env);
        // Only standard error is forwarded, to the test's own output. Standard output stays
        // readable here, and its first line has to be the report.
        probe.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.process.start(QStringLiteral(STATUS_ITEM_PROBE), QStringList{});
        QVERIFY(probe.process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(probe.process.canReadLine(), 20000);
        const QString report = QString::fromUtf8(probe.process.readLine().trimmed());
        // Colour, then x, y, width and height, as in "glyph #ffffff at 440 5 22 22". The position
        // may be negative, the size may not.
        const auto match = QRegularExpression(QStringLiteral("^glyph (#[0-9a-f]{6}) at (-?\\d+) (-?\\d+) (\\d+) (\\d+)$")).match(report);
        QVERIFY2(match.hasMatch(), qPrintable(report));
        const QColor glyph(match.captured(1));
        const QRect place(match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt(), match.captured(5).toInt());
        // A width or height of zero is a valid report, and means the icon got no place in the
        // tray.
        QVERIFY2(!place.isEmpty(), "the tray host did not embed the icon");

        const QString shot = artifactPath(QStringLiteral("tray-panel-%1.png").arg(darkPanel ? QStringLiteral("dark") : QStringLiteral("light")));
        // Taken from the root window, so it holds what the server shows and not what the probe
        // believes it drew.
        QVERIFY(onDisplay(env, QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot}));
        const QImage screen(shot);
        QVERIFY(!screen.isNull());
        const QImage icon = screen.copy(place);
        const auto panel = TrayIconController::panelColorAround(icon);
        QVERIFY(panel);
        // The limit lies well between the two tints: 0x202020 has a luminance near 0.014 and
        // 0xe4e4e4 near 0.78.
        QCOMPARE(luminance(*panel) < 0.2, darkPanel);

        // What the screen shows: glyph pixels that stand out from the panel, as far as the glyph's
        // colour does.
        int strong = 0;
        // Measured against the panel colour found in the screenshot, not the tint asked for.
        // Blended edge pixels may fall short of 4.5, so a minimum count is required and not the
        // whole glyph.
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (contrast(icon.pixelColor(x, y), *panel) >= 4.5)
                    ++strong;
        QVERIFY2(strong >= 20, qPrintable(QStringLiteral("%1 readable pixels of %2 on %3").arg(strong).arg(glyph.name(), panel->name())));
        // The reported colour is held to a stricter ratio than the pixels, since no blending
        // weakens it.
        QVERIFY(contrast(glyph, *panel) >= 7);
        QCOMPARE(luminance(glyph) > luminance(*panel), darkPanel);
    }

private:
    // True only for a program that started, ended by itself within ten seconds and returned 0. Its
    // output is dropped, so callers learn no more than success or failure.
    static bool onDisplay(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
};

// Supplies main(). The moc file is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(tst_StatusItemPanels)
#include "tst_StatusItemPanels.moc"
