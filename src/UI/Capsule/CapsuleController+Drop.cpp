// Files dropped on the capsule: translated beside themselves without the workbench, or, for an
// image, recognised and handed to the result card.

#include "UI/Capsule/CapsuleController.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "App/QuickActionStatus.h"
#include "App/Workflows/FrontDocumentWorkflows.h"
#include "Capture/Documents/BilingualTextFile.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Documents/OfficeRewriter.h"
#include "Capture/Documents/PDFTranslationExporter.h"
#include "Capture/Screen/OCRCapture.h"
#include "Capture/Selection/SelectionAction.h"
#include "Capture/Selection/SelectionSnapshot.h"
#include "Platform/Desktop.h"
#include "Platform/ImageFiles.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TranslateRouter.h"
#include "UI/Selection/SelectionCardController.h"
#include "Util/Async/NextEventLoopTurn.h"
#include "Util/FreedMemory.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

// Picks one file out of a drop, translates or recognises it in a coroutine, and reports through a
// status entry. handleDroppedFiles cancels the run before and starts runDrop, which fills a shared
// Drop with the path, the settings and the entry's token. runDropSteps then chooses the work by
// extension: office files and PDFs get the translation as a callback, text blocks are translated
// directly, and images go through OCR to the result card. Exceptions end up in runDrop, which
// closes the entry as cancelled or failed. The controller may be destroyed during a co_await, so
// both coroutines test a QPointer before they use its members again.
void CapsuleController::Drop::updateDetail(const QString& detail) const
{
    status->updateDetail(token, detail);
}

// Sends the texts in consecutive groups and awaits each group before starting the next, so the
// answers are appended in input order. The group size has to be positive, or the loop would not
// advance. An empty list returns an empty answer without calling the router.
QCoro::Task<QStringList> CapsuleController::Drop::translateInGroups(QStringList texts, int groupSize) const
{
    QStringList answer;
    const int total = int(texts.size());
    for (int first = 0; first < total; first += groupSize) {
        // Looked at before each group, so a cancelled drop sends no further one; the exception
        // leaves the loop and drops the answers gathered so far.
        context.throwIfCancelled();
        // The last group may be shorter: 45 texts in groups of 20 give counts of 20, 20 and 5.
        const int count = std::min(groupSize, total - first);
        // The range is shown from one and includes its end: with first = 20, count = 20 and total
        // = 45 it reads 21-40 / 45.
        updateDetail(Lf("Translating %1$@ · %2$@-%3$@ / %4$@ segments", name, first + 1, first + count, total));
        QCoro::Task<TranslateRouter::Result> routing = TranslateRouter::translate(
            texts.mid(first, count), source, target, providerID, fallbackToApple, config, context);
        const TranslateRouter::Result result = co_await routing;
        answer.append(result.texts);
    }
    co_return answer;
}

namespace {

// Tested ahead of the supported-document set, which holds these three as well, so they never reach
// the text-block path.
const QStringList& officeExtensions()
{
    static const QStringList extensions{QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx")};
    return extensions;
}

// Both callers test the result for null and log a warning, so a drop still completes without a
// desktop service.
Platform::Desktop* desktop()
{
    return Platform::Services::get<Platform::Desktop>();
}

// Shows a written file selected in the file manager.
QuickActionStatus::ReopenAction revealAction(const QString& path)
{
    // The path is captured by value because the action runs after this function has returned, when
    // the referenced string may be gone.
    return [path] {
        if (Platform::Desktop* d = desktop(); !d || !d->reveal(path))
            Log::warn(QStringLiteral("capsule drop: could not show %1 in the file manager").arg(path));
    };
}

} // namespace

// The translate operation handed to the rewriter and the exporter. A coroutine of its own, not a
// lambda's body: the frame keeps the drop alive whatever becomes of the function object.
QCoro::Task<QStringList> CapsuleController::translateBatch(std::shared_ptr<Drop> drop, QStringList texts)
{
    if (texts.isEmpty())
        co_return QStringList();
    // translateInGroups holds only a bare this pointer across its awaits; the drop parameter in
    // this frame keeps the object alive until the answer is in.
    QCoro::Task<QStringList> grouped = drop->translateInGroups(std::move(texts), dropBatchSize);
    co_return co_await grouped;
}

// Entries must be lower case and without a dot, because runDrop lower-cases the suffix before it
// is looked up here.
const QSet<QString>& CapsuleController::supportedDropDocumentExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx"), QStringLiteral("pdf"),
        QStringLiteral("txt"),  QStringLiteral("md"),   QStringLiteral("rtf"),  QStringLiteral("csv"),
        QStringLiteral("json"), QStringLiteral("xml"),  QStringLiteral("html"), QStringLiteral("htm")};
    return extensions;
}

// Being listed only selects the image path. The file may still fail to decode, and the null image
// then ends the drop as a failure.
const QSet<QString>& CapsuleController::supportedDropImageExtensions()
{
    static const QSet<QString> extensions{QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                          QStringLiteral("webp"), QStringLiteral("heic"), QStringLiteral("tiff"),
                                          QStringLiteral("tif"),  QStringLiteral("bmp"),  QStringLiteral("gif")};
    return extensions;
}

// The signal carries the whole list, even an empty one, but only the first local file that is not
// a directory is worked on. Given a web link, a folder, a.docx and b.pdf, a.docx is translated and
// b.pdf is ignored.
void CapsuleController::handleDroppedFiles(const QList<QUrl>& files)
{
    Q_EMIT filesDropped(files);
    if (files.isEmpty())
        return;
    std::optional<QUrl> file;
    for (const QUrl& url : files) {
        // isDir() is false for a path that does not exist too, so such a file is accepted here and
        // fails later, when it is read.
        if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir()) {
            file = url;
            break;
        }
    }
    if (!file)
        return;
    // Cancelled before the member is overwritten, since the assignment gives up this handle on the
    // old token. The new run gets a fresh token, because a cancelled one would stop it at its
    // first check.
    m_fileDropToken.cancel();
    m_fileDropToken = CancelToken();
    // The task before, if it still runs, ends on its own once it sees its token.
    m_fileDropTask.emplace(runDrop(*file, m_fileDropToken));
}

// Called after a finished document, an unsupported format or a failure. A cancelled drop and a
// recognised image leave the capsule as it is.
void CapsuleController::expandForDrop()
{
    m_state.setCapsuleExpanded(true);
    sync();
}

// Both parameters are taken by value so that the coroutine frame owns them: handleDroppedFiles has
// returned long before the work ends.
QCoro::Task<> CapsuleController::runDrop(QUrl url, CancelToken token)
{
    // Made before the first suspension, while the controller surely exists; it turns null when the
    // controller is destroyed.
    QPointer<CapsuleController> self(this);
    // The drop event returns first; the work runs from the event loop. A drop that a newer one
    // replaced before it began opens no entry at all.
    co_await NextEventLoopTurn{};
    if (!self || token.isCancelled())
        co_return;
    // Shared, because the translation and progress callbacks hold the drop as well as this frame.
    auto drop = std::make_shared<Drop>();
    drop->path = url.toLocalFile();
    drop->name = QFileInfo(drop->path).fileName();
    drop->status = &m_status;
    drop->token = m_status.begin(L("Translate files"), Lf("Reading %1$@…", drop->name));
    // "Report.DOCX" gives "docx" and "notes.tar.gz" gives "gz". A name without a dot gives an
    // empty string, which ends in the unsupported branch.
    drop->extension = QFileInfo(drop->path).suffix().toLower();
    // The language and provider settings are read once here, and every group is routed with these
    // fields of the drop.
    drop->target = FrontDocumentWorkflows::targetLanguage(m_settings.targetLanguageCode());
    drop->source = m_settings.sourceLanguage();
    drop->providerID = m_settings.providerID();
    drop->fallbackToApple = m_settings.fallbackToApple();
    drop->config = m_settings.providerConfig();
    // The entry's detail shows the drop's progress; the run state's progress line is not ours.
    drop->context = RequestContext{token, [](double, const QString&) {}};

    // The outcome is kept in locals so that a single test of self covers both the cancelled and
    // the failed ending.
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        QCoro::Task<> steps = runDropSteps(drop);
        co_await steps;
    } catch (const CancellationError&) {
        // This handler has to stand before the catch-all, or a replaced drop would be shown as
        // failed and would expand the capsule.
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Success needs no branch here, because runDropSteps has already completed the entry.
    if (cancelled) {
        m_status.cancel(drop->token);
    } else if (failure) {
        const QString message = localizedDescription(failure);
        Log::warn(QStringLiteral("capsule drop of %1 failed: %2").arg(drop->name, message));
        m_status.fail(drop->token, message, QString());
        expandForDrop();
    }
    // The run's pages, archives and answers are freed by now.
    giveFreedMemoryBack();
}

// The branches are tried in order: office, PDF, image, unsupported, text. A branch that runs to
// its end settles the entry itself; one that throws leaves that to runDrop.
QCoro::Task<> CapsuleController::runDropSteps(std::shared_ptr<Drop> drop)
{
    QPointer<CapsuleController> self(this);
    const QString& ext = drop->extension;
    const auto batch = [drop](QStringList texts) { return translateBatch(drop, std::move(texts)); };

    if (officeExtensions().contains(ext)) {
        QCoro::Task<OfficeRewriteResult> rewriting = OfficeRewriter::translatedCopy(
            drop->path, ext, drop->target.code, false, std::nullopt, true, batch, {}, drop->context);
        const OfficeRewriteResult result = co_await rewriting;
        if (!self)
            co_return;
        const QFileInfo copy(result.url.toLocalFile());
        m_status.complete(drop->token, Lf("Document translation completed · %1$@", copy.fileName()),
                          Lf("Translation generated: %1$@\nSave location: %2$@", copy.fileName(), copy.absolutePath()),
                          L("Show in Files"), revealAction(copy.absoluteFilePath()));
        expandForDrop();
        co_return;
    }

    if (ext == QLatin1String("pdf")) {
        // The groups run by batch write to the same detail line, so the two progress texts replace
        // each other while the export goes on.
        const PDFTranslationExporter::Progress progress = [drop](int done, int total) {
            drop->updateDetail(Lf("Translating PDF · %1$@ / %2$@ segments", done, total));
        };
        QCoro::Task<QUrl> exporting
            = PDFTranslationExporter::exportPDF(drop->path, drop->target.code, batch, true, progress,
                                                TranslateRouter::batchConcurrency(drop->config), drop->context);
        const QUrl url = co_await exporting;
        if (!self)
            co_return;
        const QFileInfo pdf(url.toLocalFile());
        m_status.complete(drop->token, Lf("PDF translation completed · %1$@", pdf.fileName()),
                          Lf("Exported bilingual PDF: %1$@\nSave location: %2$@", pdf.fileName(), pdf.absolutePath()),
                          L("Show in Files"), revealAction(pdf.absoluteFilePath()));
        expandForDrop();
        co_return;
    }

    if (supportedDropImageExtensions().contains(ext)) {
        drop->updateDetail(Lf("Recognizing picture text: %1$@…", drop->name));
        QString error;
        const QImage image = Platform::readImageFile(drop->path, 0, &error);
        if (image.isNull()) {
            // The reader's own message goes to the log alone; the entry names only the file.
            Log::warn(QStringLiteral("capsule drop: cannot read image %1: %2").arg(drop->name, error));
            throw CaptureError::providerUnavailable(Lf("Unable to read image: %1$@", drop->name));
        }
        QCoro::Task<QList<OCRCapture::OCRLine>> recognising = OCRCapture::ocr(image, drop->context);
        const QList<OCRCapture::OCRLine> lines = co_await recognising;
        // Recognition may take a while, so a drop replaced in the meantime stops here instead of
        // popping up its card.
        drop->context.throwIfCancelled();
        if (!self)
            co_return;
        const QStringList paragraphs = OCRCapture::mergeLines(lines, m_settings.ocrSmartUnwrap(), 1);
        // A picture without text counts as a failure, so no empty card is opened.
        if (paragraphs.isEmpty())
            throw CaptureError::providerUnavailable(Lf("No text recognized in image %1$@.", drop->name));
        const QString text = paragraphs.join(QStringLiteral("\n\n"));
        m_status.complete(drop->token, L("The image text has been recognized and the translation card is popping up."),
                          text, L("Open results overlay"), nullptr);
        // The card works on a selection, so the picture's text is dressed as one: the file name
        // takes the place of the application, and canWrite is false because a picture has no
        // selected text to replace.
        SelectionSnapshot snapshot;
        snapshot.text = text;
        snapshot.appID = 0;
        snapshot.appName = drop->name;
        snapshot.canWrite = false;
        snapshot.targetDescription = Lf("Drag image · %1$@", drop->name);
        SelectionCardController::shared().perform(snapshot, SelectionAction::translate, false);
        co_return;
    }

    if (!supportedDropDocumentExtensions().contains(ext)) {
        // Fails the entry directly instead of throwing, so runDrop logs no warning and does not
        // handle it a second time.
        m_status.fail(drop->token,
                      Lf("The \".%1$@\" format is not currently supported. It supports dragging in DOCX, XLSX, PPTX, "
                         "PDF, TXT/MD/RTF or common image files for translation.",
                         ext),
                      QString());
        expandForDrop();
        co_return;
    }

    // A text document.
    const QStringList blocks = DocumentCapture::extractBlocks(drop->path, ext, dropMaxTextBlocks);
    if (blocks.isEmpty())
        throw CaptureError::emptyContent(drop->name);
    // The blocks stay intact here because the writer below needs the originals next to their
    // translations.
    QCoro::Task<QStringList> translating = drop->translateInGroups(blocks, dropTextGroupSize);
    const QStringList translations = co_await translating;
    // The group loop looks at the token only before each group, so a cancel during the last one
    // has to be caught here, ahead of the write.
    drop->context.throwIfCancelled();
    if (!self)
        co_return;
    // Written only now, in one step, so a failed or cancelled drop leaves nothing behind.
    const QString written = BilingualTextFile::write(drop->path, drop->target.code, blocks, translations);
    // Opening the file is an extra: if it fails, the drop still completes, since the translation
    // is already on disk.
    if (Platform::Desktop* d = desktop(); !d || !d->open(written))
        Log::warn(QStringLiteral("capsule drop: could not open %1").arg(written));
    const QString writtenName = QFileInfo(written).fileName();
    // Cut by graphemes, so an accented letter or an emoji made of several code points is not
    // split; the written file keeps the full text.
    const QString preview = Graphemes::prefix(translations.join(QStringLiteral("\n\n")), dropPreviewLength);
    m_status.complete(drop->token, Lf("Document translation completed · %1$@", writtenName),
                      Lf("Bilingual translation has been generated: %1$@\n\n%2$@", writtenName, preview),
                      L("Show in Files"), revealAction(written));
    expandForDrop();
}
