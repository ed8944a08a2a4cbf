// The desktop's settings portal as tst_DesktopAppearance needs it, in a process of its own so
// that the application's calls cross the bus as they do against a real portal.
//
//   fake_settings_portal <color-scheme> [hold]
//
// Serves org.freedesktop.portal.Settings.Read on the session bus under the portal's name and
// prints "ready" once the name is taken. "hold" keeps every Read unanswered until told, and
// prints "held" for each. Commands
// on standard input, one a line:
//   change <group> <value>   sets the value and sends SettingChanged for "color-scheme" of <group>
//   release                  answers the held Reads with the value each was asked for
// Every command is acknowledged with "ok" once done.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class Portal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    Portal(uint scheme, bool hold)
        : m_scheme(scheme)
        , m_hold(hold)
    {
    }

public Q_SLOTS:
    // Older portals wrap the value in a second variant; so does this one.
    Q_SCRIPTABLE QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group != appearanceGroup || key != colorSchemeKey) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        if (m_hold) {
            setDelayedReply(true);
            m_held.append({message(), m_scheme});
            say("held");
            return {};
        }
        return value(m_scheme);
    }

public:
    void command(const QByteArray& line)
    {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.value(0) == "change" && words.size() == 3) {
            const QString group = QString::fromUtf8(words[1]);
            if (group == appearanceGroup)
                m_scheme = words[2].toUInt();
            QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
            signal << group << colorSchemeKey << QVariant::fromValue(QDBusVariant(words[2].toUInt()));
            QDBusConnection::sessionBus().send(signal);
        } else if (words.value(0) == "release") {
            m_hold = false;
            for (const auto& [call, scheme] : std::as_const(m_held))
                QDBusConnection::sessionBus().send(call.createReply(QVariant::fromValue(value(scheme))));
            m_held.clear();
        } else {
            say("unknown command");
            return;
        }
        say("ok");
    }

private:
    static QDBusVariant value(uint scheme) { return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme))); }

    uint m_scheme;
    bool m_hold;
    // Each held call with the value it was asked while the portal had.
    QList<std::pair<QDBusMessage, uint>> m_held;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: fake_settings_portal <color-scheme> [hold]\n", stderr);
        return 2;
    }
    Portal portal(QByteArray(argv[1]).toUInt(), argc > 2 && QByteArray(argv[2]) == "hold");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(portalPath, &portal, QDBusConnection::ExportScriptableSlots) || !bus.registerService(portalService)) {
        std::fprintf(stderr, "fake_settings_portal: cannot take %s: %s\n", qPrintable(portalService),
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            portal.command(pending.left(end));
            pending.remove(0, end + 1);
        }
    });
    say("ready");
    return app.exec();
}

#include "fake_settings_portal.moc"
