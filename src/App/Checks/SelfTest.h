#pragma once

#include "Translate/Chunker.h"
#include "Util/Async/Async.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdio>
#include <functional>

// Seven quick checks, run without any network, of what every translation depends on: language
// detection, chunking of long texts, the parser of numbered model replies, the recognition of the
// front application, the Accessibility and screen-recording permissions, and the offline
// translator. Each gives one line with a pass mark and a short detail in the interface language.
//
// Run by `--selftest` (a report on standard output, optionally a results file), by the settings'
// Permissions tab (runAll(false)) and, the first three, by the regression suite.
class SelfTest {
public:
    struct Line {
        QUuid id; // new for every line, to list lines in a view
        QString name;
        bool ok = false;
        QString detail;
        // False when what the check proves does not exist on this system (a language pair no
        // package provides): reported as not available, neither a pass nor a failure.
        bool available = true;

        bool failed() const { return available && !ok; }
    };

    // The offline translation of check 7 is given this long.
    static constexpr double translationTimeoutSeconds = 25;

    // The seven checks, one after another, in this order: language detection, chunker,
    // numbered-reply parser, front application, Accessibility, screen recording, offline
    // translation. `fromTerminal` adds the terminal note to the two permission lines. A check never
    // throws: a failure is a line whose `ok` is false. Main thread; waits only in check 7, and then
    // without blocking the event loop.
    static QCoro::Task<QList<Line>> runAll(bool fromTerminal);

    static Line languageDetectionCheck();
    static Line chunkerCheck();
    static Line numberedParserCheck();
    static Line frontAppCheck();
    static Line accessibilityCheck(bool fromTerminal);
    static Line screenRecordingCheck(bool fromTerminal);
    static QCoro::Task<Line> appleTranslationCheck();

    // The `--dump-js` and `--dump-applescript` modes: the scripts web-page translation sends,
    // printed on standard output for inspection, never sent anywhere. Status 0.
    static int dumpJS();
    static int dumpAppleScript();
    // Their texts, each script with its heading line.
    static QString javaScriptDump();
    static QString appleScriptDump();

    // The `--selftest` mode: runs the checks, prints the report, writes the results file `--out`
    // names and ends the process with status 0 when no check failed (a check that is not available
    // on this system is no failure), else 1. Never returns.
    static int runCLI();

    // What runCLI does once the lines are there: the report on `out`, the results file, and the
    // exit status the lines stand for. A results file that cannot be written changes neither.
    static int finishCLI(const QList<Line>& lines, const QStringList& arguments, std::FILE* out);
    // The report: an empty line, the title, a rule, one line per result with the names padded to
    // the longest plus 2, the rule again and the summary; each line ends with a line feed. A line
    // that is not available is marked apart and counted apart from the failures.
    static QString report(const QList<Line>& lines);
    // The results file: "PASS name: detail", "FAIL name: detail" or "N/A name: detail" per line.
    static QString resultsFile(const QList<Line>& lines);

    // The parts of the translation pipeline that checks 2 and 3 prove, and the wait of check 7's
    // time limit. Tests put faulty stand-ins in their place and call resetSubjects() after.
    struct Subjects {
        std::function<Chunker::Split(const QStringList&, const Chunker::Limits&)> splitOversized;
        std::function<QList<Chunker::Chunk>(const QStringList&, const Chunker::Limits&)> chunks;
        std::function<QStringList(const QStringList&, const Chunker::Mapping&, const QString&)> rejoin;
        // Throws when the reply cannot be aligned to the expected number of lines.
        std::function<QStringList(const QString& reply, int expected)> parseNumbered;
        Sleeper timeoutSleeper;
    };
    static Subjects& subjects();
    static void resetSubjects();
};
