#pragma once

#include "App/RunSeams.h"
#include "Capture/CaptureRouter.h"
#include "Translate/TargetLanguage.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The runs on the front document: a translated copy beside it (a bilingual PDF for a PDF), the
// document rewritten in place with a record for one rollback, and that rollback.
class FrontDocumentWorkflows final : public DocumentWorkflows {
public:
    // One translation request for a list of texts, with the run's languages, engine and
    // configuration already bound: one answer per text, in order.
    using Translate = std::function<QCoro::Task<QStringList>(QStringList texts)>;
    // (texts translated so far, texts of the call).
    using Progress = std::function<void(int done, int total)>;
    // Writes the bilingual PDF beside `path` and returns its URL.
    using ExportPDF = std::function<QCoro::Task<QUrl>(QString path, QString languageSuffix, Translate translate,
                                                      Progress progress, RequestContext ctx)>;

    // What the runs reach outside themselves; every empty member takes the application's own.
    struct Dependencies {
        std::function<std::optional<CaptureRouter::FrontApp>()> frontApp;
        std::function<QCoro::Task<std::optional<QString>>(QString bundleID)> resolvePath;
        // The router call of a run; bound to the run's languages, engine and configuration.
        std::function<QCoro::Task<QStringList>(QStringList texts, std::optional<TargetLanguage> source,
                                               TargetLanguage target, RequestContext ctx)>
            route;
        ExportPDF exportPDF;
    };

    FrontDocumentWorkflows() = default;
    explicit FrontDocumentWorkflows(Dependencies dependencies);

    QCoro::Task<> officeCopyFlow(RunHandle run, bool inPlace, RequestContext context) override;
    QCoro::Task<> officeRollback(RunHandle run, RequestContext context) override;

    // Translates `texts` in groups of groupSize, asking again (at most twice per group) for the
    // texts an engine handed back unchanged; reports progress after each group.
    static QCoro::Task<QStringList> translateInGroups(QStringList texts, Translate translate, Progress progress);
    static constexpr int groupSize = 16;

    // The run's target language: the catalogue's entry for the setting, else English.
    static TargetLanguage targetLanguage(const QString& code);

private:
    Dependencies m_dependencies;
};
