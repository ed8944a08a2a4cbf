// The in-place replacement and its rollback on a docx LibreOffice made, through the run
// dispatcher: one-character translations ("OK" → "好") and a bold phrase inside a paragraph, rolled
// back in the same session and after a restart. The rollback gives back the original's bytes.
#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/RunSeams.h"
#include "App/Workflows/FrontDocumentWorkflows.h"
#include "App/Workflows/InPlaceBackup.h"
#include "App/Workflows/RunHandle.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Platform/Desktop.h"
#include "Platform/DocumentBackends.h"
#include "Platform/Services.h"

#include "support/LibreOffice.h"
#include "support/PreferencesSandbox.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reports success for open and reveal without starting a program, so a run that shows its result
// leaves the test machine's desktop alone.
class QuietDesktop final : public Platform::Desktop {
public:
    bool open(const QString&) override { return true; }
    bool reveal(const QString&) override { return true; }
};

// The two short texts get one-character answers on purpose: of the four paragraphs in the
// document, two drop out of the count once it is translated, so a rollback that matched texts by
// position would find two places for four texts. Other texts get a prefix and still count.
QString translated(const QString& text)
{
    if (text == QLatin1String("OK"))
        return QStringLiteral("好");
    if (text == QLatin1String("No"))
        return QStringLiteral("否");
    return QStringLiteral("译文：") + text;
}

} // namespace

// initTestCase() converts the document once into m_original, and init() gives each row a new copy
// of it at m_front with clean settings and no backups. makeState() then replaces the front app,
// the path lookup and the translation with fixed answers, and run() drives a mode through AppState
// until it is idle.
class TestInPlaceRollbackFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Handed to each AppState that makeState() builds, so both states of the restart row share it.
    QuickActionStatus m_status;
    QString m_original; // the docx LibreOffice made, never touched
    QString m_front;

    // The dependencies are filled in before FrontDocumentWorkflows is built from them, and the
    // seam is set before the state is handed out, so the first run already uses them.
    std::unique_ptr<AppState> makeState()
    {
        auto state = std::make_unique<AppState>(m_status);
        FrontDocumentWorkflows::Dependencies dependencies;
        dependencies.frontApp = []() -> std::optional<CaptureRouter::FrontApp> {
            return CaptureRouter::FrontApp{QStringLiteral("LibreOffice"), QStringLiteral("libreoffice-writer"), std::nullopt};
        };
        // Reads m_front when it is called, not when the state is made, so the path is the one
        // init() set for the current row.
        dependencies.resolvePath = [this](QString) -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> front = m_front;
            co_return front;
        };
        // Gives one answer for each text, in the same order, whatever the languages asked for.
        dependencies.route = [](QStringList texts, std::optional<TargetLanguage>, TargetLanguage,
                                RequestContext) -> QCoro::Task<QStringList> {
            QStringList out;
            for (const QString& text : texts)
                out << translated(text);
            co_return out;
        };
        state->seams().documents = std::make_shared<FrontDocumentWorkflows>(dependencies);
        return state;
    }

    // Runs `mode` to its end; what went wrong, or nothing.
    static QString run(AppState& state, RunMode mode)
    {
        state.run(mode, false);
        // The run goes on after run() of the state returns, so the event loop is kept turning here
        // until busy() ends or 20 seconds have passed.
        if (!QTest::qWaitFor([&] { return !state.busy(); }, 20000))
            return QStringLiteral("still busy");
        // An idle state can still be a failed one, so the phase decides; the fallback text keeps a
        // failure without a message from looking like success.
        if (state.phase().kind() != AppState::Phase::ready)
            return state.errorMessage().value_or(QStringLiteral("failed"));
        return QString();
    }

    // Counts the backups by their name: one after a replacement, none after a rollback.
    QStringList copiesKept() const { return QDir(InPlaceBackup::folder()).entryList({QStringLiteral("original-*")}, QDir::Files); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Platform::installDocumentBackends();
        Platform::Services::install<Platform::Desktop>(std::make_shared<QuietDesktop>());
        const QString styles = QStringLiteral(
            "<office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
            "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>");
        // The bold phrase in the middle splits the third paragraph into differently formatted
        // pieces, which a translation written back as one text cannot keep apart.
        const QString body = QStringLiteral("<text:p>OK</text:p><text:p>No</text:p>"
                                            "<text:p>The <text:span text:style-name=\"T1\">quarterly report</text:span>"
                                            " is due</text:p><text:p>Closing words</text:p>");
        const QString flat = m_dir.filePath(QStringLiteral("answers.fodt"));
        QVERIFY(TestFiles::write(flat, TestSupport::LibreOffice::flatDocument(QStringLiteral("text"), styles, body)));
        // value(0) is an empty string when the conversion made no file, which the next check
        // catches.
        m_original = TestSupport::LibreOffice::convert({flat}, QStringLiteral("docx"), m_dir.filePath(QStringLiteral("made"))).value(0);
        QVERIFY(!m_original.isEmpty());
    }

    void init()
    {
        PreferencesSandbox::reset();
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("zh-Hans"));
        // A backup left by the row before would upset the count of exactly one copy.
        QDir(InPlaceBackup::folder()).removeRecursively();
        m_front = m_dir.filePath(QStringLiteral("Answers.docx"));
        // QFile::copy() does not overwrite, so the last row's translated file has to go first.
        QFile::remove(m_front);
        QVERIFY(QFile::copy(m_original, m_front));
    }

    void rollback_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("same session") << false;
        QTest::newRow("after a restart") << true;
    }

    // The translations "好" and "否" no longer count as paragraphs, and the bold phrase was merged
    // into its paragraph's first run: the rollback still gives back the original, byte for byte.
    void rollback()
    {
        QFETCH(bool, restart);
        // Read before the run, as the replacement changes this very file.
        const QByteArray original = TestFiles::read(m_front);
        std::unique_ptr<AppState> state = makeState();
        QCOMPARE(run(*state, RunMode::officeInPlace), QString());
        const QStringList blocks = DocumentCapture::extractBlocks(m_front, QStringLiteral("docx"), 1000);
        // The three pieces of the paragraph reached the translation as one text and came back
        // behind one prefix.
        QVERIFY2(blocks.contains(QStringLiteral("译文：The quarterly report is due")), qPrintable(blocks.join(u'|')));
        QVERIFY(!blocks.contains(QStringLiteral("OK")));
        QCOMPARE(copiesKept().size(), 1);
        // The copy holds the user's document, so just its owner may read or write it.
        QCOMPARE(TestFiles::mode(InPlaceBackup::folder() + QLatin1Char('/') + copiesKept().value(0)), mode_t(0600));

        if (restart) {
            // The first state is destroyed before the second is built, so nothing it held in
            // memory can help; restoreLastInPlace() has to find the record on disk.
            state.reset();
            state = makeState();
            state->restoreLastInPlace();
        }
        QCOMPARE(run(*state, RunMode::officeRollback), QString());
        QVERIFY(TestFiles::read(m_front) == original);
        // A rollback uses up its backup: the copy, the stored record and the state's own record
        // are all gone, so it cannot be repeated on a document that has changed since.
        QVERIFY(copiesKept().isEmpty());
        QVERIFY(!InPlaceBackup::load());
        QVERIFY(!RunHandle(state.get(), QUuid(), false).lastInPlace());
    }
};

QTEST_MAIN(TestInPlaceRollbackFiles)
#include "tst_InPlaceRollbackFiles.moc"
