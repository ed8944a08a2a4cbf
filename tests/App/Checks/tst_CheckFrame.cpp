// The frame every command-line check runs in. The ways a check ends the process run in child
// processes: this program started again with --check-scenario.
#include "App/Checks/CheckFrame.h"
#include "Translate/CaptureError.h"
#include "Util/Async/Async.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <glib.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The noise is sent partly through a category of its own, so that the routing is proved for
// categorised messages as well as for plain qWarning and qDebug calls.
Q_LOGGING_CATEGORY(fixtureCategory, "veltora.fixture.check")

const QString deadlineText = QStringLiteral("Fixture check timed out");

// Gives the main thread back to the event loop for a moment. Steps that await this are resumed
// from the loop afterwards, which is the state the scenarios need when they fail, block or finish
// "after a wait".
QCoro::Task<> shortWait()
{
    co_await sleepFor(std::chrono::milliseconds(10), CancelToken());
}

// Like all the steps here it takes its output by value: a coroutine copies such a parameter into
// its own frame, so it stays valid across the waits, where a reference to the caller's object
// could dangle.
QCoro::Task<> passingSteps(CheckOutput out)
{
    out.pass(QStringLiteral("first proof"));
    co_await shortWait();
    out.pass(QStringLiteral("second proof"));
}

QCoro::Task<> failingSteps(CheckOutput out)
{
    out.pass(QStringLiteral("first proof"));
    co_await shortWait();
    out.pass(QStringLiteral("second proof"));
    // A second wait before the throw makes the failure leave a resumed coroutine, with both proofs
    // already printed. exitPaths expects those two lines to stand ahead of the FAIL line.
    co_await shortWait();
    throw CaptureError::providerUnavailable(QStringLiteral("Fixture window is missing"));
}

QCoro::Task<> hangingSteps(CheckOutput out)
{
    out.pass(QStringLiteral("started"));
    // An hour is far beyond the 300 ms deadline, yet the event loop keeps turning meanwhile. That
    // is the difference from the blocked steps: here the deadline's own work can still run on the
    // main thread.
    co_await sleepFor(std::chrono::hours(1), CancelToken());
    out.pass(QStringLiteral("never"));
}

// A step that never returns, holding the main thread: a blocking call that hangs.
[[noreturn]] void blockForGood()
{
    for (;;)
        ::pause();
}

QCoro::Task<> blockedAtOnce(CheckOutput out)
{
    out.pass(QStringLiteral("started"));
    blockForGood();
    // Not reached, but a co_await in the body is what makes this function a coroutine. The
    // blocking call sits before it, so the thread is lost before the steps have suspended even
    // once.
    co_await shortWait();
}

QCoro::Task<> blockedAfterAWait(CheckOutput out)
{
    out.pass(QStringLiteral("started"));
    co_await shortWait();
    blockForGood();
}

// Waits for a line on standard input, as a check waits for a person.
QCoro::Task<> readySteps(CheckOutput out)
{
    out.ready(QStringLiteral("press Return"));
    // Waiting through a notifier leaves the event loop running; a plain read here would hold the
    // main thread as blockForGood does. The read that follows takes the waiting bytes once the
    // descriptor is readable.
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    co_await qCoro(&notifier, &QSocketNotifier::activated);
    char buffer[64];
    [[maybe_unused]] const auto n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    out.pass(QStringLiteral("went on after the key"));
}

// Qt and GLib both complain while the check runs, as the platform plugin and libatspi do.
QCoro::Task<> noisySteps(CheckOutput out)
{
    qWarning("fixture warning from Qt");
    qCCritical(fixtureCategory) << "fixture critical message";
    qDebug("fixture debug message");
    g_warning("fixture warning from GLib");
    g_message("fixture message from GLib");
    co_await shortWait();
    out.pass(QStringLiteral("quiet"));
}

// Builds the check that a child process runs under the given name. A name matched by no branch
// falls to the noisy steps, which is how "noisy" and "noisy-unrouted" share them.
CheckFrame::Check scenario(const QString& name, const QString& marker)
{
    CheckFrame::Check check;
    check.deadline = std::chrono::seconds(30);
    check.deadlineText = deadlineText;
    if (name == QLatin1String("pass")) {
        check.steps = passingSteps;
    } else if (name == QLatin1String("fail")) {
        check.steps = failingSteps;
    } else if (name == QLatin1String("deadline") || name.startsWith(QLatin1String("blocked"))) {
        // Short enough to keep the test quick, and still long enough for the 10 ms wait in
        // blockedAfterAWait to end first, so that the thread is really blocked after a wait when
        // the deadline comes.
        check.deadline = std::chrono::milliseconds(300);
        if (name == QLatin1String("blocked-at-once"))
            check.steps = blockedAtOnce;
        else if (name == QLatin1String("blocked-after-a-wait"))
            check.steps = blockedAfterAWait;
        else
            check.steps = hangingSteps;
        // What a check reads at its start and puts back at the deadline, in that order.
        const auto note = [marker](const QByteArray& line) {
            // Appending keeps both notes in the order they were written, so the parent can read
            // the sequence from the file. The marker is captured by value because the callbacks
            // outlive this function's arguments.
            QFile file(marker);
            if (file.open(QIODevice::Append))
                file.write(line);
        };
        check.startUp = [note] { note("started\n"); };
        check.atDeadline = [note] { note("restored\n"); };
    } else if (name == QLatin1String("ready")) {
        check.steps = readySteps;
    } else {
        check.steps = noisySteps;
    }
    return check;
}

// Runs in the child and ends the process itself, so main() never goes on to the tests. It reads
// argv[2] unchecked: the caller must have seen at least three arguments. The marker is optional,
// as only the deadline scenarios write to it.
[[noreturn]] void runScenario(int argc, char** argv)
{
    const QString name = QString::fromUtf8(argv[2]);
    const QString marker = argc >= 4 ? QString::fromUtf8(argv[3]) : QString();
    // As main() does for a check mode: before the application object, whose plugin may warn.
    const bool routed = name != QLatin1String("noisy-unrouted");
    if (routed)
        CheckFrame::routeLibraryMessagesToJournal();
    QApplication app(argc, argv);
    // The platform plugin's own start-up message, through the same handler as everything else.
    qWarning("fixture warning before the check");
    // The unrouted run takes the two steps separately, run() for the status and exit() to end with
    // it, while the other scenarios go through runCLI.
    if (!routed)
        CheckFrame::exit(CheckFrame().run(scenario(name, marker)));
    CheckFrame::runCLI(scenario(name, marker));
}

struct ChildResult {
    // Stays at -1 when the child crashes or does not finish in time, which matches neither of the
    // expected statuses 0 and 1, so such a run fails the comparison.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

ChildResult runChild(const QStringList& arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--check-scenario")} + arguments);
    // The child gets end of file on standard input instead of waiting for input that nobody sends.
    // The ready scenario needs this channel open and therefore starts its process itself.
    child.closeWriteChannel();
    ChildResult result;
    // When this gives up on a child that is still running, the QProcess destructor kills it on
    // return, so no blocked scenario is left behind.
    if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::NormalExit)
        return result;
    result.status = child.exitCode();
    result.out = child.readAllStandardOutput();
    result.err = child.readAllStandardError();
    return result;
}

} // namespace

// Most tests start this same executable as a child, because a check ends its process and because
// standard output and error can then be compared byte for byte. Only the test with the hand-driven
// clock runs the frame inside the test process.
class TestCheckFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exitPaths_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("notes");
        QTest::newRow("a passing check prints only its proofs")
            << QStringLiteral("pass") << QByteArray("PASS: first proof\nPASS: second proof\n") << 0 << QByteArray();
        QTest::newRow("proofs, then one failure")
            << QStringLiteral("fail")
            << QByteArray("PASS: first proof\nPASS: second proof\nFAIL: Fixture window is missing\n") << 1
            << QByteArray();
        // The two notes come from startUp and atDeadline. The blocked rows below print the same
        // lines with the same status, and only the missing "restored" tells them apart.
        QTest::newRow("the deadline gives its text after its own work")
            << QStringLiteral("deadline") << QByteArray("PASS: started\nFAIL: Fixture check timed out\n") << 1
            << QByteArray("started\nrestored\n");
        // The main thread never comes back: nothing can be put back, but the run still ends.
        QTest::newRow("steps blocking the main thread before their first wait")
            << QStringLiteral("blocked-at-once") << QByteArray("PASS: started\nFAIL: Fixture check timed out\n") << 1
            << QByteArray("started\n");
        QTest::newRow("steps blocking the main thread after a wait")
            << QStringLiteral("blocked-after-a-wait") << QByteArray("PASS: started\nFAIL: Fixture check timed out\n")
            << 1 << QByteArray("started\n");
    }
    void exitPaths()
    {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, out);
        QFETCH(int, status);
        QFETCH(QByteArray, notes);
        QTemporaryDir folder;
        const QString marker = folder.filePath(QStringLiteral("restored"));
        const ChildResult result = runChild({scenario, marker});
        QCOMPARE(result.status, status);
        QCOMPARE(result.out, out);
        // Even a failing run leaves standard error empty: its FAIL line belongs to standard
        // output, among the proofs.
        QCOMPARE(result.err, QByteArray());
        QFile written(marker);
        // The scenarios without notes never create the marker, so a file that cannot be opened
        // counts as no notes.
        QCOMPARE(written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray(), notes);
    }

    // Steps that end in the turn in which the deadline passes end the run as they ended.
    void stepsEndingAsTheDeadlinePassesKeepTheirOutcome_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<int>("status");
        QTest::newRow("pass") << false << QByteArray() << 0;
        QTest::newRow("own failure") << true << QByteArray("FAIL: Fixture proof failed\n") << 1;
    }
    void stepsEndingAsTheDeadlinePassesKeepTheirOutcome()
    {
        QFETCH(bool, fails);
        QFETCH(QByteArray, out);
        QFETCH(int, status);
        // A clock that moves only when the steps move it. It starts at the clock's epoch and is
        // shared, because the frame reads it while the steps advance it.
        auto now = std::make_shared<std::chrono::steady_clock::time_point>();
        std::FILE* file = std::tmpfile();
        QVERIFY(file);
        bool deadlineWorkRan = false;
        CheckFrame::Check check;
        check.deadline = std::chrono::seconds(15);
        check.deadlineText = deadlineText;
        check.atDeadline = [&deadlineWorkRan] { deadlineWorkRan = true; };
        // The lambda is no coroutine itself; it only hands over the task of endAtTheDeadline. That
        // function's copied parameters keep the clock and the flag alive across its wait,
        // independent of the lambda's captures.
        check.steps = [now, fails](CheckOutput) -> QCoro::Task<> { return endAtTheDeadline(now, fails); };
        const CheckFrame frame([now] { return *now; }, file);
        QCOMPARE(frame.run(check), status);
        // Proves that the case was really met: the clock stands at 20 s against a deadline of 15
        // s. Without this, steps that ended early would pass the test as well.
        QVERIFY(*now >= std::chrono::steady_clock::time_point() + std::chrono::seconds(15));
        QVERIFY(!deadlineWorkRan);
        QCOMPARE(TestFiles::readAndClose(file), out);
    }

    // A script reading through a pipe sees the READY line while the check still waits.
    void readyLineIsReadableWhileTheCheckWaits()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--check-scenario"), QStringLiteral("ready")});
        QVERIFY(child.waitForStarted());
        QByteArray seen;
        // Output may arrive in pieces, so reading goes on up to the first line end. Standard
        // output to a pipe is normally buffered in full, so the line shows up here only if the
        // check flushes it before waiting.
        while (!seen.contains('\n') && child.waitForReadyRead(10000))
            seen += child.readAllStandardOutput();
        QCOMPARE(seen, QByteArray("READY: press Return\n"));
        QCOMPARE(child.state(), QProcess::Running);
        child.write("\n");
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        // The READY line was taken out of the buffer above, so only what came after the key is
        // left.
        QCOMPARE(child.readAllStandardOutput(), QByteArray("PASS: went on after the key\n"));
        QCOMPARE(child.readAllStandardError(), QByteArray());
    }

    void standardErrorStaysEmptyWhenLibrariesWarn()
    {
        const ChildResult result = runChild({QStringLiteral("noisy")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out, QByteArray("PASS: quiet\n"));
        QCOMPARE(result.err, QByteArray());
        // The same check without the frame's routing: the messages are really there.
        const ChildResult unrouted = runChild({QStringLiteral("noisy-unrouted")});
        QCOMPARE(unrouted.status, 0);
        // Looks for two messages instead of comparing the whole output, since the platform plugin
        // and libraries may add lines of their own that differ between machines.
        QVERIFY2(unrouted.err.contains("fixture warning from Qt") && unrouted.err.contains("fixture warning from GLib"),
                 unrouted.err.constData());
    }

private:
    static QCoro::Task<> endAtTheDeadline(std::shared_ptr<std::chrono::steady_clock::time_point> now, bool fails)
    {
        // The wait lets the run get under way before time jumps. The jump and the end of the steps
        // then follow without another wait, so the frame finds the steps finished and the deadline
        // passed together.
        co_await shortWait();
        *now += std::chrono::seconds(20);
        if (fails)
            throw CaptureError::providerUnavailable(QStringLiteral("Fixture proof failed"));
    }

};

int main(int argc, char** argv)
{
    // Must come before the QApplication below: runScenario creates its own, after routing the
    // messages, and a process may hold only one. Ordinary test arguments do not match and go on to
    // qExec.
    if (argc >= 3 && std::strcmp(argv[1], "--check-scenario") == 0)
        runScenario(argc, argv);
    QApplication app(argc, argv);
    TestCheckFrame test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CheckFrame.moc"
