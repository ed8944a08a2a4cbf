// Finding the file behind the front document window: what the window reports, its title, the
// file index and the folder scan, with the workspace, accessibility and index faked.

#include "Capture/Documents/DocumentCapture.h"
#include "Platform/Fakes/FakeAccessibility.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/FileSearch.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <QUuid>
#include <QTest>

using TestSupport::awaitTask;
using namespace Platform;

namespace {

const QString wordID = QStringLiteral("com.microsoft.Word");
constexpr qint64 wordPID = 4242;

bool writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Awaits `task` into `out` from a coroutine of its own, so the test can look in between.
template <class T>
QCoro::Task<> collect(QCoro::Task<T>* task, std::optional<T>* out, int* resumed)
{
    out->emplace(co_await *task);
    ++*resumed;
}

} // namespace

class TestDocumentResolution : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeWorkspace> m_workspace;
    std::shared_ptr<FakeAccessibility> m_accessibility;
    std::shared_ptr<FakePrivacyAccess> m_privacy;
    std::shared_ptr<FakeFileSearch> m_search;
    AccessibleElement m_application;
    AccessibleElement m_window;
    // Timer callbacks the code asked for, fired by the test.
    QList<std::pair<std::chrono::milliseconds, std::function<void()>>> m_timers;

    // A fresh home for every case, holding only what the case writes.
    std::unique_ptr<QTemporaryDir> m_home;
    QString home() const { return QDir::homePath(); }

    void titleWindow(const QString& title)
    {
        m_workspace->setWindows({{wordPID, 0, title, QRectF(0, 0, 800, 600)}});
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("HOME", QFileInfo(m_home->path()).canonicalFilePath().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
        m_workspace = std::make_shared<FakeWorkspace>();
        RunningApplication word;
        word.processIdentifier = wordPID;
        word.bundleIdentifier = wordID;
        word.localizedName = QStringLiteral("Writer");
        m_workspace->addRunning(word);
        m_accessibility = std::make_shared<FakeAccessibility>();
        m_window = m_accessibility->add({{QStringLiteral("AXTitle"), QString()}});
        m_application = m_accessibility->add({{QStringLiteral("AXFocusedWindow"), m_window}});
        m_accessibility->setApplication(wordPID, m_application);
        m_privacy = std::make_shared<FakePrivacyAccess>();
        m_privacy->accessibilityTrusted = true;
        m_search = std::make_shared<FakeFileSearch>();
        m_search->answer = QStringList();
        Services::install<Workspace>(m_workspace);
        Services::install<Accessibility>(m_accessibility);
        Services::install<PrivacyAccess>(m_privacy);
        Services::install<FileSearch>(m_search);
        m_timers.clear();
        DocumentCapture::setTimerForTesting(
            [this](std::chrono::milliseconds delay, std::function<void()> fire) { m_timers.append({delay, fire}); });
    }

    void cleanup()
    {
        DocumentCapture::setTimerForTesting({});
        Services::clear();
        m_home.reset();
    }

    void uniquePath_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("two folders") << QStringList{"/tmp/A/report.docx", "/tmp/B/report.docx"} << QString();
        QTest::newRow("dot component") << QStringList{"/tmp/A/report.docx", "/tmp/A/./report.docx"}
                                       << QStringLiteral("/tmp/A/report.docx");
        QTest::newRow("dot-dot component") << QStringList{"/tmp/A/x/../report.docx", "/tmp/A/report.docx"}
                                           << QStringLiteral("/tmp/A/report.docx");
        QTest::newRow("one path") << QStringList{"/tmp/A/report.docx"} << QStringLiteral("/tmp/A/report.docx");
        QTest::newRow("empty list") << QStringList() << QString();
    }
    void uniquePath()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, expected);
        const std::optional<QString> found = DocumentCapture::uniquePath(paths);
        QCOMPARE(found.value_or(QString()), expected);
    }

    // A link and the file it names are one file: the answer is the file itself.
    void uniquePathResolvesLinks()
    {
        const QString real = home() + QStringLiteral("/Documents/Report.docx");
        const QString link = home() + QStringLiteral("/Desktop/Report.docx");
        QVERIFY(writeFile(real));
        QDir().mkpath(home() + QStringLiteral("/Desktop"));
        QVERIFY(QFile::link(real, link));
        QCOMPARE(DocumentCapture::uniquePath({link, real}), std::optional(QFileInfo(real).canonicalFilePath()));
        QCOMPARE(DocumentCapture::uniquePath({link}), std::optional(QFileInfo(real).canonicalFilePath()));
    }

    void documentAttributeValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("file URL") << QStringLiteral("file:///tmp/My%20Files/Report.docx")
                                  << QStringLiteral("/tmp/My Files/Report.docx");
        QTest::newRow("file URL with host") << QStringLiteral("file://localhost/tmp/r.docx") << QStringLiteral("/tmp/r.docx");
        QTest::newRow("plain path") << QStringLiteral("/tmp/Report.docx") << QStringLiteral("/tmp/Report.docx");
        QTest::newRow("not a URL") << QStringLiteral("file://[broken/r.docx") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void documentAttributeValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        m_accessibility->set(m_window, QStringLiteral("AXDocument"), value);
        QCOMPARE(DocumentCapture::axDocumentPath(wordID).value_or(QString()), expected);
    }

    // The focused window first, the main window when there is none; nothing without the right to
    // read other applications, or for an application that is not running.
    void windowElement()
    {
        QCOMPARE(DocumentCapture::focusedWindow(wordID), std::optional(m_window));
        const AccessibleElement main = m_accessibility->add();
        m_accessibility->set(m_application, QStringLiteral("AXFocusedWindow"), AXValue());
        m_accessibility->set(m_application, QStringLiteral("AXMainWindow"), main);
        QCOMPARE(DocumentCapture::focusedWindow(wordID), std::optional(main));
        QCOMPARE(DocumentCapture::focusedWindow(QStringLiteral("com.microsoft.Excel")), std::nullopt);
        m_privacy->accessibilityTrusted = false;
        QCOMPARE(DocumentCapture::focusedWindow(wordID), std::nullopt);
    }

    // The accessibility title wins; the window list gives the application's first ordinary
    // window with a name, front to back.
    void frontWindowTitle()
    {
        m_workspace->setWindows({
            {1, 0, QStringLiteral("Other.docx - Someone else"), {}},
            {wordPID, 3, QStringLiteral("Floating palette"), {}},
            {wordPID, 0, QString(), {}},
            {wordPID, 0, QStringLiteral("Report.docx - Writer"), {}},
            {wordPID, 0, QStringLiteral("Older.docx - Writer"), {}},
        });
        QCOMPARE(DocumentCapture::frontWindowTitle(wordID), std::optional(QStringLiteral("Report.docx - Writer")));
        m_accessibility->set(m_window, QStringLiteral("AXTitle"), QStringLiteral("Focused.docx - Writer"));
        QCOMPARE(DocumentCapture::frontWindowTitle(wordID), std::optional(QStringLiteral("Focused.docx - Writer")));
        QCOMPARE(DocumentCapture::focusedWindowTitle(wordID), std::optional(QStringLiteral("Focused.docx - Writer")));
        QCOMPARE(DocumentCapture::frontWindowTitle(QStringLiteral("com.microsoft.Excel")), std::nullopt);
    }

    // A reported path that names an existing file ends resolution; one whose file was deleted
    // does not, and the title takes over.
    void reportedPathThenTitle()
    {
        const QString reported = home() + QStringLiteral("/Reported.docx");
        QVERIFY(writeFile(reported));
        m_accessibility->set(m_window, QStringLiteral("AXDocument"), QUrl::fromLocalFile(reported).toString());
        titleWindow(QStringLiteral("Report.docx - Writer"));
        const QString titled = home() + QStringLiteral("/Documents/Report.docx");
        QVERIFY(writeFile(titled));
        QCOMPARE(awaitTask(DocumentCapture::resolvePath(wordID)), std::optional(reported));
        QVERIFY(m_search->queries.isEmpty());

        QVERIFY(QFile::remove(reported));
        QCOMPARE(awaitTask(DocumentCapture::resolvePath(wordID)), std::optional(titled));
        QCOMPARE(m_search->queries, QStringList{QStringLiteral("Report.docx")});
    }

    // A window that hides the extension names no file: none, and nobody is asked.
    void titleWithoutExtensionGivesNone()
    {
        QVERIFY(writeFile(home() + QStringLiteral("/Report.docx")));
        titleWindow(QStringLiteral("Report - Writer"));
        QCOMPARE(awaitTask(DocumentCapture::resolvePath(wordID)), std::nullopt);
        QVERIFY(m_search->queries.isEmpty());
        QVERIFY(m_timers.isEmpty());
        titleWindow(QString());
        QCOMPARE(awaitTask(DocumentCapture::resolvePath(wordID)), std::nullopt);
    }

    // Two files of the name in the index is an ambiguous name: none, and the folders are not
    // scanned (the one file in the home would have answered).
    void ambiguousIndexAnswerEndsResolution()
    {
        QVERIFY(writeFile(home() + QStringLiteral("/Documents/Report.docx")));
        m_search->answer = QStringList{QStringLiteral("/tmp/A/Report.docx"), QStringLiteral("/tmp/B/Report.docx")};
        QCOMPARE(awaitTask(DocumentCapture::mdfind(QStringLiteral("Report.docx"))), std::nullopt);
        m_search->answer = QStringList{QStringLiteral("/tmp/A/Report.docx"), QStringLiteral("/tmp/A/./Report.docx")};
        QCOMPARE(awaitTask(DocumentCapture::mdfind(QStringLiteral("Report.docx"))),
                 std::optional(QStringLiteral("/tmp/A/Report.docx")));
    }

    // An index that never answers is given up after 3 s; the scan then decides. The query
    // finishes once: an answer after the time-out changes nothing.
    void silentIndexLetsTheScanDecide()
    {
        const QString file = home() + QStringLiteral("/Documents/Report.docx");
        QVERIFY(writeFile(file));
        m_search->answer.reset();
        QCoro::Task<std::optional<QString>> task = DocumentCapture::mdfind(QStringLiteral("report.DOCX"));
        std::optional<std::optional<QString>> result;
        int resumed = 0;
        QCoro::Task<> waiter = collect(&task, &result, &resumed);
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 0);
        QCOMPARE(m_timers.size(), 1);
        QCOMPARE(m_timers.first().first, std::chrono::milliseconds(3000));
        m_timers.first().second();
        QTRY_COMPARE(resumed, 1);
        QCOMPARE(result, std::optional(std::optional(file)));
        m_search->pending({QStringLiteral("/tmp/late.docx")}); // too late: nothing resumes twice
        m_timers.first().second();
    }

    // An answer before the time-out wins; the time-out firing later does nothing.
    void indexAnswerBeforeTheTimeOut()
    {
        m_search->answer.reset();
        QCoro::Task<QStringList> task = DocumentCapture::spotlight(QStringLiteral("Report.docx"));
        int resumed = 0;
        std::optional<QStringList> paths;
        QCoro::Task<> waiter = collect(&task, &paths, &resumed);
        QCOMPARE(m_timers.size(), 1);
        m_search->pending({QStringLiteral("/tmp/A/Report.docx")});
        QCOMPARE(resumed, 1);
        m_timers.first().second();
        m_search->pending({QStringLiteral("/tmp/B/Report.docx")});
        QCOMPARE(resumed, 1);
        QCOMPARE(paths, std::optional(QStringList{QStringLiteral("/tmp/A/Report.docx")}));

        // An index that cannot start answers at once with nothing.
        m_search->startSucceeds = false;
        QCOMPARE(awaitTask(DocumentCapture::spotlight(QStringLiteral("Report.docx"))), QStringList());
    }

    void folderScan()
    {
        const QString documents = home() + QStringLiteral("/Documents");
        QVERIFY(writeFile(documents + QStringLiteral("/Report.docx")));
        // Reached through the home and through its documents folder: one text, one file.
        const QStringList roots{home(), documents, home() + QStringLiteral("/Missing")};
        QCOMPARE(DocumentCapture::filesystemScan(QStringLiteral("REPORT.docx"), roots, 1000),
                 std::optional(documents + QStringLiteral("/Report.docx")));
        // A second file of the name anywhere makes it ambiguous.
        QVERIFY(writeFile(home() + QStringLiteral("/Downloads/report.docx")));
        QCOMPARE(DocumentCapture::filesystemScan(QStringLiteral("Report.docx"), roots, 1000), std::nullopt);
        QCOMPARE(awaitTask(DocumentCapture::mdfind(QStringLiteral("Report.docx"))), std::nullopt);
        QVERIFY(QFile::remove(home() + QStringLiteral("/Downloads/report.docx")));
        QCOMPARE(awaitTask(DocumentCapture::mdfind(QStringLiteral("Report.docx"))),
                 std::optional(documents + QStringLiteral("/Report.docx")));
    }

    // Links are not followed, and each root examines no more entries than its budget.
    void folderScanKeepsItsBounds()
    {
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.path();
        QVERIFY(writeFile(outside + QStringLiteral("/Report.docx")));
        const QString root = home() + QStringLiteral("/root");
        QVERIFY(QDir().mkpath(root));
        QVERIFY(QFile::link(outside, root + QStringLiteral("/linked")));
        QCOMPARE(DocumentCapture::filesystemScan(QStringLiteral("Report.docx"), {root}, 1000), std::nullopt);
        QVERIFY(QFile::remove(root + QStringLiteral("/linked")));

        // "sub", then "sub/Report.docx".
        QVERIFY(writeFile(root + QStringLiteral("/sub/Report.docx")));
        QCOMPARE(DocumentCapture::filesystemScan(QStringLiteral("Report.docx"), {root}, 1), std::nullopt);
        QCOMPARE(DocumentCapture::filesystemScan(QStringLiteral("Report.docx"), {root}, 2),
                 std::optional(root + QStringLiteral("/sub/Report.docx")));
        // The budget is per root: a second root starts its own count.
        QCOMPARE(DocumentCapture::filesystemScan(QStringLiteral("Report.docx"), {root, root + QStringLiteral("/sub")}, 1),
                 std::optional(root + QStringLiteral("/sub/Report.docx")));
    }

    // The desktop's recently-used list answers for the index: the files of that name that still
    // exist, wherever they lie, newest use first.
    void recentlyUsedListAnswersForTheIndex()
    {
        const QString elsewhere = m_home->filePath(QStringLiteral("mnt/usb"));
        QVERIFY(writeFile(home() + QStringLiteral("/Documents/Report.docx")));
        QVERIFY(writeFile(elsewhere + QStringLiteral("/Report.DOCX")));
        QVERIFY(writeFile(home() + QStringLiteral("/Notes.docx")));
        const QString list = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/recently-used.xbel");
        const auto bookmark = [](const QString& href, const char* modified) {
            return QStringLiteral("<bookmark href=\"%1\" added=\"2026-01-01T08:00:00.000000Z\" modified=\"%2\" "
                                  "visited=\"2026-01-01T08:00:00.000000Z\"><info/></bookmark>")
                .arg(href, QLatin1String(modified));
        };
        const QString xbel = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><xbel version=\"1.0\">")
            + bookmark(QUrl::fromLocalFile(home() + QStringLiteral("/Documents/Report.docx")).toString(QUrl::FullyEncoded), "2026-03-01T10:00:00.000000Z")
            + bookmark(QUrl::fromLocalFile(elsewhere + QStringLiteral("/Report.DOCX")).toString(QUrl::FullyEncoded), "2026-03-02T10:00:00.000000Z")
            + bookmark(QUrl::fromLocalFile(home() + QStringLiteral("/gone/Report.docx")).toString(QUrl::FullyEncoded), "2026-03-03T10:00:00.000000Z")
            + bookmark(QStringLiteral("https://example.com/Report.docx"), "2026-03-04T10:00:00.000000Z")
            + bookmark(QUrl::fromLocalFile(home() + QStringLiteral("/Notes.docx")).toString(QUrl::FullyEncoded), "2026-03-05T10:00:00.000000Z")
            + QStringLiteral("</xbel>");
        QVERIFY(writeFile(list, xbel.toUtf8()));

        const QStringList expected{elsewhere + QStringLiteral("/Report.DOCX"), home() + QStringLiteral("/Documents/Report.docx")};
        QCOMPARE(LinuxFileSearch::recentlyUsed(list, QStringLiteral("report.docx")), expected);
        Services::install<FileSearch>(std::make_shared<LinuxFileSearch>());
        QCOMPARE(awaitTask(DocumentCapture::spotlight(QStringLiteral("Report.docx"))), expected);
        QCOMPARE(awaitTask(DocumentCapture::spotlight(QStringLiteral("Notes.docx"))), QStringList{home() + QStringLiteral("/Notes.docx")});

        // A damaged list gives what it held before the damage; a missing one, nothing.
        QVERIFY(writeFile(list, xbel.left(xbel.indexOf(QStringLiteral("<bookmark href=\"https"))).toUtf8() + "<bookmark href=\""));
        QCOMPARE(LinuxFileSearch::recentlyUsed(list, QStringLiteral("Report.docx")), expected);
        QFile::remove(list);
        QCOMPARE(LinuxFileSearch::recentlyUsed(list, QStringLiteral("Report.docx")), QStringList());
    }

    // A same-named file in the Trash does not make the folder scan ambiguous.
    void folderScanSkipsTheTrash()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(writeFile(data + QStringLiteral("/Trash/files/Report.docx")));
        QVERIFY(writeFile(home() + QStringLiteral("/Documents/Report.docx")));
        QVERIFY(writeFile(home() + QStringLiteral("/disk/.Trash-0/files/Report.docx")));
        QCOMPARE(DocumentCapture::filesystemScan(QStringLiteral("Report.docx"), {home(), data}, 1000),
                 std::optional(home() + QStringLiteral("/Documents/Report.docx")));
        QDir(data + QStringLiteral("/Trash")).removeRecursively();
    }

    void scanRootsStartAtHome()
    {
        const QStringList roots = DocumentCapture::scanRoots();
        QCOMPARE(roots.first(), home());
        QCOMPARE(roots.size(), QSet<QString>(roots.begin(), roots.end()).size());
    }
};

QTEST_GUILESS_MAIN(TestDocumentResolution)
#include "tst_DocumentResolution.moc"
