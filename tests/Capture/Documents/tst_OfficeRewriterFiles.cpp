// The Office rewriter on documents LibreOffice made: a copy, an in-place replacement and its
// rollback on a docx (body, header, footer, table), an 11-slide pptx and an xlsx with a formula;
// LibreOffice then re-opens every copy, and xmllint reads every rewritten member.
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Documents/OfficeRewriter.h"
#include "Platform/DocumentBackends.h"
#include "Translate/TranslateError.h"

#include "support/AwaitTask.h"
#include "support/LibreOffice.h"
#include "support/StoredZipEntries.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <QTest>


using TestSupport::LibreOffice::convert;
using TestSupport::LibreOffice::flatDocument;

namespace {

// A coroutine that never suspends: it yields one output per input, in input order. The ZH[…]
// wrapper keeps the source text readable inside the translation, so a later search can tell which
// source a translation came from.
QCoro::Task<QStringList> tagAll(QStringList texts)
{
    QStringList out;
    for (const QString& text : texts)
        out << QStringLiteral("ZH[") + text + QLatin1Char(']');
    co_return out;
}

// Answers the first text with a single character, which then no longer counts as a paragraph.
QCoro::Task<QStringList> firstShrunk(QStringList texts)
{
    // Starts from the tagged list, so the texts after the first still look like ordinary
    // translations and the count is unchanged. The emptiness check is needed because first() may
    // not be called on an empty list.
    QStringList out = co_await tagAll(texts);
    if (!out.isEmpty())
        out.first() = QStringLiteral("甲");
    co_return out;
}

// The text goes into the markup unescaped, so callers pass XML-escaped text, such as "Closing
// words &amp;amp; thanks".
QString paragraph(const QString& text)
{
    return QStringLiteral("<text:p>") + text + QStringLiteral("</text:p>");
}

QString cell(const QString& text)
{
    return QStringLiteral("<table:table-cell office:value-type=\"string\">") + paragraph(text) + QStringLiteral("</table:table-cell>");
}

// Runs a program to its end and returns what it printed, with standard error merged in so that
// diagnostics reach the test's failure message. The null standard input gives a program that reads
// from it an immediate end of file instead of a wait. A failure gets a prefix, so it can never be
// mistaken for silent success even if the program printed nothing.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends here too. The exit code is looked at only after the process has finished.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("FAILED: ") + QString::fromUtf8(process.readAll());
    return QString::fromUtf8(process.readAll());
}

} // namespace

class TestOfficeRewriterFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Drives the rewriter's coroutine to its end with tagAll as the translator. Without a
    // replacement it translates, either into a copy or over the source; with one it puts the given
    // sources back. Exceptions pass through to the caller, which refused() relies on.
    OfficeRewriteResult rewrite(const QString& path, const QString& ext, bool inPlace,
                                std::optional<OfficeReplacement> replacement = std::nullopt)
    {
        return TestSupport::awaitTask(OfficeRewriter::translatedCopy(path, ext, QStringLiteral("zh"), inPlace, std::move(replacement),
                                                                     false, tagAll, {}, {}));
    }

    // True only for a TranslateError of kind badResponse; another kind, or no exception, gives
    // false. A rewrite that is not refused has already changed the file by then, so callers also
    // compare the bytes afterwards.
    bool refused(const QString& path, const QString& ext, const OfficeReplacement& replacement)
    {
        try {
            rewrite(path, ext, true, replacement);
        } catch (const TranslateError& error) {
            return error.kind() == TranslateError::Kind::badResponse;
        }
        return false;
    }

    // Every rewritten member of `copy` passes xmllint, and every other member keeps its stored
    // bytes, all in the source's order.
    void checkPackage(const QString& source, const QString& copy, const OfficeWrittenRecord& written)
    {
        QStringList rewritten;
        for (const OfficeMemberDigests& member : written)
            rewritten << member.member;
        const QList<TestSupport::StoredZipEntry> before = TestSupport::storedZipEntries(source);
        const QList<TestSupport::StoredZipEntry> after = TestSupport::storedZipEntries(copy);
        // A difference in count returns from here before the loop, which uses the same index for
        // both lists.
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after.at(i).name, before.at(i).name);
            // Rewritten members are matched by name and position alone, since their content is
            // meant to differ.
            if (!rewritten.contains(before.at(i).name))
                QCOMPARE(after.at(i), before.at(i));
        }
        OfficePackage package = OfficePackage::open(copy);
        for (const QString& member : rewritten) {
            // One scratch file, overwritten on each round; the failure message therefore carries
            // the member name, which the file name does not tell.
            const QString file = m_dir.filePath(QStringLiteral("lint.xml"));
            QVERIFY(TestFiles::write(file, package.read(member)));
            // With --noout xmllint prints nothing for well-formed input, so any output at all
            // counts as a failure. --nonet keeps it from fetching anything over the network.
            const QString lint = run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), file});
            QVERIFY2(lint.isEmpty(), qPrintable(member + QStringLiteral(": ") + lint));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Child processes inherit this, so temporary files that follow TMPDIR land in the test's
        // own folder and go away with it. It has to be set before the first program is started.
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        Platform::installDocumentBackends();
    }

    // Takes each document through one sequence on the same file: copy, replace in place, two
    // refused rollbacks, then the accepted one. The order matters, because the file ends up with
    // its original texts and the docx checks after the loop start from that state.
    void copyReplaceAndRollBack()
    {
        const QString out = m_dir.filePath(QStringLiteral("made"));
        const QString header = QStringLiteral("<office:master-styles><style:master-page style:name=\"Standard\">"
                                              "<style:header>%1</style:header><style:footer>%2</style:footer>"
                                              "</style:master-page></office:master-styles>")
                                   .arg(paragraph(QStringLiteral("Running header")), paragraph(QStringLiteral("Page footer")));
        // The table sits between two paragraphs, so its cell texts have neighbours on both sides.
        // The escaped ampersand makes one text that must be unescaped for the translator and
        // escaped again when written.
        const QString body = paragraph(QStringLiteral("Opening words of the letter"))
            + QStringLiteral("<table:table table:name=\"Grid\"><table:table-column table:number-columns-repeated=\"2\"/>"
                             "<table:table-row>%1%2</table:table-row></table:table>")
                  .arg(cell(QStringLiteral("North west")), cell(QStringLiteral("North east")))
            + paragraph(QStringLiteral("Closing words &amp; thanks"));
        TestFiles::write(m_dir.filePath(QStringLiteral("letter.fodt")), flatDocument(QStringLiteral("text"), header, body));

        QString slides;
        // Eleven slides reach two-digit numbers, where alphabetical order (1, 10, 11, 2) and
        // numeric order part. The chained arg calls fill %1 first and then %2.
        for (int i = 1; i <= 11; ++i)
            slides += QStringLiteral("<draw:page draw:name=\"page%1\" draw:master-page-name=\"Default\">"
                                     "<draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"20cm\" svg:height=\"3cm\">"
                                     "<draw:text-box>%2</draw:text-box></draw:frame></draw:page>")
                          .arg(i)
                          .arg(paragraph(QStringLiteral("Slide number %1").arg(i)));
        const QString layout = QStringLiteral(
            "<office:automatic-styles><style:page-layout style:name=\"PM1\"><style:page-layout-properties"
            " fo:page-width=\"28cm\" fo:page-height=\"15.75cm\"/></style:page-layout></office:automatic-styles>"
            "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"PM1\"/></office:master-styles>");
        TestFiles::write(m_dir.filePath(QStringLiteral("deck.fodp")), flatDocument(QStringLiteral("presentation"), layout, slides));

        // Mixes strings with a plain number and a formula: B1 holds 42 and C1 holds B1*2 with its
        // result 84 stored beside it. The second row gives one more string after the formula.
        const QString sheet = QStringLiteral(
            "<table:table table:name=\"Figures\"><table:table-column table:number-columns-repeated=\"3\"/>"
            "<table:table-row>%1<table:table-cell office:value-type=\"float\" office:value=\"42\"><text:p>42</text:p></table:table-cell>"
            "<table:table-cell table:formula=\"of:=[.B1]*2\" office:value-type=\"float\" office:value=\"84\"><text:p>84</text:p>"
            "</table:table-cell></table:table-row><table:table-row>%2</table:table-row></table:table>")
                                  .arg(cell(QStringLiteral("Quarterly total")), cell(QStringLiteral("Plain label")));
        TestFiles::write(m_dir.filePath(QStringLiteral("figures.fods")), flatDocument(QStringLiteral("spreadsheet"), QString(), sheet));

        struct Case {
            QString path;
            QString ext;
        };
        // value(0) gives an empty path when a conversion produced nothing, which the loop then
        // reports. The order docx, pptx, xlsx is relied on below, by cases.at(0) and by the list
        // of expected PDF texts.
        const QList<Case> cases{
            {convert({m_dir.filePath(QStringLiteral("letter.fodt"))}, QStringLiteral("docx"), out).value(0), QStringLiteral("docx")},
            {convert({m_dir.filePath(QStringLiteral("deck.fodp"))}, QStringLiteral("pptx"), out).value(0), QStringLiteral("pptx")},
            {convert({m_dir.filePath(QStringLiteral("figures.fods"))}, QStringLiteral("xlsx"), out).value(0), QStringLiteral("xlsx")},
        };
        QStringList copies;
        for (const Case& item : cases) {
            QVERIFY(!item.path.isEmpty());
            const QByteArray original = TestFiles::read(item.path);
            // The in-place replacement overwrites item.path, so the package check after it needs
            // this separate copy of the original to compare with.
            const QString kept = m_dir.filePath(QStringLiteral("original.") + item.ext);
            QVERIFY(TestFiles::write(kept, original));
            // Read before anything is changed, as the reference for the rollback. The limit of
            // 1000 is far above what these documents hold, so nothing is cut off.
            const QStringList blocks = DocumentCapture::extractBlocks(item.path, item.ext, 1000);

            const OfficeRewriteResult copy = rewrite(item.path, item.ext, false);
            QCOMPARE(TestFiles::read(item.path), original);
            checkPackage(item.path, copy.url.toLocalFile(), copy.written);
            copies << copy.url.toLocalFile();

            const OfficeRewriteResult replaced = rewrite(item.path, item.ext, true);
            QCOMPARE(replaced.sources, copy.sources);
            checkPackage(kept, item.path, replaced.written);
            const QByteArray translated = TestFiles::read(item.path);
            // Two lists that differ from the file's texts in number, one short by one and one long
            // by one. Both must be refused before anything is written, hence the byte comparison
            // after them.
            QStringList shortList = replaced.sources;
            shortList.removeLast();
            QVERIFY(refused(item.path, item.ext, {shortList, replaced.written}));
            QVERIFY(refused(item.path, item.ext, {replaced.sources + QStringList{QStringLiteral("extra")}, replaced.written}));
            QCOMPARE(TestFiles::read(item.path), translated);

            // tagAll is still passed here, yet the original texts must come back: the
            // replacement's texts win over the translator. The comparison is by extracted text,
            // not by bytes.
            rewrite(item.path, item.ext, true, OfficeReplacement{replaced.sources, replaced.written});
            QCOMPARE(DocumentCapture::extractBlocks(item.path, item.ext, 1000), blocks);
            QCOMPARE(TestSupport::storedZipEntries(item.path).size(), TestSupport::storedZipEntries(copy.url.toLocalFile()).size());
        }

        // The header and the footer were translated along with the body, in that order.
        const QStringList docxSources = rewrite(cases.at(0).path, QStringLiteral("docx"), false).sources;
        QCOMPARE(docxSources.mid(docxSources.size() - 2), (QStringList{QStringLiteral("Running header"), QStringLiteral("Page footer")}));

        // A one-character translation would shift every later text of a rollback: refused.
        const OfficeRewriteResult shrunk = TestSupport::awaitTask(OfficeRewriter::translatedCopy(
            cases.at(0).path, QStringLiteral("docx"), QStringLiteral("zh"), true, std::nullopt, false, firstShrunk, {}, {}));
        const QByteArray shrunkBytes = TestFiles::read(cases.at(0).path);
        QVERIFY(refused(cases.at(0).path, QStringLiteral("docx"), {shrunk.sources, shrunk.written}));
        QCOMPARE(TestFiles::read(cases.at(0).path), shrunkBytes);

        // LibreOffice re-opens every copy, and the translations are in them.
        const QStringList pdfs = convert(copies, QStringLiteral("pdf"), m_dir.filePath(QStringLiteral("pdf")));
        QCOMPARE(pdfs.size(), 3);
        // In the order of the cases. Each is a text from the end of its document, so a translation
        // that stopped early would be noticed; the ampersand appears here as a reader sees it.
        const QStringList expected{QStringLiteral("ZH[Closing words & thanks]"), QStringLiteral("ZH[Slide number 11]"),
                                   QStringLiteral("ZH[Plain label]")};
        for (int i = 0; i < 3; ++i) {
            const QString text = run(QStringLiteral("pdftotext"), {pdfs.at(i), QStringLiteral("-")});
            QVERIFY2(text.contains(expected.at(i)), qPrintable(text));
        }
    }

    // LibreOffice's own lock: taken while a LibreOffice holds the document, stale once that
    // LibreOffice is killed and the lock stays behind.
    void libreOfficeLockGoesStaleWithItsOwner()
    {
        const QString folder = m_dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/notes.txt");
        QVERIFY(TestFiles::write(path, "Some words"));
        // LibreOffice puts its lock beside the document, named after it: ".~lock." + "notes.txt" +
        // "#".
        const QString lock = folder + QStringLiteral("/.~lock.notes.txt#");
        QProcess office;
        office.setStandardInputFile(QProcess::nullDevice());
        // A profile of its own keeps this soffice from handing the file to a LibreOffice already
        // running for the user. Its path also marks the processes to be killed below.
        office.start(QStringLiteral("soffice"), {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                                 QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("holder"))).toString(),
                                                 path});
        QVERIFY(office.waitForStarted());
        // A started process has not loaded the document yet, so the lock is polled for, up to a
        // minute.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 60000);
        QVERIFY(OfficeRewriter::isLocked(path));
        // soffice starts soffice.bin beneath it: both go, by the ids of the processes with this
        // test's own profile.
        const QByteArray holder = QFile::encodeName(m_dir.filePath(QStringLiteral("holder")));
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
            // Numeric folder names are the processes. One that ended since the listing merely
            // fails to open and is skipped. SIGKILL leaves LibreOffice no chance to remove its
            // lock, which is how the stale lock comes about.
            if (pid.at(0).isDigit() && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(holder))
                ::kill(pid_t(pid.toLongLong()), SIGKILL);
        }
        office.waitForFinished();
        // waitForFinished covers only the process started here; soffice.bin beneath it may take a
        // moment longer to vanish, so its profile is polled for.
        QTRY_VERIFY(OfficeRewriter::runningLibreOfficeProfiles().filter(QStringLiteral("holder")).isEmpty());
        // Without this the last check would prove little, since a removed lock would make the
        // document count as unlocked as well.
        QVERIFY(QFileInfo::exists(lock));
        QVERIFY(!OfficeRewriter::isLocked(path));
    }
};

QTEST_GUILESS_MAIN(TestOfficeRewriterFiles)
#include "tst_OfficeRewriterFiles.moc"
