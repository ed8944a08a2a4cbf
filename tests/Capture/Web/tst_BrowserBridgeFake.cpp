// Page scripts through a stand-in browser bridge: how each thing a browser can do to a call
// becomes the error the user sees, how completion values become text, the order of overlapping
// calls, the settings' readiness check, and reading the text collection script's reply.
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"

#include "support/AwaitTask.h"

#include <QJsonArray>
#include <QTest>

#include <vector>

using Platform::FakeBrowserBridge;
using TabRun = Platform::BrowserBridge::TabRun;
using Outcome = TabRun::Outcome;
using Check = BrowserScriptAccess::Check;
using Kind = Check::Kind;
// Cases queue an outcome in a FakeBrowserBridge, or give it a function that answers, then call the
// real capture or probe code and compare the resulting text, error or check. Fresh fakes are
// registered before each test function and each data row, with Chromium already driven, so queued
// outcomes and recorded calls do not carry over. The fake's list of calls shows what was sent, or
// that nothing was. The parse cases skip the bridge and hand reply text straight to the parser.
// TabRun and Check are declared as metatypes so that they can be data columns.
Q_DECLARE_METATYPE(TabRun)
Q_DECLARE_METATYPE(Check)

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");
// Stands for the driven browser; the user's own instance has process id 9 in these cases, and the
// difference between the two numbers is what tells them apart.
constexpr qint64 drivenPid = 4242;

BrowserScriptCapture capture()
{
    return BrowserScriptCapture{*BrowserProfile::profile(chromium), QStringLiteral("ticket")};
}

// Sets just the process id and the bundle identifier and leaves the other members at their
// defaults.
Platform::RunningApplication instance(qint64 pid, const QString& bundleID)
{
    Platform::RunningApplication a;
    a.processIdentifier = pid;
    a.bundleIdentifier = bundleID;
    return a;
}

// Builds a result object in the form the DevTools protocol uses. Leaving the value out omits the
// member entirely, which differs from passing a JSON null.
QJsonObject remote(const char* type, const QJsonValue& value = QJsonValue::Undefined)
{
    QJsonObject out{{QStringLiteral("type"), QString::fromLatin1(type)}};
    if (!value.isUndefined())
        out.insert(QStringLiteral("value"), value);
    return out;
}

// "error:<class>:<description>" for a failure, "value:<text>" for an answer.
QString outcomeOf(const TabRun& run)
{
    return [&]() -> QString {
        auto bridge = Platform::Services::shared<Platform::BrowserBridge>();
        // The cast relies on init() having registered a FakeBrowserBridge. The outcome has to be
        // queued before the script call that takes it.
        static_cast<FakeBrowserBridge*>(bridge.get())->enqueue(run);
        try {
            return QStringLiteral("value:") + TestSupport::awaitTask(capture().executeJavaScript(QStringLiteral("1"), false));
        } catch (const CaptureError& e) {
            // The class is part of the text here, so a row also fixes whether the failure is about
            // the browser or about the script.
            return QStringLiteral("error:capture:") + e.description();
        } catch (const ScriptRunError& e) {
            return QStringLiteral("error:script:") + e.description();
        }
    }();
}

// The capture and the script are taken by value because a coroutine keeps its parameters across
// suspension, while references to the caller's temporaries would dangle. The list is only pointed
// to and must outlive the task. Results are appended on completion, so the list records the
// finishing order.
QCoro::Task<> runAndRecord(BrowserScriptCapture capture, QString script, QStringList* finished)
{
    finished->append(co_await capture.executeJavaScript(script, false));
}

} // namespace

// QCOMPARE uses this to print both sides when two checks differ.
char* toString(const Check& check)
{
    // Indexed by the numeric value of the kind, so the names must follow the order of the
    // enumerators, and a new kind needs its entry at the same position.
    static const char* names[] = {"automationDenied", "failed", "ready", "notInstalled", "notRunning", "webpageRequired", "switchOff"};
    // Returns a newly allocated string, which Qt Test releases after printing.
    return QTest::toString(QString::fromLatin1(names[int(check.kind)]) + QLatin1Char('(') + check.message + QLatin1Char(')'));
}

class TestBrowserBridgeFake : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeBrowserBridge> m_bridge;
    // Decides which browsers count as installed, running and frontmost.
    std::shared_ptr<Platform::FakeWorkspace> m_workspace;

private Q_SLOTS:
    void init()
    {
        m_bridge = std::make_shared<FakeBrowserBridge>();
        m_workspace = std::make_shared<Platform::FakeWorkspace>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        Platform::Services::install<Platform::Workspace>(m_workspace);
        // The usual starting point. probe() takes it back, because its rows choose for themselves
        // whether a browser is driven.
        m_bridge->setDriven(chromium, drivenPid);
    }
    void cleanup() { Platform::Services::clear(); }

    void failures_data()
    {
        QTest::addColumn<TabRun>("run");
        QTest::addColumn<QString>("expected");
        const QString disabled = QStringLiteral("error:capture:Browser scripting is disabled in Chromium. Veltora Pro runs page "
                                                "scripts only in the Chromium window that it opens with its own profile: choose "
                                                "\"Open Veltora Pro's browser window\" to open this page there.");
        // Having no driven browser is a capture error, while a missing tab or an unsuitable page
        // in a driven browser is a script error.
        QTest::newRow("no driven instance") << FakeBrowserBridge::outcome(Outcome::notDriven) << disabled;
        QTest::newRow("no tab") << FakeBrowserBridge::outcome(Outcome::noTab)
                                << QStringLiteral("error:script:Chromium There are currently no open windows.");
        QTest::newRow("not a web page") << FakeBrowserBridge::outcome(Outcome::notWebPage)
                                        << QStringLiteral("error:script:Open a regular webpage in this browser, then check again.");
        // A browser that ends during the call counts as a capture error again, with a different
        // message from the one for no driven browser.
        QTest::newRow("browser ended") << FakeBrowserBridge::outcome(Outcome::ended)
                                       << QStringLiteral("error:capture:Chromium is not running.");
        // The page's words never choose the error: this one stays a script failure.
        QTest::newRow("exception saying not running")
            << FakeBrowserBridge::outcome(Outcome::exception, QStringLiteral("Error: Chromium isn't running"))
            << QStringLiteral("error:script:Browser script failed (1): Error: Chromium isn't running");
        QTest::newRow("exception naming the switch")
            << FakeBrowserBridge::outcome(Outcome::exception, QStringLiteral("JavaScript from Apple Events is off"))
            << QStringLiteral("error:script:Browser script failed (1): JavaScript from Apple Events is off");
        // The number in parentheses is the protocol's own code here; exceptions thrown by the page
        // show 1 instead.
        QTest::newRow("refused call") << FakeBrowserBridge::outcome(Outcome::protocolError, QStringLiteral("Cannot find context"), -32000)
                                      << QStringLiteral("error:script:Browser script failed (-32000): Cannot find context");
        // A missed deadline is formatted like a refused call, with deadlineCode printed as -1712.
        QTest::newRow("deadline") << FakeBrowserBridge::outcome(Outcome::protocolError, QStringLiteral("No answer in time"), TabRun::deadlineCode)
                                  << QStringLiteral("error:script:Browser script failed (-1712): No answer in time");
    }
    void failures()
    {
        QFETCH(TabRun, run);
        QFETCH(QString, expected);
        QCOMPARE(outcomeOf(run), expected);
    }

    void values_data()
    {
        QTest::addColumn<QJsonObject>("value");
        QTest::addColumn<QString>("text");
        // Quotes, backslash, line ending and the outer spaces all survive, so the text is neither
        // trimmed nor encoded again.
        QTest::newRow("string kept as is") << remote("string", QStringLiteral(" \"a\\b\"\r\n ")) << QStringLiteral(" \"a\\b\"\r\n ");
        QTest::newRow("integer") << remote("number", 42) << QStringLiteral("42");
        QTest::newRow("negative integer") << remote("number", -7) << QStringLiteral("-7");
        QTest::newRow("fraction") << remote("number", 2.5) << QStringLiteral("2.5");
        // The number is held as a double, and Qt's default formatting with six significant digits
        // would give 1.23457e+13; all 14 digits are expected.
        QTest::newRow("large integer in digits") << remote("number", 12345678901234.0) << QStringLiteral("12345678901234");
        // JSON cannot carry negative zero or NaN, so the protocol sends them as text in another
        // member. Negative zero becomes "0", as JavaScript's own string conversion gives.
        QTest::newRow("negative zero") << QJsonObject{{QStringLiteral("type"), QStringLiteral("number")},
                                                      {QStringLiteral("unserializableValue"), QStringLiteral("-0")}}
                                       << QStringLiteral("0");
        // Uses the same member as negative zero but gives empty text, so that member cannot simply
        // be copied through.
        QTest::newRow("NaN") << QJsonObject{{QStringLiteral("type"), QStringLiteral("number")},
                                            {QStringLiteral("unserializableValue"), QStringLiteral("NaN")}}
                             << QString();
        QTest::newRow("true") << remote("boolean", true) << QStringLiteral("true");
        QTest::newRow("false") << remote("boolean", false) << QStringLiteral("false");
        QTest::newRow("undefined") << remote("undefined") << QString();
        // The protocol describes null as type "object" with subtype "null", so the type alone does
        // not identify it.
        QTest::newRow("null") << QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                             {QStringLiteral("subtype"), QStringLiteral("null")},
                                             {QStringLiteral("value"), QJsonValue::Null}}
                              << QString();
        // Objects and lists give empty text even though their content is present in the reply.
        QTest::newRow("object") << remote("object", QJsonObject{{QStringLiteral("a"), 1}}) << QString();
        QTest::newRow("list") << remote("object", QJsonArray({1, 2})) << QString();
        QTest::newRow("bigint") << QJsonObject{{QStringLiteral("type"), QStringLiteral("bigint")},
                                               {QStringLiteral("unserializableValue"), QStringLiteral("1n")}}
                                << QString();
    }
    void values()
    {
        QFETCH(QJsonObject, value);
        QFETCH(QString, text);
        // The prefix also proves that the call succeeded, which matters for the rows that expect
        // empty text.
        QCOMPARE(outcomeOf(FakeBrowserBridge::value(value)), QStringLiteral("value:") + text);
    }

    void addressAndCallAsSent()
    {
        m_bridge->enqueue(FakeBrowserBridge::string(QStringLiteral("ok"), QStringLiteral("https://example.org/a?b#c")));
        // Passes true for the web-page requirement, so the last check below can see that the flag
        // reaches the bridge.
        const auto answer = TestSupport::awaitTask(capture().executeJavaScriptWithAddress(QStringLiteral("'ok'"), true));
        QCOMPARE(answer.value, QStringLiteral("ok"));
        QCOMPARE(answer.url, QStringLiteral("https://example.org/a?b#c"));
        QCOMPARE(m_bridge->calls.size(), 1);
        QCOMPARE(m_bridge->calls.first().bundleID, chromium);
        // The script arrives exactly as written, with nothing wrapped around it.
        QCOMPARE(m_bridge->calls.first().script, QStringLiteral("'ok'"));
        QVERIFY(m_bridge->calls.first().requireWebPage);
    }

    void usersOwnInstanceInFrontRunsNothing()
    {
        // Echoes the script as its own result, so an answer shows which call produced it.
        m_bridge->answer = [](const FakeBrowserBridge::Call& call) { return FakeBrowserBridge::string(call.script); };
        // Catches capture errors only; a script error would escape and fail the case.
        const auto runNow = [](const QString& script) -> QString {
            try {
                return TestSupport::awaitTask(capture().executeJavaScript(script, false));
            } catch (const CaptureError& e) {
                return e.description();
            }
        };
        // Same bundle identifier as the driven browser but another process id, which makes it the
        // user's own instance.
        m_workspace->setFrontmost(instance(9, chromium));
        QVERIFY(runNow(QStringLiteral("'x'")).startsWith(QLatin1String("Browser scripting is disabled in Chromium.")));
        // The refusal comes before the bridge is asked, although a driven browser is available.
        QVERIFY(m_bridge->calls.isEmpty());
        // The driven instance itself in front is where scripts belong.
        m_workspace->setFrontmost(instance(drivenPid, chromium));
        QCOMPARE(runNow(QStringLiteral("'y'")), QStringLiteral("'y'"));
        // Another browser in front does not matter.
        m_workspace->setFrontmost(instance(9, QStringLiteral("com.google.Chrome")));
        QCOMPARE(runNow(QStringLiteral("'z'")), QStringLiteral("'z'"));
        // Only the second and third attempts reached the bridge.
        QCOMPARE(m_bridge->calls.size(), 2);
    }

    void overlappingCallsFinishInSubmissionOrder()
    {
        // The first call takes longest: without a turn per browser the answers would arrive reversed.
        m_bridge->answer = [](const FakeBrowserBridge::Call& call) { return FakeBrowserBridge::string(call.script); };
        // Script 0 waits 2 * (20 - 0) = 40 ms and script 19 waits 2 ms.
        m_bridge->delay = [](const FakeBrowserBridge::Call& call) {
            return std::chrono::milliseconds(2 * (20 - call.script.toInt()));
        };
        QStringList finished;
        QStringList submitted;
        std::vector<QCoro::Task<>> tasks;
        for (int i = 0; i < 20; ++i) {
            submitted << QString::number(i);
            // A QCoro task starts running as soon as it is created, so all twenty calls are under
            // way before any of them is awaited.
            tasks.push_back(runAndRecord(capture(), QString::number(i), &finished));
        }
        // Runs the event loop that lets the tasks continue. Taken one after another, the delays
        // add up to 2 * (20 + 19 + ... + 1) = 420 ms, far below the limit.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 20, 10000);
        QCOMPARE(finished, submitted);
        QStringList sent;
        for (const FakeBrowserBridge::Call& call : std::as_const(m_bridge->calls))
            sent << call.script;
        // Checks the sending order separately: calls sent in the wrong order could still finish in
        // the expected one.
        QCOMPARE(sent, submitted);
    }

    void probe_data()
    {
        QTest::addColumn<QString>("bundleID");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("userInstance");
        QTest::addColumn<bool>("driven");
        QTest::addColumn<TabRun>("answer");
        QTest::addColumn<Check>("check");
        // The answer has a line break that the probe's script does not contain, and it must still
        // count as ready.
        const TabRun ready = FakeBrowserBridge::string(QStringLiteral("veltora-browser-ready\n"));
        const QString unexpected = QStringLiteral("The browser returned an unexpected result. Open a regular webpage and check again.");
        // Everything else in this row speaks for a working browser, so the result depends on the
        // identifier alone.
        QTest::newRow("firefox") << QStringLiteral("org.mozilla.firefox") << true << true << true << ready << Check::of(Kind::notInstalled);
        QTest::newRow("not in the table") << QStringLiteral("org.gnome.Epiphany") << true << true << true << ready
                                          << Check::of(Kind::notInstalled);
        // Not being installed outweighs both a running and a driven instance.
        QTest::newRow("not installed") << chromium << false << true << true << ready << Check::of(Kind::notInstalled);
        QTest::newRow("nothing runs") << chromium << true << false << false << ready << Check::of(Kind::notRunning);
        // Something runs but cannot be scripted, which is reported differently from nothing
        // running at all.
        QTest::newRow("only the user's own instance") << chromium << true << true << false << ready << Check::of(Kind::switchOff);
        QTest::newRow("driven, with the user's") << chromium << true << true << true << ready << Check::of(Kind::ready);
        // The workspace lists no instance here, so the bridge's process id alone must be enough to
        // count as running.
        QTest::newRow("driven headless, no windows") << chromium << true << false << true << ready << Check::of(Kind::ready);
        // Part of the expected word is not accepted.
        QTest::newRow("other answer") << chromium << true << false << true << FakeBrowserBridge::string(QStringLiteral("ready"))
                                      << Check::failed(unexpected);
        QTest::newRow("no web page") << chromium << true << false << true << FakeBrowserBridge::outcome(Outcome::notWebPage)
                                     << Check::of(Kind::webpageRequired);
        // A browser without a tab and a tab without a web page give the same check, since opening
        // a web page solves both.
        QTest::newRow("no tab") << chromium << true << false << true << FakeBrowserBridge::outcome(Outcome::noTab)
                                << Check::of(Kind::webpageRequired);
        // Ending during the probe gives a failure with a message, not the notRunning kind that is
        // found beforehand.
        QTest::newRow("quit meanwhile") << chromium << true << false << true << FakeBrowserBridge::outcome(Outcome::ended)
                                        << Check::failed(QStringLiteral("Chromium is not running."));
        QTest::newRow("page threw") << chromium << true << false << true
                                    << FakeBrowserBridge::outcome(Outcome::exception, QStringLiteral("EvalError: refused"))
                                    << Check::failed(QStringLiteral("Browser script failed (1): EvalError: refused"));
    }
    void probe()
    {
        QFETCH(QString, bundleID);
        QFETCH(bool, installed);
        QFETCH(bool, userInstance);
        QFETCH(bool, driven);
        QFETCH(TabRun, answer);
        QFETCH(Check, check);
        // Undoes what init() set up; process id 0 means that no browser is driven.
        m_bridge->setDriven(chromium, 0);
        if (installed)
            m_workspace->setInstalled(bundleID, QStringLiteral("/apps/browser.desktop"));
        if (userInstance)
            m_workspace->addRunning(instance(9, bundleID));
        if (driven)
            m_bridge->setDriven(bundleID, drivenPid);
        // Queued in every row, even where it must stay unused, so an unwanted call would get an
        // answer and show up in the list of calls.
        m_bridge->enqueue(answer);
        QCOMPARE(TestSupport::awaitTask(BrowserScriptAccess::probe(bundleID)), check);
        // These three kinds are settled from the workspace and the bridge's process id, before any
        // script is sent.
        if (check.kind == Kind::notInstalled || check.kind == Kind::notRunning || check.kind == Kind::switchOff) {
            QVERIFY(m_bridge->calls.isEmpty());
        } else {
            // Includes the failed checks: a single attempt decides, with no retry.
            QCOMPARE(m_bridge->calls.size(), 1);
            QCOMPARE(m_bridge->calls.first().script, QStringLiteral("'veltora-browser-ready'"));
            QVERIFY2(m_bridge->calls.first().requireWebPage, "the probe requires a web page");
        }
    }

    void parse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected"); // "error:<description>", or the page as "title|url|lang|blocks|truncatedTotal"
        const QString unreadable = QStringLiteral("error:The returned content cannot be parsed: ");
        // A reply of nothing but whitespace means that no text was found, not that the reply is
        // malformed.
        QTest::newRow("whitespace only") << QStringLiteral(" \n\t\r ")
                                         << QStringLiteral("error:No text was captured from Chromium, the page may be empty, "
                                                           "rendered by canvas, or requires scrolling to load. You can try \"OCR capture\".");
        const QString html = QStringLiteral("<html>") + QString(300, QLatin1Char('x'));
        // The leading whitespace is trimmed before the quotation is cut: from 306 characters it
        // keeps "<html>" and 194 of the 300 x's.
        QTest::newRow("not JSON, quoted to 200 characters") << QStringLiteral("\n ") + html << unreadable + html.left(200);
        QTest::newRow("not an object") << QStringLiteral("[1,2]") << unreadable + QStringLiteral("[1,2]");
        // A lone surrogate has no UTF-8 encoding, so the reply is refused before its JSON is read.
        QTest::newRow("not UTF-8") << QStringLiteral("{\"title\":\"") + QChar(0xD800) + QStringLiteral("\"}")
                                   << unreadable + QStringLiteral("The content returned by the browser is not legal UTF-8");
        // A script error wins even when the reply has usable blocks.
        QTest::newRow("page script error") << QStringLiteral("{\"error\":\"Page changed.\",\"blocks\":[\"a b\"]}")
                                           << QStringLiteral("error:Page script returns error: Page changed.");
        // A missing title reads as empty text, while a missing address and language stay absent
        // and show as "-".
        QTest::newRow("empty error is no error") << QStringLiteral("{\"error\":\"\",\"blocks\":[\"ab\"]}") << QStringLiteral("|-|-|ab|0");
        // The spaces around "Two" stay, so the parser does not trim blocks.
        QTest::newRow("full reply")
            << QStringLiteral("{\"v\":1,\"title\":\"T\",\"url\":\"https://a.test/\",\"lang\":\"en\",\"blocks\":[\"One\",\" Two \"],"
                              "\"total\":2,\"candidates\":2,\"visited\":9,\"reinject\":false}")
            << QStringLiteral("T|https://a.test/|en|One¦ Two |0");
        QTest::newRow("no blocks: truncated is total") << QStringLiteral("{\"title\":\"T\",\"total\":3}") << QStringLiteral("T|-|-||3");
        // The truncated count is the total minus the blocks received: 4 - 1 = 3.
        QTest::newRow("total above the blocks") << QStringLiteral("{\"blocks\":[\"ab\"],\"total\":4}") << QStringLiteral("|-|-|ab|3");
        // The difference would be 1 - 2 = -1 and is held at 0.
        QTest::newRow("total below the blocks") << QStringLiteral("{\"blocks\":[\"ab\",\"cd\"],\"total\":1}") << QStringLiteral("|-|-|ab¦cd|0");
        // An empty language is treated as absent, unlike an empty title.
        QTest::newRow("empty lang") << QStringLiteral("{\"lang\":\"\",\"blocks\":[\"ab\"]}") << QStringLiteral("|-|-|ab|0");
        QTest::newRow("null members are absent")
            << QStringLiteral("{\"title\":null,\"url\":null,\"lang\":null,\"blocks\":null,\"total\":null,\"error\":null,"
                              "\"reinject\":null,\"v\":null}")
            << QStringLiteral("|-|-||0");
        QTest::newRow("unknown members ignored") << QStringLiteral("{\"blocks\":[\"ab\"],\"extra\":{\"x\":[1]}}") << QStringLiteral("|-|-|ab|0");
        // One member of the wrong type rejects the whole reply, even one that the page does not
        // show, such as candidates. The total must also be a whole number, so 1.5 is refused.
        for (const char* wrong : {"{\"title\":5}", "{\"blocks\":\"ab\"}", "{\"blocks\":[\"ab\",1]}", "{\"blocks\":[null]}",
                                  "{\"total\":\"3\"}", "{\"total\":1.5}", "{\"candidates\":true}", "{\"reinject\":\"no\"}",
                                  "{\"error\":{\"m\":1}}", "{\"lang\":[]}"}) {
            const QString reply = QString::fromLatin1(wrong);
            QTest::newRow(wrong) << reply << unreadable + reply;
        }
    }
    void parse()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        QString got;
        try {
            const CapturedPage page = BrowserScriptCapture::parse(reply, *BrowserProfile::profile(chromium));
            // These members do not depend on the reply, so they are checked here and left out of
            // the expected text.
            QCOMPARE(page.kind, CaptureKind::browserScript);
            QCOMPARE(page.appName, QStringLiteral("Chromium"));
            QCOMPARE(page.appBundleID, chromium);
            QVERIFY(!page.partial);
            QVERIFY(!page.warning);
            QStringList blocks;
            for (int i = 0; i < page.blocks.size(); ++i) {
                // Ids count up from 0 and match the position in the list.
                QCOMPARE(page.blocks.at(i).id, i);
                blocks << page.blocks.at(i).text;
            }
            // Joins the page into one line so that a row needs a single expected string; the block
            // separator is a character that the fixtures do not use.
            got = page.title + QLatin1Char('|') + page.url.value_or(QStringLiteral("-")) + QLatin1Char('|')
                  + page.detectedLanguage.value_or(QStringLiteral("-")) + QLatin1Char('|') + blocks.join(QStringLiteral("¦"))
                  + QLatin1Char('|') + QString::number(page.truncatedTotal);
        } catch (const CaptureError& e) {
            got = QStringLiteral("error:") + e.description();
        } catch (const TranslateError& e) {
            // Parsing can fail with either of two error classes, and a row fixes only the message.
            got = QStringLiteral("error:") + e.description();
        }
        QCOMPARE(got, expected);
    }
};

// The fakes need no window system, so the core application object is enough; it supplies the event
// loop that the overlapping calls wait on.
QTEST_GUILESS_MAIN(TestBrowserBridgeFake)
#include "tst_BrowserBridgeFake.moc"
