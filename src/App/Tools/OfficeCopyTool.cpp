/*
 * Translates one Office document from the command line and prints a line for each outcome. The
 * path comes from the arguments or, failing that, from the front application; it goes through the
 * rewriter, which is given the batch translator, and the resulting copy can then feed a rollback.
 * Everything that touches the desktop, the document, the engine or standard output is reached
 * through the Dependencies, so run() holds only the order of the steps. A failure in either
 * rewrite arrives as an exception and becomes a printed line.
 */
#include "App/Tools/OfficeCopyTool.h"

#include "App/AppSettings.h"
#include "Capture/CaptureRouter.h"
#include "Capture/Documents/DocumentCapture.h"
#include "Translate/CaptureError.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "Util/Localization.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace OfficeCopyTool {

namespace {

// The value of an option is the argument right after its first occurrence.
std::optional<QString> optionValue(const QStringList& arguments, const QString& flag)
{
    const qsizetype at = arguments.indexOf(flag);
    // A flag at the very end has no value. The value itself is not checked: "--office-copy
    // --inplace" yields "--inplace", which run() then drops unless a file has that name.
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

// No front application and a document that cannot be resolved both give nothing, and run() reports
// the two alike.
QCoro::Task<std::optional<QString>> resolveFrontDocument()
{
    const std::optional<CaptureRouter::FrontApp> front = CaptureRouter::frontApp();
    if (!front)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> resolving = DocumentCapture::resolvePath(front->bundleID);
    co_return co_await resolving;
}

bool hasHan(const QString& text)
{
    // Goes by code points, since rarer Han characters take two UTF-16 units and neither half alone
    // has the Han script.
    for (const char32_t c : text.toUcs4()) {
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    }
    return false;
}

// An engine that hands every Chinese text back as it was has not translated: the copy would be
// the document again, reported as translated.
bool untranslated(const QStringList& sources, const QStringList& translations)
{
    bool anyChinese = false;
    for (qsizetype i = 0; i < sources.size() && i < translations.size(); ++i) {
        if (!hasHan(sources.at(i)))
            continue;
        anyChinese = true;
        // One changed Chinese text is enough to accept the whole batch. With sources "你好" and
        // "42", the reply "你好 " and "42" counts as untranslated, while "Hello" and "42" does not.
        if (translations.at(i).trimmed() != sources.at(i).trimmed())
            return false;
    }
    // A batch without Chinese, such as one of numbers only, may rightly come back unchanged, so it
    // is not reported.
    return anyChinese;
}

// Takes the texts by value: the coroutine frame then owns them across the await, and they are
// still there to compare with the result.
QCoro::Task<QStringList> translateChineseToEnglish(QStringList texts)
{
    const std::optional<TargetLanguage> source = TargetLanguage::find(QStringLiteral("zh-Hans"));
    const std::optional<TargetLanguage> english = TargetLanguage::find(QStringLiteral("en"));
    const AppSettings& settings = AppSettings::shared();
    QCoro::Task<TranslateRouter::Result> routing
        = TranslateRouter::translate(texts, source, english.value_or(TargetLanguage::catalog().first()),
                                     settings.providerID(), false, settings.providerConfig(), RequestContext());
    const TranslateRouter::Result result = co_await routing;
    if (untranslated(texts, result.texts))
        throw CaptureError::providerUnavailable(L("The engine gave the Chinese text back untranslated."));
    co_return result.texts;
}

} // namespace

Dependencies Dependencies::standard()
{
    Dependencies dependencies;
    dependencies.frontDocument = &resolveFrontDocument;
    dependencies.rewrite = [](QString path, QString ext, QString languageSuffix, bool inPlace,
                              std::optional<OfficeReplacement> replacement, OfficeRewriter::Translate translate) {
        return OfficeRewriter::translatedCopy(std::move(path), std::move(ext), std::move(languageSuffix), inPlace,
                                              std::move(replacement), true, std::move(translate), {}, RequestContext());
    };
    dependencies.translate = &translateChineseToEnglish;
    dependencies.print = [](const QString& line) {
        // Encodes as UTF-8 whatever the locale, and flushes each line because standard output is
        // usually block-buffered when it is a pipe or a file.
        const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fflush(stdout);
    };
    return dependencies;
}

// Both parameters are by value so that they live in the coroutine frame through every suspension.
QCoro::Task<> run(QStringList arguments, Dependencies dependencies)
{
    std::optional<QString> path;
    // A path that is missing or names a directory is not an error here: it falls through to the
    // front application's document.
    if (const std::optional<QString> given = optionValue(arguments, QStringLiteral("--office-copy"));
        given && QFileInfo(*given).isFile())
        path = given;
    if (!path) {
        QCoro::Task<std::optional<QString>> resolving = dependencies.frontDocument();
        path = co_await resolving;
    }
    if (!path) {
        dependencies.print(QStringLiteral("NO_DOCUMENT"));
        co_return;
    }
    // The part after the last dot, in lower case: "Plan.v2.DOCX" gives "docx".
    const QString ext = QFileInfo(*path).suffix().toLower();
    const bool inPlace = arguments.contains(QStringLiteral("--inplace"));

    try {
        QCoro::Task<OfficeRewriteResult> copying
            = dependencies.rewrite(*path, ext, QStringLiteral("en"), inPlace, std::nullopt, dependencies.translate);
        const OfficeRewriteResult copy = co_await copying;
        dependencies.print(QStringLiteral("COPY_OK ") + copy.url.toLocalFile());
        // The rollback is built from the texts this copy returned, so it needs a copy that
        // succeeded in the same run; a failed one throws past this point.
        if (arguments.contains(QStringLiteral("--then-rollback"))) {
            // Back by position over what this run wrote, and only onto exactly that.
            OfficeReplacement replacement{copy.sources, copy.written};
            QCoro::Task<OfficeRewriteResult> rollingBack = dependencies.rewrite(
                *path, ext, QStringLiteral("rollback"), true, std::move(replacement), dependencies.translate);
            const OfficeRewriteResult rolledBack = co_await rollingBack;
            dependencies.print(QStringLiteral("ROLLBACK_OK ") + rolledBack.url.toLocalFile());
        }
    } catch (...) {
        // Also catches a failing rollback, so this line can follow a COPY_OK. The exception is
        // fetched inside the handler, where it is still the current one.
        dependencies.print(QStringLiteral("COPY_FAIL ") + localizedDescription(std::current_exception()));
    }
}

QCoro::Task<> runForProcess()
{
    QCoro::Task<> running = run(QCoreApplication::arguments(), Dependencies::standard());
    co_await running;
}

} // namespace OfficeCopyTool
