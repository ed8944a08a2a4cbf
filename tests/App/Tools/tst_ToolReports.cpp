// The command-line tools' decisions and lines, with stand-ins for the captures, the document,
// the rewriter and the engine: the probes' report lines and cuts, which document the Office copy
// takes and what it prints, and the tool requests over a real single-instance socket (what is
// refused, what an instance that only knows URLs answers, and that URLs still arrive as URLs).
#include "App/SingleInstance.h"
#include "App/Tools/InstanceTools.h"
#include "App/Tools/OfficeCopyTool.h"
#include "App/Tools/ToolReports.h"
#include "Translate/CaptureError.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

namespace {

// One recorded call of the rewrite dependency, with its arguments copied so that a case can
// compare them after the tool has ended. `replacement` keeps just the replacement's texts and
// stays unset when the tool passed none, which is how a case tells a plain copy from a rollback.
struct RewriteCall {
    QString path;
    QString ext;
    QString suffix;
    bool inPlace = false;
    std::optional<QStringList> replacement;
};

// Takes the place of what OfficeCopyTool reaches outside itself. The dependencies are lambdas
// holding `this`, so a Rig must neither move nor die while the tool's task is running; run() waits
// for the task before it returns.
struct Rig {
    QStringList lines;
    QList<RewriteCall> calls;
    // Left unset, no document is in front; officeCopyWithoutADocument relies on that default.
    std::optional<QString> front;
    // While this is set each rewrite throws, whichever call it is.
    bool failFirst = false;

    OfficeCopyTool::Dependencies dependencies()
    {
        OfficeCopyTool::Dependencies d;
        // `front` is read when the tool asks, not when the dependencies are built, so a case may
        // set it up to the moment it calls run().
        d.frontDocument = [this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(front); };
        d.rewrite = [this](QString path, QString ext, QString suffix, bool inPlace,
                           std::optional<OfficeReplacement> replacement,
                           OfficeRewriter::Translate) -> QCoro::Task<OfficeRewriteResult> {
            // The call is recorded before the failure below, so a refused rewrite still counts in
            // `calls`.
            calls.append({path, ext, suffix, inPlace,
                          replacement ? std::optional<QStringList>(replacement->texts) : std::nullopt});
            // Thrown inside a coroutine, the error is kept in the task and comes out where the
            // tool awaits it, as an engine's failure would.
            if (failFirst)
                throw CaptureError::providerUnavailable(QStringLiteral("The engine refused."));
            OfficeRewriteResult result;
            // The result's address is made from the arguments, so the printed line shows what was
            // passed: path "a.docx" with suffix "en" gives "a.docx.en". No such file is written.
            result.url = QUrl::fromLocalFile(path + QLatin1Char('.') + suffix);
            // The source texts a rewrite reports. officeCopyThenRollback expects the same two, in
            // this order, as the replacement of the second call.
            result.sources = {QStringLiteral("原文一"), QStringLiteral("原文二")};
            co_return result;
        };
        // Texts come back unchanged. The rewrite above ignores its translate argument, so no
        // expected result depends on this.
        d.translate = [](QStringList texts) -> QCoro::Task<QStringList> { co_return texts; };
        d.print = [this](const QString& line) { lines.append(line); };
        return d;
    }

    void run(const QStringList& arguments)
    {
        // The tool takes a whole command line, so the program's name is put in front of the case's
        // arguments.
        QCoro::Task<> running = OfficeCopyTool::run(QStringList{QStringLiteral("veltora-pro")} + arguments, dependencies());
        TestSupport::awaitTask(running);
    }
};

} // namespace

class tst_ToolReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // True only if the file opened and took as many bytes as were given. The file closes, and so
    // is flushed, when `file` goes out of scope, before the caller reads it back.
    static bool TestFilesWrite(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // An unreadable file gives a marker instead of empty bytes, so a comparison fails with a
    // telling text and cannot pass for an empty file.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    QString document(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("PK");
        return path;
    }

    // A client's reply, asked from another thread while this one serves the instance.
    SingleInstance::ToolReply ask(const QString& socket, const SingleInstance::ToolRequest& request)
    {
        // The socket name and the request are copied into the lambda: if this function gives up
        // waiting, the worker thread must not be left with references to the caller's objects.
        QFuture<SingleInstance::ToolReply> reply
            = QtConcurrent::run([socket, request] { return SingleInstance::requestTool(socket, request); });
        // Waits at most 200 × 50 ms = 10 s. qWait keeps this thread's event loop turning, which
        // the instance under test needs to accept the connection and answer; blocking on the
        // future here would leave the client without a reply.
        for (int i = 0; i < 200 && !reply.isFinished(); ++i)
            QTest::qWait(50);
        // result() would block on an unfinished future, so a timeout becomes an error reply of its
        // own.
        return reply.isFinished() ? reply.result() : SingleInstance::ToolReply{SingleInstance::ToolReply::Kind::error,
                                                                                QStringLiteral("no reply in 10 s")};
    }

private Q_SLOTS:
    // ---- The probes' reports

    void aCaptureProbeWithoutAFrontApplication()
    {
        // Each of the three probe fields takes either a text, reported as FAIL, or a Capture,
        // reported as OK.
        ToolReports::CaptureProbe probe;
        probe.accessibility = QStringLiteral("No front application.");
        probe.ocr = ToolReports::Capture{};
        // Characters are counted as a reader sees them: 3 in the first block, and 5 in the second,
        // where the thumb with its skin tone is one, then a space and three letters. That makes 8;
        // counting UTF-16 units would give 11.
        probe.automatic = ToolReports::Capture{{QStringLiteral("第一块"), QStringLiteral("👍🏽 two")}, QStringLiteral("ocr")};
        QCOMPARE(ToolReports::captureProbe(probe),
                 QStringLiteral("front=- (-)\nAX: FAIL No front application.\nOCR: OK blocks=0 chars=0 first=-\n"
                                "AUTO: OK kind=ocr blocks=2 chars=8"));
    }

    void aCaptureProbeWithAFrontDocumentAndLongFailures()
    {
        // Each text is one character longer than its cut and ends in a different character, so a
        // cut that is missing or one too long shows in the comparison.
        const QString long121 = QString(120, u'x') + QStringLiteral("y");
        const QString long161 = QString(160, u'z') + QStringLiteral("!");
        ToolReports::CaptureProbe probe;
        ToolReports::CaptureProbe::Front front;
        front.name = QStringLiteral("Writer");
        front.bundleID = QStringLiteral("com.kingsoft.wpsoffice.mac");
        front.windowTitle = QStringLiteral("report.docx - LibreOffice Writer");
        front.fileName = QStringLiteral("report.docx");
        front.mdfindDebug = QStringLiteral("title match");
        front.documentPath = QStringLiteral("/home/u/report.docx");
        front.documentBlocks = QStringLiteral("docParse keeps ") + long161;
        probe.front = front;
        probe.accessibility = long121;
        probe.ocr = ToolReports::Capture{{QString(45, u'文')}, QString()};
        probe.automatic = long161;
        const QStringList lines = ToolReports::captureProbe(probe).split(u'\n');
        // The order is front, winTitle, fileName, docPath, mdfindDebug, docParse, AX, OCR, AUTO.
        // Without a front application just the first and the last three are written, as the case
        // before shows.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.at(0), QStringLiteral("front=Writer (com.kingsoft.wpsoffice.mac)"));
        QCOMPARE(lines.at(1), QStringLiteral("winTitle=report.docx - LibreOffice Writer"));
        QCOMPARE(lines.at(3), QStringLiteral("docPath=/home/u/report.docx"));
        // The document's failure is printed whole, whereas the AX failure below is cut to 120
        // characters and the AUTO failure to 160.
        QCOMPARE(lines.at(5), QStringLiteral("docParse: FAIL docParse keeps ") + long161);
        QCOMPARE(lines.at(6), QStringLiteral("AX: FAIL ") + QString(120, u'x'));
        // Only the sample after first= is cut, from 45 characters to 40; chars= still counts the
        // full block.
        QCOMPARE(lines.at(7), QStringLiteral("OCR: OK blocks=1 chars=45 first=") + QString(40, u'文'));
        QCOMPARE(lines.at(8), QStringLiteral("AUTO: FAIL ") + QString(160, u'z'));

        ToolReports::CaptureProbe missing;
        // A front application whose members are all unset: the name and bundle become "-", the
        // title, file name and path become "nil", and the debug text is simply empty.
        missing.front = ToolReports::CaptureProbe::Front{};
        missing.accessibility = missing.ocr = missing.automatic = QStringLiteral("no");
        QCOMPARE(ToolReports::captureProbe(missing).split(u'\n').mid(0, 5),
                 (QStringList{QStringLiteral("front=- (-)"), QStringLiteral("winTitle=nil"), QStringLiteral("fileName=nil"),
                              QStringLiteral("docPath=nil"), QStringLiteral("mdfindDebug=")}));
    }

    void browserProbeLines()
    {
        // Two blocks of two characters each give chars=4.
        QCOMPARE(ToolReports::browserProbe(QStringLiteral("Chromium"),
                                           ToolReports::Capture{{QStringLiteral("ab"), QStringLiteral("中文")}, QString()},
                                           QStringLiteral("News")),
                 QStringLiteral("OK Chromium blocks=2 chars=4 title=News"));
        // A failure line holds the message alone; the browser's name in it comes from the message,
        // not from the first argument.
        QCOMPARE(ToolReports::browserProbe(QStringLiteral("Chromium"), QStringLiteral("Chromium is not running."), {}),
                 QStringLiteral("FAIL Chromium is not running."));
    }

    void reportsReplaceASymlinkAndArePrivate()
    {
        // The report's path is a link to this file, so a write that followed the link would
        // overwrite it. Its content must survive.
        const QString target = m_dir.filePath(QStringLiteral("precious.txt"));
        QVERIFY(TestFilesWrite(target, "keep me"));
        const QString report = m_dir.filePath(QStringLiteral("report.txt"));
        QVERIFY(QFile::link(target, report));
        QVERIFY(InstanceTools::writeReport(report, QStringLiteral("OK Chromium blocks=1 chars=1 title=t")));
        QCOMPARE(readAll(target), QByteArray("keep me"));
        QVERIFY(!QFileInfo(report).isSymLink());
        QCOMPARE(readAll(report), QByteArray("OK Chromium blocks=1 chars=1 title=t"));
        struct stat info {};
        // The mask keeps the permission bits alone: 0600 lets the owner read and write and gives
        // group and others nothing.
        QCOMPARE(::stat(QFile::encodeName(report).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0600);
        // "--out" as the last argument has no path after it, so the default path is used.
        QCOMPARE(InstanceTools::reportPath({QStringLiteral("x"), QStringLiteral("--probe-capture"), QStringLiteral("--out")},
                                           QStringLiteral("/tmp/qx-capture-probe.txt")),
                 QStringLiteral("/tmp/qx-capture-probe.txt"));
        // A notRunning reply has no text of its own; the report's wording is taken from
        // notRunningText().
        QCOMPARE(InstanceTools::reportFor({SingleInstance::ToolReply::Kind::notRunning, {}}),
                 QStringLiteral("FAIL ") + InstanceTools::notRunningText());
    }

    // ---- Tool requests

    void requestLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("taken");
        QTest::newRow("browser probe") << QByteArray("@probe-browser") << true;
        QTest::newRow("capture probe") << QByteArray("@probe-capture") << true;
        // A relaunch needs an argument that names a known browser, so the next two rows, an
        // unknown name and no name, are refused.
        QTest::newRow("relaunch of a row") << QByteArray("@relaunch-browser org.chromium.Chromium") << true;
        QTest::newRow("relaunch of no row") << QByteArray("@relaunch-browser com.example.evil") << false;
        QTest::newRow("relaunch of nothing") << QByteArray("@relaunch-browser") << false;
        // The probes take no argument, so a request that adds one is refused whole instead of
        // being run without it.
        QTest::newRow("a path for a probe") << QByteArray("@probe-capture /etc/passwd") << false;
        QTest::newRow("unknown tool") << QByteArray("@office-copy /home/u/a.docx") << false;
        QTest::newRow("a URL") << QByteArray("veltorapro://auth/connect") << false;
    }
    void requestLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, taken);
        const auto request = SingleInstance::parseToolRequest(line);
        QCOMPARE(bool(request), taken);
        // Writing an accepted request out again must give the same line, followed by the blank
        // line that ends a message.
        if (request)
            QCOMPARE(SingleInstance::toolMessage(*request), line + "\n\n");
    }

    void requestsOverTheSocket()
    {
        const QString socket = m_dir.filePath(QStringLiteral("instance.sock"));
        SingleInstance instance(socket);
        // With no URLs to pass on and nobody on this socket yet, the instance becomes the one that
        // listens.
        QCOMPARE(instance.handOffOrListen({}), SingleInstance::Outcome::Primary);
        QList<SingleInstance::ToolRequest> handled;
        instance.setToolHandler([&handled](SingleInstance::ToolRequest request) -> QCoro::Task<QString> {
            handled.append(request);
            co_return QStringLiteral("front=- (-)\nAX: FAIL none");
        });

        // The handler's answer has two lines, so this also shows that a line break inside a reply
        // gets through.
        SingleInstance::ToolReply reply = ask(socket, {QStringLiteral("probe-capture"), QString()});
        QCOMPARE(int(reply.kind), int(SingleInstance::ToolReply::Kind::ok));
        QCOMPARE(reply.text, QStringLiteral("front=- (-)\nAX: FAIL none"));
        reply = ask(socket, {QStringLiteral("relaunch-browser"), QStringLiteral("com.example.evil")});
        QCOMPARE(int(reply.kind), int(SingleInstance::ToolReply::Kind::error));
        QVERIFY2(reply.text.contains(QStringLiteral("com.example.evil")), qPrintable(reply.text));
        reply = ask(socket, {QStringLiteral("rm"), QStringLiteral("-rf")});
        QCOMPARE(int(reply.kind), int(SingleInstance::ToolReply::Kind::error));
        // Still the one probe: the two refused requests got their error without reaching the
        // handler.
        QCOMPARE(handled.size(), 1);

        // An oversized request is dropped unanswered.
        QLocalSocket raw;
        // A plain socket is used to send bytes that requestTool would not form itself.
        raw.connectToServer(socket);
        QVERIFY(raw.waitForConnected(2000));
        // There is no blank line at the end, so it is the length alone, past maxMessageBytes, that
        // must make the instance hang up.
        raw.write("@" + QByteArray(SingleInstance::maxMessageBytes + 10, 'a'));
        QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QLocalSocket::UnconnectedState, 5000);
        QVERIFY(!raw.readAll().startsWith("tool-"));

        // URLs still arrive as URLs.
        QSignalSpy urls(&instance, &SingleInstance::urlsReceived);
        // The hand-off runs on a worker thread, because this thread has to serve the instance;
        // QTRY_VERIFY turns the event loop meanwhile.
        QFuture<bool> delivered = QtConcurrent::run(
            [socket] { return SingleInstance::handOff(socket, {QUrl(QStringLiteral("veltorapro://auth/connect"))}); });
        QTRY_VERIFY(delivered.isFinished());
        QVERIFY(delivered.result());
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls.first().first().value<QList<QUrl>>(), QList<QUrl>{QUrl(QStringLiteral("veltorapro://auth/connect"))});
        // Neither the oversized message nor the URL reached the tool handler.
        QCOMPARE(handled.size(), 1);

        // Nobody listening.
        instance.release();
        // With the socket released the answer is notRunning, a kind apart from the errors above,
        // so a caller can tell an absent instance from a refusal.
        QCOMPARE(int(ask(socket, {QStringLiteral("probe-browser"), QString()}).kind),
                 int(SingleInstance::ToolReply::Kind::notRunning));
    }

    // An instance that only knows URL hand-offs answers "ok": the tool says it is not supported.
    void anInstanceThatOnlyKnowsURLs()
    {
        const QString path = m_dir.filePath(QStringLiteral("old.sock"));
        QLocalServer server;
        QVERIFY(server.listen(path));
        connect(&server, &QLocalServer::newConnection, &server, [&server] {
            QLocalSocket* peer = server.nextPendingConnection();
            connect(peer, &QLocalSocket::readyRead, peer, [peer] {
                // The answer waits for the blank line that ends a message.
                if (peer->readAll().contains("\n\n")) {
                    // The plain acknowledgement of a URL hand-off, which the client must not take
                    // for a tool's success.
                    peer->write("ok\n");
                    peer->disconnectFromServer();
                }
            });
        });
        const SingleInstance::ToolReply reply = ask(path, {QStringLiteral("probe-browser"), QString()});
        QCOMPARE(int(reply.kind), int(SingleInstance::ToolReply::Kind::error));
        QCOMPARE(reply.text, QStringLiteral("not supported by the running instance"));
    }

    // ---- Office copy

    void officeCopyWithoutADocument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no path") << QStringList{QStringLiteral("--office-copy")};
        QTest::newRow("a path where no file is") << QStringList{QStringLiteral("--office-copy"), QStringLiteral("/nonexistent/a.docx")};
        // The path exists but is a folder, so it counts as no document.
        QTest::newRow("a folder") << QStringList{QStringLiteral("--office-copy"), QDir::tempPath()};
    }
    void officeCopyWithoutADocument()
    {
        QFETCH(QStringList, arguments);
        Rig rig;
        rig.run(arguments);
        QCOMPARE(rig.lines, QStringList{QStringLiteral("NO_DOCUMENT")});
        QVERIFY(rig.calls.isEmpty());
    }

    void officeCopyTakesTheFrontDocumentWhenThePathIsMissing()
    {
        Rig rig;
        rig.front = document(QStringLiteral("front.pptx"));
        rig.run({QStringLiteral("--office-copy"), QStringLiteral("/nonexistent/a.docx")});
        QCOMPARE(rig.calls.size(), 1);
        QCOMPARE(rig.calls.first().path, *rig.front);
        QCOMPARE(rig.lines, QStringList{QStringLiteral("COPY_OK ") + *rig.front + QStringLiteral(".en")});
    }

    void officeCopyThenRollback()
    {
        Rig rig;
        // The name is in capitals to show that the extension reaches the rewriter in lower case
        // while the path keeps its spelling.
        const QString path = document(QStringLiteral("REPORT.DOCX"));
        rig.run({QStringLiteral("--office-copy"), path, QStringLiteral("--inplace"), QStringLiteral("--then-rollback")});
        QCOMPARE(rig.lines, (QStringList{QStringLiteral("COPY_OK ") + path + QStringLiteral(".en"),
                                         QStringLiteral("ROLLBACK_OK ") + path + QStringLiteral(".rollback")}));
        QCOMPARE(rig.calls.size(), 2);
        QCOMPARE(rig.calls.at(0).ext, QStringLiteral("docx"));
        QCOMPARE(rig.calls.at(0).suffix, QStringLiteral("en"));
        QVERIFY(rig.calls.at(0).inPlace);
        // The first rewrite translates, so it has no replacement; the second puts back the source
        // texts that the first one returned.
        QVERIFY(!rig.calls.at(0).replacement);
        QCOMPARE(rig.calls.at(1).suffix, QStringLiteral("rollback"));
        QVERIFY(rig.calls.at(1).inPlace);
        QCOMPARE(rig.calls.at(1).replacement, std::optional<QStringList>({QStringLiteral("原文一"), QStringLiteral("原文二")}));
    }

    void aFailedCopyPrintsOnlyItsFailure()
    {
        Rig rig;
        rig.failFirst = true;
        const QString path = document(QStringLiteral("notes.xlsx"));
        rig.run({QStringLiteral("--office-copy"), path, QStringLiteral("--then-rollback")});
        QCOMPARE(rig.lines, QStringList{QStringLiteral("COPY_FAIL The engine refused.")});
        // One call means that the rollback asked for was not tried after the copy had failed.
        QCOMPARE(rig.calls.size(), 1);
        QVERIFY(!rig.calls.first().inPlace);
    }
};

QTEST_GUILESS_MAIN(tst_ToolReports)
#include "tst_ToolReports.moc"
