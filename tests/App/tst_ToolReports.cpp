// The command-line tools' decisions and lines, with stand-ins for the document, the rewriter
// and the engine: which document the Office copy takes, the extension it hands on, and what it
// prints for a copy, a rollback and a failure.
#include "App/Tools/OfficeCopyTool.h"
#include "Capture/CaptureError.h"
#include "support/AwaitTask.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs OfficeCopyTool in-process with fake services and checks both the lines it prints and the
// rewrites it asks for. A case sets up a Rig and gives it command-line arguments; run() then hands
// the tool callbacks bound to that Rig. The callbacks fill the Rig's two lists, one for printed
// lines and one for rewrite calls, and the case compares them once the task has been awaited. The
// Rig must therefore outlive the run, and every case makes its own so that no call or line carries
// over.
struct RewriteCall {
    QString path;
    QString ext;
    QString suffix;
    bool inPlace = false;
    std::optional<QStringList> replacement;
};

struct Rig {
    QStringList lines;
    QList<RewriteCall> calls;
    std::optional<QString> front;
    bool failFirst = false;

    OfficeCopyTool::Dependencies dependencies()
    {
        OfficeCopyTool::Dependencies d;
        d.frontDocument = [this]() -> QCoro::Task<std::optional<QString>> { co_return std::optional<QString>(front); };
        d.rewrite = [this](QString path, QString ext, QString suffix, bool inPlace,
                           std::optional<OfficeReplacement> replacement,
                           OfficeRewriter::Translate) -> QCoro::Task<OfficeRewriteResult> {
            // Recorded before the possible throw, so a refused rewrite still counts: the failure
            // case finds one call.
            calls.append({path, ext, suffix, inPlace,
                          replacement ? std::optional<QStringList>(replacement->texts) : std::nullopt});
            if (failFirst)
                throw CaptureError::providerUnavailable(QStringLiteral("The engine refused."));
            OfficeRewriteResult result;
            // Built from the call itself, so a printed line shows which call it came from:
            // REPORT.DOCX with the suffix en gives REPORT.DOCX.en. No file is written there.
            result.url = QUrl::fromLocalFile(path + QLatin1Char('.') + suffix);
            // The rollback case expects these same two texts to come back as the replacement of
            // the second call.
            result.sources = {QStringLiteral("原文一"), QStringLiteral("原文二")};
            co_return result;
        };
        d.translate = [](QStringList texts) -> QCoro::Task<QStringList> { co_return texts; };
        d.print = [this](const QString& line) { lines.append(line); };
        return d;
    }

    void run(const QStringList& arguments)
    {
        QCoro::Task<> running = OfficeCopyTool::run(QStringList{QStringLiteral("veltora-pro")} + arguments, dependencies());
        TestSupport::awaitTask(running);
    }
};

} // namespace

class tst_ToolReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Two bytes are enough, because the tool only needs a file to exist and the fake rewriter
    // never opens it.
    QString document(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("PK");
        return path;
    }

private Q_SLOTS:
    void officeCopyWithoutADocument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no path") << QStringList{QStringLiteral("--office-copy")};
        QTest::newRow("a path where no file is") << QStringList{QStringLiteral("--office-copy"), QStringLiteral("/nonexistent/a.docx")};
        // This path exists but is no file, so a check for existence alone would let it through.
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

    // The order matters: the copy carries no replacement, and the rollback carries the sources
    // that the copy returned. The capitals in the name show that the extension is handed on in
    // lower case while the path keeps its spelling.
    void officeCopyThenRollback()
    {
        Rig rig;
        const QString path = document(QStringLiteral("REPORT.DOCX"));
        rig.run({QStringLiteral("--office-copy"), path, QStringLiteral("--inplace"), QStringLiteral("--then-rollback")});
        QCOMPARE(rig.lines, (QStringList{QStringLiteral("COPY_OK ") + path + QStringLiteral(".en"),
                                         QStringLiteral("ROLLBACK_OK ") + path + QStringLiteral(".rollback")}));
        QCOMPARE(rig.calls.size(), 2);
        QCOMPARE(rig.calls.at(0).ext, QStringLiteral("docx"));
        QCOMPARE(rig.calls.at(0).suffix, QStringLiteral("en"));
        QVERIFY(rig.calls.at(0).inPlace);
        QVERIFY(!rig.calls.at(0).replacement);
        QCOMPARE(rig.calls.at(1).suffix, QStringLiteral("rollback"));
        QVERIFY(rig.calls.at(1).inPlace);
        QCOMPARE(rig.calls.at(1).replacement, std::optional<QStringList>({QStringLiteral("原文一"), QStringLiteral("原文二")}));
    }

    // After a failed copy there are no sources to put back, so the requested rollback must not
    // reach the rewriter.
    void aFailedCopyPrintsOnlyItsFailure()
    {
        Rig rig;
        rig.failFirst = true;
        const QString path = document(QStringLiteral("notes.xlsx"));
        rig.run({QStringLiteral("--office-copy"), path, QStringLiteral("--then-rollback")});
        QCOMPARE(rig.lines, QStringList{QStringLiteral("COPY_FAIL The engine refused.")});
        QCOMPARE(rig.calls.size(), 1);
        QVERIFY(!rig.calls.first().inPlace);
    }
};

QTEST_GUILESS_MAIN(tst_ToolReports)
#include "tst_ToolReports.moc"
