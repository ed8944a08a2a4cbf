// Files dropped on the capsule, over the real router (with an engine of the test's own behind
// it), document extractor, Office rewriter, PDF exporter and Tesseract: which file is taken,
// what is written beside it, what the quick-action status shows, when the capsule expands, and
// what a newer drop, an unknown language or a failed write do.
#include "CapsuleFixture.h"
#include "Platform/ImageFiles.h"
#include "Platform/Services.h"
#include "support/DocumentsPaneFixture.h"

#include "Capture/Documents/DocumentCapture.h"
#include "Platform/Modules/Tesseract/TesseractRecognizer.h"
#include "UI/Selection/SelectionCardModel.h"
#include "Util/Text/Graphemes.h"

#include "support/AwaitTask.h"
#include "support/FrozenFolder.h"
#include "support/SelectionCardFixtures.h"
#include "support/TestFiles.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Phase = QuickActionStatus::Phase;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// Returns the path, or an empty string when the file can't be opened. Most callers ignore that, so
// a failed write shows up only later, in the drop's own checks. The file is opened without Qt's
// text mode, so the newlines in the text reach the disk unchanged, and an existing file is cut to
// the new content.
QString writeText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(text.toUtf8());
    return path;
}

// Dark text on white, as large as a screenshot of a window would show it.
QImage renderedText(const QStringList& lines)
{
    // The height grows with the text: one line gives 900 × 170 with its baseline at y = 90, two
    // lines give 900 × 240 with baselines at 90 and 160, so 80 px stay free under the last
    // baseline.
    QImage image(900, 100 + 70 * int(lines.size()), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white must be laid down before the painter draws
    // on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPoint(60, 90 + 70 * i), lines.at(i));
    return image;
}

} // namespace

// Each test writes its sources into one temporary folder, hands their URLs to the controller, and
// then compares four records of the same drop: the status entry, the requests the engine received,
// the files beside the source, and what the desktop was asked to open or reveal. The test engine
// answers every text with an "fr:" prefix, which makes translated text recognisable in files and
// previews.
class TestDroppedFiles : public QObject {
    Q_OBJECT

    DocumentsPaneTest::Environment m_env;
    // Shared by all tests of the class. init() removes the files directly in it but not
    // subfolders, so folders made by one test are still there for the next.
    QTemporaryDir m_dir;
    std::shared_ptr<CardFixtures::RecordingPanel> m_cardPanel;
    std::shared_ptr<CardFixtures::FakeEngine> m_cardEngine;
    // The selection card reports here and not to status(), so its own entries can't be mistaken
    // for the phases of a drop.
    QuickActionStatus m_cardStatus;
    // Built anew in init() and destroyed in cleanup(). controller() and status() dereference it
    // unchecked, so they may be called only between the two.
    std::unique_ptr<CapsuleTest::Fixture> m_f;

    CapsuleController& controller() { return m_f->controller; }
    QuickActionStatus& status() { return m_f->status; }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Drops the files and waits until the drop's entry has begun and ended.
    bool dropAndWait(const QList<QUrl>& files, int timeoutMs = 20000)
    {
        // The phase alone can't tell that a drop has ended: a drop begins on a later turn of the
        // event loop, and until then the entry is still idle or holds an earlier result. With the
        // count, idle with 0 changes keeps waiting, running with 1 keeps waiting, and ready with 2
        // ends the wait.
        int changes = 0;
        const auto counting = connect(&status(), &QuickActionStatus::phaseChanged, this, [&] { ++changes; });
        controller().handleDroppedFiles(files);
        const bool ended = QTest::qWaitFor([&] { return changes > 0 && status().phase() != Phase::running; }, timeoutMs);
        // The lambda refers to the local counter, so the connection must be gone before this
        // function returns; a later phase change would otherwise write to a dead variable.
        disconnect(counting);
        return ended;
    }

    // Gives bare file names, not paths. The filter accepts a match anywhere in a name, which is
    // why the callers anchor their patterns with "^".
    QStringList written(const QRegularExpression& pattern) const
    {
        return DocumentsPaneTest::filesIn(m_dir.path()).filter(pattern);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Installed once for the whole class, while init() runs before each test; the image tests
        // rely on the recognizer and the HEIF module still being there after it.
        Platform::Services::install<Platform::TextRecognizer>(std::make_shared<Platform::TesseractRecognizer>());
        Platform::Services::installModule<Platform::HeifDecoder>(QStringLiteral("heif"), [] { return QStringLiteral("no heif module"); });
    }

    void init()
    {
        // The order counts: the world is reset first, then the documents environment is installed,
        // and only then is the capsule built on top of both.
        CapsuleTest::resetWorld();
        m_env.install();
        m_f = std::make_unique<CapsuleTest::Fixture>();
        m_cardPanel = std::make_shared<CardFixtures::RecordingPanel>();
        m_cardEngine = std::make_shared<CardFixtures::FakeEngine>();
        // The card controller is one shared object that outlives every test, so it gets a fresh
        // panel and engine each time; otherwise calls recorded by one test would be seen by the
        // next.
        SelectionCardController& card = SelectionCardController::shared();
        card.setPresenter(m_cardPanel);
        card.setEngine(m_cardEngine);
        card.setStatus(&m_cardStatus);
        // Output left by an earlier test would otherwise be counted by written().
        for (const QString& name : DocumentsPaneTest::filesIn(m_dir.path()))
            QFile::remove(path(name));
    }

    void cleanup()
    {
        // Taken down in the reverse order of init(): the capsule goes while the environment is
        // still installed, and the card is hidden while it still has its presenter.
        m_f.reset();
        SelectionCardController::shared().hide();
        SelectionCardController::shared().setPresenter(nullptr);
        m_env.uninstall();
    }

    // Folders are passed over: alone they open no entry; before files, the first file is taken.
    void foldersArePassedOver()
    {
        // mkpath() also succeeds when the folder already exists.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder")));
        const QString title = status().title();
        controller().handleDroppedFiles({});
        controller().handleDroppedFiles({fileUrl(path(QStringLiteral("folder")))});
        QCOMPARE(status().phase(), Phase::idle);
        QCOMPARE(status().title(), title);
        // An idle phase is not enough here, since a drop that was accepted but has not begun would
        // look the same; this shows that no task was started at all.
        QVERIFY(!controller().hasFileDropTask());

        writeText(path(QStringLiteral("first.txt")), QStringLiteral("First file"));
        writeText(path(QStringLiteral("second.txt")), QStringLiteral("Second file"));
        QVERIFY(dropAndWait({fileUrl(path(QStringLiteral("folder"))), fileUrl(path(QStringLiteral("first.txt"))),
                             fileUrl(path(QStringLiteral("second.txt")))}));
        QCOMPARE(status().phase(), Phase::ready);
        QCOMPARE(status().title(), QStringLiteral("Translate files"));
        // One request with one text: the second file is neither read into the request nor sent in
        // another.
        QCOMPARE(m_env.engine->calls, QList<QStringList>{{QStringLiteral("First file")}});
        QCOMPARE(written(QRegularExpression(QStringLiteral("^first\\.fr-"))).size(), 1);
        QVERIFY(written(QRegularExpression(QStringLiteral("^second\\.fr-"))).isEmpty());
    }

    // An upper-case Office name is an Office file: a translated copy, opened, revealed on
    // request, and the capsule expands to show it.
    void officeCopy()
    {
        const QString source = path(QStringLiteral("REPORT.DOCX"));
        QVERIFY(DocumentsPaneTest::writeDocx(source, {QStringLiteral("Quarterly report"), QStringLiteral("Sales grew")}));
        QVERIFY(!m_f->state.capsuleExpanded());
        QVERIFY(dropAndWait({fileUrl(source)}));
        QCOMPARE(status().phase(), Phase::ready);
        // Office copies carry eight hexadecimal digits, bilingual text files six. The extension
        // may keep the source's case or be lowered.
        const QStringList copies = written(QRegularExpression(QStringLiteral("^REPORT\\.fr-[0-9A-F]{8}\\.(DOCX|docx)$")));
        QCOMPARE(copies.size(), 1);
        const QString copy = path(copies.first());
        // Both paragraphs travel in a single request, in document order.
        QCOMPARE(m_env.engine->calls, QList<QStringList>{(QStringList{QStringLiteral("Quarterly report"), QStringLiteral("Sales grew")})});
        QCOMPARE(status().detail(), QStringLiteral("Document translation completed · ") + copies.first());
        QCOMPARE(status().result(), QStringLiteral("Translation generated: %1\nSave location: %2").arg(copies.first(), m_dir.path()));
        QCOMPARE(status().reopenTitle(), QStringLiteral("Show in Files"));
        QCOMPARE(m_env.desktop->opened, QStringList{copy});
        QVERIFY(status().canReopen());
        // The copy is opened as part of the drop, but it is revealed in its folder only when the
        // entry's action is performed.
        status().performReopen();
        QCOMPARE(m_env.desktop->revealed, QStringList{copy});
        QVERIFY(m_f->state.capsuleExpanded());
        // Reading the copy back with the real extractor shows that the translations replaced the
        // paragraphs: two blocks come out, both with the prefix, and no source text beside them.
        QCOMPARE(DocumentCapture::extractBlocks(copy, QStringLiteral("docx"), 10),
                 (QStringList{QStringLiteral("fr:Quarterly report"), QStringLiteral("fr:Sales grew")}));
    }

    // A PDF becomes a bilingual PDF beside it, with the exporter's progress in the detail.
    void pdfExport()
    {
        const QString source = path(QStringLiteral("memo.pdf"));
        DocumentsPaneTest::writePdf(source, {QStringLiteral("Meeting at noon"), QStringLiteral("Bring the slides")});
        QStringList details;
        // Each progress text replaces the one before, so the details are gathered as they change;
        // after the wait only the last is left.
        connect(&status(), &QuickActionStatus::detailChanged, this, [&] { details << status().detail(); });
        QVERIFY(dropAndWait({fileUrl(source)}));
        QCOMPARE(status().phase(), Phase::ready);
        // Unlike the Office and text outputs, the PDF's name has no hexadecimal part: memo.pdf
        // becomes memo.fr.pdf.
        QCOMPARE(written(QRegularExpression(QStringLiteral("^memo\\.fr\\.pdf$"))).size(), 1);
        QCOMPARE(status().detail(), QStringLiteral("PDF translation completed · memo.fr.pdf"));
        QCOMPARE(status().result(),
                 QStringLiteral("Exported bilingual PDF: memo.fr.pdf\nSave location: %1").arg(m_dir.path()));
        // The progress comes from two places: the exporter counts finished segments, and the batch
        // translator names the file and the range it is asking for.
        QVERIFY(details.contains(QStringLiteral("Translating PDF · 2 / 2 segments")));
        QVERIFY(details.contains(QStringLiteral("Translating memo.pdf · 1-2 / 2 segments")));
        status().performReopen();
        QCOMPARE(m_env.desktop->revealed, QStringList{path(QStringLiteral("memo.fr.pdf"))});
        QVERIFY(m_f->state.capsuleExpanded());
    }

    void unsupportedFormats_data()
    {
        QTest::addColumn<QString>("name");
        // The extension as the message shows it, with its dot and quotation marks. A name without
        // an extension leaves just the dot.
        QTest::addColumn<QString>("quoted");
        QTest::newRow("zip") << QStringLiteral("archive.zip") << QStringLiteral("\".zip\"");
        QTest::newRow("no extension") << QStringLiteral("README") << QStringLiteral("\".\"");
    }
    void unsupportedFormats()
    {
        QFETCH(QString, name);
        QFETCH(QString, quoted);
        // Both rows get the same content, so the different messages come from the name alone.
        writeText(path(name), QStringLiteral("PK"));
        QVERIFY(dropAndWait({fileUrl(path(name))}));
        QCOMPARE(status().phase(), Phase::failed);
        QCOMPARE(status().detail(),
                 QStringLiteral("The %1 format is not currently supported. It supports dragging in DOCX, XLSX, PPTX, PDF, "
                                "TXT/MD/RTF or common image files for translation.")
                     .arg(quoted));
        QCOMPARE(status().result(), QString());
        QVERIFY(m_f->state.capsuleExpanded());
        QVERIFY(m_env.engine->calls.isEmpty());
    }

    // 45 blocks go out as 20, 20 and 5, each announced, and come back as 45 pairs.
    void textInGroupsOfTwenty()
    {
        QStringList lines;
        for (int i = 1; i <= 45; ++i)
            lines << QStringLiteral("Line number %1").arg(i);
        writeText(path(QStringLiteral("notes.md")), lines.join(QLatin1Char('\n')));
        QStringList details;
        connect(&status(), &QuickActionStatus::detailChanged, this, [&] { details << status().detail(); });
        QVERIFY(dropAndWait({fileUrl(path(QStringLiteral("notes.md")))}));
        QCOMPARE(status().phase(), Phase::ready);
        QList<int> sizes;
        for (const QStringList& call : m_env.engine->calls)
            sizes << int(call.size());
        QCOMPARE(sizes, (QList<int>{20, 20, 5}));
        // Keeps only the range announcements, leaving out the drop's other detail texts.
        const QStringList progress = details.filter(QStringLiteral("segments"));
        // The ranges count from 1 and include both ends, and the last is cut to the total: 41-45,
        // not 41-60.
        QCOMPARE(progress, (QStringList{QStringLiteral("Translating notes.md · 1-20 / 45 segments"),
                                        QStringLiteral("Translating notes.md · 21-40 / 45 segments"),
                                        QStringLiteral("Translating notes.md · 41-45 / 45 segments")}));
        const QStringList files = written(QRegularExpression(QStringLiteral("^notes\\.fr-")));
        QCOMPARE(files.size(), 1);
        const QString content = QString::fromUtf8(TestFiles::read(path(files.first())));
        // A blank line separates pairs, while a source and its translation are joined by a single
        // newline, so 45 pieces mean 45 pairs and no separator after the last.
        QCOMPARE(content.split(QStringLiteral("\n\n")).size(), 45);
    }

    // The bilingual text file: its name, its exact content, the preview and the reveal.
    void bilingualTextFile()
    {
        writeText(path(QStringLiteral("a.txt")), QStringLiteral("Hello\nWorld\n"));
        QVERIFY(dropAndWait({fileUrl(path(QStringLiteral("a.txt")))}));
        QCOMPARE(status().phase(), Phase::ready);
        const QStringList files = written(QRegularExpression(QStringLiteral("^a\\.fr-[0-9A-F]{6}\\.txt$")));
        QCOMPARE(files.size(), 1);
        // The source and the output only, so no temporary file is left behind.
        QCOMPARE(DocumentsPaneTest::filesIn(m_dir.path()).size(), 2);
        const QString output = path(files.first());
        // The source's final newline makes no third, empty pair, and the output ends without a
        // newline.
        QCOMPARE(TestFiles::read(output), QByteArray("Hello\nfr:Hello\n\nWorld\nfr:World"));
        QCOMPARE(m_env.desktop->opened, QStringList{output});
        // The preview holds the translations alone; the source lines appear only in the file.
        QCOMPARE(status().result(),
                 QStringLiteral("Bilingual translation has been generated: %1\n\nfr:Hello\n\nfr:World").arg(files.first()));
        QCOMPARE(status().detail(), QStringLiteral("Document translation completed · ") + files.first());
        status().performReopen();
        QCOMPARE(m_env.desktop->revealed, QStringList{output});
        QVERIFY(m_f->state.capsuleExpanded());
    }

    // The preview counts characters as the user sees them: an emoji family is one.
    void previewIsCutByCharacters()
    {
        // Three emoji joined by two zero-width joiners: 8 UTF-16 units, but one character to the
        // user. The 1500 families make 12000 units, so a limit counted in units would cut far
        // earlier than one counted in characters.
        const QString family = QStringLiteral("👨‍👩‍👧");
        QString line;
        for (int i = 0; i < 1500; ++i)
            line += family;
        writeText(path(QStringLiteral("emoji.txt")), line);
        QVERIFY(dropAndWait({fileUrl(path(QStringLiteral("emoji.txt")))}));
        const QString result = status().result();
        // The first blank line ends the heading with the file name. The source is a single line,
        // so everything after it is the preview.
        const QString preview = result.mid(result.indexOf(QStringLiteral("\n\n")) + 2);
        // The three characters of "fr:" count too, which leaves 1197 whole families; the check on
        // the end shows that the cut does not split one.
        QCOMPARE(Graphemes::count(preview), 1200);
        QVERIFY(preview.startsWith(QStringLiteral("fr:")));
        QVERIFY(preview.endsWith(family));
    }

    // A picture's text goes through Tesseract to the result card; the capsule stays as it is.
    // WebP and TIFF come through Qt's image plugins.
    void imageOpensTheCard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << QStringLiteral("sign.png");
        QTest::newRow("webp") << QStringLiteral("sign.webp");
        QTest::newRow("tiff, upper case") << QStringLiteral("sign.TIF");
    }
    void imageOpensTheCard()
    {
        QFETCH(QString, name);
        const QString image = path(name);
        // The format is passed in lower case from the suffix, so "sign.TIF" is written as "tif".
        // save() returns false when Qt has no writer for the format, and the test then stops here
        // and not in the drop.
        QVERIFY(renderedText({QStringLiteral("Open every morning")}).save(image, QFileInfo(name).suffix().toLower().toLatin1()));
        // Text recognition gets two minutes in place of the usual 20 seconds.
        QVERIFY(dropAndWait({fileUrl(image)}, 120000));
        QCOMPARE(status().phase(), Phase::ready);
        QCOMPARE(status().result(), QStringLiteral("Open every morning"));
        QCOMPARE(status().reopenTitle(), QStringLiteral("Open results overlay"));
        QVERIFY(!status().canReopen());
        QCOMPARE(status().detail(), QStringLiteral("The image text has been recognized and the translation card is popping up."));
        QVERIFY(m_cardPanel->calls.contains(QStringLiteral("show")));
        const auto model = SelectionCardController::shared().activeModel();
        QVERIFY(model);
        QCOMPARE(model->source(), QStringLiteral("Open every morning"));
        QCOMPARE(model->targetDescription(), QStringLiteral("Drag image · ") + name);
        QVERIFY(!m_f->state.capsuleExpanded());
        // The drop itself asks for no translation; the card has an engine of its own, set in
        // init().
        QVERIFY(m_env.engine->calls.isEmpty());
    }

    // A HEIC photo is decoded (through the HEIF module) and recognised; one without text says so.
    void heicWithoutText()
    {
        const QString photo = path(QStringLiteral("photo.heic"));
        // The macro must expand to a string literal, as it is joined with the rest of the path at
        // compile time. The photo is copied so that the drop works in the temporary folder and not
        // among the fixtures.
        QVERIFY(QFile::copy(QStringLiteral(VELTORA_FIXTURES_DIR "/images/red-blue.heic"), photo));
        QVERIFY(dropAndWait({fileUrl(photo)}, 120000));
        QCOMPARE(status().phase(), Phase::failed);
        QCOMPARE(status().detail(), QStringLiteral("No text recognized in image photo.heic."));
        QVERIFY(m_f->state.capsuleExpanded());
        QVERIFY(m_cardPanel->calls.isEmpty());
    }

    // The extension sends the file down the image path, where decoding then fails. The message
    // differs from that of a readable picture without text.
    void unreadableImage()
    {
        writeText(path(QStringLiteral("broken.png")), QStringLiteral("not a picture"));
        QVERIFY(dropAndWait({fileUrl(path(QStringLiteral("broken.png")))}));
        QCOMPARE(status().phase(), Phase::failed);
        QCOMPARE(status().detail(), QStringLiteral("Unable to read image: broken.png"));
        QVERIFY(m_f->state.capsuleExpanded());
        QVERIFY(m_cardPanel->calls.isEmpty());
    }

    // A second drop cancels the first, which then leaves the second's entry and folder alone.
    void secondDropCancelsTheFirst()
    {
        writeText(path(QStringLiteral("one.txt")), QStringLiteral("First text"));
        writeText(path(QStringLiteral("two.txt")), QStringLiteral("Second text"));
        // Keeps the first request unanswered, so the first drop is still in progress when the
        // second arrives.
        m_env.engine->held = true;
        controller().handleDroppedFiles({fileUrl(path(QStringLiteral("one.txt")))});
        // Waits until the first drop has really reached the engine; without this the second would
        // replace a drop that never began, which is another test's case.
        QTRY_COMPARE(m_env.engine->calls.size(), 1);
        QStringList phases;
        // Connected after the first drop began, so its own "running" is not in the list. The
        // phase's name comes from the enum through QVariant.
        connect(&status(), &QuickActionStatus::phaseChanged, this, [&] { phases << QVariant::fromValue(status().phase()).toString(); });
        controller().handleDroppedFiles({fileUrl(path(QStringLiteral("two.txt")))});
        // The phase is running for either drop, so only the file name in the detail tells that the
        // entry now belongs to the second.
        QTRY_VERIFY(status().detail().contains(QStringLiteral("two.txt")));
        QCOMPARE(status().phase(), Phase::running);
        m_env.engine->held = false;
        QTRY_COMPARE(status().phase(), Phase::ready);
        // Gives the cancelled drop time to touch the entry, which would add a phase to the list
        // compared next.
        QTest::qWait(50);
        QCOMPARE(phases, (QStringList{QStringLiteral("running"), QStringLiteral("ready")}));
        QVERIFY(status().result().contains(QStringLiteral("fr:Second text")));
        QVERIFY(written(QRegularExpression(QStringLiteral("^one\\.fr-"))).isEmpty());
        QCOMPARE(written(QRegularExpression(QStringLiteral("^two\\.fr-"))).size(), 1);
    }

    // Two drops in one turn of the event loop: the first never begins, the second runs.
    void dropReplacedBeforeItBegins()
    {
        writeText(path(QStringLiteral("early.txt")), QStringLiteral("Early text"));
        writeText(path(QStringLiteral("late.txt")), QStringLiteral("Late text"));
        QStringList details;
        connect(&status(), &QuickActionStatus::detailChanged, this, [&] { details << status().detail(); });
        controller().handleDroppedFiles({fileUrl(path(QStringLiteral("early.txt")))});
        // No events are handled between the two calls, so the first drop has had no chance to
        // begin when it is replaced.
        QVERIFY(dropAndWait({fileUrl(path(QStringLiteral("late.txt")))}));
        QCOMPARE(status().phase(), Phase::ready);
        QVERIFY(details.filter(QStringLiteral("early.txt")).isEmpty());
        QCOMPARE(m_env.engine->calls, QList<QStringList>{{QStringLiteral("Late text")}});
    }

    // A target language the catalogue lacks is English, in the requests and the file name.
    void unknownTargetIsEnglish()
    {
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("xx-Nowhere"));
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("fr"));
        writeText(path(QStringLiteral("b.txt")), QStringLiteral("Bonjour"));
        QVERIFY(dropAndWait({fileUrl(path(QStringLiteral("b.txt")))}));
        QCOMPARE(m_env.engine->targets, QStringList{QStringLiteral("en")});
        QCOMPARE(written(QRegularExpression(QStringLiteral("^b\\.en-[0-9A-F]{6}\\.txt$"))).size(), 1);
    }

    // The batch translator of Office and PDF files: nothing to ask for no texts, else requests
    // of 16 one after the other.
    void batchTranslator()
    {
        // The drop is put together by hand because translateBatch() is called directly, without
        // handleDroppedFiles() to prepare one.
        auto drop = std::make_shared<CapsuleController::Drop>();
        drop->name = QStringLiteral("deck.pptx");
        drop->target = TargetLanguage{QStringLiteral("fr"), QStringLiteral("French"), QStringLiteral("Français")};
        drop->status = &status();
        // The entry is opened before any batch runs and its token is kept in the drop, so that the
        // progress read from status() below belongs to this entry.
        drop->token = status().begin(QStringLiteral("Translate files"), QString());
        QCOMPARE(TestSupport::awaitTask(CapsuleController::translateBatch(drop, {})), QStringList());
        QVERIFY(m_env.engine->calls.isEmpty());

        QStringList texts;
        // 33 texts, numbered 0 to 32, make requests of 16, 16 and 1. The last answer is therefore
        // "Slide 32", and the last range reads 33-33.
        for (int i = 0; i < 33; ++i)
            texts << QStringLiteral("Slide %1").arg(i);
        const QStringList answer = TestSupport::awaitTask(CapsuleController::translateBatch(drop, texts));
        QCOMPARE(answer.size(), 33);
        QCOMPARE(answer.last(), QStringLiteral("fr:Slide 32"));
        QCOMPARE(m_env.engine->calls.size(), 3);
        QCOMPARE(m_env.engine->calls.at(2).size(), 1);
        QCOMPARE(status().detail(), QStringLiteral("Translating deck.pptx · 33-33 / 33 segments"));

        // Cancelled: the next request is not made.
        drop->context.token.cancel();
        // Stays false if the call returns normally, so a batch that ignores the cancellation fails
        // the test. The count of 3 afterwards shows that no fourth request went out.
        bool cancelled = false;
        try {
            TestSupport::awaitTask(CapsuleController::translateBatch(drop, texts));
        } catch (const CancellationError&) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QCOMPARE(m_env.engine->calls.size(), 3);
    }

    // A folder that takes no new file: the drop fails with the write error and leaves nothing.
    void failedWriteLeavesNoFile()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("locked")));
        const QString source = path(QStringLiteral("locked/c.txt"));
        // The source has to be written before the folder is frozen, as no new file can be made
        // there afterwards.
        writeText(source, QStringLiteral("Some words"));
        FrozenFolder frozen(path(QStringLiteral("locked")));
        if (!frozen.isFrozen())
            QSKIP("this file system cannot freeze a folder");
        QVERIFY(dropAndWait({fileUrl(source)}));
        // Thawed ahead of the comparisons, since a failing one returns from the function at once.
        frozen.thaw();
        QCOMPARE(status().phase(), Phase::failed);
        QVERIFY(!status().detail().isEmpty());
        // Hidden files are listed too, so a temporary file with a leading dot would also be
        // noticed.
        QCOMPARE(QDir(path(QStringLiteral("locked"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("c.txt")});
        QVERIFY(m_env.desktop->opened.isEmpty());
        QVERIFY(m_f->state.capsuleExpanded());
    }
};

// Supplies main() with the application object and event loop that the waits above depend on. The
// moc file is included after it because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestDroppedFiles)
#include "tst_DroppedFiles.moc"
