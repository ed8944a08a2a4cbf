// The user's texts and settings are kept in files only the user can read.
#include "Translate/TranslationCache.h"
#include "Util/AppPaths.h"

#include "support/AwaitTask.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class TestPrivateFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void foldersAreCreatedAndNarrowedToTheUser()
    {
        // Every missing level is created private.
        const QString nested = path(QStringLiteral("a/b/c"));
        QVERIFY(AppPaths::ensurePrivateDir(nested));
        QCOMPARE(TestFiles::mode(path(QStringLiteral("a"))), mode_t(0700));
        QCOMPARE(TestFiles::mode(nested), mode_t(0700));

        // An own folder left open is narrowed; a shared (sticky) one such as /tmp is left alone.
        const QString open = path(QStringLiteral("open"));
        const QString shared = path(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(open) && QDir().mkpath(shared));
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
        QVERIFY(AppPaths::ensurePrivateDir(open));
        QVERIFY(AppPaths::ensurePrivateDir(shared));
        QCOMPARE(TestFiles::mode(open), mode_t(0700));
        QCOMPARE(TestFiles::mode(shared), mode_t(01777));

        const QString file = path(QStringLiteral("a-file"));
        QVERIFY(TestFiles::write(file, "x"));
        QVERIFY(!AppPaths::ensurePrivateDir(file));
        QVERIFY(!AppPaths::ensurePrivateDir(file + QStringLiteral("/below")));
    }

    void aPrivateWriteNarrowsAFileLeftOpen()
    {
        const QString file = path(QStringLiteral("open/settings.json"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("open"))));
        QVERIFY(TestFiles::write(file, "old"));
        QVERIFY(::chmod(QFile::encodeName(file).constData(), 0644) == 0);
        QCOMPARE(AppPaths::writePrivateFile(file, "new"), std::nullopt);
        QCOMPARE(TestFiles::mode(file), mode_t(0600));
        QCOMPARE(TestFiles::read(file), QByteArray("new"));

        // A failed write leaves the old file as it was and says why.
        QVERIFY(TestFiles::write(path(QStringLiteral("blocker")), "not a folder"));
        QVERIFY(AppPaths::writePrivateFile(path(QStringLiteral("blocker/settings.json")), "new").has_value());
    }

    void theTranslationCacheIsPrivate()
    {
        const QString folder = path(QStringLiteral("cache"));
        TranslationCache cache(folder);
        QCOMPARE(TestFiles::mode(folder), mode_t(0700));

        // The cache file is written when a community cache is imported.
        const QString imported = path(QStringLiteral("community.json"));
        QVERIFY(TestFiles::write(imported, "{\"0123\": \"translated\"}"));
        TestSupport::awaitTask(cache.importCommunityCache(imported));
        QVERIFY(QFile::exists(cache.fileURL()));
        QCOMPARE(TestFiles::mode(cache.fileURL()), mode_t(0600));
    }

    // A rewrite killed with SIGKILL leaves its scratch folder (the document's text, a whole copy
    // of it); the next start of the application removes it, and leaves a running process's alone.
    void theNextStartSweepsWhatAKilledRunLeft()
    {
        const QString cache = path(QStringLiteral("xdg-cache"));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString ownScratch = AppPaths::scratchDir();
        QCOMPARE(TestFiles::mode(ownScratch), mode_t(0700));

        QProcess killed;
        killed.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(killed.waitForStarted());
        const QString left = QFileInfo(ownScratch).path() + QLatin1Char('/') + QString::number(killed.processId());
        QVERIFY(QDir().mkpath(left + QStringLiteral("/qx-office-0A1B/word")));
        QVERIFY(TestFiles::write(left + QStringLiteral("/qx-office-0A1B/word/document.xml"), "<w:document/>"));
        QVERIFY(TestFiles::write(left + QStringLiteral("/velto-export-0A1B.zip"), "PK"));
        ::kill(pid_t(killed.processId()), SIGKILL);
        QVERIFY(killed.waitForFinished());
        QVERIFY(TestFiles::write(ownScratch + QStringLiteral("/velto-export-busy.zip"), "PK"));

        QProcess next;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
        next.setProcessEnvironment(environment);
        next.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {QStringLiteral("--dump-js")});
        QVERIFY(next.waitForFinished(60000));
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(ownScratch + QStringLiteral("/velto-export-busy.zip")));
        qunsetenv("XDG_CACHE_HOME");
    }
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_PrivateFiles.moc"
