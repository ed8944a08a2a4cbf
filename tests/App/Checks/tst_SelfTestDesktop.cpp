// `veltora-pro --selftest` as a user runs it on this desktop: an xterm in front, the real
// accessibility bus, Apertium as the offline translator.
#include "support/DesktopWindows.h"
#include "support/ProgramsUnderTest.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the built program's self-test as a child process and compares its printed report, results
// file, exit status and error output with what this desktop should give. initTestCase puts an
// xterm in front and switches the session's accessibility flag on; the tests then rely on both.
// selfTest starts the program, through pipes or under a pseudo terminal, and returns a Run, whose
// lines the tests address by fixed index. Preferences and results go to two temporary directories,
// so a snapshot of the first shows whether a run left files behind.
const QString terminalNote =
    QStringLiteral("(Run from a terminal: these answers come from the desktop session's settings, which apply to the "
                   "app as well.)");

// The flag belongs to the whole desktop session, not to this process, so a change outlives the
// test that made it until another call sets it back.
void setAccessibilityBus(bool enabled)
{
    TestSupport::runTool(QStringLiteral("dbus-send"),
                         {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                          QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                          QStringLiteral("org.freedesktop.DBus.Properties.Set"), QStringLiteral("string:org.a11y.Status"),
                          QStringLiteral("string:IsEnabled"),
                          QStringLiteral("variant:boolean:%1").arg(enabled ? "true" : "false")});
}

struct Run {
    // Stays -1 when the program did not finish normally in time, which no expected status matches.
    int status = -1;
    QStringList lines; // the report, without its line ends
    QByteArray err;
};

// Every file under `root` with a digest of its contents.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    // Keyed and sorted by path, so two snapshots compare equal whatever order the directory walk
    // takes. Added, removed and altered files show up; empty directories and changed timestamps do
    // not.
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly)
                               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                               : QByteArray("unreadable"));
    }
    return files;
}

} // namespace

// Qt Test runs the slots in the order they are declared, here against one xterm and one set of
// preference directories.
class TestSelfTestDesktop : public QObject {
    Q_OBJECT

    QTemporaryDir m_home; // the application's preferences, data and caches
    // Kept apart from m_home, since a results file written there would count as a change in the
    // snapshot.
    QTemporaryDir m_outputs;
    TestSupport::ProgramsUnderTest m_programs;

    QProcessEnvironment environment() const
    {
        // The rest of the session's environment is passed on, because the child needs the same
        // display and session bus as this process.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(QLatin1String(name), m_home.filePath(QLatin1String(name)));
        return env;
    }

    // Through pipes, as a script runs it; or, with `terminal`, under `script`, whose pseudo
    // terminal is the check's standard input.
    Run selfTest(const QString& out, bool terminal = false)
    {
        const QStringList arguments{QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--selftest"),
                                    QStringLiteral("--out"), out};
        QProcess process;
        process.setProcessEnvironment(environment());
        if (terminal) {
            QStringList command{QStringLiteral(VELTORA_PRO_EXECUTABLE)};
            // `script -c` takes a single string and hands it to a shell, so each argument is
            // quoted to arrive as one word.
            for (const QString& argument : arguments)
                command.append(QLatin1Char('\'') + argument + QLatin1Char('\''));
            // With -e, `script` exits with the check's own status, which is read below as the exit
            // code; -q drops its start and end messages, which would otherwise shift the line
            // indexes. The typescript goes to /dev/null.
            process.start(QStringLiteral("script"), {QStringLiteral("-qec"), command.join(QLatin1Char(' ')),
                                                     QStringLiteral("/dev/null")});
        } else {
            process.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), arguments);
        }
        process.closeWriteChannel();
        Run run;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.status = process.exitCode();
        QString text = QString::fromUtf8(process.readAllStandardOutput());
        // The pseudo terminal turns each line feed into a carriage return and line feed; without
        // this, exact line comparisons would fail in terminal mode.
        text.remove(QLatin1Char('\r'));
        run.lines = text.split(QLatin1Char('\n'));
        run.err = process.readAllStandardError();
        return run;
    }

    static QStringList fileLines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Text ending in a newline yields one more, empty, element at the end, which the expected
        // sizes include.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_outputs.isValid());
        const QString title = QStringLiteral("veltora-selftest-front");
        // The xterm lives as long as its `sleep`, so the tests have 600 seconds; the five
        // self-test runs can take at most 60 seconds each, 300 in all.
        QProcess* xterm = m_programs.start(QStringLiteral("xterm"),
                                           {QStringLiteral("-T"), title, QStringLiteral("-e"), QStringLiteral("sleep"),
                                            QStringLiteral("600")});
        QVERIFY(xterm->waitForStarted());
        const QString window = TestSupport::windowOfProcess(xterm->processId());
        QVERIFY(!window.isEmpty());
        QVERIFY(TestSupport::activateWindow(window));
        setAccessibilityBus(true);
    }

    void cleanupTestCase()
    {
        setAccessibilityBus(true);
        m_programs.stopAll();
    }

    void reportWithAnXtermInFront()
    {
        const QMap<QString, QByteArray> before = snapshot(m_home.path());
        const QString out = m_outputs.filePath(QStringLiteral("first.txt"));
        const Run run = selfTest(out);
        QCOMPARE(run.err, QByteArray());
        // Debian packages no English–Chinese pair: not available here, and no failure.
        QCOMPARE(run.status, 0);
        // An empty line, the title and the rule, seven results, the rule, the summary.
        QCOMPARE(run.lines.size(), 13);
        // The thirteenth element is the empty string after the last newline: indexes 3 to 9 are
        // the results, 10 the rule, 11 the summary, 12 that empty string.
        QCOMPARE(run.lines[0], QString());
        QCOMPARE(run.lines[1], QStringLiteral("Veltora Pro self-test report"));
        for (int i = 3; i <= 8; ++i)
            QVERIFY2(run.lines[i].startsWith(QStringLiteral("✅ ")), qPrintable(run.lines[i]));
        QVERIFY2(run.lines[6].startsWith(QStringLiteral("✅ Frontmost app detection        XTerm (")),
                 qPrintable(run.lines[6]));
        QCOMPARE(run.lines[7], QStringLiteral("✅ Accessibility permission       Granted"));
        QVERIFY2(run.lines[9].startsWith(QStringLiteral("➖ Offline translation            English → Simplified Chinese: "
                                                        "This language pair is not supported. Apertium ")),
                 qPrintable(run.lines[9]));
        QCOMPARE(run.lines[11], QStringLiteral("All checks passed; 1 not available on this system"));

        QStringList results = fileLines(out);
        QCOMPARE(results.size(), 8);
        QVERIFY2(results[3].startsWith(QStringLiteral("PASS Frontmost app detection: XTerm (")), qPrintable(results[3]));
        QVERIFY(results[6].startsWith(QStringLiteral("N/A Offline translation: English → Simplified Chinese: ")));

        // A second process finds the same, and neither left anything behind but the results file.
        const QString again = m_outputs.filePath(QStringLiteral("second.txt"));
        const Run second = selfTest(again);
        QCOMPARE(second.status, 0);
        // Holds only while the report contains nothing that varies between runs, such as a time or
        // the path given to --out.
        QCOMPARE(second.lines, run.lines);
        QCOMPARE(fileLines(again), results);
        QCOMPARE(snapshot(m_home.path()), before);
    }

    void accessibilityBusOff()
    {
        setAccessibilityBus(false);
        const Run run = selfTest(m_outputs.filePath(QStringLiteral("off.txt")));
        // Switched back before the first comparison, because a failing QCOMPARE returns from the
        // slot at once and would leave the flag off for the next test.
        setAccessibilityBus(true);
        QCOMPARE(run.status, 1);
        // value() gives an empty string for a missing index, so a run that returned no lines fails
        // the comparison instead of reading out of range.
        QCOMPARE(run.lines.value(7),
                 QStringLiteral("❌ Accessibility permission       Not granted (Accessibility capture unavailable)"));
        QCOMPARE(run.lines.value(11), QStringLiteral("1 checks failed; 1 not available on this system"));
    }

    void terminalNoteOnlyFromATerminal()
    {
        const Run terminal = selfTest(m_outputs.filePath(QStringLiteral("terminal.txt")), true);
        QCOMPARE(terminal.status, 0);
        QCOMPARE(terminal.lines.value(7),
                 QStringLiteral("✅ Accessibility permission       Granted ") + terminalNote);
        QCOMPARE(terminal.lines.value(8),
                 QStringLiteral("✅ Screen recording permission    Granted ") + terminalNote);
        // filter() keeps the lines that contain the note, so this also rules out the note on a
        // line other than the two compared above.
        QCOMPARE(terminal.lines.filter(terminalNote).size(), 2);
        const Run piped = selfTest(m_outputs.filePath(QStringLiteral("piped.txt")));
        QCOMPARE(piped.lines.filter(terminalNote).size(), 0);
    }
};

QTEST_MAIN(TestSelfTestDesktop)
#include "tst_SelfTestDesktop.moc"
