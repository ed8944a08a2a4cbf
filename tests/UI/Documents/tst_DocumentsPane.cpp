// The Documents pane: choosing and dropping files, the current-document card, and whole runs of
// text, Office and PDF files through the real extractor, rewriter, exporter and router, with the
// test's engine behind the router.

#include "Capture/Documents/BilingualTextFile.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Translate/CaptureError.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/Documents/DocumentsPane.h"
#include "Util/Localization.h"

#include "support/DocumentsPaneFixture.h"
#include "support/RunningApps.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace DocumentsPaneTest;

namespace {

// A pointer to the shared helper, so the tests can write app(...) for an application entry.
constexpr auto app = &TestSupport::runningApp;

// Builds the message the pane is expected to show for a refused format. "md" gives: The ".md"
// format, and an empty extension leaves just the dot between the quotes.
QString unsupported(const QString& extension)
{
    return Lf("The \".%1$@\" format is not supported yet. Please drag in a DOCX, XLSX, PPTX, PDF or TXT file.", extension);
}

} // namespace

// Each test gets a freshly installed environment and an empty documents folder, and makes a pane
// of its own that is gone before cleanup() runs. Runs end asynchronously, so the tests wait on
// running(); those that need a run stopped midway hold the engine first and release it after the
// interruption.
class TestDocumentsPane : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Results are written beside their source, so listing this folder shows both the inputs and
    // whatever a run left behind.
    QString m_docs;
    Environment m_env;

    // Only joins the path. Several tests pass names that were never written to disk, because
    // choosing a file does not need it to exist.
    QString doc(const QString& name) const { return m_docs + QLatin1Char('/') + name; }

    // Drops `urls` on the drop zone the way a drag from a file manager ends; whether it was taken.
    static bool drop(DocumentsPane& pane, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QWidget* zone = pane.dropZone();
        const QPointF at(zone->width() / 2.0, zone->height() / 2.0);
        // The enter event has to go first, because QApplication passes a drop on to the widget
        // that accepted the drag. If the enter is refused, the drop reaches no widget and stays
        // unaccepted, which is how a refusal turns into false.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(zone, &event);
        return event.isAccepted();
    }

    // The macro contains a plain return, so the helper must be void. On a timeout it records the
    // failure and leaves only this helper; the calling test still goes on to its next line.
    static void waitForEnd(DocumentsPane& pane)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!pane.running(), 20000);
    }

    // Starts a run with the engine held and waits until the run reaches it.
    void startHeld(DocumentsPane& pane)
    {
        // Set before the click, or the engine could answer before the test gets to interrupt the
        // run. The caller has to clear the flag again, else the run stays stuck at the engine.
        m_env.engine->held = true;
        pane.exportButton()->click();
        // The pane must count as running as soon as click() returns, not only once the work has
        // begun.
        QVERIFY(pane.running());
        // The first recorded call proves that reading the file is over and that the run now waits
        // in the translation step.
        QTRY_VERIFY_WITH_TIMEOUT(!m_env.engine->calls.isEmpty(), 20000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Only the path is settled here; init() makes the folder anew for each test.
        m_docs = m_root.filePath(QStringLiteral("docs"));
    }

    void init()
    {
        m_env.install();
        // Files from the test before would otherwise show up in the exact folder listings that
        // several tests compare.
        QDir(m_docs).removeRecursively();
        QVERIFY(QDir().mkpath(m_docs));
    }

    void cleanup() { m_env.uninstall(); }

    // The bilingual text file's name and content, and the file beside the source holding exactly
    // those bytes, which is not opened.
    void textDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::newRow("notes") << QStringLiteral("notes.txt") << QStringLiteral("notes");
        // Cutting at the first dot would give "archive" here, while the expected stem is
        // "archive.tar".
        QTest::newRow("only the last extension goes") << QStringLiteral("archive.tar.txt") << QStringLiteral("archive.tar");
    }
    void textDocument()
    {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        // The input has outer and doubled spaces, an empty line and a line of one letter, so the
        // comparison of the output also covers how the text is tidied and split.
        QVERIFY(TestFiles::write(doc(name), "  Hello   world \n\nx\nSecond line\n"));
        DocumentsPane pane;
        pane.show();
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(name))}));
        pane.exportButton()->click();
        waitForEnd(pane);

        QVERIFY2(pane.output().has_value(), qPrintable(pane.error().value_or(QString())));
        QCOMPARE(pane.error(), std::nullopt);
        const QString written = QFileInfo(*pane.output()).fileName();
        // The name is stem, target language, six upper-case hex digits and .txt. The digits are
        // not known in advance, so a pattern is used, and the stem is escaped because its dots
        // would otherwise match any character.
        QVERIFY2(QRegularExpression(QStringLiteral("^%1\\.fr-[0-9A-F]{6}\\.txt$").arg(QRegularExpression::escape(stem)))
                     .match(written)
                     .hasMatch(),
                 qPrintable(written));
        QCOMPARE(QFileInfo(*pane.output()).absolutePath(), QFileInfo(m_docs).absoluteFilePath());
        // Runs of spaces are reduced to one, the line "x" does not appear at all, and each
        // remaining line is followed by its translation. An empty line parts the pairs and the
        // file ends without a newline.
        QCOMPARE(TestFiles::read(*pane.output()), QByteArray("Hello world\nfr:Hello world\n\nSecond line\nfr:Second line"));
        QVERIFY(m_env.desktop->opened.isEmpty());
        QCOMPARE(pane.findChild<VeltoText*>(QStringLiteral("resultName"))->text(), written);
        QVERIFY(pane.findChild<QWidget*>(QStringLiteral("resultCard"))->isVisible());
        QVERIFY(!pane.findChild<QWidget*>(QStringLiteral("progressCard"))->isVisible());

        // One pair per translated block; nothing dangles at the end.
        QCOMPARE(BilingualTextFile::content({QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3")},
                                            {QStringLiteral("x"), QStringLiteral("y")}),
                 QStringLiteral("a1\nx\n\nb2\ny"));
        // The extension of the source is replaced by .txt and the first six characters of the id
        // are put in upper case, so 4f2a9c11-... ends up as 4F2A9C in the name.
        QCOMPARE(BilingualTextFile::fileName(QStringLiteral("notes.md"), QStringLiteral("zh-Hans"),
                                             QStringLiteral("4f2a9c11-0000-0000-0000-000000000000")),
                 QStringLiteral("notes.zh-Hans-4F2A9C.txt"));
    }

    // An empty text file fails naming the file, asks no engine and writes nothing; the file stays
    // chosen for another try.
    void emptyTextDocument()
    {
        // The file is not zero bytes long: it holds a space and two newlines, so the run has to
        // notice that no text is left after trimming.
        QVERIFY(TestFiles::write(doc(QStringLiteral("empty.txt")), " \n\n"));
        DocumentsPane pane;
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("empty.txt")))}));
        pane.exportButton()->click();
        waitForEnd(pane);
        QCOMPARE(pane.error(), CaptureError::emptyContent(QStringLiteral("empty.txt")).description());
        // Checked apart from the comparison above, which would also pass if the shared description
        // stopped naming the file.
        QVERIFY(pane.error()->contains(QStringLiteral("empty.txt")));
        QCOMPARE(pane.output(), std::nullopt);
        QVERIFY(m_env.engine->calls.isEmpty());
        // The source alone is listed, so the failed run left no empty or partial result behind.
        QCOMPARE(filesIn(m_docs), QStringList{QStringLiteral("empty.txt")});
        QCOMPARE(pane.selected(), doc(QStringLiteral("empty.txt")));
    }

    // A stored target the catalogue lacks translates into English, named "en".
    void unknownTargetFallsBackToEnglish()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("tlh"));
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("fr"));
        QVERIFY(TestFiles::write(doc(QStringLiteral("notes.txt")), "Bonjour tout le monde\n"));
        DocumentsPane pane;
        // An index of -1 means the combo box has no selection, so the picker does not claim a
        // language the catalogue lacks.
        QCOMPARE(pane.languagePicker()->currentIndex(), -1);
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("notes.txt")))}));
        pane.exportButton()->click();
        waitForEnd(pane);
        QVERIFY2(pane.output().has_value(), qPrintable(pane.error().value_or(QString())));
        QVERIFY2(QFileInfo(*pane.output()).fileName().startsWith(QStringLiteral("notes.en-")), qPrintable(*pane.output()));
        // The fallback has to reach the engine and not just the file name. The single entry also
        // shows that one line of text made one request.
        QCOMPARE(m_env.engine->targets, QStringList{QStringLiteral("en")});
    }

    // "Cancel" in the middle of an Office run: canceled, no result, no file, nothing opened, and
    // the controls come back.
    void cancelOfficeRun()
    {
        QVERIFY(writeDocx(doc(QStringLiteral("Report.docx")), {QStringLiteral("Hello world"), QStringLiteral("Second paragraph")}));
        DocumentsPane pane;
        pane.show();
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("Report.docx")))}));
        // From here the run is stopped inside the engine, so the checks on the disabled controls
        // cannot race with its end.
        startHeld(pane);
        QVERIFY(!pane.fileButton()->isEnabled());
        QVERIFY(!pane.exportButton()->isEnabled());
        QVERIFY(!pane.languagePicker()->isEnabled());
        QVERIFY(pane.findChild<QWidget*>(QStringLiteral("progressCard"))->isVisible());
        // Cancel comes before the engine is released. The other way round the run could finish
        // normally, and there would be nothing left to cancel.
        pane.cancelButton()->click();
        m_env.engine->held = false;
        waitForEnd(pane);
        QCOMPARE(pane.error(), QStringLiteral("Translation canceled."));
        QCOMPARE(pane.output(), std::nullopt);
        QVERIFY(!pane.findChild<QWidget*>(QStringLiteral("resultCard"))->isVisible());
        QVERIFY(pane.findChild<QWidget*>(QStringLiteral("errorCard"))->isVisible());
        // Shows that a canceled run leaves no half-written copy beside the source.
        QCOMPARE(filesIn(m_docs), QStringList{QStringLiteral("Report.docx")});
        QVERIFY(m_env.desktop->opened.isEmpty());
        QVERIFY(pane.fileButton()->isEnabled());
        QVERIFY(pane.exportButton()->isEnabled());
    }

    // Leaving the pane while it runs cancels the run; a drop meanwhile is refused and changes
    // nothing.
    void hidingCancelsAndDropsAreRefusedWhileRunning()
    {
        QVERIFY(TestFiles::write(doc(QStringLiteral("notes.txt")), "Hello world\n"));
        QVERIFY(TestFiles::write(doc(QStringLiteral("other.txt")), "Other text\n"));
        DocumentsPane pane;
        pane.show();
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("notes.txt")))}));
        startHeld(pane);
        // The same drop would be taken by an idle pane, since .txt is supported; the run in
        // progress is the reason for the refusal.
        QVERIFY(!drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("other.txt")))}));
        QCOMPARE(pane.selected(), doc(QStringLiteral("notes.txt")));
        QCOMPARE(pane.error(), std::nullopt);

        // Hiding has to cancel by itself, as no button is pressed here. The engine is released
        // only afterwards, so the run cannot complete first.
        pane.hide();
        m_env.engine->held = false;
        waitForEnd(pane);
        QCOMPARE(pane.error(), QStringLiteral("Translation canceled."));
        QCOMPARE(pane.output(), std::nullopt);
        QCOMPARE(filesIn(m_docs), (QStringList{QStringLiteral("notes.txt"), QStringLiteral("other.txt")}));

        // A later run has a token of its own.
        pane.show();
        // The same pane is used again. If the canceled token were kept, this run would end at once
        // with the same error instead of producing a file.
        pane.exportButton()->click();
        waitForEnd(pane);
        QVERIFY2(pane.output().has_value(), qPrintable(pane.error().value_or(QString())));
        QCOMPARE(pane.error(), std::nullopt);
    }

    // An Office copy is written, opened and shown.
    void officeResultIsOpenedAndShown()
    {
        QVERIFY(writeDocx(doc(QStringLiteral("Report.docx")), {QStringLiteral("Hello world"), QStringLiteral("Second paragraph")}));
        DocumentsPane pane;
        pane.show();
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("Report.docx")))}));
        pane.exportButton()->click();
        waitForEnd(pane);
        QVERIFY2(pane.output().has_value(), qPrintable(pane.error().value_or(QString())));
        QVERIFY2(QFileInfo(*pane.output()).fileName().startsWith(QStringLiteral("Report.fr-")), qPrintable(*pane.output()));
        // Reads the written copy back from disk. Each paragraph holds the translation alone,
        // unlike the text export, which keeps the source line above it.
        QCOMPARE(DocumentCapture::docxBlocks(*pane.output(), 100),
                 (QStringList{QStringLiteral("fr:Hello world"), QStringLiteral("fr:Second paragraph")}));
        // The run opened the file once without any click, which is why the list below has two
        // entries after one click on the open button.
        QCOMPARE(m_env.desktop->opened, QStringList{*pane.output()});
        QVERIFY(pane.findChild<QWidget*>(QStringLiteral("resultCard"))->isVisible());

        pane.openFileButton()->click();
        pane.revealButton()->click();
        QCOMPARE(m_env.desktop->opened, (QStringList{*pane.output(), *pane.output()}));
        // Revealing is recorded apart from opening, and the single entry shows that the run itself
        // did not reveal the file.
        QCOMPARE(m_env.desktop->revealed, QStringList{*pane.output()});
    }

    // A PDF dropped as REPORT.PDF is exported as a bilingual PDF, opened and shown; its status line
    // tells each chunk's size before the chunk and the strings done after it.
    void pdfRunAlternatesItsStatus()
    {
        QStringList lines;
        for (int i = 1; i <= 14; ++i)
            lines << QStringLiteral("Line number %1 of the quarterly report").arg(i);
        writePdf(doc(QStringLiteral("REPORT.PDF")), lines);
        DocumentsPane pane;
        QStringList seen;
        // The signal can come again while the text is unchanged, so a text is stored only if it
        // differs from the last one. The strict alternation checked below depends on that.
        connect(&pane, &DocumentsPane::stateChanged, this, [&] {
            if (pane.running() && (seen.isEmpty() || seen.last() != pane.progress()))
                seen << pane.progress();
        });
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("REPORT.PDF")))}));
        QCOMPARE(pane.selected(), doc(QStringLiteral("REPORT.PDF")));
        pane.exportButton()->click();
        waitForEnd(pane);
        QVERIFY2(pane.output().has_value(), qPrintable(pane.error().value_or(QString())));
        // Unlike the text and Office results, the PDF's name has no id part, and its extension is
        // lower case even though the source's is not.
        QCOMPARE(QFileInfo(*pane.output()).fileName(), QStringLiteral("REPORT.fr.pdf"));
        QCOMPARE(m_env.desktop->opened, QStringList{*pane.output()});

        // Five entries are the reading line and two pairs, so the document must have been split
        // into at least two chunks. With only one, the running sum would prove little.
        QVERIFY2(seen.size() >= 5, qPrintable(seen.join(QLatin1String(" | "))));
        QCOMPARE(seen.first(), QStringLiteral("Reading document…"));
        const QRegularExpression chunk(QStringLiteral("^Translating (\\d+) text\\.\\.\\.$"));
        const QRegularExpression done(QStringLiteral("^Translating PDF · (\\d+) / (\\d+) segments$"));
        int sum = 0;
        // Starts at -1 so that the final comparison fails if the loop never ran; with 0 it would
        // match the untouched sum.
        int total = -1;
        // Entry 0 is the reading line, so odd entries announce a chunk and the next even one
        // reports it done. For chunks of 10 and 4 the entries read 10, then 10 / 14, then 4, then
        // 14 / 14.
        for (qsizetype i = 1; i < seen.size(); i += 2) {
            const QRegularExpressionMatch before = chunk.match(seen.at(i));
            QVERIFY2(before.hasMatch(), qPrintable(seen.join(QLatin1String(" | "))));
            // A chunk announced without a report after it would make at(i + 1) run past the end of
            // the list, so that is ruled out first.
            QVERIFY(i + 1 < seen.size());
            const QRegularExpressionMatch after = done.match(seen.at(i + 1));
            QVERIFY2(after.hasMatch(), qPrintable(seen.join(QLatin1String(" | "))));
            sum += before.captured(1).toInt();
            // The finished count runs over all chunks so far and is not the size of the latest
            // one.
            QCOMPARE(after.captured(1).toInt(), sum);
            total = after.captured(2).toInt();
        }
        QCOMPARE(sum, total);
        // The page has 14 lines of text, so fewer segments would mean that some were merged or
        // lost.
        QVERIFY(total >= 14);
    }

    // Dropped files: the extension in any case, the first file URL of several, an unsupported
    // format that only sets the error, and drops that carry no file.
    void drops()
    {
        DocumentsPane pane;
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("REPORT.PDF")))}));
        QCOMPARE(pane.selected(), doc(QStringLiteral("REPORT.PDF")));
        QCOMPARE(pane.findChild<VeltoText*>(QStringLiteral("chosenFile"))->text(), QStringLiteral("REPORT.PDF"));
        // isHidden() is used because this pane is never shown, and isVisible() would be false for
        // each of its children.
        QVERIFY(!pane.exportButton()->isHidden());

        // The drop itself is accepted even though the format is not, so true here means only that
        // a file was taken for inspection.
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("readme.md")))}));
        QCOMPARE(pane.error(), unsupported(QStringLiteral("md")));
        QCOMPARE(pane.selected(), doc(QStringLiteral("REPORT.PDF")));

        // The web address is passed over because it names no local file, the .xlsx is then the
        // first that does, and the .pdf behind it is ignored. A valid choice also clears the error
        // left by the drop before.
        QVERIFY(drop(pane, {QUrl(QStringLiteral("https://example.com/a.docx")),
                            QUrl::fromLocalFile(doc(QStringLiteral("b.xlsx"))),
                            QUrl::fromLocalFile(doc(QStringLiteral("c.pdf")))}));
        QCOMPARE(pane.selected(), doc(QStringLiteral("b.xlsx")));
        QCOMPARE(pane.error(), std::nullopt);

        // A name without a dot has an empty extension, and the message is built with that empty
        // text.
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("Makefile")))}));
        QCOMPARE(pane.error(), unsupported(QString()));
        // With no local file among the URLs the drop is refused outright, and so is a null pointer
        // in the next line. Neither touches the selection.
        QVERIFY(!drop(pane, {QUrl(QStringLiteral("https://example.com/a.docx"))}));
        QVERIFY(!pane.handleDrop(nullptr));
        QCOMPARE(pane.selected(), doc(QStringLiteral("b.xlsx")));
    }

    // The open dialog: a chosen file clears the result and the error; cancelling changes nothing.
    void choosing()
    {
        QVERIFY(TestFiles::write(doc(QStringLiteral("notes.txt")), "Hello world\n"));
        std::optional<QString> answer = doc(QStringLiteral("notes.txt"));
        QStringList offered;
        // The chooser is set on the class and refers to locals of this test, so it may be called
        // only while they live. Changing `answer` changes what the next click on the file button
        // gets, and an empty value stands for a cancelled dialog.
        DocumentsPane::setFileChooser([&](QWidget*, const QStringList& extensions) {
            offered = extensions;
            return answer;
        });
        DocumentsPane pane;
        QVERIFY(pane.exportButton()->isHidden());
        QCOMPARE(pane.findChild<VeltoText*>(QStringLiteral("chosenFile"))->text(),
                 QStringLiteral("Select or drag the file you want to export"));
        pane.fileButton()->click();
        // The comparison covers the order too, so the formats must be offered exactly as listed
        // here.
        QCOMPARE(offered, (QStringList{QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx"),
                                       QStringLiteral("pdf"), QStringLiteral("txt")}));
        QCOMPARE(pane.selected(), doc(QStringLiteral("notes.txt")));
        pane.exportButton()->click();
        waitForEnd(pane);
        QVERIFY(pane.output().has_value());
        // Sets up a result and an error at once, the state that the cancelled dialog must leave
        // alone and the next choice must clear.
        QVERIFY(drop(pane, {QUrl::fromLocalFile(doc(QStringLiteral("x.md")))}));
        QVERIFY(pane.output().has_value() && pane.error().has_value()); // an earlier result stays beside the error

        answer.reset();
        pane.fileButton()->click();
        QCOMPARE(pane.selected(), doc(QStringLiteral("notes.txt")));
        QVERIFY(pane.output().has_value() && pane.error().has_value());

        // The new choice has to drop the old result, which belongs to another source file,
        // together with the error.
        answer = doc(QStringLiteral("other.docx"));
        pane.fileButton()->click();
        QCOMPARE(pane.selected(), doc(QStringLiteral("other.docx")));
        QCOMPARE(pane.output(), std::nullopt);
        QCOMPARE(pane.error(), std::nullopt);
    }

    // The current-document card follows the target: its buttons work only for a document, and
    // they reach the workbench's quick actions.
    void currentDocumentCard()
    {
        // The first number of each window is also the first argument given to app() below, and
        // that ties a window title to the application in front.
        m_env.workspace->setWindows({{20, 0, QStringLiteral("report.docx - LibreOffice Writer")},
                                     {30, 0, QStringLiteral("Example Domain - Google Chrome")}});
        m_env.workspace->setFrontmost(app(30, QStringLiteral("com.google.Chrome"), QStringLiteral("Google Chrome")));
        // The monitor is advanced by hand, so the new target is known at once and the test needs
        // no waiting.
        TargetMonitor::shared().tick();
        QStringList ran;
        // The order is visible page, selection, summary, the same as in the button list below. The
        // actions write into a local, so they are valid only during this test.
        DocumentsPane::setQuickActions({[&] { ran << QStringLiteral("page"); }, [&] { ran << QStringLiteral("selection"); },
                                        [&] { ran << QStringLiteral("summary"); }});
        DocumentsPane pane;
        const QList<VeltoButton*> buttons{pane.docVisiblePageButton(), pane.docSelectionButton(), pane.docSummaryButton()};
        // A browser in front does not count as a document, so the card shows its hint and not the
        // window title.
        QCOMPARE(pane.currentDocumentText(), QStringLiteral("First open the document in an application such as LibreOffice."));
        for (VeltoButton* button : buttons)
            QVERIFY(!button->isEnabled());

        // The pane already exists when the target changes, so what follows also shows that the
        // card updates itself.
        m_env.workspace->setFrontmost(app(20, QStringLiteral("com.microsoft.Word"), QStringLiteral("LibreOffice Writer")));
        TargetMonitor::shared().tick();
        QCOMPARE(pane.currentDocumentText(), QStringLiteral("report.docx - LibreOffice Writer"));
        for (VeltoButton* button : buttons) {
            QVERIFY(button->isEnabled());
            button->click();
        }
        // Three clicks give three entries in button order, so no button is wired to another's
        // action and none runs twice.
        QCOMPARE(ran, (QStringList{QStringLiteral("page"), QStringLiteral("selection"), QStringLiteral("summary")}));
    }

    // The picker edits the shared target language and follows it.
    void languagePicker()
    {
        DocumentsPane pane;
        QComboBox* picker = pane.languagePicker();
        // QCOMPARE needs both sides to have the same type, hence the conversion of the int count.
        QCOMPARE(qsizetype(picker->count()), TargetLanguage::catalog().size());
        QCOMPARE(picker->currentData().toString(), QStringLiteral("fr"));
        QCOMPARE(picker->parentWidget()->width(), 240); // the title and the menu together
        const int japanese = picker->findData(QStringLiteral("ja"));
        QVERIFY(japanese >= 0);
        picker->setCurrentIndex(japanese);
        // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by
        // the user, so the test emits it to act as one.
        Q_EMIT picker->activated(japanese);
        QCOMPARE(AppSettings::shared().targetLanguageCode(), QStringLiteral("ja"));
        // The other direction: the setting changes from outside, and the picker that is already
        // there has to move to it.
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("de"));
        QCOMPARE(picker->currentData().toString(), QStringLiteral("de"));
    }

    // A pane closed in the middle of a run: the run ends quietly.
    void paneDestroyedWhileRunning()
    {
        QVERIFY(writeDocx(doc(QStringLiteral("Report.docx")), {QStringLiteral("Hello world")}));
        auto pane = std::make_unique<DocumentsPane>();
        QVERIFY(drop(*pane, {QUrl::fromLocalFile(doc(QStringLiteral("Report.docx")))}));
        startHeld(*pane);
        // The pane goes while the engine still holds the request, so the answer released in the
        // next line comes back to a run whose pane no longer exists.
        pane.reset();
        m_env.engine->held = false;
        // No pane is left to ask whether the run ended, so the event loop gets 100 ms to deliver
        // whatever arrives late before the folder is checked.
        QTest::qWait(100);
        QCOMPARE(filesIn(m_docs), QStringList{QStringLiteral("Report.docx")});
        QVERIFY(m_env.desktop->opened.isEmpty());
    }
};

// The tests drive widgets and send them events, which takes the QApplication this macro creates.
QTEST_MAIN(TestDocumentsPane)
#include "tst_DocumentsPane.moc"
