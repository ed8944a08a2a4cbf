// The stores on a disk that fills and frees: a small tmpfs of the test's own, mounted in a mount
// namespace before anything else runs, holds the preferences, the translation history and the
// clipboard history. While it is full every save fails with the system's reason, the user is told
// once per store on the capsule's status card, and nothing kept in memory is lost: the first save
// after space returns writes all of it.
#include "App/Clipboard/ClipboardHistoryStore.h"
#include "App/History/TranslationHistoryStore.h"
#include "App/QuickActionStatus.h"
#include "Util/AppPaths.h"
#include "Util/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString mountPoint;
QString mountFailure;

bool writeProc(const char* path, const QByteArray& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Mounts a 1 MiB tmpfs in a mount namespace of this process (and a user namespace, where that is
// what grants the right), while the process has one thread. The XDG folders move onto it.
void mountSmallDisk()
{
    char folder[] = "/tmp/veltora-fulldisk-XXXXXX";
    if (!::mkdtemp(folder)) {
        mountFailure = QStringLiteral("mkdtemp: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            mountFailure = QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        writeProc("/proc/self/setgroups", "deny");
        writeProc("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1");
        writeProc("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1");
    }
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    if (::mount("tmpfs", folder, "tmpfs", 0, "size=1m,mode=0700") != 0) {
        mountFailure = QStringLiteral("mount: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mountPoint = QString::fromLocal8Bit(folder);
    ::setenv("XDG_CONFIG_HOME", (QByteArray(folder) + "/config").constData(), 1);
    ::setenv("XDG_DATA_HOME", (QByteArray(folder) + "/data").constData(), 1);
}

// A file that takes every free byte of the disk, and gives them back when it goes.
class Ballast {
public:
    explicit Ballast(const QString& path)
        : m_path(path)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'b');
        while (file.write(block) == block.size() && file.flush()) {
        }
        // Whatever a partial block left.
        while (file.write("b", 1) == 1 && file.flush()) {
        }
    }
    ~Ballast() { QFile::remove(m_path); }
    Ballast(const Ballast&) = delete;
    Ballast& operator=(const Ballast&) = delete;

private:
    QString m_path;
};

// What the capsule's status card showed as failures, in order.
class StatusCard : public QObject {
public:
    QStringList failures;

    StatusCard()
    {
        QuickActionStatus& status = QuickActionStatus::shared();
        connect(&status, &QuickActionStatus::phaseChanged, this, [this, &status] {
            if (status.phase() == QuickActionStatus::Phase::failed)
                failures.append(status.detail());
        });
    }

    // Lets queued reports arrive, then takes them.
    QStringList take()
    {
        QTest::qWait(50);
        QCoreApplication::processEvents();
        return std::exchange(failures, {});
    }
};

const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));

} // namespace

class TestFullDisk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (mountPoint.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no tmpfs could be mounted here (%1)").arg(mountFailure)));
    }

    void translationHistory()
    {
        StatusCard card;
        const QString file = mountPoint + QStringLiteral("/data/history.json");
        QList<QString> sources;
        {
            TranslationHistoryStore store(file, 500);
            store.record(QStringLiteral("first"), QStringLiteral("premier"), QStringLiteral("fr"), QStringLiteral("Selection"));
            {
                Ballast full(mountPoint + QStringLiteral("/ballast"));
                for (int i = 0; i < 40; ++i)
                    store.record(QStringLiteral("source %1 ").arg(i) + QString(200, QLatin1Char('s')),
                                 QStringLiteral("translation %1").arg(i), QStringLiteral("fr"), QStringLiteral("Selection"));
                QCOMPARE(store.save(), std::optional<QString>(noSpace));
                QCOMPARE(card.take(), QStringList{QStringLiteral("Translation history could not be saved: ") + noSpace});
            }
            store.record(QStringLiteral("after"), QStringLiteral("apres"), QStringLiteral("fr"), QStringLiteral("Selection"));
            QCOMPARE(card.take(), QStringList());
        }
        TranslationHistoryStore reopened(file, 500);
        QCOMPARE(reopened.entries().size(), 42);
        QCOMPARE(reopened.entries().first().source, QStringLiteral("after"));
        QCOMPARE(reopened.entries().last().source, QStringLiteral("first"));
    }

    void clipboardHistory()
    {
        StatusCard card;
        const QString folder = mountPoint + QStringLiteral("/data/ClipboardHistory");
        {
            ClipboardHistoryStore store(folder);
            QVERIFY(store.recordText(QStringLiteral("first"), std::nullopt, std::nullopt, ClipboardCategory::clipboardID));
            store.waitForWrites();
            {
                Ballast full(mountPoint + QStringLiteral("/ballast"));
                for (int i = 0; i < 30; ++i) {
                    QVERIFY(store.recordText(QStringLiteral("copied %1 ").arg(i) + QString(300, QLatin1Char('c')),
                                             std::nullopt, std::nullopt, ClipboardCategory::clipboardID));
                    store.waitForWrites();
                }
                QCOMPARE(card.take(), QStringList{QStringLiteral("Clipboard history could not be saved: ") + noSpace});
            }
            QVERIFY(store.recordText(QStringLiteral("after"), std::nullopt, std::nullopt, ClipboardCategory::clipboardID));
            store.waitForWrites();
            QCOMPARE(card.take(), QStringList());
        }
        ClipboardHistoryStore reopened(folder);
        QCOMPARE(reopened.items().size(), 32);
    }

    void preferences()
    {
        StatusCard card;
        UserDefaults& defaults = UserDefaults::standard();
        QVERIFY(defaults.setValue(QStringLiteral("test.first"), QStringLiteral("kept")));
        QVERIFY(defaults.flush());
        {
            Ballast full(mountPoint + QStringLiteral("/ballast"));
            for (int i = 0; i < 50; ++i)
                QVERIFY(defaults.setValue(QStringLiteral("test.key%1").arg(i), QString(100, QLatin1Char('v'))));
            QVERIFY(!defaults.flush());
            QCOMPARE(defaults.lastError(), noSpace);
            QVERIFY(!defaults.flush());
            QCOMPARE(card.take(), QStringList{QStringLiteral("Settings could not be saved: ") + noSpace});
        }
        QVERIFY(defaults.setValue(QStringLiteral("test.after"), true));
        QVERIFY(defaults.flush());
        QCOMPARE(defaults.lastError(), QString());
        const std::optional<QVariantMap> onDisk = UserDefaults::readDomainFileAt(AppPaths::userDefaultsFile(UserDefaults::standardDomain()));
        QVERIFY(onDisk);
        for (int i = 0; i < 50; ++i)
            QVERIFY(onDisk->contains(QStringLiteral("test.key%1").arg(i)));
        QCOMPARE(onDisk->value(QStringLiteral("test.first")), QVariant(QStringLiteral("kept")));
        QCOMPARE(onDisk->value(QStringLiteral("test.after")), QVariant(true));
    }
};

int main(int argc, char** argv)
{
    // Before Qt starts a thread: a user namespace takes only a single-threaded process.
    mountSmallDisk();
    QApplication application(argc, argv);
    TestFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FullDisk.moc"
