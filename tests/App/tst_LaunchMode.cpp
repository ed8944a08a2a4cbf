/*
 * Checks how a command line turns into a launch plan and how that plan is then carried out. The
 * table-driven tests pass argument lists to LaunchPlan::choose and compare the mode, the language
 * decision and the options it returns. The later tests hand a plan to LaunchHooks::run, or a
 * coroutine to ToolPump::run, and look at the exit status and at what the work left behind. Small
 * helpers supply a program path in front of the arguments, a delay that suspends a coroutine, and
 * a capture of the process's real output streams.
 */
#include "App/LaunchHooks.h"
#include "App/LaunchMode.h"
#include "Util/AppIdentity.h"
#include "Util/Localization.h"
#include "Util/ToolPump.h"

#include <QCoro/QCoroTimer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <unistd.h>

// Both enums travel through QTest columns as QVariant, which needs them known to the meta-type
// system.
Q_DECLARE_METATYPE(LaunchMode)
Q_DECLARE_METATYPE(LaunchLanguage)

namespace {

// Suspends the calling coroutine until a single-shot timer fires. The timer lives in the coroutine
// frame, so it outlasts the suspension, but it fires only while an event loop runs on this thread.
QCoro::Task<> sleep(int milliseconds) {
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(milliseconds);
    co_await timer;
}

// Puts a program path at index 0, as in a real argv. The first entry of a row's list is therefore
// argument 1, which the rows about the extension origin depend on.
QStringList command(const QStringList& arguments) {
    return QStringList{QStringLiteral("/usr/bin/veltora-pro")} + arguments;
}

// The bytes caught from the two streams, kept apart so that a test can require one of them to be
// empty.
struct Written {
    QByteArray out;
    QByteArray err;
};

// What `body` writes to this process's standard output and standard error, each led to a file
// of its own meanwhile.
Written capturedOutput(const std::function<void()>& body) {
    // Text still buffered from before must leave through the real streams. Without this flush it
    // would land in the files and be counted as output of the body.
    std::fflush(stdout);
    std::fflush(stderr);
    std::FILE* files[2] = {std::tmpfile(), std::tmpfile()};
    // Duplicates of the original descriptors. The dup2 calls below replace descriptors 1 and 2, so
    // these copies are the way back to the real output.
    const int kept[2] = {::dup(STDOUT_FILENO), ::dup(STDERR_FILENO)};
    ::dup2(::fileno(files[0]), STDOUT_FILENO);
    ::dup2(::fileno(files[1]), STDERR_FILENO);
    body();
    // The body's buffered text has to be pushed out while descriptors 1 and 2 still lead to the
    // files. Flushed after the restore, it would go to the real output and be absent from the
    // result.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(kept[0], STDOUT_FILENO);
    ::dup2(kept[1], STDERR_FILENO);
    Written written;
    QByteArray* into[2] = {&written.out, &written.err};
    for (int i = 0; i < 2; ++i) {
        ::close(kept[i]);
        // The duplicated descriptor shares its file offset with the FILE it came from, so the
        // position stands at the end of what was written. Reading has to go back to the start
        // first.
        std::rewind(files[i]);
        char buffer[4096];
        size_t n = 0;
        // Reads until fread returns 0, so output longer than the buffer is kept whole: 5000 bytes
        // arrive as 4096 and then 904.
        while ((n = std::fread(buffer, 1, sizeof buffer, files[i])) > 0)
            into[i]->append(buffer, qsizetype(n));
        // Closing a file from tmpfile also deletes it.
        std::fclose(files[i]);
    }
    return written;
}

} // namespace

// Each test with a matching _data function runs once per row of that table; the others run once.
class TestLaunchMode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows for choose(). The columns are filled by position, so their order here must match the
    // order in which the row helper streams its values.
    void choose_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<LaunchMode>("mode");
        QTest::addColumn<LaunchLanguage>("language");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<bool>("narrow");
        using M = LaunchMode;
        using Lang = LaunchLanguage;
        const QString origin = AppIdentity::browserExtensionOrigin;
        // A null string, which compares equal to an empty one. It stands for a plan without a
        // forced language.
        const QString none;
        const QString hans = QStringLiteral("zh-Hans");
        // Adds one row and puts the program path in front of the arguments. The last three
        // parameters default to no value and both options off, so rows for modes without options
        // also check that these fields stay unset.
        auto row = [](const char* name, const QStringList& arguments, M mode, Lang language,
                      const QString& forced, const QString& value = QString(), bool expanded = false,
                      bool narrow = false) {
            QTest::newRow(name) << command(arguments) << mode << language << forced << value << expanded
                                << narrow;
        };

        row("nothing: normal run", {}, M::Normal, Lang::ApplySaved, none);
        row("unknown arguments are ignored", {QStringLiteral("--verbose"), QStringLiteral("file.txt")},
            M::Normal, Lang::ApplySaved, none);
        row("a URL of our scheme is no flag", {QStringLiteral("veltorapro://auth/connect?mode=signup")},
            M::Normal, Lang::ApplySaved, none);
        // A flag counts only as a whole, exact argument: an attached value, other capitals or a
        // single dash each leave the run normal.
        row("flags are whole and case-sensitive",
            {QStringLiteral("--regression=1"), QStringLiteral("--SELFTEST"), QStringLiteral("-dump-js")},
            M::Normal, Lang::ApplySaved, none);

        // The host mode wins over --regression here, and neither --lang ja nor the regression
        // default reaches the plan: the language stays Untouched and the forced value empty.
        row("host by flag leaves the language alone",
            {QStringLiteral("--lang"), QStringLiteral("ja"), QStringLiteral("--regression"),
             QStringLiteral("--browser-extension-host")},
            M::BrowserExtensionHost, Lang::Untouched, none);
        row("host by origin in argument 1, more arguments following",
            {origin, QStringLiteral("--parent-window=0"), QStringLiteral("--selftest")},
            M::BrowserExtensionHost, Lang::Untouched, none);
        // The same origin one place further on has no effect, because the launch form is
        // recognised by its position as argument 1.
        row("origin in argument 2 is not the host", {QStringLiteral("--verbose"), origin}, M::Normal,
            Lang::ApplySaved, none);
        // The browser's launch form all the same: the host refuses it; the application would
        // never answer and hold the browser's pipe open.
        row("another extension's origin is the host's launch form",
            {QStringLiteral("chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/")}, M::BrowserExtensionHost,
            Lang::Untouched, none);

        // The value is not checked against known languages, so even xx-YY comes through as
        // written.
        row("--lang forces its value unchanged", {QStringLiteral("--lang"), QStringLiteral("xx-YY")},
            M::Normal, Lang::Force, QStringLiteral("xx-YY"));
        row("--lang standing last counts as absent", {QStringLiteral("--lang")}, M::Normal, Lang::ApplySaved,
            none);
        // With no argument after it, --lang has no value to give, so the regression run falls back
        // to its own default, zh-Hans.
        row("--lang last with --regression forces zh-Hans",
            {QStringLiteral("--regression"), QStringLiteral("--lang")}, M::Regression, Lang::Force, hans);
        row("--lang ja --regression",
            {QStringLiteral("--lang"), QStringLiteral("ja"), QStringLiteral("--regression")}, M::Regression,
            Lang::Force, QStringLiteral("ja"));
        // The second pair is ignored: ko is forced although ja stands later on the line.
        row("first --lang wins",
            {QStringLiteral("--lang"), QStringLiteral("ko"), QStringLiteral("--lang"), QStringLiteral("ja")},
            M::Normal, Lang::Force, QStringLiteral("ko"));
        row("--regression alone", {QStringLiteral("--regression")}, M::Regression, Lang::Force, hans);

        row("--regression --selftest runs the suite",
            {QStringLiteral("--regression"), QStringLiteral("--selftest")}, M::Regression, Lang::Force, hans);
        // Mode and language are decided separately. The caption check takes the mode, yet the
        // presence of --regression still forces zh-Hans.
        row("--caption-audio-check --regression runs the check",
            {QStringLiteral("--caption-audio-check"), QStringLiteral("--regression")}, M::CaptionAudioCheck,
            Lang::Force, hans);
        // The arguments stand in the reverse of the order of precedence, so a choice by position
        // on the line would give the office integration check instead.
        row("checks in their fixed order",
            {QStringLiteral("--office-integration-check"), QStringLiteral("--office-reading-check"),
             QStringLiteral("--selection-writeback-check")},
            M::SelectionWritebackCheck, Lang::ApplySaved, none);
        row("wechat check first",
            {QStringLiteral("--caption-audio-check"), QStringLiteral("--wechat-selection-check")},
            M::WeChatSelectionCheck, Lang::ApplySaved, none);
        row("office integration check",
            {QStringLiteral("--office-integration-check"), QStringLiteral("--dump-js")},
            M::OfficeIntegrationCheck, Lang::ApplySaved, none);

        // Options may stand before or after the flag they belong to: --narrow comes first here and
        // still sets narrow. The path is the argument directly after --render-web-toolbar.
        row("web toolbar with its options",
            {QStringLiteral("--narrow"), QStringLiteral("--render-web-toolbar"),
             QStringLiteral("/tmp/bar.png"), QStringLiteral("--selftest")},
            M::RenderWebToolbar, Lang::ApplySaved, none, QStringLiteral("/tmp/bar.png"), false, true);
        row("web toolbar expanded",
            {QStringLiteral("--render-web-toolbar"), QStringLiteral("out.png"), QStringLiteral("--expanded")},
            M::RenderWebToolbar, Lang::ApplySaved, none, QStringLiteral("out.png"), true, false);
        // Standing last, the flag has no path to take, so the choice goes on to the next mode that
        // fits, here the self-test.
        row("web toolbar without a path is ignored",
            {QStringLiteral("--selftest"), QStringLiteral("--render-web-toolbar")}, M::SelfTest,
            Lang::ApplySaved, none);
        row("web toolbar before the workspace",
            {QStringLiteral("--render-workspace"), QStringLiteral("w.png"),
             QStringLiteral("--render-web-toolbar"), QStringLiteral("t.png")},
            M::RenderWebToolbar, Lang::ApplySaved, none, QStringLiteral("t.png"));
        row("workspace render never reaches the self-test",
            {QStringLiteral("--render-workspace"), QStringLiteral("/tmp/w.png"),
             QStringLiteral("--selftest")},
            M::RenderWorkspace, Lang::ApplySaved, none, QStringLiteral("/tmp/w.png"));
        // The argument after a valued flag is not examined: --dump-js becomes the output path
        // although it looks like a flag.
        row("a valued flag takes the next argument as it is",
            {QStringLiteral("--render-workspace"), QStringLiteral("--dump-js")}, M::RenderWorkspace,
            Lang::ApplySaved, none, QStringLiteral("--dump-js"));

        row("self-test before the dumps", {QStringLiteral("--dump-js"), QStringLiteral("--selftest")},
            M::SelfTest, Lang::ApplySaved, none);
        row("--dump-js before --dump-applescript",
            {QStringLiteral("--dump-applescript"), QStringLiteral("--dump-js")}, M::DumpJS, Lang::ApplySaved,
            none);
        row("--dump-applescript", {QStringLiteral("--dump-applescript"), QStringLiteral("--office-copy")},
            M::DumpAppleScript, Lang::ApplySaved, none);

        // The identifier follows its flag directly and lands in the plan's value. The relaunch
        // also wins over --office-copy, which stands earlier on the line.
        row("relaunch with its bundle identifier",
            {QStringLiteral("--office-copy"), QStringLiteral("--relaunch-browser"),
             QStringLiteral("com.google.Chrome")},
            M::RelaunchBrowser, Lang::ApplySaved, none, QStringLiteral("com.google.Chrome"));
        row("relaunch without an identifier falls through", {QStringLiteral("--relaunch-browser")}, M::Normal,
            Lang::ApplySaved, none);
        // The expected row leaves expanded at false although --expanded is given, so the option
        // does not enter the plan when the capsule is rendered.
        row("capsule render before the tools",
            {QStringLiteral("--probe-browser"), QStringLiteral("--office-copy"),
             QStringLiteral("--render-capsule"), QStringLiteral("--expanded")},
            M::RenderCapsule, Lang::ApplySaved, none);
        row("--office-copy with --probe-capture runs the copy",
            {QStringLiteral("--probe-capture"), QStringLiteral("--office-copy")}, M::OfficeCopy,
            Lang::ApplySaved, none);
        row("capture probe before the browser probe",
            {QStringLiteral("--probe-browser"), QStringLiteral("--probe-capture")}, M::ProbeCapture,
            Lang::ApplySaved, none);
        row("browser probe", {QStringLiteral("--probe-browser")}, M::ProbeBrowser, Lang::ApplySaved, none);
    }
    // Compares every column with the plan. A failed QCOMPARE leaves the function, so the first
    // field that differs is the one reported for a row.
    void choose() {
        QFETCH(QStringList, arguments);
        QFETCH(LaunchMode, mode);
        QFETCH(LaunchLanguage, language);
        QFETCH(QString, forced);
        QFETCH(QString, value);
        QFETCH(bool, expanded);
        QFETCH(bool, narrow);
        const LaunchPlan plan = LaunchPlan::choose(arguments);
        QCOMPARE(plan.mode, mode);
        QCOMPARE(plan.language, language);
        QCOMPARE(plan.forcedLanguage, forced);
        QCOMPARE(plan.value, value);
        QCOMPARE(plan.expanded, expanded);
        QCOMPARE(plan.narrow, narrow);
    }

    // The check switches in the entry's order, each with the mode it runs, and the regression run
    // tested between the fifth and the sixth: of any two present, in either order, the earlier
    // in this table runs.
    void checkSwitchOrder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<LaunchMode>("mode");
        using M = LaunchMode;
        const QList<QPair<QString, LaunchMode>> table = {
            {QStringLiteral("--wechat-selection-check"), M::WeChatSelectionCheck},
            {QStringLiteral("--selection-writeback-check"), M::SelectionWritebackCheck},
            {QStringLiteral("--caption-audio-check"), M::CaptionAudioCheck},
            {QStringLiteral("--office-reading-check"), M::OfficeReadingCheck},
            {QStringLiteral("--office-integration-check"), M::OfficeIntegrationCheck},
            {QStringLiteral("--regression"), M::Regression},
            {QStringLiteral("--selftest"), M::SelfTest},
            {QStringLiteral("--dump-js"), M::DumpJS},
            {QStringLiteral("--dump-applescript"), M::DumpAppleScript},
        };
        // Nine entries give 9 single rows and 36 pairs in two orders each, 81 rows in all. The
        // "before" rows put the later table entry first on the command line and the "after" rows
        // put it last; the expected mode is the earlier entry's in both, so position on the line
        // cannot decide.
        for (qsizetype i = 0; i < table.size(); ++i) {
            QTest::addRow("%s alone", qPrintable(table[i].first)) << command({table[i].first}) << table[i].second;
            for (qsizetype j = i + 1; j < table.size(); ++j) {
                QTest::addRow("%s before %s", qPrintable(table[i].first), qPrintable(table[j].first))
                    << command({table[j].first, table[i].first}) << table[i].second;
                QTest::addRow("%s after %s", qPrintable(table[i].first), qPrintable(table[j].first))
                    << command({table[i].first, table[j].first}) << table[i].second;
            }
        }
    }
    void checkSwitchOrder() {
        QFETCH(QStringList, arguments);
        QFETCH(LaunchMode, mode);
        QCOMPARE(LaunchPlan::choose(arguments).mode, mode);
    }

    // Checks both kinds of hook: a render hook, whose return value becomes the exit status, and a
    // tool hook, whose coroutine must be finished before run returns.
    void hooksReceiveThePlan() {
        LaunchHooks hooks;
        QString path;
        // Both start as the opposite of what is expected below, so the checks fail if the hook is
        // not called or its arguments are swapped.
        bool expanded = false, narrow = true;
        hooks.renderWebToolbar = [&](const QString& p, bool e, bool n) {
            path = p;
            expanded = e;
            narrow = n;
            return 5;
        };
        QString bundleID;
        // The identifier is taken by value and so lives in the coroutine frame across the wait.
        // The 10 ms delay means bundleID is still empty if run returns before the work is done.
        hooks.relaunchBrowser = [&](QString id) -> QCoro::Task<> {
            co_await sleep(10);
            bundleID = id;
        };
        QCOMPARE(
            hooks.run(LaunchPlan::choose(command({QStringLiteral("--render-web-toolbar"),
                                                  QStringLiteral("a.png"), QStringLiteral("--expanded")}))),
            5);
        QCOMPARE(path, QStringLiteral("a.png"));
        QVERIFY(expanded);
        QVERIFY(!narrow);
        // A tool ends with status 0 once its work has finished.
        QCOMPARE(hooks.run(LaunchPlan::choose(
                     command({QStringLiteral("--relaunch-browser"), QStringLiteral("org.mozilla.firefox")}))),
                 0);
        QCOMPARE(bundleID, QStringLiteral("org.mozilla.firefox"));
    }

    // The work suspends twice, so control returns to the event loop in the middle. All three steps
    // must be recorded by the time run returns, which a run that only started the work would not
    // achieve.
    void toolPumpWaitsForTheWork() {
        QStringList steps;
        const int status = ToolPump::run([&steps]() -> QCoro::Task<> {
            steps.append(QStringLiteral("start"));
            co_await sleep(30);
            steps.append(QStringLiteral("middle"));
            co_await sleep(30);
            steps.append(QStringLiteral("end"));
        });
        QCOMPARE(status, 0);
        QCOMPARE(steps,
                 (QStringList{QStringLiteral("start"), QStringLiteral("middle"), QStringLiteral("end")}));
    }

    // The exception is thrown after a suspension, when the coroutine has been resumed from the
    // event loop. It must not escape from run, and the status stays 0 as for work that succeeds;
    // reached proves that the work got as far as the throw.
    void toolPumpEndsWithZeroWhenTheWorkFails() {
        bool reached = false;
        const int status = ToolPump::run([&reached]() -> QCoro::Task<> {
            co_await sleep(10);
            reached = true;
            throw std::runtime_error("no document");
        });
        QCOMPARE(status, 0);
        QVERIFY(reached);
    }

    // Every mode of the executable has its work installed now, so a table without one stands in:
    // the mode says so on standard error, in the interface language, and nothing on standard output.
    void modesWithoutTheirWorkSayItOnStandardError_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("language");
        QTest::newRow("--office-integration-check") << QStringList{QStringLiteral("--office-integration-check")}
                                          << QStringLiteral("--office-integration-check") << QStringLiteral("en");
        QTest::newRow("--office-integration-check in Japanese")
            << QStringList{QStringLiteral("--lang"), QStringLiteral("ja"), QStringLiteral("--office-integration-check")}
            << QStringLiteral("--office-integration-check") << QStringLiteral("ja");
    }
    void modesWithoutTheirWorkSayItOnStandardError() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, flag);
        QFETCH(QString, language);
        const LaunchPlan plan = LaunchPlan::choose(command(arguments));
        // Maps the chosen mode back to its switch, which is the name the message below is built
        // around.
        QCOMPARE(launchFlag(plan.mode), flag);
        // The current language is shared by the whole process. It is put back before the first
        // comparison that follows the change, because a failing QCOMPARE returns at once and would
        // leave later tests running in Japanese.
        const QString before = Localization::currentLanguage();
        Localization::setCurrentLanguage(language);
        // No hook is set in this table, so the plan's mode has nothing to run.
        const LaunchHooks empty;
        int status = -1;
        const Written written = capturedOutput([&] { status = empty.run(plan); });
        Localization::setCurrentLanguage(before);
        QCOMPARE(status, LaunchHooks::notAvailableStatus);
        QCOMPARE(written.out, QByteArray());
        // Builds the whole line: executable name, colon, the translated sentence with the flag in
        // place of %1$@, and a newline. The language is passed explicitly because the current one
        // has already been put back.
        const QString expected =
            AppIdentity::executableName + QStringLiteral(": ") +
            Localization::format(Localization::translate("%1$@ is not available yet.", language), {flag},
                                 language) +
            QLatin1Char('\n');
        // Guards the comparison below. If the Japanese text were absent and the English one used
        // on both sides, the two would still match and the test would prove nothing.
        if (language != QLatin1String("en"))
            QVERIFY(!expected.contains(QLatin1String("not available")));
        QCOMPARE(QString::fromUtf8(written.err), expected);
    }
};

// Starts a QCoreApplication without a GUI, so the tests need no display but still have the event
// loop that timers and coroutines depend on.
QTEST_GUILESS_MAIN(TestLaunchMode)
#include "tst_LaunchMode.moc"
