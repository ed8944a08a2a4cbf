// The user's texts and settings are kept in files only the user can read.
#include "Translate/TranslationCache.h"
#include "Util/AppPaths.h"

#include "support/AwaitTask.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestPrivateFiles)
#include "tst_PrivateFiles.moc"
