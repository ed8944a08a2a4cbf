#pragma once

#include "Capture/Documents/OfficeRewriter.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// `--office-copy [path] [--inplace] [--then-rollback]`: a translated copy of an Office document
// from the command line, Simplified Chinese into English, through the configured engine. It
// reports only in its lines ("COPY_OK <path>", "ROLLBACK_OK <path>", "COPY_FAIL <reason>",
// "NO_DOCUMENT"); the process ends with status 0 whatever happens.
namespace OfficeCopyTool {

struct Dependencies {
    // The front application's document, when there is one and it can be resolved.
    std::function<QCoro::Task<std::optional<QString>>()> frontDocument;
    // The rewriter's translated copy (or rollback, with a replacement); opens the result.
    std::function<QCoro::Task<OfficeRewriteResult>(QString path, QString ext, QString languageSuffix, bool inPlace,
                                                   std::optional<OfficeReplacement> replacement,
                                                   OfficeRewriter::Translate translate)>
        rewrite;
    // One batch, zh-Hans into English, with the engine settings read at each call.
    OfficeRewriter::Translate translate;
    // One output line, without its line feed.
    std::function<void(const QString& line)> print;

    // The real pieces, the lines on standard output.
    static Dependencies standard();
};

// Runs the tool for the process's arguments.
QCoro::Task<> run(QStringList arguments, Dependencies dependencies);

// The hook the launcher runs.
QCoro::Task<> runForProcess();

} // namespace OfficeCopyTool
