// The page-script dumps as the command line prints them, from the built executable: both end
// with status 0 and print nothing else; the JavaScript dump leaves its placeholder in the apply
// script only; the AppleScript dump carries the real payload, and its closing statement holds
// the sample text escaped so that it reads back unchanged.
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/JS.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

// A status of -1 means that the process timed out or crashed; it cannot be mistaken for a real
// exit code, which is never negative.
struct Run {
    int status = -1;
    QString out;
    QByteArray err;
};

// Runs the executable with one option and blocks until it ends, which is fine here because the
// tool needs no answer from this process. After 30 seconds the default Run is returned, and its
// status of -1 fails the caller's check.
Run dump(const QString& option)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing of the desktop is needed: no display at all.
    env.remove(QStringLiteral("DISPLAY"));
    // A platform such as offscreen set in the environment would let a graphical start succeed
    // without a display and hide that the dump needs one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELTORA_PRO_EXECUTABLE), {option});
    if (!process.waitForFinished(30000))
        return {};
    Run run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = process.readAllStandardError();
    return run;
}

// What an AppleScript string literal stands for.
QString unescapeAppleScript(const QString& literal)
{
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == literal.size()) {
            out += c;
            continue;
        }
        // The escaped character is consumed together with its backslash. So two backslashes
        // followed by n read as one backslash and a plain n, where separate replacements could
        // produce a line break.
        const QChar next = literal.at(++i);
        out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

} // namespace

// Each test starts its own process and keeps no state, so the order of the tests does not matter.
class tst_ScriptDumps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theJavaScriptDumpLeavesItsPlaceholderInTheApplyScript()
    {
        const Run run = dump(QStringLiteral("--dump-js"));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out.count(QStringLiteral("__QX_PAYLOAD_B64__")), 1);
        const qsizetype apply = run.out.indexOf(QStringLiteral("// ---- apply ----\n"));
        const qsizetype restore = run.out.indexOf(QStringLiteral("// ---- restore ----\n"));
        const qsizetype placeholder = run.out.indexOf(QStringLiteral("__QX_PAYLOAD_B64__"));
        QVERIFY(run.out.startsWith(QStringLiteral("// ---- extract ----\n")));
        QVERIFY(run.out.indexOf(QStringLiteral("// ---- collect ----\n")) < apply);
        // The placeholder was counted once above, so finding it between these two headings also
        // shows that the other sections are without it.
        QVERIFY(apply < placeholder && placeholder < restore);
        QVERIFY(run.out.contains(QStringLiteral("collect(400, 'diagnostic')")));
        QVERIFY(run.out.endsWith(QStringLiteral("window.__veltoPro ? window.__veltoPro.restore() : 'none'\n")));
    }

    void theAppleScriptDumpCarriesThePayloadAndReadsBack()
    {
        const Run run = dump(QStringLiteral("--dump-applescript"));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QByteArray());
        QVERIFY(!run.out.contains(QStringLiteral("__QX_PAYLOAD_B64__")));
        QStringList headings;
        // MultilineOption lets ^ and $ match at every line. The captured names are compared as one
        // list, which fixes their order and rejects an extra heading.
        const QRegularExpression heading(QStringLiteral("^// ---- (.+) ----$"), QRegularExpression::MultilineOption);
        for (auto it = heading.globalMatch(run.out); it.hasNext();)
            headings.append(it.next().captured(1));
        QCOMPARE(headings, (QStringList{QStringLiteral("chromium-extract"), QStringLiteral("chromium-collect"),
                                        QStringLiteral("chromium-apply"), QStringLiteral("chromium-restore"),
                                        QStringLiteral("safari-extract"), QStringLiteral("safari-collect"),
                                        QStringLiteral("safari-apply"), QStringLiteral("safari-restore"),
                                        QStringLiteral("roundtrip")}));

        // The quotes may have a backslash in front, depending on how the script is embedded, so
        // the pattern allows both forms. It takes the first decode call in the dump.
        const QRegularExpressionMatch payload
            = QRegularExpression(QStringLiteral("decode\\(\\\\?'([A-Za-z0-9+/=]+)\\\\?'\\)")).match(run.out);
        QVERIFY2(payload.hasMatch(), qPrintable(run.out.left(400)));
        // The decoded bytes are compared exactly, so the order of the keys and the UTF-8 encoding
        // of the translations both count.
        QCOMPARE(QByteArray::fromBase64(payload.captured(1).toLatin1()),
                 QByteArray(R"({"style":"inline","translations":["译文 A","译文 B"]})"));

        // The last line is one statement; its string reads back as the text it was made from.
        const qsizetype roundtrip = run.out.indexOf(QStringLiteral("// ---- roundtrip ----\n"));
        QString statement = run.out.mid(roundtrip + QStringLiteral("// ---- roundtrip ----\n").size());
        QVERIFY(statement.endsWith(u'\n'));
        // Only the final line break is removed; any other would mean that the sample's own newline
        // had not been escaped.
        statement.chop(1);
        QVERIFY(!statement.contains(u'\n'));
        QVERIFY(statement.startsWith(QStringLiteral("return \"")) && statement.endsWith(u'"'));
        // The opening is eight characters with its quote, and the closing quote is one more, hence
        // 9. For a statement of 11 characters, return "ab", this takes two characters from
        // position 8: ab.
        const QString literal = statement.mid(8, statement.size() - 9);
        const QString sample = QStringLiteral("quotes \" backslash \\ tab\there 中文 🎉 newline\nend");
        // Built from the payload found in the dump, so the expected text and the printed one carry
        // the same data. The sharedScript arguments below must likewise equal those the dump uses.
        const QString applyScript = BrowserScriptCapture::applyScript(QString::fromLatin1(payload.captured(1).toLatin1()));
        QCOMPARE(unescapeAppleScript(literal),
                 applyScript + u'\n' + JS::sharedScript(true, false, 7) + u'\n' + sample);
    }
};

// A QCoreApplication is enough, as the tests only start processes and compare text.
QTEST_GUILESS_MAIN(tst_ScriptDumps)
#include "tst_ScriptDumps.moc"
