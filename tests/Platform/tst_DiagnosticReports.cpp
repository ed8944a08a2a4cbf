/*
 * Runs a helper program in modes that crash, stall, idle or spin, and checks what a later run in
 * "report" mode hands over. The runs share one temporary folder, through which a file left by one
 * process reaches the next. Payloads come back on the helper's standard output, one JSON object
 * per line. The tests also check that the folder is empty at their end, because the next one
 * counts files or payloads from zero.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The Linux recorder in child processes that really crash and stall.
class TestDiagnosticReports : public QObject {
    Q_OBJECT

    QTemporaryDir m_folder;

    // The outcome of one child: how it ended and the payloads it printed, in order.
    struct Run {
        QProcess::ExitStatus status;
        QList<QJsonObject> payloads;
    };

    // `glib` false runs the child's loop without GLib, as QT_NO_GLIB makes Qt do.
    Run run(const QString& mode, bool glib = true)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!glib)
            environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(VELTORA_DIAGNOSTIC_CHILD), {m_folder.path(), mode});
        // A child that does not start or runs past 20 seconds counts as crashed and has no
        // payloads, so callers that expect a normal exit fail instead of hanging.
        if (!child.waitForFinished(20000))
            return {QProcess::CrashExit, {}};
        Run result{child.exitStatus(), {}};
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                result.payloads.append(QJsonDocument::fromJson(line).object());
        return result;
    }

    // Hidden files are listed too, so a leftover whose name starts with a dot is not missed.
    QStringList leftBehind() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

private Q_SLOTS:
    void init() { QVERIFY(m_folder.isValid()); }

    void crashReportedOnce()
    {
        QCOMPARE(run(QStringLiteral("crash")).status, QProcess::CrashExit);
        // The dying process leaves one file behind, and the next run has to turn it into a report.
        QCOMPARE(leftBehind().size(), 1);

        const Run next = run(QStringLiteral("report"));
        QCOMPARE(next.status, QProcess::NormalExit);
        QCOMPARE(next.payloads.size(), 1);
        const QJsonArray crashes = next.payloads[0].value("crashDiagnostics").toArray();
        QCOMPARE(crashes.size(), 1);
        // A crash must not be counted as a hang as well, though the process stopped turning its
        // loop.
        QVERIFY(next.payloads[0].value("hangDiagnostics").toArray().isEmpty());
        const QJsonObject crash = crashes[0].toObject();
        QCOMPARE(crash.value("signal").toInt(), SIGSEGV);
        QCOMPARE(crash.value("signalName").toString(), QStringLiteral("SIGSEGV"));
        const QJsonArray stack = crash.value("callStack").toArray();
        QVERIFY(!stack.isEmpty());
        // Module names only: a folder may name the user.
        for (const QJsonValue& frame : stack)
            QVERIFY2(!frame.toString().contains(QLatin1Char('/')), qPrintable(frame.toString()));

        // Delivered once and gone; the reporting run, which ended normally, left nothing either.
        QVERIFY(leftBehind().isEmpty());
        // A third run finds nothing, which shows that delivery used the report up.
        QVERIFY(run(QStringLiteral("report")).payloads.isEmpty());
    }

    void hangReportedOnce_data()
    {
        // Qt can run its event loop with or without GLib, and a stall must be noticed in either.
        QTest::addColumn<bool>("glib");
        QTest::newRow("GLib loop") << true;
        QTest::newRow("loop without GLib") << false;
    }

    void hangReportedOnce()
    {
        QFETCH(bool, glib);
        // The stalled child recovers and exits normally, so the hang is reported without a crash
        // beside it.
        QCOMPARE(run(QStringLiteral("hang"), glib).status, QProcess::NormalExit);

        const Run next = run(QStringLiteral("report"));
        QCOMPARE(next.payloads.size(), 1);
        QVERIFY(next.payloads[0].value("crashDiagnostics").toArray().isEmpty());
        const QJsonArray hangs = next.payloads[0].value("hangDiagnostics").toArray();
        QCOMPARE(hangs.size(), 1);
        const qint64 duration = hangs[0].toObject().value("hangDurationMs").toInteger();
        // The length is measured in a live process and varies with the load, hence a range: 2500
        // ms passes, 1900 ms does not.
        QVERIFY2(duration >= 2000 && duration <= 4000, qPrintable(QString::number(duration)));

        QVERIFY(leftBehind().isEmpty());
        QVERIFY(run(QStringLiteral("report")).payloads.isEmpty());
    }

    // Longer than the threshold, a loop that sleeps in its poll, or one that turns without ever
    // sleeping, is no hang.
    void idleOrBusyLoopIsNoHang_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("idle") << QStringLiteral("idle");
        QTest::newRow("busy") << QStringLiteral("busy");
    }

    void idleOrBusyLoopIsNoHang()
    {
        QFETCH(QString, mode);
        QCOMPARE(run(mode).status, QProcess::NormalExit);
        // The report run is what would reveal a false hang; the folder is looked at afterwards, so
        // it also covers files that this run might leave.
        QVERIFY(run(QStringLiteral("report")).payloads.isEmpty());
        QVERIFY(leftBehind().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiagnosticReports)
#include "tst_DiagnosticReports.moc"
