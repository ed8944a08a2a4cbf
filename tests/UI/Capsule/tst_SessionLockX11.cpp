// The screen locker on the session bus of the desktop session: a screen saver of the test's own
// owns org.freedesktop.ScreenSaver on a connection of its own and reports itself active or not.
// The platform's session lock follows it, and the capsule hides and rests its pet while the
// session is locked and comes back with its loops after the unlock.
#include "CapsuleFixture.h"

#include "Platform/SessionLock.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

using namespace CapsuleTest;

namespace {

const QString screenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");

class ScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    bool active = false;

    void setActive(bool value)
    {
        active = value;
        Q_EMIT ActiveChanged(value);
    }

public Q_SLOTS:
    bool GetActive() const { return active; }

Q_SIGNALS:
    void ActiveChanged(bool active);
};

// Owns the screen saver's name on a bus connection apart from the application's, as another
// process would, for as long as it lives.
class ScreenSaverOnBus {
public:
    explicit ScreenSaverOnBus(bool active)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("screen-saver-fixture")))
    {
        saver.active = active;
        registered = m_bus.isConnected()
                     && m_bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
                     && m_bus.registerService(screenSaverName);
    }
    ~ScreenSaverOnBus()
    {
        m_bus.unregisterService(screenSaverName);
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("screen-saver-fixture"));
    }

    ScreenSaver saver;
    bool registered = false;

private:
    QDBusConnection m_bus;
};

} // namespace

class TestSessionLockX11 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QFAIL("needs the session bus of scripts/with-session");
    }

    void followsTheScreenSaverFromItsFirstAnswer_data()
    {
        QTest::addColumn<bool>("activeAtStart");
        QTest::newRow("unlocked at start") << false;
        QTest::newRow("locked at start") << true;
    }

    void followsTheScreenSaverFromItsFirstAnswer()
    {
        QFETCH(bool, activeAtStart);
        ScreenSaverOnBus screenSaver(activeAtStart);
        QVERIFY(screenSaver.registered);
        Platform::LinuxSessionLock lock;
        QSignalSpy changes(&lock, &Platform::SessionLock::lockedChanged);
        lock.start();
        if (activeAtStart)
            QTRY_VERIFY(lock.isLocked());
        else
            QTest::qWait(300);
        QCOMPARE(lock.isLocked(), activeAtStart);

        screenSaver.saver.setActive(!activeAtStart);
        QTRY_COMPARE(lock.isLocked(), !activeAtStart);
        screenSaver.saver.setActive(activeAtStart);
        QTRY_COMPARE(lock.isLocked(), activeAtStart);
        // Each change once, a repeated report none.
        screenSaver.saver.setActive(activeAtStart);
        QTest::qWait(200);
        QCOMPARE(changes.size(), activeAtStart ? 3 : 2);
    }

    void aScreenSaverStartedLaterIsHeard()
    {
        Platform::LinuxSessionLock lock;
        lock.start();
        QTest::qWait(200);
        QVERIFY(!lock.isLocked());
        ScreenSaverOnBus screenSaver(false);
        QVERIFY(screenSaver.registered);
        // The bus reports the new owner before the signal; give the name's watch its turn.
        QTest::qWait(300);
        screenSaver.saver.setActive(true);
        QTRY_VERIFY(lock.isLocked());
    }

    void theCapsuleRestsWhileLocked()
    {
        resetWorld()->pointer = QPointF(5, 890);
        AppSettings::shared().setShowCapsule(true);
        ScreenSaverOnBus screenSaver(false);
        QVERIFY(screenSaver.registered);
        auto lock = std::make_shared<Platform::LinuxSessionLock>();
        Platform::Services::install<Platform::SessionLock>(lock);
        Fixture f;
        f.controller.install();
        settle();
        QVERIFY(f.controller.panel() && f.controller.panel()->isVisible());
        QVERIFY(f.controller.loopsRunning());
        // Half-way through the first walk.
        f.clock->advance(CapsuleController::roamFirstWaitMs + CapsuleController::walkStepMs * 10);
        QVERIFY(f.controller.petWalking());

        screenSaver.saver.setActive(true);
        QTRY_VERIFY(f.controller.sessionLocked());
        settle();
        QVERIFY(!f.controller.panel()->isVisible());
        QVERIFY(!f.controller.petWalking());
        QVERIFY(!f.controller.loopsRunning());
        QCOMPARE(f.clock->pendingCount(), 0);
        const QString storedWhenLocked = f.storedOrigin();
        QVERIFY(!storedWhenLocked.isEmpty());
        // Nothing walks, poses or moves behind the locker.
        const QRectF frame = f.controller.panelFrame();
        f.clock->advance(120000);
        QVERIFY(!f.controller.petDeskPose());
        QCOMPARE(f.controller.panelFrame(), frame);

        screenSaver.saver.setActive(false);
        QTRY_VERIFY(!f.controller.sessionLocked());
        settle();
        QVERIFY(f.controller.panel()->isVisible());
        QVERIFY(f.controller.loopsRunning());
        QCOMPARE(f.controller.panelFrame(), frame);
        f.clock->advance(CapsuleController::roamFirstWaitMs);
        QVERIFY(f.controller.petWalking());
        Platform::Services::clear();
    }
};

QTEST_MAIN(TestSessionLockX11)
#include "tst_SessionLockX11.moc"
