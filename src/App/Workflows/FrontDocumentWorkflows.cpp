/*
 * Translates the document open in the front application, either into a new file or, for Office
 * formats, into the document itself, and can undo the last in-place replacement. A run finds the
 * front application, resolves its document path, reads the preferences once and then branches on
 * the file extension: PDF goes to the page exporter, anything else to the Office rewriter by way
 * of grouped requests with a repair pass. An in-place run leaves a record (path, texts, private
 * copy, digest) in the run state, and the rollback consumes that record. The record is set just
 * before the file changes and put back if the change fails, so both flows depend on the order of
 * these steps. Errors leave as exceptions, so the closing notes and finish are reached on success
 * only.
 */
#include "App/Workflows/FrontDocumentWorkflows.h"

#include "App/AppSettings.h"
#include "App/Workflows/InPlaceBackup.h"
#include "Capture/CaptureKind.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Capture/Documents/OfficeRewriter.h"
#include "Capture/Documents/PDFTranslationExporter.h"
#include "Translate/CaptureError.h"
#include "Translate/Engines/ProviderConfig.h"
#include "Translate/TranslateError.h"
#include "Translate/TranslateRouter.h"
#include "Util/Async/OffThread.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/TranslateProgress.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>


namespace {

// Shared by two cases the user can't tell apart: no front application, and a front application for
// which no document path could be resolved.
QString noDocumentMessage()
{
    return L("There is currently no recognized document (docx/pptx/xlsx/pdf) in the foreground.");
}

// The settings a run reads once at its start.
struct RunPreferences {
    TargetLanguage target;
    std::optional<TargetLanguage> source;
    ProviderID providerID = ProviderID::openAI;
    ProviderConfig config;
    bool fallbackToApple = false;
};

// Falls back to the shared settings when the run has no state. The values are copied out, so a
// preference changed while the run is suspended does not affect it.
RunPreferences preferencesOf(const RunHandle& run)
{
    const AppSettings& settings = run.state() ? run.state()->settings() : AppSettings::shared();
    RunPreferences preferences;
    preferences.target = FrontDocumentWorkflows::targetLanguage(settings.targetLanguageCode());
    preferences.source = settings.sourceLanguage();
    preferences.providerID = settings.providerID();
    preferences.config = settings.providerConfig();
    preferences.fallbackToApple = settings.fallbackToApple();
    return preferences;
}

// Takes its arguments by value because a coroutine keeps its parameters in its own frame: they
// stay valid across the suspension even if the caller's objects are gone. Of the router's result
// only the texts are passed on.
QCoro::Task<QStringList> routeThroughRouter(QStringList texts, std::optional<TargetLanguage> source,
                                            TargetLanguage target, ProviderID preferred, bool fallbackToApple,
                                            ProviderConfig config, RequestContext ctx)
{
    QCoro::Task<TranslateRouter::Result> routing
        = TranslateRouter::translate(texts, source, target, preferred, fallbackToApple, config, ctx);
    const TranslateRouter::Result result = co_await routing;
    co_return result.texts;
}

// Adapts the exporter to the shape of the injectable export function, with the concurrency as an
// extra argument. By-value parameters keep the path and both callbacks alive until the export
// ends.
QCoro::Task<QUrl> exportWithExporter(QString path, QString languageSuffix, FrontDocumentWorkflows::Translate translate,
                                     FrontDocumentWorkflows::Progress progress, int concurrency, RequestContext ctx)
{
    QCoro::Task<QUrl> exporting
        = PDFTranslationExporter::exportPDF(path, languageSuffix, translate, true, progress, concurrency, ctx);
    co_return co_await exporting;
}

// Shows the result on the Translate pane when the run is not shown in the capsule.
void showResult(const RunHandle& run)
{
    // A run that a newer one has replaced must not pull the workbench forward, and a capsule run
    // has its own presentation.
    if (run.presentsInCapsule() || !run.isCurrent())
        return;
    if (const std::shared_ptr<WorkbenchPresenter> workbench = run.state()->seams().workbench)
        workbench->show(AppState::MainPane::translate);
    run.setWindowOpenedByCurrentRun(true);
}

// The positions where the engine handed a text back unchanged.
QList<int> unchangedPositions(const QStringList& group, const QStringList& answers)
{
    QList<int> positions;
    // The engine may return fewer answers than texts; the smaller size keeps the index inside both
    // lists. With 5 texts and 3 answers only positions 0 to 2 are compared.
    const qsizetype count = std::min(group.size(), answers.size());
    for (int i = 0; i < count; ++i) {
        if (answers.at(i) == group.at(i))
            positions << i;
    }
    return positions;
}

} // namespace

FrontDocumentWorkflows::FrontDocumentWorkflows(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{
}

// An unknown code yields English instead of an error, so callers always get a usable target.
TargetLanguage FrontDocumentWorkflows::targetLanguage(const QString& code)
{
    if (std::optional<TargetLanguage> found = TargetLanguage::find(code))
        return *found;
    return TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};
}

// Sends the texts in consecutive groups and joins the answers in order. Example for one group:
// "Hello", "42", "World" comes back as "Bonjour", "42", "World". Positions 1 and 2 are unchanged,
// so "42" and "World" are asked again; if "Monde" returns for the latter, only "42" is left for
// the second pass, after which it stays as it is. A group thus costs at most three requests.
QCoro::Task<QStringList> FrontDocumentWorkflows::translateInGroups(QStringList texts, Translate translate,
                                                                   Progress progress)
{
    QStringList result;
    if (texts.isEmpty())
        co_return result;
    for (qsizetype start = 0; start < texts.size(); start += groupSize) {
        // The last group may be shorter, as mid() stops at the end of the list.
        const QStringList group = texts.mid(start, groupSize);
        QCoro::Task<QStringList> asking = translate(group);
        QStringList answers = co_await asking;

        // An engine sometimes hands a text back untranslated; asking again for just those
        // usually gets them translated. Twice at most: some texts (numbers, names) stay as they are.
        for (int pass = 0; pass < 2; ++pass) {
            const QList<int> positions = unchangedPositions(group, answers);
            if (positions.isEmpty())
                break;
            Log::info(QStringLiteral("office repair: %1/%2 unchanged, re-requesting").arg(positions.size()).arg(group.size()));
            QStringList again;
            for (const int i : positions)
                again << group.at(i);
            QCoro::Task<QStringList> reasking = translate(again);
            const QStringList retried = co_await reasking;
            // Entry k of the retry belongs to position positions[k] of the group, not to position
            // k. A short retry leaves the remaining answers untouched.
            for (qsizetype k = 0; k < positions.size() && k < retried.size(); ++k) {
                const int i = positions.at(k);
                if (retried.at(k) != group.at(i))
                    answers[i] = retried.at(k);
            }
        }
        result << answers;
        // Reported once a group's repairs are over, as a running total across groups rather than a
        // count for this group.
        if (progress)
            progress(int(result.size()), int(texts.size()));
    }
    co_return result;
}

QCoro::Task<> FrontDocumentWorkflows::officeCopyFlow(RunHandle run, bool inPlace, RequestContext context)
{
    run.begin();
    run.setSummary(std::nullopt);
    run.setSummaryConversation(nullptr);
    run.setNotes({});
    run.setErrorMessage(std::nullopt);
    QElapsedTimer elapsed;
    elapsed.start();
    run.setPhase(AppState::Phase::capturing);

    // An injected dependency wins over the real lookup; the path resolver, the route and the PDF
    // exporter below follow the same pattern.
    const std::optional<CaptureRouter::FrontApp> front
        = m_dependencies.frontApp ? m_dependencies.frontApp() : CaptureRouter::frontApp();
    if (!front)
        throw CaptureError::providerUnavailable(noDocumentMessage());
    QCoro::Task<std::optional<QString>> resolving = m_dependencies.resolvePath
                                                        ? m_dependencies.resolvePath(front->bundleID)
                                                        : DocumentCapture::resolvePath(front->bundleID);
    const std::optional<QString> resolved = co_await resolving;
    // Resolving the path can take a while; a run cancelled meanwhile stops here, before it
    // publishes a page.
    context.throwIfCancelled();
    if (!resolved)
        throw CaptureError::providerUnavailable(noDocumentMessage());
    const QString path = *resolved;
    // Lower-cased so that "Report.PDF" takes the PDF branch too.
    const QString ext = QFileInfo(path).suffix().toLower();
    const QString fileName = QFileInfo(path).fileName();

    CapturedPage page;
    page.kind = CaptureKind::document;
    page.appName = front->name;
    page.appBundleID = front->bundleID;
    page.title = fileName;
    page.url = path;
    page.capturedAt = QDateTime::currentDateTime();
    run.setPage(page);
    run.setPhase(AppState::Phase::translating);

    const RunPreferences preferences = preferencesOf(run);
    auto route = m_dependencies.route;
    if (!route) {
        // This lambda is not a coroutine itself: it passes everything by value to one, so the
        // returned task does not need the lambda's captures to stay alive.
        route = [preferences](QStringList texts, std::optional<TargetLanguage> source, TargetLanguage target,
                              RequestContext ctx) {
            return routeThroughRouter(std::move(texts), std::move(source), std::move(target), preferences.providerID,
                                      preferences.fallbackToApple, preferences.config, std::move(ctx));
        };
    }
    // Fixes the languages and the context, so that the exporter and the rewriter need to supply
    // only texts.
    const Translate translateOnce = [route, preferences, context](QStringList texts) {
        return route(std::move(texts), preferences.source, preferences.target, context);
    };

    QString message;
    if (ext == QLatin1String("pdf")) {
        // Refused before any export starts, so nothing has been written when this is thrown.
        if (inPlace)
            throw CaptureError::providerUnavailable(
                L("PDF does not support direct overwriting of the original file, please use \"Export the entire "
                  "translation\"."));
        const Progress progress = [context](int done, int total) {
            TranslateProgress::shared().report(done, total, Lf("%1$@ / %2$@ segment", done, total), context);
        };
        const int concurrency = TranslateRouter::batchConcurrency(preferences.config);
        // The export signature has no place for the concurrency, so the default implementation
        // carries it in its capture.
        const ExportPDF exportPDF = m_dependencies.exportPDF
            ? m_dependencies.exportPDF
            : ExportPDF([concurrency](QString path, QString languageSuffix, Translate translate, Progress progress,
                                      RequestContext ctx) {
                  return exportWithExporter(std::move(path), std::move(languageSuffix), std::move(translate),
                                            std::move(progress), concurrency, std::move(ctx));
              });
        // PDF texts go straight to the route; the grouping and the repair of unchanged answers
        // apply to the Office branch only.
        QCoro::Task<QUrl> exporting = exportPDF(path, preferences.target.code, translateOnce, progress, context);
        const QUrl written = co_await exporting;
        message = Lf("The entire bilingual PDF has been exported: %1$@. Each original page is followed by a "
                     "translation page that preserves the original format; scanned pages have a text-only "
                     "translation page appended to them. The original document has not been changed.",
                     QFileInfo(written.toLocalFile()).fileName());
    } else {
        const Progress progress = [context](int done, int total) {
            TranslateProgress::shared().report(done, total, QString(), context);
        };
        const OfficeRewriter::Translate translate = [translateOnce, progress](QStringList texts) {
            return translateInGroups(std::move(texts), translateOnce, progress);
        };

        // The record is kept before the document changes, even when a newer run has taken over
        // by then: it is the only way back to the user's text. It comes with a private copy of
        // the document as it is right then, so the way back never depends on the replaced texts
        // still being found (a one-character translation no longer counts as a paragraph). A
        // write that fails after it puts the earlier record back.
        const std::optional<AppState::InPlaceRecord> previous = run.lastInPlace();
        // Stays empty until the rewriter is about to replace text, which is how the failure path
        // tells whether there is anything to take back. The callback writes to it by reference; it
        // lives in this coroutine's frame, which outlasts the awaited rewrite.
        std::optional<AppState::InPlaceRecord> recorded;
        OfficeRewriter::BeforeReplace beforeReplace;
        if (inPlace) {
            beforeReplace = [run, path, ext, &recorded](const QStringList& sources, const OfficeWrittenRecord& written) {
                const QString copy = InPlaceBackup::keepCopy(path);
                // The digest is left empty because the changed file does not exist yet; it is
                // filled in once the rewrite has returned.
                recorded = AppState::InPlaceRecord{path, ext, sources, written, copy, {}};
                run.setLastInPlace(recorded);
            };
        }
        OfficeRewriteResult result;
        std::exception_ptr failure;
        try {
            QCoro::Task<OfficeRewriteResult> rewriting = OfficeRewriter::translatedCopy(
                path, ext, preferences.target.code, inPlace, std::nullopt, true, translate, beforeReplace, context);
            result = co_await rewriting;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (recorded) {
                // The earlier record returns only if the slot still holds this run's own; a record
                // that another run has stored since is left in place. The copy made for the failed
                // attempt is deleted either way.
                if (run.lastInPlace() == recorded)
                    run.setLastInPlace(previous);
                InPlaceBackup::removeCopy(recorded->copy);
            }
            std::rethrow_exception(failure);
        }
        if (inPlace) {
            const QString copy = recorded ? recorded->copy : QString();
            // Replaces the provisional record with the final texts and the digest, by which a
            // rollback recognises a document not edited since.
            run.setLastInPlace(AppState::InPlaceRecord{path, ext, result.sources, result.written, copy, result.digest});
            // The older copy goes only after the new replacement has succeeded, since a failure
            // would have needed it. One level of undo is kept: after two replacements, a rollback
            // undoes the second.
            if (previous && previous->copy != copy)
                InPlaceBackup::removeCopy(previous->copy);
            message = Lf("Replacement: %1$@ has been completed in the original file and reopened. No new files are "
                         "generated; a restore point \"rollback last replacement\" is required.",
                         QFileInfo(result.url.toLocalFile()).fileName());
        } else {
            message = Lf("The entire translation: %1$@ has been exported and opened with the default application. The "
                         "original document has not been changed.",
                         QFileInfo(result.url.toLocalFile()).fileName());
        }
    }

    run.setNotes({message});
    run.setLastDuration(double(elapsed.elapsed()) / 1000.0);
    run.finish();
    showResult(run);
}

QCoro::Task<> FrontDocumentWorkflows::officeRollback(RunHandle run, RequestContext context)
{
    // A copy, not a reference: the steps below still need the record after the run state has been
    // cleared.
    const std::optional<AppState::InPlaceRecord> record = run.lastInPlace();
    if (!record)
        throw CaptureError::providerUnavailable(
            L("There is no record that can be rolled back (\"writing back to the original file\" has not been done "
              "during this startup)."));
    run.begin();
    run.setPhase(AppState::Phase::translating);

    // Cleared as the original texts go back, whether or not this run is still current then; a
    // failed write keeps the record for another try.
    bool cleared = false;
    const auto clear = [run, &cleared] {
        cleared = true;
        run.setLastInPlace(std::nullopt);
    };
    const OfficeRewriter::BeforeReplace beforeReplace = [clear](const QStringList&, const OfficeWrittenRecord&) { clear(); };
    // Hands texts back as they came, so a rollback sends nothing to an engine.
    const OfficeRewriter::Translate unchanged = [](QStringList texts) -> QCoro::Task<QStringList> { co_return texts; };
    const std::optional<OfficeReplacement> replacement = OfficeReplacement{record->sources, record->written};
    // The copy may never have been made or may have vanished from disk; the rollback then has only
    // the recorded texts to work with.
    const bool haveCopy = !record->copy.isEmpty() && QFileInfo(record->copy).isFile();

    // The document exactly as the replacement left it gets the original's bytes back, formatting
    // and all. One edited since gets the replaced texts back in place, keeping the edits; when
    // they can no longer be matched, the original's bytes all the same.
    bool restoreBytes = false;
    if (haveCopy) {
        const QString path = record->path;
        // Reading and hashing the whole document happens away from the calling thread.
        QCoro::Task<std::optional<QByteArray>> hashing = offThread([path] { return OfficeRewriter::fileDigest(path); });
        const std::optional<QByteArray> current = co_await hashing;
        // An unreadable file or a record without a digest counts as edited, which leads to the
        // text replacement first.
        restoreBytes = current && !record->digest.isEmpty() && *current == record->digest;
    }
    QUrl restored;
    std::exception_ptr failure;
    if (!restoreBytes) {
        try {
            QCoro::Task<OfficeRewriteResult> rewriting = OfficeRewriter::translatedCopy(
                record->path, record->ext, QStringLiteral("rollback"), true, replacement, true, unchanged, beforeReplace,
                context);
            restored = (co_await rewriting).url;
        } catch (const TranslateError& error) {
            // Only a flag is set here, because C++ does not allow co_await inside a catch handler;
            // the bytes are restored after the block. Without a copy, or for another kind of
            // error, the failure is kept and thrown at the end.
            if (haveCopy && error.kind() == TranslateError::Kind::badResponse)
                restoreBytes = true;
            else
                failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (restoreBytes && !failure) {
        try {
            QCoro::Task<QUrl> restoring = OfficeRewriter::restoreCopy(record->copy, record->path, true, clear);
            restored = co_await restoring;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // The record comes back only if this rollback cleared it and the slot is still empty, so a
        // record stored by another run in between is not overwritten.
        if (cleared && !run.lastInPlace())
            run.setLastInPlace(record);
        std::rethrow_exception(failure);
    }
    // Deleted only after the restore has succeeded; every failure has left by now with the copy
    // still there for another try.
    InPlaceBackup::removeCopy(record->copy);
    run.setLastInPlace(std::nullopt);
    run.setNotes({Lf("Restored to original text before replacement: %1$@", QFileInfo(restored.toLocalFile()).fileName())});
    run.finish();
    showResult(run);
}
