/*
 * Checks when debug messages are copied to standard error and what the copied lines look like. Two
 * table-driven tests call the decision and the formatting of Log directly. The third starts a
 * separate probe program and compares its whole standard error, which covers the path from the
 * environment variable to the output. VELTORA_LOG_PROBE has to name that program when the test
 * runs.
 */
#include "Util/Log.h"

#include <QProcess>
#include <QTest>

using OptBytes = std::optional<QByteArray>;
// Lets a table row carry an optional value, so that an absent variable differs from one set to
// nothing.
Q_DECLARE_METATYPE(OptBytes)

class TestLog : public QObject {
    Q_OBJECT

private:
    static QByteArray runProbe(const QStringList& args, const QMap<QString, QString>& env)
    {
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Both switches are removed before the row's own are added, so a setting in the
        // developer's shell cannot turn the mirror on.
        environment.remove(QStringLiteral("QUILLET_DEBUG"));
        environment.remove(QStringLiteral("VELTORA_PRO_DEBUG"));
        for (auto it = env.cbegin(); it != env.cend(); ++it)
            environment.insert(it.key(), it.value());
        probe.setProcessEnvironment(environment);
        probe.start(qEnvironmentVariable("VELTORA_LOG_PROBE"), args);
        // Also reached when the probe cannot be started. The marker text makes the comparison fail
        // even in rows that expect no output; an empty result would let those pass.
        if (!probe.waitForFinished(10000))
            return "<probe did not finish>";
        return probe.readAllStandardError();
    }

private Q_SLOTS:
    void mirrorSwitches_data()
    {
        QTest::addColumn<OptBytes>("quillet");
        QTest::addColumn<OptBytes>("veltora");
        QTest::addColumn<bool>("mirror");
        const OptBytes absent;
        // Either variable is enough, and its value has to be exactly 1: spaces are not trimmed and
        // 01 does not count. A 0 in one variable does not cancel a 1 in the other.
        QTest::newRow("both absent") << absent << absent << false;
        QTest::newRow("quillet 1") << OptBytes("1") << absent << true;
        QTest::newRow("veltora 1") << absent << OptBytes("1") << true;
        QTest::newRow("quillet 0, veltora 1") << OptBytes("0") << OptBytes("1") << true;
        QTest::newRow("quillet true") << OptBytes("true") << absent << false;
        QTest::newRow("empty values") << OptBytes("") << OptBytes("") << false;
        QTest::newRow("1 with space") << OptBytes("1 ") << OptBytes(" 1") << false;
        QTest::newRow("yes") << absent << OptBytes("yes") << false;
        QTest::newRow("01") << OptBytes("01") << absent << false;
    }
    void mirrorSwitches()
    {
        QFETCH(OptBytes, quillet);
        QFETCH(OptBytes, veltora);
        QFETCH(bool, mirror);
        QCOMPARE(Log::mirrorFromEnvironment(quillet, veltora), mirror);
    }

    void mirrorLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("line");
        // The prefix is put once before the message and one line feed after it, whatever the
        // message holds. So a message that already ends in a line feed gives two, and its inner
        // lines get no prefix of their own.
        QTest::newRow("plain") << QStringLiteral("hello") << QByteArray("[QX] hello\n");
        QTest::newRow("empty") << QString() << QByteArray("[QX] \n");
        QTest::newRow("line feeds kept") << QStringLiteral("a\nb\n") << QByteArray("[QX] a\nb\n\n");
        QTest::newRow("utf-8") << QStringLiteral("翻译 ✓") << QByteArray("[QX] \xe7\xbf\xbb\xe8\xaf\x91 \xe2\x9c\x93\n");
    }
    void mirrorLine()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, line);
        QCOMPARE(Log::mirrorLine(message), line);
    }

    // The real process: only debug lines reach standard error, and only when switched on.
    void standardErrorOfAProcess_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray mirrored("[QX] first\n[QX] \n");
        QTest::newRow("veltora 1") << QStringLiteral("VELTORA_PRO_DEBUG") << QStringLiteral("1") << mirrored;
        QTest::newRow("quillet 1") << QStringLiteral("QUILLET_DEBUG") << QStringLiteral("1") << mirrored;
        QTest::newRow("quillet true") << QStringLiteral("QUILLET_DEBUG") << QStringLiteral("true") << QByteArray();
        // An empty variable name tells the test to add nothing to the environment.
        QTest::newRow("unset") << QString() << QString() << QByteArray();
    }
    void standardErrorOfAProcess()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        QMap<QString, QString> env;
        if (!variable.isEmpty())
            env.insert(variable, value);
        // The arguments are pairs of level and message. The two debug pairs, "first" and an empty
        // message, give the two expected lines; the warning and the info text must be absent even
        // with the mirror on.
        const QByteArray err = runProbe({QStringLiteral("debug"), QStringLiteral("first"), QStringLiteral("warn"),
                                         QStringLiteral("a warning"), QStringLiteral("info"), QStringLiteral("news"),
                                         QStringLiteral("debug"), QString()},
                                        env);
        QCOMPARE(err, expected);
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_Log.moc"
