// The document runs through the run dispatcher: a translated copy, in place with its rollback
// record, the rollback, and the bilingual PDF, on packages the test writes, with the real Office
// rewriter and a fake engine behind the real translation router.

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "App/Workflows/FrontDocumentWorkflows.h"
#include "App/Workflows/InPlaceBackup.h"
#include "App/Workflows/RunHandle.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Documents/OfficePackage.h"
#include "Platform/Desktop.h"
#include "Platform/Modules/OfficePackages/LibzipOfficeArchives.h"
#include "Platform/Modules/PdfReading/PopplerPdfDocuments.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Translate/TranslateRouter.h"
#include "Translate/TranslationCache.h"
#include "Util/Localization.h"

#include "support/AwaitTask.h"
#include "support/LogCapture.h"
#include "support/PreferencesSandbox.h"
#include "support/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using TestSupport::awaitTask;
using TestSupport::ZipEntry;

namespace {

// Answers every text with "<target>:<text>", and records each call.
class PrefixEngine final : public TranslateProvider {
public:
    // The override of translate() is const, so the lists it writes to must be mutable. Both grow
    // by one entry per call, so calls.at(i) and targets.at(i) belong to the same call.
    mutable QList<QStringList> calls;
    mutable QStringList targets;

    ProviderID id() const override { return ProviderID::openAI; }
    QString displayName() const override { return QStringLiteral("Prefix engine"); }
    bool requiresCredential() const override { return false; }
    bool isConfigured(const ProviderConfig&) const override { return true; }
    // The source language, the configuration and the context are ignored. The answer has one entry
    // per text in the same order, and texts is taken by value so the coroutine owns it.
    QCoro::Task<QStringList> translate(QStringList texts, std::optional<TargetLanguage>, TargetLanguage target,
                                       ProviderConfig, RequestContext) const override
    {
        calls.append(texts);
        targets.append(target.code);
        QStringList out;
        for (const QString& text : texts)
            out.append(target.code + QLatin1Char(':') + text);
        co_return out;
    }
};

// Calls a hook when asked to open the written file, which happens right after the write.
class HookDesktop final : public Platform::Desktop {
public:
    QStringList opened;
    // Runs once, at the next open(). A test sets it to act in the middle of a run.
    std::function<void()> onOpen;
    bool open(const QString& path) override
    {
        // Recorded before the hook runs, so a run started by the hook already finds this file in
        // the list.
        opened << path;
        // The exchange empties onOpen before the hook is called. If the hook starts a run that
        // opens a file itself, that second open() finds no hook and does not start another run.
        if (onOpen)
            std::exchange(onOpen, {})();
        return true;
    }
    bool reveal(const QString&) override { return true; }
};

// Records the raw name of each pane it is asked to show, such as "translate". Tests clear the list
// before a run when they need to know what that run alone has shown.
class FakeWorkbench final : public WorkbenchPresenter {
public:
    QStringList shown;
    void show(AppState::MainPane pane) override { shown << pane.rawValue(); }
};

// Builds a document body with one paragraph and one run per text. The texts go in without XML
// escaping, so they must not contain characters such as "&" or "<".
QString paragraphs(const QStringList& texts)
{
    QString body;
    for (const QString& text : texts)
        body += QStringLiteral("<w:p><w:r><w:t>") + text + QStringLiteral("</w:t></w:r></w:p>");
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"urn:w\"><w:body>") + body
           + QStringLiteral("</w:body></w:document>");
}

// Writes a package of two entries, the content types and the main document. Tests also call it on
// an existing path to play a user who edits and saves the document, and wrap it in QVERIFY because
// it reports failure through its result.
bool writeDocx(const QString& path, const QStringList& texts)
{
    return TestSupport::writeZip(path, {ZipEntry::file(QStringLiteral("[Content_Types].xml"), "<Types/>"),
                                        ZipEntry::file(QStringLiteral("word/document.xml"), paragraphs(texts).toUtf8())});
}

// Reads the texts back through the application's own reader. A capture error becomes a one-entry
// list, so the comparison in the test fails and prints the reason instead of letting the exception
// leave the test function.
QStringList docxTexts(const QString& path)
{
    try {
        return DocumentCapture::docxBlocks(path, 1000);
    } catch (const CaptureError& error) {
        return {QStringLiteral("unreadable: ") + error.description()};
    }
}

// A fake router call: answers with `answer` and records the texts of each call.
struct RecordingRouter {
    QList<QStringList> calls;
    // Must be set before a call that carries texts. The call number starts at 1, and a re-ask
    // counts as a call of its own.
    std::function<QString(const QString& text, int call)> answer;

    FrontDocumentWorkflows::Translate translate()
    {
        // The function returned refers to this struct through the captured pointer, so the struct
        // must outlive it. The tests keep both in one scope and wait for the task before leaving
        // it.
        return [this](QStringList texts) -> QCoro::Task<QStringList> {
            // Appending first makes calls.size() the number of the current call: 1 while the first
            // one is being answered.
            calls.append(texts);
            QStringList out;
            for (const QString& text : texts)
                out << answer(text, int(calls.size()));
            co_return out;
        };
    }
};

// Counting starts at 0, so "text 20" sits at index 20 and a result can be checked against its own
// index.
QStringList numbered(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("text %1").arg(i);
    return texts;
}

} // namespace

// Each test puts a document in m_docs, points m_front at it and starts a run on m_state. It then
// compares the files, the state and what the fakes recorded. init() rebuilds the state and the
// fakes, so a test does not depend on those before it.
class TestDocumentWorkflows : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // A subfolder of the temporary root, so that a listing of it shows just the documents and
    // whatever a run leaves beside them.
    QString m_docs;
    // Declared before m_state, which is constructed with it. Members are destroyed in reverse
    // order, so it is still there while m_state is destroyed.
    QuickActionStatus m_status;
    std::unique_ptr<AppState> m_state;
    // Shared with the router's registry, so a test can still read the recorded calls after a run.
    std::shared_ptr<PrefixEngine> m_engine;
    std::shared_ptr<HookDesktop> m_desktop;
    std::shared_ptr<FakeWorkbench> m_workbench;
    // The front document the runs find; none: nothing in front.
    std::optional<QString> m_front;
    // Bilingual PDF exports asked for: (path, suffix).
    QList<std::pair<QString, QString>> m_exports;

    // Joins the name to the folder without checking that the file exists. Tests use it both for
    // files to create and for files they expect.
    QString doc(const QString& name) const { return m_docs + QLatin1Char('/') + name; }

    // Runs `mode` through the dispatcher and waits for it to end.
    void run(RunMode mode, bool inCapsule = false)
    {
        // The run goes on in the event loop after this call returns, and the next line keeps that
        // loop turning until busy() is false. On a timeout the check leaves this helper alone, and
        // the calling test goes on to its own checks.
        m_state->run(mode, inCapsule);
        QTRY_VERIFY_WITH_TIMEOUT(!m_state->busy(), 20000);
    }

    // Reads the record through a handle with a null run id, so it can be asked for between runs.
    // Empty means there is nothing to roll back.
    std::optional<AppState::InPlaceRecord> record() const
    {
        return RunHandle(m_state.get(), QUuid(), false).lastInPlace();
    }

    // Hidden files are included so that a temporary file left behind by a run also makes a
    // comparison fail.
    QStringList docsFolder() const { return QDir(m_docs).entryList(QDir::Files | QDir::Hidden); }
    // The private copies kept for rollbacks.
    QStringList copiesKept() const
    {
        // A missing folder gives an empty list, so this also works before the first backup of a
        // test, when init() has just removed the folder.
        return QDir(InPlaceBackup::folder()).entryList({QStringLiteral("original-*")}, QDir::Files | QDir::Hidden);
    }

    // A PDF exporter stand-in that translates in chunks of 12 and reports after each, as the
    // real one does, and writes nothing.
    FrontDocumentWorkflows::ExportPDF fakeExporter()
    {
        // The closure is stored in the workflow's dependencies and so outlives the coroutine that
        // reads `this` through it. Path, suffix and callbacks are taken by value, because the
        // coroutine needs them after its first suspension.
        return [this](QString path, QString suffix, FrontDocumentWorkflows::Translate translate,
                      FrontDocumentWorkflows::Progress progress, RequestContext) -> QCoro::Task<QUrl> {
            m_exports.append({path, suffix});
            const QStringList strings = numbered(30);
            // With 30 strings the chunks start at 0, 12 and 24. The last mid() returns the 6 that
            // are left, so the reports are 12, 24 and 30 of 30.
            int done = 0;
            while (done < strings.size()) {
                const QStringList chunk = strings.mid(done, 12);
                QCoro::Task<QStringList> translating = translate(chunk);
                const QStringList answers = co_await translating;
                // A wrong number of answers ends the run with an error, so a router that drops
                // texts cannot pass as a finished export.
                if (answers.size() != chunk.size())
                    throw std::runtime_error("short answer");
                done += int(chunk.size());
                progress(done, int(strings.size()));
            }
            // chopped(4) takes off ".pdf", so "Paper.pdf" with the suffix "ja" gives
            // "Paper.ja.pdf". The path must therefore end in a four-character extension.
            co_return QUrl::fromLocalFile(path.chopped(4) + QLatin1Char('.') + suffix + QStringLiteral(".pdf"));
        };
    }

    // Puts the fakes into the seams of the current m_state. It has to run again whenever m_state
    // is replaced, and after m_workbench has been made.
    void installWorkflows()
    {
        FrontDocumentWorkflows::Dependencies dependencies;
        // The front application is the same for every test that uses these dependencies, PDF tests
        // included. What changes between runs is the path below.
        dependencies.frontApp = []() -> std::optional<CaptureRouter::FrontApp> {
            return CaptureRouter::FrontApp{QStringLiteral("Writer"), QStringLiteral("com.microsoft.Word"), std::nullopt};
        };
        // The argument is ignored. m_front is read when a run asks, not when this is installed, so
        // a test can change the document between two runs.
        dependencies.resolvePath = [this](QString) -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> front = m_front; // g++ 12 moves from a member named in co_return
            co_return front;
        };
        dependencies.exportPDF = fakeExporter();
        m_state->seams().documents = std::make_shared<FrontDocumentWorkflows>(dependencies);
        m_state->seams().workbench = m_workbench;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_docs = m_root.filePath(QStringLiteral("docs"));
        QVERIFY(QDir().mkpath(m_docs));
        // These services stay for the whole test program. The packages and PDFs in the tests are
        // real files, so the real readers are needed to open them.
        Platform::Services::install<Platform::OfficeArchives>(std::make_shared<Platform::LibzipOfficeArchives>());
        Platform::Services::install<Platform::PdfDocuments>(std::make_shared<Platform::PopplerPdfDocuments>());
    }

    // The order matters in places: preferences are reset before the languages are set, and
    // installWorkflows() comes after the state and the workbench it uses.
    void init()
    {
        PreferencesSandbox::reset();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("en"));
        // Texts such as "Hello world" come up in several tests. An answer kept from an earlier one
        // could stand in for an engine call that a test counts.
        TranslationCache::shared().clear();
        m_engine = std::make_shared<PrefixEngine>();
        // The registry holds this engine alone, so the real router has no other provider to turn
        // to.
        TranslateRouter::setRegistryForTesting(TranslateRouter::Registry{{ProviderID::openAI, m_engine}});
        m_desktop = std::make_shared<HookDesktop>();
        Platform::Services::install<Platform::Desktop>(m_desktop);
        m_workbench = std::make_shared<FakeWorkbench>();
        // Copies left by an earlier test would spoil the counts made with copiesKept().
        QDir(InPlaceBackup::folder()).removeRecursively();
        // A new state also starts without a rollback record, which
        // rollbackWithoutRecordDoesNotBegin() relies on.
        m_state = std::make_unique<AppState>(m_status);
        m_exports.clear();
        m_front.reset();
        installWorkflows();
        for (const QString& name : docsFolder())
            QFile::remove(doc(name));
        // Done last, so that lines logged during the setup are not counted by the tests that check
        // the number of log records.
        LogCapture::clear();
    }

    void cleanup()
    {
        // The state goes before the registry override is lifted, so it is no longer there when the
        // router stops using the fake engine.
        m_state.reset();
        TranslateRouter::setRegistryForTesting(std::nullopt);
    }

    // 35 texts go out as 16, 16 and 3; two texts the engine hands back unchanged in the second
    // group are asked again in one call before the third group goes out.
    void groupsAndReasks()
    {
        RecordingRouter router;
        router.answer = [](const QString& text, int call) {
            // Call 2 carries "text 16" to "text 31", so both texts are in it. The re-ask is call
            // 3, where the condition is false and both are translated.
            const bool stubborn = call == 2 && (text == QLatin1String("text 20") || text == QLatin1String("text 25"));
            return stubborn ? text : QStringLiteral("T:") + text;
        };
        QList<std::pair<int, int>> progress;
        const QStringList texts = numbered(35);
        const QStringList result = awaitTask(FrontDocumentWorkflows::translateInGroups(
            texts, router.translate(), [&](int done, int total) { progress.append({done, total}); }));

        QList<qsizetype> sizes;
        for (const QStringList& call : std::as_const(router.calls))
            sizes << call.size();
        // The re-ask of 2 stands before the group of 3, which shows that a group is repaired
        // before the next one is sent.
        QCOMPARE(sizes, (QList<qsizetype>{16, 16, 2, 3}));
        QCOMPARE(router.calls.at(2), (QStringList{QStringLiteral("text 20"), QStringLiteral("text 25")}));
        QCOMPARE(result.size(), 35);
        for (int i = 0; i < 35; ++i)
            QCOMPARE(result.at(i), QStringLiteral("T:text %1").arg(i));
        // Four calls give three reports. The re-ask adds nothing to the count, since its two texts
        // already belong to the 32.
        QCOMPARE(progress, (QList<std::pair<int, int>>{{16, 35}, {32, 35}, {35, 35}}));
        // One re-ask leaves one log record; groups that come back fully changed log nothing.
        QCOMPARE(LogCapture::take().size(), 1);
    }

    // A text the engine always keeps (a number) is asked three times and stays; the other one of
    // the second pass, answered differently the second time, takes that answer.
    void stubbornTextsAreAskedAtMostThreeTimes()
    {
        RecordingRouter router;
        router.answer = [](const QString& text, int call) {
            if (text == QLatin1String("2024"))
                return text;
            // "Acme" comes back unchanged from calls 1 and 2 and translated from call 3, the last
            // one allowed. "2024" is unchanged in all three and so stays in the result.
            if (text == QLatin1String("Acme") && call < 3)
                return text;
            return QStringLiteral("T:") + text;
        };
        const QStringList texts{QStringLiteral("Hello"), QStringLiteral("2024"), QStringLiteral("Acme")};
        // An empty progress function is accepted; the caller need not supply one.
        const QStringList result = awaitTask(FrontDocumentWorkflows::translateInGroups(texts, router.translate(), {}));
        QCOMPARE(result, (QStringList{QStringLiteral("T:Hello"), QStringLiteral("2024"), QStringLiteral("T:Acme")}));
        // The first call has the whole group, the two re-asks just the texts still unchanged.
        // "Hello" was translated at once and is not sent again.
        QCOMPARE(router.calls, (QList<QStringList>{texts,
                                                   {QStringLiteral("2024"), QStringLiteral("Acme")},
                                                   {QStringLiteral("2024"), QStringLiteral("Acme")}}));
        QStringList lines;
        for (const LogCapture::Record& record : LogCapture::take())
            lines << record.text;
        // One line per re-ask. The first counts 2 unchanged texts out of the group's 3.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.first().endsWith(QLatin1String("office repair: 2/3 unchanged, re-requesting")), qPrintable(lines.first()));

        // No answer function is set here, as an empty list must finish without reaching the
        // router.
        RecordingRouter empty;
        QCOMPARE(awaitTask(FrontDocumentWorkflows::translateInGroups({}, empty.translate(), {})), QStringList());
        QVERIFY(empty.calls.isEmpty());
    }

    // A copy beside the document, shown on the Translate pane; the document itself is unchanged.
    // Shown in the capsule, nothing opens a window.
    void copyRun()
    {
        m_front = doc(QStringLiteral("Report.docx"));
        const QStringList texts{QStringLiteral("Hello world"), QStringLiteral("Second paragraph")};
        QVERIFY(writeDocx(*m_front, texts));
        run(RunMode::officeCopy);
        QVERIFY2(m_state->phase().kind() == AppState::Phase::ready, qPrintable(m_state->errorMessage().value_or(QString())));
        QCOMPARE(docxTexts(*m_front), texts);
        // The part after "ja-" is not known to the test, so the file is found by pattern and its
        // real name is then used to check the note.
        const QStringList copies = QDir(m_docs).entryList({QStringLiteral("Report.ja-*.docx")});
        QCOMPARE(copies.size(), 1);
        QCOMPARE(docxTexts(doc(copies.first())), (QStringList{QStringLiteral("ja:Hello world"), QStringLiteral("ja:Second paragraph")}));
        QCOMPARE(m_state->notes(),
                 QStringList{Lf("The entire translation: %1$@ has been exported and opened with the default "
                                "application. The original document has not been changed.",
                                copies.first())});
        QVERIFY(m_state->lastDuration().has_value());
        // The page describes the source document, not the copy. It carries the title and path but
        // no blocks, so the translated text is found in the exported file alone.
        QCOMPARE(m_state->page()->kind, CaptureKind(CaptureKind::document));
        QCOMPARE(m_state->page()->title, QStringLiteral("Report.docx"));
        QCOMPARE(m_state->page()->url, m_front);
        QVERIFY(m_state->page()->blocks.isEmpty());
        QCOMPARE(m_workbench->shown, QStringList{QStringLiteral("translate")});
        QVERIFY(m_state->windowOpenedByCurrentRun());
        QCOMPARE(record(), std::nullopt); // a copy keeps no rollback record

        // Cleared so that the empty list below speaks for the capsule run alone. The flag for an
        // opened window was true after the first run and must be false again, so it belongs to the
        // run and not to the session.
        m_workbench->shown.clear();
        run(RunMode::officeCopy, true);
        QCOMPARE(m_state->phase().kind(), AppState::Phase::ready);
        QVERIFY(m_workbench->shown.isEmpty());
        QVERIFY(!m_state->windowOpenedByCurrentRun());
    }

    // A target the catalogue lacks translates into English, with "en" in the file name.
    void unknownTargetFallsBackToEnglish()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("tlh"));
        // init() sets English as the source, which would equal the fallback target. Japanese keeps
        // the two languages apart, so there is something to translate.
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("ja"));
        m_front = doc(QStringLiteral("Report.docx"));
        QVERIFY(writeDocx(*m_front, {QStringLiteral("こんにちは世界")}));
        run(RunMode::officeCopy);
        QCOMPARE(m_state->phase().kind(), AppState::Phase::ready);
        QCOMPARE(QDir(m_docs).entryList({QStringLiteral("Report.en-*.docx")}).size(), 1);
        // Comparing the whole list also proves that the engine was called exactly once.
        QCOMPARE(m_engine->targets, QStringList{QStringLiteral("en")});
    }

    void refusals_data()
    {
        // The mode travels as an int and is turned back into a RunMode in refusals(). An empty
        // name stands for having no document in front.
        QTest::addColumn<QString>("name");     // the front document; empty: none
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        const QString noDocument
            = QStringLiteral("There is currently no recognized document (docx/pptx/xlsx/pdf) in the foreground.");
        QTest::newRow("nothing in front") << QString() << int(RunMode::officeCopy) << noDocument;
        QTest::newRow("in place on a PDF")
            << QStringLiteral("Paper.pdf") << int(RunMode::officeInPlace)
            << QStringLiteral("PDF does not support direct overwriting of the original file, please use \"Export the "
                              "entire translation\".");
        QTest::newRow("text copy") << QStringLiteral("notes.txt") << int(RunMode::officeCopy)
                                   << RewriteError::unsupported(QStringLiteral("txt")).description();
    }
    // Refusals leave the document and the rollback record as they were, and add no note.
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QString, message);
        // A successful replacement comes first, so that there is a record which the refused run
        // could damage. Without it the later comparison would hold for two empty values.
        m_front = doc(QStringLiteral("Report.docx"));
        QVERIFY(writeDocx(*m_front, {QStringLiteral("Hello world")}));
        run(RunMode::officeInPlace);
        const std::optional<AppState::InPlaceRecord> kept = record();
        QVERIFY(kept);

        if (name.isEmpty()) {
            m_front.reset();
        } else {
            m_front = doc(name);
            QFile file(*m_front);
            // Both files get the same bytes, so the different refusals come from the file name and
            // the mode, not from the content.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 or text\n") > 0);
        }
        // Taken after the refused file is created, so any difference afterwards was made by the
        // run.
        const QStringList before = docsFolder();
        run(RunMode(mode));
        QCOMPARE(m_state->phase().kind(), AppState::Phase::failed);
        QCOMPARE(m_state->errorMessage(), std::optional(message));
        // The first replacement left a note of its own; it must be gone too, so a new run starts
        // with an empty list.
        QVERIFY(m_state->notes().isEmpty());
        QCOMPARE(record(), kept);
        QCOMPARE(docsFolder(), before);
        QVERIFY(m_exports.isEmpty());
    }

    // Two replacements, then a rollback: the texts as they were before the second. The record is
    // used up, so a second rollback has nothing to go back to.
    void inPlaceAndRollback()
    {
        m_front = doc(QStringLiteral("Report.docx"));
        const QStringList original{QStringLiteral("Hello world"), QStringLiteral("Second paragraph")};
        QVERIFY(writeDocx(*m_front, original));
        run(RunMode::officeInPlace);
        QCOMPARE(m_state->phase().kind(), AppState::Phase::ready);
        const QStringList once{QStringLiteral("ja:Hello world"), QStringLiteral("ja:Second paragraph")};
        QCOMPARE(docxTexts(*m_front), once);
        QCOMPARE(m_state->notes(),
                 QStringList{Lf("Replacement: %1$@ has been completed in the original file and reopened. No new files "
                                "are generated; a restore point \"rollback last replacement\" is required.",
                                QStringLiteral("Report.docx"))});
        // The record keeps the texts from before the replacement, which a rollback needs to put
        // them back.
        QCOMPARE(record()->sources, original);
        QCOMPARE(record()->ext, QStringLiteral("docx"));
        QVERIFY(!record()->written.isEmpty());

        QCOMPARE(copiesKept().size(), 1);
        // Kept as a plain string, because record() will return the second replacement's record
        // after the next run.
        const QString firstCopy = record()->copy;

        run(RunMode::officeInPlace);
        // The engine adds its prefix to whatever it gets, so the number of "ja:" prefixes tells
        // how many replacements a text has been through.
        QCOMPARE(docxTexts(*m_front), (QStringList{"ja:ja:Hello world", "ja:ja:Second paragraph"}));
        QCOMPARE(record()->sources, once);
        // The folder listing includes hidden files, so this also shows that the private copy is
        // kept elsewhere and no temporary file remains.
        QCOMPARE(docsFolder(), QStringList{QStringLiteral("Report.docx")});
        // The newer replacement's copy took the place of the first one.
        QCOMPARE(copiesKept(), QStringList{QFileInfo(record()->copy).fileName()});
        QVERIFY(record()->copy != firstCopy);

        m_workbench->shown.clear();
        run(RunMode::officeRollback);
        QVERIFY2(m_state->phase().kind() == AppState::Phase::ready, qPrintable(m_state->errorMessage().value_or(QString())));
        // The rollback goes one step back, to the text with one prefix and not to the first
        // original, because the second record replaced the first.
        QCOMPARE(docxTexts(*m_front), once);
        QCOMPARE(m_state->notes(),
                 QStringList{Lf("Restored to original text before replacement: %1$@", QStringLiteral("Report.docx"))});
        QCOMPARE(record(), std::nullopt);
        // The private copy goes together with the record, so used rollbacks do not pile up files.
        QVERIFY(copiesKept().isEmpty());
        QCOMPARE(m_workbench->shown, QStringList{QStringLiteral("translate")});

        run(RunMode::officeRollback);
        QCOMPARE(m_state->phase().kind(), AppState::Phase::failed);
        QCOMPARE(m_state->errorMessage(),
                 std::optional(QStringLiteral("There is no record that can be rolled back (\"writing back to the "
                                              "original file\" has not been done during this startup).")));
        // The refused rollback must not touch the document either.
        QCOMPARE(docxTexts(*m_front), once);
    }

    // Right after launch there is nothing to roll back: the run does not even begin.
    void rollbackWithoutRecordDoesNotBegin()
    {
        m_front = doc(QStringLiteral("Report.docx"));
        QVERIFY(writeDocx(*m_front, {QStringLiteral("Hello world")}));
        // Counts changes of the busy state. A run that began and ended again would leave the final
        // state idle, but would show up here.
        QSignalSpy busy(m_state.get(), &AppState::busyChanged);
        const RunHandle handle(m_state.get(), QUuid(), false);
        // Called directly, not through the dispatcher, so a change of the busy state could come
        // from the workflow alone.
        FrontDocumentWorkflows workflows;
        bool threw = false;
        try {
            awaitTask(workflows.officeRollback(handle, {}));
        } catch (const CaptureError& error) {
            threw = error.description().startsWith(QLatin1String("There is no record"));
        }
        // The flag stays false when nothing is thrown and when the message is a different one, so
        // both cases fail here.
        QVERIFY(threw);
        QCOMPARE(busy.count(), 0);
        QCOMPARE(m_state->phase().kind(), AppState::Phase::idle);
        QVERIFY(m_desktop->opened.isEmpty());
        QCOMPARE(docxTexts(*m_front), QStringList{QStringLiteral("Hello world")});
    }

    // A document edited after the replacement: where the replaced texts are still found they go
    // back in place and the edit stays; where they are not, the original comes back whole.
    void rollbackOfEditedDocument()
    {
        m_front = doc(QStringLiteral("Report.docx"));
        const QStringList original{QStringLiteral("Hello world"), QStringLiteral("Second paragraph")};
        QVERIFY(writeDocx(*m_front, original));

        run(RunMode::officeInPlace);
        // Plays an edit after the replacement: both replaced texts are still there and a paragraph
        // "x" has been added.
        QVERIFY(writeDocx(*m_front, {QStringLiteral("ja:Hello world"), QStringLiteral("ja:Second paragraph"), QStringLiteral("x")}));
        run(RunMode::officeRollback);
        QVERIFY2(m_state->phase().kind() == AppState::Phase::ready, qPrintable(m_state->errorMessage().value_or(QString())));
        // The raw XML is compared byte for byte, so the check covers the markup and the added
        // paragraph as well as the restored texts.
        QCOMPARE(OfficePackage::open(*m_front).read(QStringLiteral("word/document.xml")),
                 paragraphs(original + QStringList{QStringLiteral("x")}).toUtf8());

        run(RunMode::officeInPlace);
        // The first paragraph no longer equals the text the replacement wrote. The rollback then
        // falls back to the kept copy, and the edit is lost with it.
        QVERIFY(writeDocx(*m_front, {QStringLiteral("ja:Hello world, edited"), QStringLiteral("ja:Second paragraph")}));
        run(RunMode::officeRollback);
        QVERIFY2(m_state->phase().kind() == AppState::Phase::ready, qPrintable(m_state->errorMessage().value_or(QString())));
        QCOMPARE(docxTexts(*m_front), original);
        QVERIFY(!record());
        QVERIFY(copiesKept().isEmpty());
    }

    // A run replaced by a newer one just after its write still leaves its record, and the record
    // takes the document back.
    void replacedAfterItsWriteKeepsTheRecord()
    {
        m_front = doc(QStringLiteral("Report.docx"));
        const QStringList original{QStringLiteral("Hello world")};
        QVERIFY(writeDocx(*m_front, original));
        // Starts the newer run from inside the older one's open(), after its file is written but
        // before it has finished. The hook works once, so the copy's own open() does not start a
        // third run.
        m_desktop->onOpen = [this] { m_state->run(RunMode::officeCopy, true); };
        m_state->run(RunMode::officeInPlace, false);
        // busy() alone could be false between the two runs. Two opened files show that both have
        // come as far as their write.
        QTRY_VERIFY(m_desktop->opened.size() >= 2 && !m_state->busy());
        // The newer run makes a copy, so the document still holds what the replaced run wrote,
        // with one prefix.
        QCOMPARE(docxTexts(*m_front), QStringList{QStringLiteral("ja:Hello world")});
        QVERIFY(record());
        QCOMPARE(record()->sources, original);

        run(RunMode::officeRollback);
        QCOMPARE(m_state->phase().kind(), AppState::Phase::ready);
        QCOMPARE(docxTexts(*m_front), original);
    }

    // A replacement whose write fails leaves the earlier record (and the document) as they were.
    void failedWriteKeepsTheEarlierRecord()
    {
        m_front = doc(QStringLiteral("Report.docx"));
        QVERIFY(writeDocx(*m_front, {QStringLiteral("Hello world")}));
        run(RunMode::officeInPlace);
        const std::optional<AppState::InPlaceRecord> earlier = record();
        QVERIFY(earlier);
        // The bytes are kept, not the texts, so that a rewrite with the same content but a
        // different package would also be noticed. A file that cannot be opened gives an empty
        // array.
        const QByteArray bytes = [&] {
            QFile file(*m_front);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        // Nothing new may be written in the folder. Permissions do not stop root, who can make the
        // folder immutable instead.
        const bool asRoot = ::geteuid() == 0;
        // Returns whether the change worked. Without write permission a folder still lets its
        // files be read, but none can be created, renamed or removed in it, so the new version
        // cannot be put in place.
        const auto lockFolder = [&](bool locked) {
            if (asRoot)
                return QProcess::execute(QStringLiteral("chattr"), {locked ? QStringLiteral("+i") : QStringLiteral("-i"), m_docs}) == 0;
            return QFile::setPermissions(m_docs, locked ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        };
        // chattr can be absent or the file system may lack the flag. The write would then succeed
        // and the test would prove nothing, so it is skipped.
        if (!lockFolder(true))
            QSKIP("the file system cannot lock the folder against root");
        run(RunMode::officeInPlace);
        // Unlocked before the other checks, since a failing check leaves the function at once. A
        // folder still locked would stop later tests and the removal of the temporary folder.
        QVERIFY(lockFolder(false));
        QCOMPARE(m_state->phase().kind(), AppState::Phase::failed);
        QCOMPARE(record(), earlier);
        // The failed run leaves no copy of its own, and the earlier one is still there, so the
        // earlier record can still be used.
        QCOMPARE(copiesKept(), QStringList{QFileInfo(earlier->copy).fileName()});
        QFile file(*m_front);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
    }

    // The bilingual PDF: the exporter's chunks go to the router whole, and after each the label
    // and fraction say how far it is.
    void pdfExportProgress()
    {
        m_front = doc(QStringLiteral("Paper.pdf"));
        QVERIFY(QFile(*m_front).open(QIODevice::WriteOnly));
        QList<std::pair<double, QString>> reports;
        // Fraction and label are read together when the label changes, so a fraction that lagged
        // behind its label would show in the comparison. Empty labels are skipped, as they report
        // no progress.
        connect(m_state.get(), &AppState::progressLabelChanged, this, [&] {
            if (!m_state->progressLabel().isEmpty())
                reports.append({m_state->progressFraction(), m_state->progressLabel()});
        });
        run(RunMode::officeCopy);
        QVERIFY2(m_state->phase().kind() == AppState::Phase::ready, qPrintable(m_state->errorMessage().value_or(QString())));
        // Waited for, not read at once, so a report delivered after the end of the run still
        // counts.
        QTRY_COMPARE(reports.size(), 3);
        QCOMPARE(m_exports, (QList<std::pair<QString, QString>>{{*m_front, QStringLiteral("ja")}}));
        QList<qsizetype> chunks;
        for (const QStringList& call : std::as_const(m_engine->calls))
            chunks << call.size();
        // The chunks keep the exporter's own sizes. They are not regrouped by 16 as the texts in
        // groupsAndReasks() are.
        QCOMPARE(chunks, (QList<qsizetype>{12, 12, 6}));
        // The fraction is done divided by total: 12/30 is 0.4, 24/30 is 0.8 and 30/30 is 1.0.
        QCOMPARE(reports, (QList<std::pair<double, QString>>{{0.4, Lf("%1$@ / %2$@ segment", 12, 30)},
                                                             {0.8, Lf("%1$@ / %2$@ segment", 24, 30)},
                                                             {1.0, Lf("%1$@ / %2$@ segment", 30, 30)}}));
        QCOMPARE(m_state->notes().size(), 1);
        QVERIFY(m_state->notes().first().startsWith(QStringLiteral("The entire bilingual PDF has been exported: Paper.ja.pdf.")));
        QCOMPARE(record(), std::nullopt);
    }

    // The application's own exporter on a PDF the test draws: the bilingual PDF is written beside
    // the source, which stays as it was, and the last report is the whole count.
    void pdfExportWithTheExporter()
    {
        m_state->seams().documents = std::make_shared<FrontDocumentWorkflows>(FrontDocumentWorkflows::Dependencies{
            []() -> std::optional<CaptureRouter::FrontApp> {
                return CaptureRouter::FrontApp{QStringLiteral("Viewer"), QStringLiteral("com.apple.Preview"), std::nullopt};
            },
            [this](QString) -> QCoro::Task<std::optional<QString>> {
                std::optional<QString> front = m_front;
                co_return front;
            },
            {},
            {}});
        m_front = doc(QStringLiteral("Paper.pdf"));
        {
            // The inner block ends the painter and then the writer, in reverse order of
            // declaration. The PDF is complete only after that, so it must not be read earlier.
            QPdfWriter writer(*m_front);
            // At 72 dots per inch one painter unit is one point, so the positions below are points
            // on the 400 by 300 page.
            writer.setResolution(72);
            // ExactMatch keeps the size as given instead of taking a standard paper size close to
            // it.
            writer.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
            painter.drawText(QPointF(20, 40), QStringLiteral("Quarterly report"));
            painter.drawText(QPointF(20, 80), QStringLiteral("Sales rose in every region."));
        }
        QFile source(*m_front);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray before = source.readAll();
        // Closed so that the same object can be opened again after the run and read from the
        // start.
        source.close();

        run(RunMode::officeCopy);
        QVERIFY2(m_state->phase().kind() == AppState::Phase::ready, qPrintable(m_state->errorMessage().value_or(QString())));
        QVERIFY(QFile::exists(doc(QStringLiteral("Paper.ja.pdf"))));
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), before);
        QCOMPARE(m_state->notes().size(), 1);
        QVERIFY(m_state->notes().first().startsWith(QStringLiteral("The entire bilingual PDF has been exported: Paper.ja.pdf.")));
        QVERIFY(!m_engine->calls.isEmpty());
        // How many texts the exporter finds on the page is its own matter, so the expected total
        // is added up from the engine's calls. The last report must name that sum as both done and
        // total.
        int total = 0;
        for (const QStringList& call : std::as_const(m_engine->calls))
            total += int(call.size());
        QTRY_COMPARE(m_state->progressLabel(), Lf("%1$@ / %2$@ segment", total, total));
        QCOMPARE(m_state->progressFraction(), 1.0);
    }
};

// Supplies main() with an application object, which the event loop and the text drawing need. The
// class is declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(TestDocumentWorkflows)
#include "tst_DocumentWorkflows.moc"
