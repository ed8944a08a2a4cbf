// The front document found on a real X11 desktop: a window that calls itself a word processor
// and names its document in its title, the workspace's window list, the accessibility bus (which
// this window does not speak) and a folder scan of a temporary home.

#include "Capture/CaptureKind.h"
#include "Capture/CaptureRouter.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Platform/FileSearch.h"
#include "Platform/Linux/LinuxAccessibility.h"
#include "Platform/Linux/LinuxWorkspace.h"
#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using TestSupport::awaitTask;
using TestSupport::ZipEntry;

namespace {

// The same identifier goes into frontWindowTitle(), resolvePath(), capture() and the router, and
// must come back as the page's appBundleID, although the window on the screen belongs to an xterm.
const QString wpsID = QStringLiteral("com.kingsoft.wpsoffice.mac");

// Makes one paragraph of one run for each text. The texts go in unescaped, so a text with an
// ampersand or an angle bracket would break the XML.
QByteArray documentXml(const QStringList& texts)
{
    QString body;
    for (const QString& text : texts)
        body += QStringLiteral("<w:p><w:r><w:t>") + text + QStringLiteral("</w:t></w:r></w:p>");
    return (QStringLiteral("<?xml version=\"1.0\"?><w:document xmlns:w=\"urn:w\"><w:body>") + body
            + QStringLiteral("</w:body></w:document>"))
        .toUtf8();
}

} // namespace

// QtTest runs the slots in the order they are declared, and they share one window and one path.
// initTestCase() sets up HOME, the services and the window; the first test writes a good
// Report.docx at m_report; the last one overwrites that file with damaged bytes, so it has to stay
// behind the test that reads it.
class TestFrontDocumentX11 : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Its window is what makes the document "front"; it closes by itself when the 120 second sleep
    // ends, so the tests have to be done by then.
    QProcess m_terminal;
    std::shared_ptr<Platform::LinuxWorkspace> m_workspace;
    QString m_report;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // HOME has to be set before QDir::homePath() is asked below. The path is made canonical
        // first because the resolved path is later compared with m_report as a plain string, and a
        // symbolic link in the temporary path could make two spellings of one file.
        qputenv("HOME", QFile::encodeName(QFileInfo(m_home.path()).canonicalFilePath()));
        m_report = QDir::homePath() + QStringLiteral("/Documents/Report.docx");
        // Makes just the folder; the report itself is written by the tests.
        QVERIFY(QDir().mkpath(QFileInfo(m_report).absolutePath()));
        // Another document of another name, which must not confuse the scan.
        QVERIFY(QDir().mkpath(QDir::homePath() + QStringLiteral("/Downloads")));
        QVERIFY(TestSupport::writeZip(QDir::homePath() + QStringLiteral("/Downloads/Other.docx"),
                                      {ZipEntry::file(QStringLiteral("word/document.xml"), documentXml({"Other"}))}));

        Platform::Services::install<Platform::OfficeArchives>(std::make_shared<Platform::LibzipOfficeArchives>());
        m_workspace = std::make_shared<Platform::LinuxWorkspace>();
        // A failed QVERIFY leaves initTestCase(), and QtTest then skips the tests, so a desktop
        // without a usable window list shows up here and not as a missing title later.
        QVERIFY(m_workspace->isAvailable());
        Platform::Services::install<Platform::Workspace>(m_workspace);
        Platform::Services::install<Platform::Accessibility>(std::make_shared<Platform::LinuxAccessibility>());
        Platform::Services::install<Platform::PrivacyAccess>(std::make_shared<Platform::LinuxPrivacyAccess>());
        Platform::Services::install<Platform::FileSearch>(std::make_shared<Platform::LinuxFileSearch>());

        // The -name and -class options set the window's class strings and -T its title. The -e
        // option has to come last, since xterm takes everything after it as the command to run.
        m_terminal.start(QStringLiteral("xterm"),
                         {QStringLiteral("-name"), QStringLiteral("libreoffice-writer"), QStringLiteral("-class"),
                          QStringLiteral("libreoffice-writer"), QStringLiteral("-T"),
                          QStringLiteral("Report.docx - LibreOffice Writer"), QStringLiteral("-e"),
                          QStringLiteral("sleep"), QStringLiteral("120")});
        QVERIFY(m_terminal.waitForStarted(10000));
        // A started process has no window yet, so the title is polled for up to ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(DocumentCapture::frontWindowTitle(wpsID)
                                     == std::optional(QStringLiteral("Report.docx - LibreOffice Writer")),
                                 10000);
    }

    void cleanupTestCase()
    {
        // kill() only sends the signal; waiting lets the process end before QProcess is destroyed.
        m_terminal.kill();
        m_terminal.waitForFinished(5000);
        Platform::Services::clear();
    }

    void resolvesAndCapturesTheDocument()
    {
        // The third paragraph has a single character and must be missing from the captured texts
        // below.
        QVERIFY(TestSupport::writeZip(
            m_report, {ZipEntry::file(QStringLiteral("[Content_Types].xml"), "<Types/>"),
                       ZipEntry::file(QStringLiteral("word/document.xml"),
                                      documentXml({QStringLiteral("Quarterly report"), QStringLiteral("Sales rose."),
                                                   QStringLiteral("x")}))}));
        QCOMPARE(awaitTask(DocumentCapture::resolvePath(wpsID)), std::optional(m_report));

        // The last argument limits the number of paragraphs: 50 is well above the two that count,
        // while the routed call below passes 1 and gets just the first.
        const std::optional<CapturedPage> page
            = awaitTask(DocumentCapture::capture(QStringLiteral("LibreOffice Writer"), wpsID, 50));
        QVERIFY(page);
        QCOMPARE(page->kind, CaptureKind(CaptureKind::document));
        QCOMPARE(page->appName, QStringLiteral("LibreOffice Writer"));
        QCOMPARE(page->appBundleID, wpsID);
        QCOMPARE(page->title, QStringLiteral("Report.docx"));
        QCOMPARE(page->url, std::optional(m_report));
        QCOMPARE(page->texts(), (QStringList{QStringLiteral("Quarterly report"), QStringLiteral("Sales rose.")}));
        // Block ids start at 0, so the second of two blocks has id 1.
        QCOMPARE(page->blocks.last().id, 1);
        QCOMPARE(page->truncatedTotal, 0);
        QVERIFY(!page->partial);
        QCOMPARE(page->warning,
                 std::optional(Lf("Document file read directly: %1$@ (more accurate than OCR)", QStringLiteral("Report.docx"))));

        // The capture router's document method is this capture.
        const std::optional<CapturedPage> routed
            = awaitTask(CaptureRouter::defaultMethods().document(QStringLiteral("LibreOffice Writer"), wpsID, 1, {}));
        QVERIFY(routed);
        QCOMPARE(routed->texts(), QStringList{QStringLiteral("Quarterly report")});
        // Stopping at the limit of 1 leaves "Sales rose." out, yet truncatedTotal stays 0.
        QCOMPARE(routed->truncatedTotal, 0);
    }

    // A damaged package is logged and gives no page; nothing is thrown.
    void damagedDocumentGivesNoPage()
    {
        // The file keeps its name, so the window title still leads to it and the failure comes
        // from reading the package, not from finding it.
        QFile damaged(m_report);
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The bytes start like a zip entry, but no archive follows.
        QVERIFY(damaged.write("PK\x03\x04 this is not a package") > 0);
        damaged.close();
        // Drops the records of earlier captures, so that a match below comes from this one.
        LogCapture::clear();
        QCOMPARE(awaitTask(DocumentCapture::capture(QStringLiteral("LibreOffice Writer"), wpsID, 50)), std::nullopt);
        bool logged = false;
        // One matching record is enough. The text compared ends at the colon; the reason after it
        // is left open.
        for (const LogCapture::Record& record : LogCapture::take())
            logged = logged || record.text.contains(QStringLiteral("document parse failed for ") + m_report + QStringLiteral(": "));
        QVERIFY(logged);
    }
};

QTEST_MAIN(TestFrontDocumentX11)
#include "tst_FrontDocumentX11.moc"
