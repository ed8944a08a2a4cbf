// veltorapro:// links as the desktop opens them: after the built application is registered for
// the user, `xdg-open` reaches the running instance through the desktop entry and its scheme.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/ProcessOutput.h"

#include <optional>

#include <sys/stat.h>

namespace {

// An exit code of -1 means the tool gave no normal exit: it did not start, ran out of time or
// crashed. It fails a check for 0 but passes a check for "not 0", so tests that expect a refusal
// also look at the output.
struct Result {
    int exitCode = -1;
    QString output;
};

// Blocks until the tool ends and returns standard output and standard error as one text, so a
// failed check can print the tool's own message.
Result runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False both for a program that cannot be started and for one still running after 20 seconds.
    // In the second case the QProcess destructor kills it on return.
    if (!process.waitForFinished(20000))
        return {};
    // QProcess gives a meaningful exit code only after a normal exit, hence the -1 for a crash.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

QString installer()
{
    return QStringLiteral(VELTORA_SOURCE_DIR "/scripts/install-desktop-entry");
}

} // namespace

class tst_DesktopLinks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Fresh folders for each case: the registration of one never shows in the next.
        m_tmp.emplace();
        QVERIFY(m_tmp->isValid());
        for (const char* folder : {"data", "config", "runtime"})
            QVERIFY(QDir(m_tmp->path()).mkdir(QLatin1String(folder)));
        // Ends in a slash, so the tests append relative paths such as
        // "applications/veltora-pro.desktop" directly.
        m_data = m_tmp->filePath(QStringLiteral("data")) + u'/';
        ::chmod(QFile::encodeName(m_tmp->filePath(QStringLiteral("runtime"))).constData(), 0700);
        // Starts from the caller's environment so that PATH and the session's variables stay, then
        // points the XDG folders at the temporary ones. The installer, xdg-mime, xdg-open and the
        // application all get this same set, which is how they find each other's files.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_tmp->filePath(QStringLiteral("data")));
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_tmp->filePath(QStringLiteral("config")));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp->filePath(QStringLiteral("runtime")));
        // The log outlives a case because it is a member; text kept from an earlier one could
        // satisfy a wait too early.
        m_log.clear();
        m_env.insert(QStringLiteral("VELTORA_PRO_DEBUG"), QStringLiteral("1"));
    }

    void cleanup()
    {
        // The application is asked to quit first and killed only after 10 seconds. This comes
        // before the next init(), which deletes the folders the process is using.
        if (m_primary.state() != QProcess::NotRunning) {
            m_primary.terminate();
            if (!m_primary.waitForFinished(10000))
                m_primary.kill();
        }
    }

    void xdgOpenReachesTheRunningInstance()
    {
        const Result registered = runTool(installer(), {QStringLiteral(VELTORA_PRO_EXECUTABLE)}, m_env);
        QVERIFY2(registered.exitCode == 0, qPrintable(registered.output));

        // The entry starts the built executable itself, not one on PATH.
        QFile entry((m_data + QStringLiteral("applications/veltora-pro.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        const QString exe = QFileInfo(QStringLiteral(VELTORA_PRO_EXECUTABLE)).canonicalFilePath();
        // The line breaks on both sides make this match the whole Exec line. Only %1 is filled in
        // by arg(); %u stays as the desktop entry's placeholder for the link. The path is compared
        // in canonical form, with symbolic links resolved.
        QVERIFY2(text.contains(QStringLiteral("\nExec=%1 %u\n").arg(exe)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("MimeType=x-scheme-handler/veltorapro;")));

        const Result handler = runTool(QStringLiteral("xdg-mime"),
                                       {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/veltorapro")}, m_env);
        QCOMPARE(handler.output.trimmed(), QStringLiteral("veltora-pro.desktop"));

        m_primary.setProcessEnvironment(m_env);
        m_primary.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), QStringList{});
        QVERIFY(m_primary.waitForStarted());
        QVERIFY2(waitForLog(QStringLiteral("workbench window: shown (pane home)")), qPrintable(m_log));
        // With the settings pane ruled out before the link is opened, the later match for it can
        // only come from the link.
        QVERIFY(!m_log.contains(QStringLiteral("(pane settings)")));

        const Result opened = runTool(QStringLiteral("xdg-open"), {QStringLiteral("veltorapro://auth/connect")}, m_env);
        QVERIFY2(opened.exitCode == 0, qPrintable(opened.output));
        QVERIFY2(waitForLog(QStringLiteral("(pane settings)")), qPrintable(m_log));
        // The first process has to be the one that showed the pane and must live on afterwards.
        QCOMPARE(m_primary.state(), QProcess::Running);
    }

    void registeringTwiceReplacesTheEntry()
    {
        QVERIFY(runTool(installer(), {QStringLiteral(VELTORA_PRO_EXECUTABLE)}, m_env).exitCode == 0);
        QVERIFY(runTool(installer(), {QStringLiteral(VELTORA_PRO_EXECUTABLE)}, m_env).exitCode == 0);
        // Hidden files are listed too, since the leftovers looked for below have names that start
        // with a dot.
        const QStringList left = QDir((m_data + QStringLiteral("applications")))
                                     .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.contains(QStringLiteral("veltora-pro.desktop")), qPrintable(left.join(u' ')));
        QVERIFY2(!left.join(u' ').contains(QStringLiteral(".veltora-pro-")), qPrintable(left.join(u' ')));
    }

    // Covers a path that does not exist and a file that exists but cannot be run. The message is
    // checked besides the exit code, because -1 from a tool that never ran would also count as not
    // 0.
    void refusesWhatIsNotAnExecutable()
    {
        const Result missing = runTool(installer(), {(m_data + QStringLiteral("nothing-here"))}, m_env);
        QVERIFY(missing.exitCode != 0);
        QVERIFY2(missing.output.contains(QStringLiteral("no such file")), qPrintable(missing.output));
        const Result notExecutable = runTool(installer(), {QStringLiteral(VELTORA_SOURCE_DIR "/README.md")}, m_env);
        QVERIFY(notExecutable.exitCode != 0);
        QVERIFY2(notExecutable.output.contains(QStringLiteral("not an executable")), qPrintable(notExecutable.output));
        QVERIFY(!QFile::exists((m_data + QStringLiteral("applications/veltora-pro.desktop"))));
    }

private:
    bool waitForLog(const QString& text) { return waitForStandardError(m_primary, m_log, text); }

    // Held in an optional because a QTemporaryDir cannot be assigned anew: emplace() destroys the
    // previous one, which deletes its folder, and creates the next in its place.
    std::optional<QTemporaryDir> m_tmp;
    QString m_data;
    QProcessEnvironment m_env;
    QProcess m_primary;
    QString m_log;
};

QTEST_GUILESS_MAIN(tst_DesktopLinks)
#include "tst_DesktopLinks.moc"
