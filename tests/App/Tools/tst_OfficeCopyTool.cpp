// `veltora-pro --office-copy` as a user runs it from a terminal: the built executable translates
// a real docx through the user's own endpoint (a loopback chat server here), writes the copy
// beside it and asks the desktop to open it (a recorder stands in for the office suite); in
// place with a rollback it gives the source texts back; an endpoint that fails leaves the
// document as it was.
#include "support/ChatCompletionFixtures.h"
#include "support/LoopbackHttpServer.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The two paragraphs differ, so a swapped or repeated translation shows up when the lists are
// compared in order.
const QStringList sourceTexts{QStringLiteral("第一段落的文字。"), QStringLiteral("第二段落的文字。")};

// Makes one paragraph with one run for each text. The texts go in unescaped, so they must not
// contain & or <; paragraphs() relies on the same limit, as it stops at < and decodes no entities.
QString documentXml(const QStringList& texts)
{
    QString body;
    for (const QString& text : texts)
        body += QStringLiteral("<w:p><w:r><w:t>") + text + QStringLiteral("</w:t></w:r></w:p>");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
                          "xmlns:w=\"urn:w\"><w:body>")
        + body + QStringLiteral("<w:sectPr/></w:body></w:document>");
}

QStringList paragraphs(const QString& path)
{
    // Read as any other program reads the package.
    QProcess unzip;
    // The -p option sends the entry to standard output, so nothing is unpacked to disk. If unzip
    // is absent, slow or fails, the caller gets the single text "unreadable", which shows up in
    // the failed comparison.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/document.xml")});
    if (!unzip.waitForFinished(10000) || unzip.exitCode() != 0)
        return {QStringLiteral("unreadable")};
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    QStringList texts;
    // Matches come in document order, so the list keeps the order of the paragraphs. The pattern
    // takes a bare <w:t> tag; a text element with attributes would not be counted.
    for (auto it = QRegularExpression(QStringLiteral("<w:t>([^<]*)</w:t>")).globalMatch(xml); it.hasNext();)
        texts.append(it.next().captured(1));
    return texts;
}

} // namespace

// The tool runs as a separate process and calls back into the server that lives here. A test picks
// the server's behaviour through m_fail and m_echo before runTool(), then judges the printed
// lines, the files in m_root and, for the copy, the recorder's log. Server, preferences and
// desktop entries are set up once and shared by all tests.
class tst_OfficeCopyTool : public QObject {
    Q_OBJECT

    LoopbackHttpServer m_server;
    // Holds the document, its copies, the recorder script and the log, and is deleted with the
    // test object.
    QTemporaryDir m_root;
    QString m_opened; // the recorder's log
    // Makes the server answer 500. It is tested before m_echo, so it wins if both are set.
    bool m_fail = false;
    // Makes the server return the texts unchanged instead of putting "EN " in front of them.
    bool m_echo = false;

    // Writes a fresh document under a fixed name. The space in it exercises the passing of paths,
    // and the upper-case extension shows that the tool accepts it. A failure ends the run through
    // qFatal, because QVERIFY returns without a value and cannot be used in a function that
    // returns a string.
    QString writeDocument(const QStringList& texts = sourceTexts)
    {
        const QString path = m_root.filePath(QStringLiteral("Quarterly Report.DOCX"));
        QFile::remove(path);
        const QList<TestSupport::ZipEntry> entries{
            TestSupport::ZipEntry::file(QStringLiteral("[Content_Types].xml"), "<Types/>"),
            TestSupport::ZipEntry::file(QStringLiteral("word/document.xml"), documentXml(texts).toUtf8())};
        if (!TestSupport::writeZip(path, entries))
            qFatal("cannot write the document");
        return path;
    }

    // Returns the tool's output lines. A timeout or a non-zero exit becomes one line such as
    // "status 1", which matches neither COPY_OK nor COPY_FAIL and so appears in the failure
    // message. Output comes back for exit code 0 only, so the tests that expect COPY_FAIL also
    // require the tool to exit with 0.
    QStringList runTool(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), arguments);
        // The endpoint answers from this process: its event loop turns while the tool runs.
        QElapsedTimer clock;
        clock.start();
        // A blocking waitForFinished would stop this event loop, the server could not answer and
        // the tool would wait for its translation. The loop therefore turns in slices of 50 ms,
        // for up to 60 seconds.
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 60000)
            QTest::qWait(50);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return {QStringLiteral("timed out")};
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {QStringLiteral("status %1").arg(process.exitCode())};
        return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The desktop starts the recorder on its own, so the log may appear after the tool has ended.
    // This polls up to 150 times, 100 ms apart, about 15 seconds, and returns once count lines are
    // there. When time runs out it returns what it has, and the caller's comparison fails.
    QStringList opened(qsizetype count)
    {
        QStringList lines;
        for (int i = 0; i < 150; ++i) {
            QFile file(m_opened);
            if (file.open(QIODevice::ReadOnly))
                lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() >= count)
                break;
            QTest::qWait(100);
        }
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        PreferencesSandbox::reset();
        QVERIFY(m_root.isValid());
        QVERIFY(m_server.listen());
        // The flags are read at each request, so a change made by a test applies to its next run
        // without a new handler.
        m_server.setHandler([this](const LoopbackServer::Request& request) {
            if (m_fail)
                return LoopbackServer::Response::text(500, "engine down");
            return ChatCompletionFixtures::numberedEcho(
                request, [this](const QString& text) { return m_echo ? text : QStringLiteral("EN ") + text; });
        });
        QVERIFY(ChatCompletionFixtures::storeLoopbackEngine(m_server.url(QStringLiteral("/v1"))));

        // Documents go to a recorder instead of the office suite.
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        // With an empty variable the paths built below would start at the root of the file system,
        // as in /mimeapps.list, so the setup stops here.
        QVERIFY(!data.isEmpty() && !config.isEmpty());
        m_opened = m_root.filePath(QStringLiteral("opened.txt"));
        const QString recorder = m_root.filePath(QStringLiteral("recorder"));
        // The script appends each argument to the log on its own line. QString::arg replaces %1
        // with the log path and leaves %s alone for the shell's printf.
        QVERIFY(TestFiles::write(recorder, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                                               .arg(m_opened).toUtf8()));
        // The desktop entry names the script as its program, so it needs the execute bit.
        QVERIFY(QFile::setPermissions(recorder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // Here arg fills in the recorder's path and leaves %f, the desktop entry code for one
        // file. The entry also claims application/zip, because a docx is a zip package and may be
        // recognised as a plain one.
        QVERIFY(TestFiles::write(data + QStringLiteral("/applications/veltora-recorder.desktop"),
                                 QStringLiteral("[Desktop Entry]\nType=Application\nName=Recorder\nExec=%1 %f\n"
                                                "MimeType=application/vnd.openxmlformats-officedocument.wordprocessingml.document;application/zip;\n")
                                     .arg(recorder).toUtf8()));
        QVERIFY(TestFiles::write(config + QStringLiteral("/mimeapps.list"),
                                 "[Default Applications]\n"
                                 "application/vnd.openxmlformats-officedocument.wordprocessingml.document=veltora-recorder.desktop\n"
                                 "application/zip=veltora-recorder.desktop\n"));
    }

    // Runs before each test. The pattern removes the source and its translated copies alike, so
    // listings of the folder and the log show the work of the current test alone.
    void init()
    {
        m_fail = false;
        m_echo = false;
        QFile::remove(m_opened);
        for (const QString& name : QDir(m_root.path()).entryList({QStringLiteral("Quarterly Report*")}, QDir::Files))
            QFile::remove(m_root.filePath(name));
    }

    void aCopyBesideTheDocumentOpens()
    {
        const QString source = writeDocument();
        const QStringList lines = runTool({QStringLiteral("--office-copy"), source});
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("COPY_OK ")), qPrintable(lines.first()));
        // "COPY_OK " is eight characters with its space; the rest of the line is the path.
        const QString copy = lines.first().mid(8);
        QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(source).absolutePath());
        // The copy keeps the base name, adds the target language and eight hexadecimal digits, and
        // ends in lower-case .docx although the source ends in .DOCX, as in "Quarterly
        // Report.en-0a1b2c3d.docx".
        QVERIFY2(QRegularExpression(QStringLiteral("^Quarterly Report\\.en-[0-9A-Fa-f]{8}\\.docx$"))
                     .match(QFileInfo(copy).fileName()).hasMatch(),
                 qPrintable(copy));
        QCOMPARE(paragraphs(copy), (QStringList{QStringLiteral("EN 第一段落的文字。"), QStringLiteral("EN 第二段落的文字。")}));
        QCOMPARE(paragraphs(source), (QStringList{QStringLiteral("第一段落的文字。"), QStringLiteral("第二段落的文字。")}));
        QCOMPARE(opened(1), QStringList{copy});
    }

    // Both lines name the source path, since in place there is no second file. The comparison is
    // of paragraph texts, not of bytes, so the package itself may be written differently after the
    // rollback.
    void inPlaceThenRollbackGivesTheSourceBack()
    {
        const QString source = writeDocument();
        const QStringList lines = runTool({QStringLiteral("--office-copy"), source, QStringLiteral("--inplace"),
                                           QStringLiteral("--then-rollback")});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("COPY_OK ") + source);
        QCOMPARE(lines.at(1), QStringLiteral("ROLLBACK_OK ") + source);
        QCOMPARE(paragraphs(source), (QStringList{QStringLiteral("第一段落的文字。"), QStringLiteral("第二段落的文字。")}));
    }

    void aFailingEndpointLeavesTheDocument()
    {
        m_fail = true;
        // Texts no earlier run translated, so no cached translation stands in for the endpoint.
        const QString source = writeDocument({QStringLiteral("未翻译过的段落。")});
        // Comparing the raw bytes also catches a package rewritten with the same texts.
        const QByteArray before = TestFiles::read(source);
        const QStringList lines = runTool({QStringLiteral("--office-copy"), source, QStringLiteral("--inplace")});
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith(QStringLiteral("COPY_FAIL ")), qPrintable(lines.first()));
        QCOMPARE(TestFiles::read(source), before);
        // No translated copy or other docx may be left beside the source after the failure.
        QCOMPARE(QDir(m_root.path()).entryList({QStringLiteral("*.docx"), QStringLiteral("*.DOCX")}, QDir::Files),
                 QStringList{QStringLiteral("Quarterly Report.DOCX")});
    }

    // The same document again once the endpoint only gives its texts back: the earlier good run
    // must not stand in for it, and the copy is refused instead of reported as translated.
    void anEchoingEndpointFailsAfterAGoodRun()
    {
        const QString source = writeDocument();
        const QStringList good = runTool({QStringLiteral("--office-copy"), source});
        QCOMPARE(good.size(), 1);
        QVERIFY2(good.first().startsWith(QStringLiteral("COPY_OK ")), qPrintable(good.first()));
        QFile::remove(good.first().mid(8));
        // Set only after the good run, so that a translation of these very texts has already been
        // made when the second run meets the echoing server. The good copy is deleted first, and
        // the bytes of the source are taken before the in-place attempt.
        m_echo = true;
        const QByteArray before = TestFiles::read(source);
        const QStringList lines = runTool({QStringLiteral("--office-copy"), source, QStringLiteral("--inplace")});
        QCOMPARE(lines, QStringList{QStringLiteral("COPY_FAIL The engine gave the Chinese text back untranslated.")});
        QCOMPARE(TestFiles::read(source), before);
    }
};

QTEST_MAIN(tst_OfficeCopyTool)
#include "tst_OfficeCopyTool.moc"
