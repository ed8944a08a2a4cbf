// Accessibility trust on this desktop follows the AT-SPI bus switch, read over the session bus;
// the permission repair turns that switch on.
#include "App/Permissions.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Util/Localization.h"

#include <QProcess>
#include <QTest>

namespace {

// Calls the accessibility bus object through dbus-send, with the method and its arguments in tail,
// and returns the printed reply. If the tool can't start or the call fails, there is no reply on
// standard output, so callers see no property value.
QByteArray busProperty(const QStringList& tail)
{
    QProcess p;
    p.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"),
                                                     QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus")}
                                             + tail);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

void setBusEnabled(bool enabled)
{
    // Since busProperty asks for the reply, dbus-send waits until the service has answered, and a
    // read that follows sees the new value.
    busProperty({QStringLiteral("org.freedesktop.DBus.Properties.Set"), QStringLiteral("string:org.a11y.Status"),
                 QStringLiteral("string:IsEnabled"), QStringLiteral("variant:boolean:%1").arg(enabled ? "true" : "false")});
}

bool busEnabled()
{
    // Looks for the value in the printed reply, so a failed call also counts as off.
    return busProperty({QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("string:org.a11y.Status"),
                        QStringLiteral("string:IsEnabled")})
        .contains("boolean true");
}

} // namespace

class TestLinuxPrivacyAccess : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accessibilityFollowsTheBusSwitch()
    {
        // Read before the first change, because the guard below puts this value back.
        const bool before = busEnabled();
        // Other tests of the session expect the switch as they found it.
        auto restore = qScopeGuard([before] { setBusEnabled(before); });
        Platform::LinuxPrivacyAccess access;

        setBusEnabled(true);
        QVERIFY(access.isAccessibilityTrusted(false));
        setBusEnabled(false);
        // Confirms over the bus itself that the switch is off, so the next check tests the access
        // object and not a failed write.
        QVERIFY(!busEnabled());
        QVERIFY(!access.isAccessibilityTrusted(false));
        QVERIFY2(!access.isAccessibilityTrusted(true), "asking does not turn the user's switch on");
        // Switching on again with the same object shows that its answer follows the bus and isn't
        // kept from the earlier call.
        setBusEnabled(true);
        QVERIFY(access.isAccessibilityTrusted(false));
        QVERIFY(access.screenCaptureGranted());
    }

    void repairTurnsTheBusOn()
    {
        const bool before = busEnabled();
        // A failing QVERIFY returns from the test at once; the guard still restores the switch and
        // removes the installed service.
        auto restore = qScopeGuard([before] {
            setBusEnabled(before);
            Platform::Services::clear();
        });
        // The messages below are compared as English text, so the language is fixed first.
        Localization::setCurrentLanguage(QStringLiteral("en"));
        Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
        auto& access = Platform::Services::require<Platform::PrivacyAccess>();

        setBusEnabled(false);
        QVERIFY(!access.isAccessibilityTrusted(false));
        // Must run while the bus is still off, since the repair below turns it on.
        QVERIFY2(Permissions::accessibilityDiagnosticMessage(QString()).contains(QLatin1String("accessibility bus is off")),
                 qPrintable(Permissions::accessibilityDiagnosticMessage(QString())));

        QCOMPARE(Permissions::resetStaleTCCPermissions(),
                 QStringLiteral("The desktop's accessibility bus is on. Applications that were already open must be "
                                "restarted before Veltora Pro can read their text."));
        // The returned text alone would not prove the repair, so the switch is read back over the
        // bus and then through the access object.
        QVERIFY(busEnabled());
        QVERIFY(access.isAccessibilityTrusted(false));
    }
};

QTEST_GUILESS_MAIN(TestLinuxPrivacyAccess)
#include "tst_LinuxPrivacyAccess.moc"
