/*
 * Runs the checks one after another and turns their results into a report, an optional results
 * file and an exit status. Each check makes its Line through makeLine, and runAll gathers the
 * lines in order. The chunker, the reply parser and the sleeper behind the time limit are reached
 * through one shared Subjects object, so a function replaced there takes effect at the next check.
 * On the command line, runCLI lets a CheckFrame drive runAll into a shared list, and finishCLI
 * reads that list once the frame has ended with status 0.
 */
#include "App/Checks/SelfTest.h"

#include "Capture/ScriptRunner.h"
#include "Translate/BrowserProfile.h"

#include "App/Checks/CheckFrame.h"
#include "App/Regression/RegressionAssert.h"
#include "Capture/CaptureRouter.h"
#include "Platform/OnDeviceTranslation.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/Engines/NumberedLinePrompt.h"
#include "Translate/Engines/OnDeviceTranslateProvider.h"
#include "Translate/ErrorDescription.h"
#include "Translate/LanguageDetector.h"
#include "Translate/TargetLanguage.h"
#include "Util/CommandLine.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"

#include <QSaveFile>

#include <algorithm>
#include <memory>
#include <unistd.h>

namespace {

using Line = SelfTest::Line;

// Leaves the fifth member, available, at its default of true, so ok false means a real failure. A
// caller that wants the line reported as not available clears the flag itself, as
// appleTranslationCheck does.
Line makeLine(QString name, bool ok, QString detail)
{
    return Line{QUuid::createUuid(), std::move(name), ok, std::move(detail)};
}

struct LanguageSample {
    QString text;
    QString expected;
};

const QList<LanguageSample>& languageSamples()
{
    static const QList<LanguageSample> samples = {
        {QStringLiteral("The quick brown fox jumps over the lazy dog."), QStringLiteral("en")},
        {QStringLiteral("这是一段用于测试语言识别的简体中文文本。"), QStringLiteral("zh-Hans")},
        {QStringLiteral("これは言語認識をテストするための日本語の文章です。"), QStringLiteral("ja")},
    };
    return samples;
}

struct NumberedReply {
    QString raw;
    QStringList expected;
};

// The shapes are a number with a dot, a fenced block with a bracket after the number, an
// ideographic comma, and an item running on to an indented second line, which must come back
// joined by one space. The pass text in numberedParserCheck says four, so it has to change along
// with this list.
const QList<NumberedReply>& numberedReplies()
{
    static const QList<NumberedReply> replies = {
        {QStringLiteral("1. Hello\n2. World"), {QStringLiteral("Hello"), QStringLiteral("World")}},
        {QStringLiteral("```text\n1) Bonjour\n2) Monde\n```"), {QStringLiteral("Bonjour"), QStringLiteral("Monde")}},
        {QStringLiteral("1、你好\n2、世界"), {QStringLiteral("你好"), QStringLiteral("世界")}},
        {QStringLiteral("1. First line\n   continued here\n2. Second"),
         {QStringLiteral("First line continued here"), QStringLiteral("Second")}},
    };
    return replies;
}

// Measured against chunkerLimits, the texts of 9 and 1 characters stay whole, while those of 23
// and 60 are over the 20 allowed and must be cut. The 60 characters also exceed the 40 one request
// may hold, so several requests are needed.
const QStringList& chunkerBlocks()
{
    static const QStringList blocks = {QStringLiteral("short one"), QStringLiteral("another short line here"),
                                       QStringLiteral("x"), QString(60, QChar(0x957F))};
    return blocks;
}

// Requests of at most 3 texts and 40 characters; a text over 20 characters is cut.
constexpr Chunker::Limits chunkerLimits{3, 40, 20};

const QString translationSample = QStringLiteral("Hello, this is a smoke test.");

// On this desktop the permissions a terminal sees are the session's, the same for the application.
QString withTerminalNote(QString detail, bool fromTerminal)
{
    if (fromTerminal)
        detail += QLatin1Char(' ') +
                  L("(Run from a terminal: these answers come from the desktop session's settings, which apply to the "
                    "app as well.)");
    return detail;
}

// Both permission checks test the pointer before using it, so a missing service counts as not
// granted.
Platform::PrivacyAccess* privacyAccess()
{
    return Platform::Services::get<Platform::PrivacyAccess>();
}

QString offlineTranslationName()
{
    return L("Offline translation");
}

// What the state of the English → Simplified Chinese pair means here, and what to install for it.
QString pairNotReadyDetail(OnDeviceTranslateProvider::AvailabilityState state)
{
    using State = OnDeviceTranslateProvider::AvailabilityState;
    const auto translator = Platform::Services::shared<Platform::OnDeviceTranslation>();
    const QString name = translator ? translator->translatorName() : L("Offline translator");
    QString stateText;
    QString advice;
    switch (state) {
    // Despite the enumerator's name, this state is worded here as the translator itself not being
    // installed.
    case State::requiresMacOS26:
        stateText = Lf("%1$@ is not installed", name);
        advice = Lf("%1$@, or use the DeepL or LLM backend for this pair.",
                    translator ? translator->translatorInstallInstruction() : L("Install an offline translator"));
        break;
    case State::supported: {
        stateText = OnDeviceTranslateProvider::displayName(state);
        const QString instruction =
            translator ? translator->pairInstallInstruction(QStringLiteral("en"), QStringLiteral("zh-Hans")) : QString();
        // An empty instruction would leave the sentence starting with a comma, so that case has a
        // complete text of its own.
        advice = instruction.isEmpty() ? L("Install the pair's language data, or use the DeepL or LLM backend for this pair.")
                                       : Lf("%1$@, or use the DeepL or LLM backend for this pair.", instruction);
        break;
    }
    // appleTranslationCheck calls this only when the state is not installed, so that label just
    // completes the switch.
    case State::unsupported:
    case State::installed:
        stateText = OnDeviceTranslateProvider::displayName(state);
        advice = Lf("%1$@ has no language data for this pair on this system; use the DeepL or LLM backend for it.",
                    name);
        break;
    }
    return Lf("English → Simplified Chinese: %1$@. %2$@", stateText, advice);
}

// Parameters come by value because the coroutine frame must own them while the engine works. An
// empty batch becomes an empty string, which appleTranslationCheck reports as a failure.
QCoro::Task<QString> translateSample(TargetLanguage source, TargetLanguage target, Sleeper sleeper,
                                     RequestContext context)
{
    const OnDeviceTranslateProvider engine(sleeper);
    const QStringList texts{translationSample};
    const QStringList translations = co_await engine.translateBatch(texts, source, target, context);
    co_return translations.isEmpty() ? QString() : translations.first();
}

// Parameters by value: the task outlives the call that starts it.
QCoro::Task<> selfTestSteps(std::shared_ptr<QList<Line>> lines, bool fromTerminal)
{
    *lines = co_await SelfTest::runAll(fromTerminal);
}

} // namespace

SelfTest::Subjects& SelfTest::subjects()
{
    static Subjects current = [] {
        Subjects s;
        s.splitOversized = Chunker::splitOversized;
        s.chunks = Chunker::chunks;
        s.rejoin = Chunker::rejoin;
        s.parseNumbered = NumberedLinePrompt::parseNumbered;
        s.timeoutSleeper = Sleeper(sleepFor);
        return s;
    }();
    return current;
}

// Assigns into the same object, so references already taken from subjects() stay valid. The list
// must match the one in subjects(): a member added there alone would keep its replacement after a
// reset.
void SelfTest::resetSubjects()
{
    Subjects& s = subjects();
    s.splitOversized = Chunker::splitOversized;
    s.chunks = Chunker::chunks;
    s.rejoin = Chunker::rejoin;
    s.parseNumbered = NumberedLinePrompt::parseNumbered;
    s.timeoutSleeper = Sleeper(sleepFor);
}

// The first six checks run straight through without suspending; the event loop can only get a turn
// during the last one. The order of the appends is the order of the report.
QCoro::Task<QList<SelfTest::Line>> SelfTest::runAll(bool fromTerminal)
{
    QList<Line> lines;
    lines.append(languageDetectionCheck());
    lines.append(chunkerCheck());
    lines.append(numberedParserCheck());
    lines.append(frontAppCheck());
    lines.append(accessibilityCheck(fromTerminal));
    lines.append(screenRecordingCheck(fromTerminal));
    lines.append(co_await appleTranslationCheck());
    co_return lines;
}

// Collects all mismatches instead of stopping at the first. A Japanese sample taken for Chinese
// would show as “ja→zh-Hans”, the expected code first; a sample with no detection shows “nil”.
SelfTest::Line SelfTest::languageDetectionCheck()
{
    QStringList mismatches;
    for (const LanguageSample& sample : languageSamples()) {
        const std::optional<TargetLanguage> detected = LanguageDetector::detect(QStringList{sample.text});
        const QString code = detected ? detected->code : QStringLiteral("nil");
        if (code != sample.expected)
            mismatches.append(sample.expected + QStringLiteral("→") + code);
    }
    const QString name = L("Language detection");
    if (mismatches.isEmpty())
        return makeLine(name, true, L("Chinese, English, and Japanese detected correctly"));
    return makeLine(name, false, Lf("Incorrect detections: %1$@", mismatches.join(QStringLiteral(", "))));
}

SelfTest::Line SelfTest::chunkerCheck()
{
    const Subjects& s = subjects();
    const QString name = L("Chunker");
    const QStringList& blocks = chunkerBlocks();
    const Chunker::Split split = s.splitOversized(blocks, chunkerLimits);
    const QList<Chunker::Chunk> requests = s.chunks(split.texts, chunkerLimits);
    // Laid end to end, the requests must give exactly the lines that were cut, in the same order,
    // so a line dropped, repeated or moved by chunks fails here.
    QStringList packed;
    for (const Chunker::Chunk& request : requests)
        packed += request.texts;
    if (packed != split.texts)
        return makeLine(name, false, L("Content was lost while splitting into chunks"));

    // Brackets stand in for a translation: x becomes [x], and the number of lines stays the same,
    // so split.mapping still fits.
    QStringList translated;
    for (const QString& line : split.texts)
        translated.append(QLatin1Char('[') + line + QLatin1Char(']'));
    // The pieces of a cut block have to be folded back into one item, so the four blocks must come
    // back as four items however many lines they were cut into.
    const QStringList rejoined = s.rejoin(translated, split.mapping, QString());
    const qsizetype blockCount = blocks.size();
    // Only the count is compared: the cuts keep their whitespace aside, so the texts differ anyway.
    if (rejoined.size() != blockCount)
        return makeLine(name, false, Lf("Rejoined item count does not match: %1$@/%2$@", rejoined.size(), blockCount));
    return makeLine(name, true,
                    Lf("%1$@ blocks → %2$@ lines → %3$@ requests; rejoined correctly", blockCount,
                       split.texts.size(), requests.size()));
}

SelfTest::Line SelfTest::numberedParserCheck()
{
    const Subjects& s = subjects();
    const QString name = L("LLM numbered-response parser");
    for (const NumberedReply& reply : numberedReplies()) {
        // Stays empty when the parser throws, so an exception and a wrong result end in the same
        // failed line.
        std::optional<QStringList> parsed;
        try {
            parsed = s.parseNumbered(reply.raw, int(reply.expected.size()));
        } catch (...) {
            // A reply that cannot be aligned counts as no result.
        }
        if (!parsed || *parsed != reply.expected)
            return makeLine(name, false,
                            Lf("Input “%1$@” parsed as %2$@", Graphemes::prefix(reply.raw, 30),
                               Regression::describe<std::optional<QStringList>>::plain(parsed)));
    }
    return makeLine(name, true, L("All four common response formats parsed correctly"));
}

// Fails only when no front application is found. A missing name, or an application that is not a
// browser, still passes and only changes the detail.
SelfTest::Line SelfTest::frontAppCheck()
{
    const QString name = L("Frontmost app detection");
    const std::optional<Platform::RunningApplication> app = ScriptRunner::frontmostApp();
    if (!app)
        return makeLine(name, false, L("Could not identify the frontmost app"));
    const QString appName
        = app->localizedName && !app->localizedName->isEmpty() ? *app->localizedName : L("Unknown application");
    // The desktop's own name for it: the identifier capture compares may be another platform's.
    const QString desktopName = app->desktopId.value_or(app->bundleIdentifier.value_or(QString()));
    QString detail = desktopName.isEmpty() ? appName : appName + QStringLiteral(" (") + desktopName + QLatin1Char(')');
    // Which capture path the page commands would take; whether the browser accepts scripts is
    // not tried here.
    const std::optional<BrowserProfile> browser = BrowserProfile::profile(app->bundleIdentifier);
    if (browser)
        detail += Lf("; browser scripting available (%1$@)", browser->displayName);
    else
        detail += L("; using Accessibility/OCR");
    return makeLine(name, true, detail);
}

SelfTest::Line SelfTest::accessibilityCheck(bool fromTerminal)
{
    Platform::PrivacyAccess* access = privacyAccess();
    const bool trusted = access && access->isAccessibilityTrusted(false);
    const QString detail = trusted ? L("Granted") : L("Not granted (Accessibility capture unavailable)");
    return makeLine(L("Accessibility permission"), trusted, withTerminalNote(detail, fromTerminal));
}

SelfTest::Line SelfTest::screenRecordingCheck(bool fromTerminal)
{
    Platform::PrivacyAccess* access = privacyAccess();
    const bool granted = access && access->screenCaptureGranted();
    const QString detail = granted ? L("Granted") : L("Not granted (OCR unavailable)");
    return makeLine(L("Screen recording permission"), granted, withTerminalNote(detail, fromTerminal));
}

// Goes through four stages, each able to end the check with its own line: both languages in the
// catalog, the pair installed, the translation finished without an exception, and text returned.
// pairNotReadyDetail repeats the pair in its wording and its instruction, so the two must change
// together.
QCoro::Task<SelfTest::Line> SelfTest::appleTranslationCheck()
{
    const QString name = offlineTranslationName();
    const std::optional<TargetLanguage> english = TargetLanguage::find(QStringLiteral("en"));
    const std::optional<TargetLanguage> chinese = TargetLanguage::find(QStringLiteral("zh-Hans"));
    if (!english || !chinese)
        co_return makeLine(name, false, L("Language catalog entry is missing"));

    using State = OnDeviceTranslateProvider::AvailabilityState;
    const State state = co_await OnDeviceTranslateProvider::availabilityState(english->code, chinese->code, RequestContext());
    if (state != State::installed) {
        Line line = makeLine(name, false, pairNotReadyDetail(state));
        // No package provides the pair here: nothing the user can install, so nothing failed.
        line.available = state != State::unsupported;
        co_return line;
    }

    // Copied before the wait, so replacing the subject meanwhile does not affect this run. The
    // same sleeper also goes to the engine.
    const Sleeper sleeper = subjects().timeoutSleeper;
    const TargetLanguage source = *english;
    const TargetLanguage target = *chinese;
    // The lambda is not a coroutine itself: it copies its captures into the parameters of
    // translateSample, so the running task does not depend on the lambda staying alive.
    auto operation = [source, target, sleeper](RequestContext inner) {
        return translateSample(source, target, sleeper, std::move(inner));
    };
    QString translation;
    std::exception_ptr failure;
    try {
        translation = co_await withTimeout(translationTimeoutSeconds, operation, sleeper, RequestContext());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return makeLine(name, false, Lf("Offline translation check failed: %1$@", localizedDescription(failure)));
    if (translation.isEmpty())
        co_return makeLine(name, false, L("Translation returned no text"));
    // Text that is not empty passes; its wording is shown to the reader but not compared.
    co_return makeLine(name, true, Lf("English → Simplified Chinese: %1$@", translation));
}

QString SelfTest::report(const QList<Line>& lines)
{
    const QString rule(64, QChar(0x2500));
    int width = 0;
    for (const Line& line : lines)
        width = std::max(width, Graphemes::count(line.name));
    // With the English names the longest is “LLM numbered-response parser”, 28 characters, so
    // width is 30 and “Chunker”, with 7, gets 23 spaces.
    width += 2;

    QString out = QLatin1Char('\n') + L("Veltora Pro self-test report") + QLatin1Char('\n');
    out += rule + QLatin1Char('\n');
    qsizetype failed = 0;
    qsizetype unavailable = 0;
    for (const Line& line : lines) {
        if (line.failed())
            ++failed;
        else if (!line.available)
            ++unavailable;
        // Looks at ok first, then at available. This agrees with the counters as long as available
        // is cleared only on a line whose ok is false, as appleTranslationCheck does.
        const QString mark = line.ok ? QStringLiteral("✅") : line.available ? QStringLiteral("❌") : QStringLiteral("➖");
        const QString padding(std::max(0, width - Graphemes::count(line.name)), QLatin1Char(' '));
        out += mark + QLatin1Char(' ') + line.name + padding + QLatin1Char(' ') + line.detail + QLatin1Char('\n');
    }
    out += rule + QLatin1Char('\n');
    // Unavailable lines do not spoil a pass: with none failed and one unavailable, the summary
    // reads “All checks passed; 1 not available on this system”.
    QString summary = failed > 0 ? Lf("%1$@ checks failed", failed) : L("All checks passed");
    if (unavailable > 0)
        summary += QStringLiteral("; ") + Lf("%1$@ not available on this system", unavailable);
    out += summary + QLatin1Char('\n');
    return out;
}

QString SelfTest::resultsFile(const QList<Line>& lines)
{
    QString out;
    for (const Line& line : lines)
        out += (line.ok ? L("PASS") : line.available ? L("FAIL") : L("N/A")) + QLatin1Char(' ') + line.name + QStringLiteral(": ") + line.detail +
               QLatin1Char('\n');
    return out;
}

int SelfTest::finishCLI(const QList<Line>& lines, const QStringList& arguments, std::FILE* out)
{
    const QByteArray text = report(lines).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), out);
    if (const std::optional<QString> path = CommandLine::value(arguments, QStringLiteral("--out"))) {
        // Whole or not at all; a file that cannot be written leaves the report and the status as
        // they are.
        QSaveFile file(*path);
        const QByteArray results = resultsFile(lines).toUtf8();
        // The chain stops at the first step that fails, and errorString() then describes it. A
        // short write counts as a failure: commit() is not reached, and QSaveFile drops its
        // temporary file instead of replacing the target.
        if (!file.open(QIODevice::WriteOnly) || file.write(results) != results.size() || !file.commit())
            Log::warn(QStringLiteral("Self-test results not written to ") + *path + QStringLiteral(": ") +
                      file.errorString());
    }
    const bool anyFailed = std::any_of(lines.cbegin(), lines.cend(), [](const Line& line) { return line.failed(); });
    return anyFailed ? 1 : 0;
}

int SelfTest::runCLI()
{
    // Looks at standard input, so sending the report to a file or a pipe does not remove the
    // terminal note.
    const bool fromTerminal = ::isatty(STDIN_FILENO) == 1;
    auto lines = std::make_shared<QList<Line>>();
    CheckFrame::Check check;
    // No deadline: the one wait inside, the offline translation, has its own limit.
    check.slice = std::chrono::milliseconds(100);
    check.steps = [lines, fromTerminal](CheckOutput) { return selfTestSteps(lines, fromTerminal); };
    CheckFrame::routeLibraryMessagesToJournal();
    const CheckFrame frame;
    const int status = frame.run(std::move(check));
    // A status other than 0 ends the process without a report, because the steps may not have
    // filled the list.
    if (status != 0)
        CheckFrame::exit(status);
    CheckFrame::exit(finishCLI(*lines, CommandLine::arguments(), stdout));
}
