// `veltora-pro --selection-writeback-check` as a person runs it after preparing the fixture: the
// Qt fixture program under the editor's identity and under the chat application's, its input
// holding the fixture text with the sentence selected, this process holding the clipboard with a
// text and an image.
#include "App/Checks/SelectionWritebackCheck.h"
#include "Platform/Linux/LinuxPasteboard.h"
#include "SelectionCheckRig.h"
#include "support/LoopbackHttpServer.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QFile>

#include <unistd.h>

using namespace SelectionCheckRig;
using Platform::AccessibleTextRange;
using Platform::RunningApplication;

namespace {

const QString fixture =
    QStringLiteral("Veltora Pro WRITEBACK FIXTURE — keep before 👋. Replace this selected sentence. Keep after unchanged.");
const QString editor = QStringLiteral("gedit");          // the editor's identity
const QString chat = QStringLiteral("bytedance-lark");   // the chat application's identity
const QString passTail =
    QStringLiteral(", complete input readback, clipboard restored and duplicate write rejected; no message sent");

AccessibleTextRange sentenceIn(const QString& value, qsizetype extra = 0)
{
    return {value.indexOf(SelectionWritebackCheck::selectedSentence),
            SelectionWritebackCheck::selectedSentence.size() + extra};
}

QStringList checkArguments(const QStringList& options)
{
    return QStringList{QStringLiteral("--selection-writeback-check")} + options;
}

} // namespace

class TestWritebackCheck : public QObject {
    Q_OBJECT

    TestSupport::DesktopApps m_desktop;
    QProcess* m_fixture = nullptr;
    QByteArray m_png;

    // The user's clipboard: a text and an image, offered by this process.
    void holdUsersClipboard()
    {
        auto* data = new QMimeData;
        data->setData(QStringLiteral("text/plain"), "the user's text");
        data->setData(QStringLiteral("image/png"), m_png);
        QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
        QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
    }

    // The fixture in front under `identity` with `value` and `range` of it selected.
    std::optional<RunningApplication> prepared(const QString& identity, const QString& value, AccessibleTextRange range,
                                               const QStringList& more = {})
    {
        const std::optional<RunningApplication> app = startFixture(m_desktop, m_fixture, identity, value, more);
        if (!app || !select(*app, value, range))
            return std::nullopt;
        return app;
    }

    void stopFixture()
    {
        TestSupport::ProgramsUnderTest::stop(m_fixture);
        m_fixture = nullptr;
    }

    // Chromium in front, with renderer accessibility forced, showing `body` from the loopback
    // server; its draft has the keyboard focus once accessibility shows it holding `showing`.
    std::optional<RunningApplication> draftInChromium(LoopbackHttpServer& server, const QByteArray& body,
                                                      const QString& showing, QTemporaryDir& profile)
    {
        server.setHandler([body](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::Response::text(200, "<!doctype html><meta charset=\"utf-8\"><title>Draft</title>" + body,
                                                      "text/html; charset=utf-8");
        });
        QStringList arguments{QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--no-first-run"),
                              QStringLiteral("--no-default-browser-check"),
                              QStringLiteral("--force-renderer-accessibility"), QStringLiteral("--password-store=basic"),
                              QStringLiteral("--new-window")};
        if (::geteuid() == 0)
            arguments.append(QStringLiteral("--no-sandbox"));
        arguments.append(server.url(QStringLiteral("/draft")).toString());
        m_fixture = m_desktop.start(QStringLiteral("chromium"), arguments);
        if (!m_fixture->waitForStarted())
            return std::nullopt;
        std::optional<RunningApplication> app;
        const bool shown = QTest::qWaitFor(
            [&] {
                app = m_desktop.bringForward(m_fixture);
                if (!app)
                    return false;
                const std::optional<QString> value = inputValue(*app);
                return value && value->contains(showing);
            },
            60000);
        return shown ? app : std::nullopt;
    }

    static void verifyOneFailure(const CheckRun& run, const QString& text)
    {
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{QStringLiteral("FAIL: ") + text});
        QCOMPARE(run.status, 1);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_desktop.install());
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(QColor(20, 120, 200, 180));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
    }

    void cleanup() { stopFixture(); }
    void cleanupTestCase() { m_desktop.programs.stopAll(); }

    // A full write in each mode and host: the whole input read back, the user's text and image
    // untouched, the second write refused.
    void fullWrite_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("expected");
        const QString replaced = QString(fixture).replace(SelectionWritebackCheck::selectedSentence,
                                                          SelectionWritebackCheck::testTranslation);
        QTest::newRow("editor") << editor << QStringList{QStringLiteral("--native-fixture")}
                                << QStringLiteral("replaceSelection") << replaced;
        QTest::newRow("chat application, the default host") << chat << QStringList{} << QStringLiteral("replaceSelection")
                                                             << replaced;
        QTest::newRow("insert after the selection")
            << editor << QStringList{QStringLiteral("--native-fixture"), QStringLiteral("--insert-fixture")}
            << QStringLiteral("insertAfterSelection") << QString();
        QTest::newRow("replace the input")
            << editor << QStringList{QStringLiteral("--native-fixture"), QStringLiteral("--replace-input-fixture")}
            << QStringLiteral("replaceInput") << SelectionWritebackCheck::testTranslation;
    }
    void fullWrite()
    {
        QFETCH(QString, identity);
        QFETCH(QStringList, options);
        QFETCH(QString, mode);
        QFETCH(QString, expected);
        const std::optional<RunningApplication> app = prepared(identity, fixture, sentenceIn(fixture));
        QVERIFY(app);
        holdUsersClipboard();

        const CheckRun run = runCheck(checkArguments(options));
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{QStringLiteral("PASS: real %1 %2").arg(*app->localizedName, mode) + passTail});
        QCOMPARE(run.status, 0);
        // The write went through the clipboard, which the check then held.
        QVERIFY(!QGuiApplication::clipboard()->ownsClipboard());
        const std::optional<QString> value = inputValue(*app);
        QVERIFY(value);
        if (expected.isEmpty()) {
            QVERIFY2(value->startsWith(fixture.left(sentenceIn(fixture).location + sentenceIn(fixture).length)),
                     qPrintable(*value));
            QVERIFY2(value->contains(SelectionWritebackCheck::testTranslation), qPrintable(*value));
        } else {
            QCOMPARE(*value, expected);
        }
        QVERIFY(!value->contains(SelectionWritebackCheck::repeatedText));
    }

    // The person undoes the write with the fixture's own undo and selects the sentence again.
    void verifiesTheFixtureAfterUndo()
    {
        const std::optional<RunningApplication> app = prepared(editor, fixture, sentenceIn(fixture));
        QVERIFY(app);
        const CheckRun write = runCheck(checkArguments({QStringLiteral("--native-fixture")}));
        QCOMPARE(write.status, 0);
        QVERIFY(inputValue(*app) != fixture);
        QVERIFY(m_desktop.bringForward(m_fixture));
        TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+z")});
        QTRY_COMPARE_WITH_TIMEOUT(inputValue(*app), std::optional<QString>(fixture), 5000);
        QVERIFY(select(*app, fixture, sentenceIn(fixture)));

        const CheckRun run = runCheck(checkArguments({QStringLiteral("--native-fixture"), QStringLiteral("--verify-fixture")}));
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{QStringLiteral(
                                "PASS: public fixture restored after native undo; surrounding content unchanged")});
        QCOMPARE(run.status, 0);
        QCOMPARE(inputValue(*app), std::optional<QString>(fixture));
    }

    // mousepad, a real editor, with no focus change between the runs: a write, the write undone
    // in mousepad, the fixture verified twice in a row, and a second write. None of the runs may
    // hang on the accessibility bus, and each finds the input anew although GTK reports nothing
    // focused once a write has gone through its Paste menu item: every run passes in time.
    void mousepadRunsInARowWithoutFocusChange()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("fixture.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture.toUtf8());
        file.close();
        m_fixture = m_desktop.start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), path});
        const std::optional<RunningApplication> app = m_desktop.bringForward(m_fixture);
        QVERIFY(app);
        QTRY_COMPARE_WITH_TIMEOUT(inputValue(*app), std::optional<QString>(fixture), 15000);
        const QStringList write{QStringLiteral("--native-fixture")};
        const QStringList verify{QStringLiteral("--native-fixture"), QStringLiteral("--verify-fixture")};
        const auto undoInMousepad = [&] {
            // Keys go to mousepad, which kept the focus all along.
            for (int i = 0; i < 4 && inputValue(*app) != fixture; ++i) {
                TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+z")});
                if (QTest::qWaitFor([&] { return inputValue(*app) == fixture; }, 2000))
                    break;
            }
            return inputValue(*app) == fixture;
        };
        const QList<QStringList> runs{write, verify, verify, write};
        for (qsizetype i = 0; i < runs.size(); ++i) {
            if (runs.at(i) == verify)
                QVERIFY(undoInMousepad());
            QVERIFY(select(*app, fixture, sentenceIn(fixture)));
            const CheckRun run = runCheck(checkArguments(runs.at(i)), QProcessEnvironment::systemEnvironment(), 30000);
            QVERIFY2(run.status != -1, qPrintable(QStringLiteral("run %1 hung after %2 ms").arg(i + 1).arg(run.milliseconds)));
            qInfo() << runs.at(i) << run.lines << run.milliseconds << "ms";
            QCOMPARE(run.errors, QByteArray());
            const QString expected = runs.at(i) == verify
                                         ? QStringLiteral("PASS: public fixture restored after native undo; surrounding content unchanged")
                                         : QStringLiteral("PASS: real %1 replaceSelection").arg(*app->localizedName) + passTail;
            QCOMPARE(run.lines, QStringList{expected});
            QCOMPARE(run.status, 0);
        }
        // The last write landed as the first did, once.
        QCOMPARE(inputValue(*app),
                 std::optional<QString>(QString(fixture).replace(SelectionWritebackCheck::selectedSentence,
                                                                 SelectionWritebackCheck::testTranslation)));
        undoInMousepad();
    }

    void leadingZeroWidthSpaceStillMatches()
    {
        const QString value = QChar(0x200B) + fixture;
        const std::optional<RunningApplication> app = prepared(editor, value, sentenceIn(value));
        QVERIFY(app);
        const CheckRun run = runCheck(checkArguments({QStringLiteral("--native-fixture"), QStringLiteral("--verify-fixture")}));
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines.size(), 1);
    }

    void oneMoreSpaceSelected()
    {
        const AccessibleTextRange range = sentenceIn(fixture, 1);
        const std::optional<RunningApplication> app = prepared(editor, fixture, range);
        QVERIFY(app);
        holdUsersClipboard();
        const CheckRun run = runCheck(checkArguments({QStringLiteral("--native-fixture")}));
        verifyOneFailure(run, QStringLiteral("Public fixture selection mismatch (UTF-16 range %1:32, selected length 32); "
                                             "no write attempted")
                                  .arg(range.location));
        QCOMPARE(inputValue(*app), std::optional<QString>(fixture));
        // Nothing was written, so the clipboard never changed hands.
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
    }

    // Only an editor runs: the default host, the chat application, is missing.
    void noHostFailsAtOnce()
    {
        QVERIFY(prepared(editor, fixture, sentenceIn(fixture)));
        const CheckRun run = runCheck(checkArguments({}));
        verifyOneFailure(run, QStringLiteral("Fixture host is not running"));
        QVERIFY2(run.milliseconds < 5000, qPrintable(QString::number(run.milliseconds)));
    }

    void wrongTextIsLeftAlone()
    {
        const QString other = QStringLiteral("Veltora Pro WRITEBACK FIXTURE. Replace this selected sentence. Other.");
        const std::optional<RunningApplication> app = prepared(editor, other, sentenceIn(other));
        QVERIFY(app);
        const CheckRun run = runCheck(checkArguments({QStringLiteral("--native-fixture")}));
        verifyOneFailure(run, QStringLiteral("Only the exact selected public Veltora Pro WRITEBACK FIXTURE is allowed; "
                                             "no write was attempted."));
        QCOMPARE(inputValue(*app), std::optional<QString>(other));
    }

    // A Paste that changes what it pastes: the write is sent but its read-back fails, which the
    // check reports as the write's own failure, without a second paste.
    void unconfirmedWriteFails()
    {
        const std::optional<RunningApplication> app
            = prepared(editor, fixture, sentenceIn(fixture), {QStringLiteral("--reformat-paste")});
        QVERIFY(app);
        const CheckRun run = runCheck(checkArguments({QStringLiteral("--native-fixture")}));
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.status, 1);
        QCOMPARE(run.lines.size(), 1);
        QCOMPARE(run.lines[0], QStringLiteral("FAIL: ") + WriteBackSession::unconfirmedWriteMessage());
        const std::optional<QString> value = inputValue(*app);
        QVERIFY(value);
        // Sent once, as the application made it, and reported as unconfirmed.
        QCOMPARE(value->count(QStringLiteral("这是测试译文.")), 1);
        QVERIFY(!value->contains(SelectionWritebackCheck::testTranslation));
    }

    // A draft holding an image between its two lines: replacing it whole is refused before
    // anything is pasted, and the draft keeps its content.
    void browserDraftWithAnImage()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        QTemporaryDir profile;
        const QByteArray body =
            "<div id=\"draft\" contenteditable=\"true\" role=\"textbox\" aria-multiline=\"true\" "
            "aria-label=\"Draft\">Veltora Pro DRAFT FIXTURE<br>  <img alt=\"Delivery map\" width=\"16\" height=\"16\" "
            "src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==\">"
            "<br>Please confirm the updated delivery address.</div><button>Send</button>"
            "<script>document.getElementById('draft').focus()</script>";
        const std::optional<RunningApplication> app =
            draftInChromium(server, body, QStringLiteral("Please confirm the updated delivery address."), profile);
        QVERIFY(app);
        const std::optional<QString> before = inputValue(*app);

        const QStringList arguments =
            checkArguments({QStringLiteral("--browser-fixture"), QStringLiteral("--reject-embedded-content")});
        CheckRun run = runCheck(arguments, QProcessEnvironment::systemEnvironment(), 40000);
        // Now and then, under the whole suite's load and never alone, the check stops inside a
        // call into the browser's accessibility service and prints nothing, not even its
        // deadline's line; such a run (nothing written) is tried once more.
        if (run.status == -1 && run.lines.isEmpty()) {
            qWarning("the check printed nothing in 40 s; running it once more");
            run = runCheck(arguments, QProcessEnvironment::systemEnvironment(), 40000);
        }
        QCOMPARE(run.errors, QByteArray());
        QCOMPARE(run.lines, QStringList{QStringLiteral("PASS: writeback rejected before paste (")
                                        + WriteBackSession::embeddedObjectMessage() + QLatin1Char(')')});
        QCOMPARE(run.status, 0);
        QCOMPARE(inputValue(*app), before);
    }

    // The person moves the focus once the check says it has captured the draft; without the
    // move the check gives up after its wait.
    void browserDraftLeftByThePerson_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("focus moved to the page's button") << true;
        QTest::newRow("focus kept") << false;
    }
    void browserDraftLeftByThePerson()
    {
        QFETCH(bool, move);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        QTemporaryDir profile;
        const QByteArray body = "<textarea id=\"draft\" rows=\"4\" cols=\"60\">Veltora Pro DRAFT FIXTURE 👋\n"
                                "Please confirm the updated delivery address.</textarea><button>Send</button>"
                                "<script>document.getElementById('draft').focus()</script>";
        const std::optional<RunningApplication> app =
            draftInChromium(server, body, QStringLiteral("Please confirm the updated delivery address."), profile);
        QVERIFY(app);
        const std::optional<QString> before = inputValue(*app);

        QProcess check;
        QElapsedTimer clock;
        QByteArray out;
        const auto start = [&] {
            clock.start();
            check.start(QStringLiteral(VELTORA_PRO_EXECUTABLE),
                        checkArguments({QStringLiteral("--browser-fixture"), QStringLiteral("--reject-moved-focus")}));
            check.closeWriteChannel();
            return QTest::qWaitFor(
                [&] {
                    out += check.readAllStandardOutput();
                    return out.contains('\n') || check.state() == QProcess::NotRunning;
                },
                15000);
        };
        // As in browserDraftWithAnImage: a check stopped inside the browser's accessibility
        // service, silent past its own deadline, is tried once more.
        if (!start() && out.isEmpty()) {
            qWarning("the check printed nothing in 15 s; running it once more");
            check.kill();
            check.waitForFinished(5000);
            QVERIFY(start());
        }
        // Seen through the pipe while the check still waits.
        QCOMPARE(out, QByteArray("READY: browser draft captured\n"));
        QCOMPARE(check.state(), QProcess::Running);
        if (move)
            TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Tab")});
        QVERIFY(QTest::qWaitFor([&] { return check.state() == QProcess::NotRunning; }, 20000));
        const qint64 took = clock.elapsed();
        out += check.readAllStandardOutput();
        QCOMPARE(check.readAllStandardError(), QByteArray());
        const QStringList lines = QString::fromUtf8(out).trimmed().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        if (move) {
            QCOMPARE(lines[1], QStringLiteral("PASS: writeback rejected before paste (")
                                   + WriteBackSession::inputInactiveMessage() + QLatin1Char(')'));
            QCOMPARE(check.exitCode(), 0);
            QVERIFY2(took < 8000, qPrintable(QString::number(took)));
        } else {
            QCOMPARE(lines[1], QStringLiteral("FAIL: Draft focus did not change."));
            QCOMPARE(check.exitCode(), 1);
            QVERIFY2(took >= 9000 && took < 15000, qPrintable(QString::number(took)));
        }
        // Back in the draft, it holds what it held.
        if (move)
            TestSupport::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("shift+Tab")});
        QTRY_COMPARE_WITH_TIMEOUT(inputValue(*app), before, 5000);
    }
};

QTEST_MAIN(TestWritebackCheck)
#include "tst_WritebackCheck.moc"
