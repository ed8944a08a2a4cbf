// The desktop's dark/light choice as the settings portal gives it, against a small portal
// service in its own process on the session bus: the first read, switches while panels are open,
// a switch that overtakes the first read, and no portal.

#include "Platform/Appearance.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

using Scheme = Platform::DesktopAppearance::Scheme;

} // namespace

class tst_DesktopAppearance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_original = QApplication::palette();
    }

    void cleanup()
    {
        stopPortal();
        Platform::Services::uninstall<Platform::DesktopAppearance>();
        VeltoTheme::followDesktopAppearance();
        QApplication::setPalette(m_original);
    }

    void withoutAPortalThePaletteDecides()
    {
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(portalService));
        auto appearance = std::make_shared<Platform::LinuxDesktopAppearance>();
        QSignalSpy changed(appearance.get(), &Platform::DesktopAppearance::schemeChanged);
        Platform::Services::install<Platform::DesktopAppearance>(appearance);
        VeltoTheme::followDesktopAppearance();
        // The bus's "no such service" comes back without any switch being announced.
        QVERIFY(!changed.wait(500));
        QVERIFY(!appearance->preferredScheme());
        QCOMPARE(QApplication::palette().color(QPalette::Window), m_original.color(QPalette::Window));

        QWidget panel;
        panel.setPalette(VeltoTheme::palette(VeltoTheme::Appearance::Dark));
        QCOMPARE(VeltoTheme::appearanceOf(&panel), VeltoTheme::Appearance::Dark);
        panel.setPalette(VeltoTheme::palette(VeltoTheme::Appearance::Light));
        QCOMPARE(VeltoTheme::appearanceOf(&panel), VeltoTheme::Appearance::Light);
    }

    void openPanelsFollowTheDesktopSwitch()
    {
        startPortal(QStringLiteral("1"));
        auto appearance = std::make_shared<Platform::LinuxDesktopAppearance>();
        QSignalSpy changed(appearance.get(), &Platform::DesktopAppearance::schemeChanged);
        Platform::Services::install<Platform::DesktopAppearance>(appearance);
        VeltoTheme::followDesktopAppearance();
        QTRY_COMPARE(appearance->preferredScheme(), std::optional(Scheme::Dark));
        QCOMPARE(changed.count(), 1);

        PaintCounter panel;
        panel.resize(200, 120);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(VeltoTheme::appearanceOf(&panel), VeltoTheme::Appearance::Dark);
        QCOMPARE(panel.palette().color(QPalette::Window), VeltoTheme::canvas().resolve(VeltoTheme::Appearance::Dark));
        // A panel forced to one look keeps it whatever the desktop asks for.
        QWidget forced;
        VeltoTheme::setForcedAppearance(&forced, VeltoTheme::Appearance::Light);
        QCOMPARE(VeltoTheme::appearanceOf(&forced), VeltoTheme::Appearance::Light);

        QTRY_VERIFY(panel.paints > 0);
        const int paintsBefore = panel.paints;
        // Another group's key of the same name is not the colour scheme.
        portalCommand("change org.example.other 2");
        portalCommand("change org.freedesktop.appearance 2");
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(appearance->preferredScheme(), std::optional(Scheme::Light));
        QTRY_VERIFY(panel.paints > paintsBefore);
        QCOMPARE(VeltoTheme::appearanceOf(&panel), VeltoTheme::Appearance::Light);
        QCOMPARE(panel.palette().color(QPalette::Window), VeltoTheme::canvas().resolve(VeltoTheme::Appearance::Light));

        portalCommand("change org.freedesktop.appearance 1");
        QTRY_COMPARE(changed.count(), 3);
        QCOMPARE(VeltoTheme::appearanceOf(&panel), VeltoTheme::Appearance::Dark);
        QCOMPARE(VeltoTheme::appearanceOf(&forced), VeltoTheme::Appearance::Light);

        // No preference any more: the palette the application started with is back.
        portalCommand("change org.freedesktop.appearance 0");
        QTRY_COMPARE(changed.count(), 4);
        QVERIFY(!appearance->preferredScheme());
        QCOMPARE(QApplication::palette().color(QPalette::Window), m_original.color(QPalette::Window));
        QCOMPARE(VeltoTheme::appearanceOf(&panel), VeltoTheme::appearanceForWindowColor(m_original.color(QPalette::Window)));
    }

    // A portal slow to answer the first read: the application does not wait for it, and a switch
    // announced before the answer comes is not undone by that older answer.
    void aSwitchOvertakesTheFirstRead()
    {
        startPortal(QStringLiteral("2"), QStringLiteral("hold"));
        auto appearance = std::make_shared<Platform::LinuxDesktopAppearance>();
        Platform::Services::install<Platform::DesktopAppearance>(appearance);
        VeltoTheme::followDesktopAppearance();
        QCOMPARE(readLine(), QByteArray("held"));
        QVERIFY(!appearance->preferredScheme());

        QSignalSpy changed(appearance.get(), &Platform::DesktopAppearance::schemeChanged);
        portalCommand("change org.freedesktop.appearance 1");
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(appearance->preferredScheme(), std::optional(Scheme::Dark));
        QCOMPARE(QApplication::palette().color(QPalette::Window), VeltoTheme::canvas().resolve(VeltoTheme::Appearance::Dark));

        // The held answer was taken when the portal still said light.
        portalCommand("release");
        QVERIFY(!changed.wait(500));
        QCOMPARE(appearance->preferredScheme(), std::optional(Scheme::Dark));
    }

    // Last on purpose: building these values makes the bus's variant type known in this process,
    // which must not help the tests above.
    void portalValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected"); // -1 none, 0 light, 1 dark
        QTest::newRow("dark") << QVariant(uint(1)) << 1;
        QTest::newRow("light") << QVariant(uint(2)) << 0;
        QTest::newRow("no preference") << QVariant(uint(0)) << -1;
        QTest::newRow("unknown number") << QVariant(uint(7)) << -1;
        QTest::newRow("wrapped twice") << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(1))))) << 1;
        QTest::newRow("text") << QVariant(QStringLiteral("1")) << -1;
        QTest::newRow("nothing") << QVariant() << -1;
    }

    void portalValues()
    {
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        const auto scheme = Platform::LinuxDesktopAppearance::schemeFromPortalValue(value);
        QCOMPARE(scheme ? int(*scheme == Scheme::Dark) : -1, expected);
    }

private:
    void startPortal(const QString& scheme, const QString& mode = {})
    {
        m_portal = new QProcess(this);
        m_portal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{scheme};
        if (!mode.isEmpty())
            arguments << mode;
        m_portal->start(QStringLiteral(FAKE_SETTINGS_PORTAL), arguments);
        QVERIFY(m_portal->waitForStarted());
        QVERIFY2(readLine() == "ready", "the fake portal could not take its bus name");
    }

    void portalCommand(const char* line)
    {
        m_portal->write(QByteArray(line) + '\n');
        QCOMPARE(readLine(), QByteArray("ok"));
    }

    QByteArray readLine()
    {
        while (!m_portal->canReadLine())
            if (!m_portal->waitForReadyRead(10000))
                return {};
        return m_portal->readLine().trimmed();
    }

    void stopPortal()
    {
        if (!m_portal)
            return;
        m_portal->closeWriteChannel();
        if (!m_portal->waitForFinished(5000))
            m_portal->kill();
        m_portal->waitForFinished();
        delete m_portal;
        m_portal = nullptr;
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(portalService));
    }

    QProcess* m_portal = nullptr;
    QPalette m_original;
};

QTEST_MAIN(tst_DesktopAppearance)
#include "tst_DesktopAppearance.moc"
