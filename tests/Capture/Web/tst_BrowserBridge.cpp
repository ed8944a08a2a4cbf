// Page scripts in a real headless Chromium driven through the DevTools pipe, on pages served by a
// loopback server: what arrives in the page and comes back, the web-page check, exceptions, the
// isolated world, strict content-security policies, a browser without tabs or gone, and the page
// text collection script on fixture pages. One browser serves every case; each case opens its own tab.
#include "Capture/Web/BrowserScriptAccess.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/JS.h"
#include "Platform/Fakes/FakeWorkspace.h"
#include "Platform/Linux/CdpPage.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Services.h"
#include "Translate/TranslateError.h"

#include "support/AwaitTask.h"
#include "support/LoopbackHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <csignal>

using Platform::CdpPage;
using Platform::LinuxBrowserBridge;

namespace {

// Each case stores a body with page(), loads it in a fresh tab with open(), and sends scripts with
// run() or collect(), which build a new BrowserScriptCapture and give back text to compare. The
// server's handler reads the same m_pages table when the browser asks for an address, so a page
// must be stored before its tab opens. initTestCase() starts the browser and registers the bridge
// that the captures work through. Qt Test runs the slots in the order they are declared, which
// lets the case that kills the browser come last.
const QString chromium = QStringLiteral("org.chromium.Chromium");

// Dereferences the profile lookup, so the identifier above has to stay one that BrowserProfile
// knows.
BrowserScriptCapture capture()
{
    return BrowserScriptCapture{*BrowserProfile::profile(chromium), QStringLiteral("ticket")};
}

// "value:<text>" or "error:<description>".
QString run(const QString& script, bool requireWebPage = false)
{
    // Both error classes end up with the same prefix, so a comparison here checks the words but
    // not which class was thrown. An exception of another type leaves run() and fails the case.
    try {
        return QStringLiteral("value:") + TestSupport::awaitTask(capture().executeJavaScript(script, requireWebPage));
    } catch (const CaptureError& e) {
        return QStringLiteral("error:") + e.description();
    } catch (const ScriptRunError& e) {
        return QStringLiteral("error:") + e.description();
    }
}

} // namespace

class TestBrowserBridge : public QObject {
    Q_OBJECT

    std::shared_ptr<LinuxBrowserBridge> m_bridge;
    LoopbackHttpServer m_server;
    // Keyed by the path with its leading slash; the value is the UTF-8 body and the extra response
    // headers.
    QHash<QString, QPair<QByteArray, QList<QPair<QByteArray, QByteArray>>>> m_pages;
    // Target id of the tab opened last. Empty means that open() has nothing to close.
    QString m_tab;

    QString page(const QString& name, const QString& body, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        // A name used twice replaces the earlier body, so two fixtures that must both be reachable
        // need different names.
        m_pages.insert(QLatin1Char('/') + name, {body.toUtf8(), headers});
        return m_server.url(QLatin1Char('/') + name).toString();
    }

    // Opens the address in a new tab, which becomes the visible, focused one, and closes the
    // previous case's tab.
    void open(const QString& address)
    {
        // The old tab goes before the new one opens, so a script cannot land in the page of an
        // earlier case.
        if (!m_tab.isEmpty())
            closeTab(m_tab);
        m_tab = TestSupport::awaitTask(m_bridge->openTab(chromium, address, false));
    }

    // Talks to the browser connection directly and waits for the command's answer. That answer
    // does not promise that the tab has already disappeared, which is why withoutTabs() retries
    // its check.
    void closeTab(const QString& targetId)
    {
        const QJsonObject params{{QStringLiteral("targetId"), targetId}};
        TestSupport::awaitTask(m_bridge->connection(chromium)->call(QStringLiteral("Target.closeTarget"), params));
    }

    // Returns the script's reply as raw JSON text, so a case can look at single members as well as
    // pass it to BrowserScriptCapture::parse(). The web-page check is on, so the tab must show a
    // served page.
    QString collect(int maxBlocks = 400, bool markHosts = false)
    {
        return TestSupport::awaitTask(capture().executeJavaScript(JS::sharedScript(true, markHosts, maxBlocks), true));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        // A browser may ask for addresses that no case stored, such as a site icon; those must not
        // fail the run.
        m_server.setFailTestOnUnclaimed(false);
        m_server.setHandler([this](const LoopbackHttpServer::Request& request) {
            const auto it = m_pages.constFind(request.path());
            if (it == m_pages.constEnd())
                return LoopbackHttpServer::Response::text(404, "not here");
            // The doctype keeps the page in standards mode, and the charset is declared in both
            // the markup and the header so that non-ASCII fixture text is decoded as UTF-8.
            LoopbackHttpServer::Response response = LoopbackHttpServer::Response::text(
                200, "<!doctype html><meta charset=\"utf-8\">" + it->first, "text/html; charset=utf-8");
            for (const auto& header : it->second)
                response.header(header.first, header.second);
            return response;
        });
        // Registered before the launch and kept as a member too, because the cases also need calls
        // that go past the capture, such as connection() and drivenProcessId().
        m_bridge = std::make_shared<LinuxBrowserBridge>();
        Platform::Services::install<Platform::BrowserBridge>(m_bridge);
        Platform::BrowserBridge::LaunchOptions options;
        options.headless = true;
        // The result must be "started", so the cases are known to run in a browser launched here.
        QCOMPARE(TestSupport::awaitTask(m_bridge->launch(chromium, options)), Platform::BrowserBridge::LaunchResult::started);
        QVERIFY(m_bridge->drivenProcessId(chromium) > 0);
    }
    void cleanupTestCase()
    {
        // Also runs after browserKilled(), so stop() has to cope with a browser that is already
        // gone.
        TestSupport::awaitTask(m_bridge->stop(chromium));
        Platform::Services::clear();
    }

    void textArrivesAndReturnsUnchanged()
    {
        open(page(QStringLiteral("plain"), QStringLiteral("<title>Plain</title><p>Plain page</p>")));
        // The function's own source comes back: every character of the script reached the page as sent.
        const QString raw = QStringLiteral("quote \" apostrophe ' backslash \\ \\n CR\r LF\n CRLF\r\n tab\t ls") + QChar(0x2028)
                            + QStringLiteral(" ps") + QChar(0x2029) + QStringLiteral(" emoji 😀👩‍💻 中文");
        // Function.prototype.toString() returns the exact source, comments included, so the
        // awkward characters sit inside a block comment where they need no escaping. The raw text
        // must therefore never contain the sequence that ends such a comment.
        const QString source = QStringLiteral("function f(){ /*") + raw + QStringLiteral("*/ return f.toString(); }");
        QCOMPARE(run(QLatin1Char('(') + source + QStringLiteral(")()")), QStringLiteral("value:") + source);
        // The opposite direction: here the script holds escapes, which the page's engine turns
        // into real characters. After C++ unescaping the script contains a doubled backslash
        // before the c, and the value that comes back has a single one.
        QCOMPARE(run(QStringLiteral("'a\"b\\\\c\\r\\n\\t\\u2028😀'")),
                 QStringLiteral("value:a\"b\\c\r\n\t") + QChar(0x2028) + QStringLiteral("😀"));
        QCOMPARE(run(QStringLiteral("6 * 7")), QStringLiteral("value:42"));
        QCOMPARE(run(QStringLiteral("1 / 4")), QStringLiteral("value:0.25"));
        QCOMPARE(run(QStringLiteral("1 < 2")), QStringLiteral("value:true"));
        // undefined, null and a DOM node all become empty text, so a caller cannot tell them apart
        // from an empty string.
        QCOMPARE(run(QStringLiteral("undefined")), QStringLiteral("value:"));
        QCOMPARE(run(QStringLiteral("null")), QStringLiteral("value:"));
        QCOMPARE(run(QStringLiteral("document.body")), QStringLiteral("value:"));
        // This variant returns the page's address along with the value, both taken from one call.
        const auto answer = TestSupport::awaitTask(capture().executeJavaScriptWithAddress(QStringLiteral("document.title"), true));
        QCOMPARE(answer.value, QStringLiteral("Plain"));
        QCOMPARE(answer.url, m_server.url(QStringLiteral("/plain")).toString());
    }

    void webPageCheck()
    {
        open(page(QStringLiteral("ready"), QStringLiteral("<p>Ready page</p>")));
        // The probe looks for an installed browser before it runs anything, so the workspace has
        // to list Chromium. It is registered for this case only.
        auto workspace = std::make_shared<Platform::FakeWorkspace>();
        workspace->setInstalled(chromium, QStringLiteral("/usr/share/applications/chromium.desktop"));
        Platform::Services::install<Platform::Workspace>(workspace);
        const BrowserScriptAccess::Check ready = TestSupport::awaitTask(BrowserScriptAccess::probe(chromium));
        // Compared as int so that a mismatch prints both numbers.
        QCOMPARE(int(ready.kind), int(BrowserScriptAccess::Check::Kind::ready));

        open(QStringLiteral("about:blank"));
        const BrowserScriptAccess::Check blank = TestSupport::awaitTask(BrowserScriptAccess::probe(chromium));
        // Removed before the next comparison, because a failing QCOMPARE returns from the method
        // at once and the fake would stay registered for later cases.
        Platform::Services::uninstall<Platform::Workspace>();
        QCOMPARE(int(blank.kind), int(BrowserScriptAccess::Check::Kind::webpageRequired));
        // The same script in the same tab gives two results: with the check on, about:blank is
        // refused; with it off, the script runs and returns the address.
        QCOMPARE(run(QStringLiteral("location.href"), true),
                 QStringLiteral("error:Open a regular webpage in this browser, then check again."));
        QCOMPARE(run(QStringLiteral("location.href"), false), QStringLiteral("value:about:blank"));
    }

    void exceptionsStayScriptFailures()
    {
        open(page(QStringLiteral("throws"), QStringLiteral("<p>Throwing page</p>")));
        // The thrown text resembles the program's own message about a browser that is not running,
        // yet it must come back as a script failure with code 1.
        QCOMPARE(run(QStringLiteral("throw new Error(\"Chromium isn't running\")")),
                 QStringLiteral("error:Browser script failed (1): Error: Chromium isn't running"));
        // A thrown string has no "Error:" in front, unlike the Error object above.
        QCOMPARE(run(QStringLiteral("throw 'JavaScript from Apple Events is off'")),
                 QStringLiteral("error:Browser script failed (1): JavaScript from Apple Events is off"));
        // Only the start is compared, since the wording after SyntaxError belongs to the
        // JavaScript engine.
        QVERIFY(run(QStringLiteral("this is not JavaScript")).startsWith(QLatin1String("error:Browser script failed (1): SyntaxError")));
        // The page is still usable afterwards.
        QCOMPARE(run(QStringLiteral("'after'")), QStringLiteral("value:after"));
    }

    void pageNeverSeesOurWorld()
    {
        // The inline script runs in the page's main world while loading, so the name is already
        // taken there when our first script looks for it.
        open(page(QStringLiteral("own-object"),
                  QStringLiteral("<p>Page with its own object</p><script>window.__veltoPro = {owner: 'page'};</script>")));
        QCOMPARE(run(QStringLiteral("typeof window.__veltoPro")), QStringLiteral("value:undefined"));
        QCOMPARE(run(QStringLiteral("window.__veltoPro = {owner: 'program', version: 10}; 'set'")), QStringLiteral("value:set"));
        // Ours persists between our calls; the page's own is untouched, and the page cannot see ours.
        QCOMPARE(run(QStringLiteral("window.__veltoPro.owner + window.__veltoPro.version")), QStringLiteral("value:program10"));
        // A second attachment to the same tab, needed because run() evaluates in the isolated
        // world and cannot show what the page itself sees.
        auto page = TestSupport::awaitTask(CdpPage::attach(m_bridge->connection(chromium), m_tab));
        const CdpPage::Evaluation mainWorld = TestSupport::awaitTask(
            page->evaluate(QStringLiteral("JSON.stringify(window.__veltoPro)"), CdpPage::World::main));
        // No version member appears, so our assignment neither replaced the page's object nor
        // added to it.
        QCOMPARE(mainWorld.value.value(QStringLiteral("value")).toString(), QStringLiteral("{\"owner\":\"page\"}"));
        // Both worlds share the document.
        QCOMPARE(run(QStringLiteral("document.querySelector('p').textContent")), QStringLiteral("value:Page with its own object"));
    }

    void strictContentSecurityPolicy()
    {
        // The policy forbids the page every script and demands trusted types, so a method that
        // injected a script element or evaluated strings as page code would be stopped.
        open(page(QStringLiteral("csp"), QStringLiteral("<title>Locked</title><p>Locked down page</p>"),
                  {{"Content-Security-Policy", "script-src 'none'; require-trusted-types-for 'script'"}}));
        QCOMPARE(run(QStringLiteral("document.title + ' ' + document.querySelectorAll('p').length")), QStringLiteral("value:Locked 1"));
        const CapturedPage captured = BrowserScriptCapture::parse(collect(), *BrowserProfile::profile(chromium));
        // The title is "Locked" but is not among the texts: only the body's paragraph counts as a
        // block.
        QCOMPARE(captured.texts(), QStringList{QStringLiteral("Locked down page")});
    }

    void collection_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("prelude"); // run in our world before the collection
        QTest::addColumn<int>("maxBlocks");
        QTest::addColumn<QStringList>("blocks");
        // Equals the number of expected blocks in each row, so duplicates, refused short texts and
        // texts past the limit are not counted.
        QTest::addColumn<int>("candidates");
        const QString noPrelude;
        QTest::newRow("article scoping")
            << QStringLiteral("<nav>Site navigation</nav><article><h1>Article title</h1><p>Article body</p></article>"
                              "<footer>Footer text</footer>")
            << noPrelude << 400 << QStringList{QStringLiteral("Article title"), QStringLiteral("Article body")} << 2;
        // The main element wins although the element with role "main" stands earlier in the
        // document.
        QTest::newRow("main when there is no article")
            << QStringLiteral("<header>Header text</header><div role=\"main\"><p>Role main</p></div><main><p>Main text</p></main>")
            << noPrelude << 400 << QStringList{QStringLiteral("Main text")} << 1;
        // A space is put between inline elements even where the source has none: "docs", "and" and
        // "enjoy" touch in the markup but come out as separate words. Line breaks and the
        // non-breaking space shrink to one space.
        QTest::newRow("inline texts joined with single spaces")
            << QStringLiteral("<p>Read  <a href=\"#x\">the\n docs</a>and<b>enjoy</b><span> <i>it</i> </span>&nbsp;now</p>")
            << noPrelude << 400 << QStringList{QStringLiteral("Read the docs and enjoy it now")} << 1;
        // The outer block joins its own text from both sides of the paragraph and comes first; the
        // paragraph follows as a block of its own.
        QTest::newRow("nested block not repeated in its parent")
            << QStringLiteral("<div>Outer text<p>Inner <em>block</em></p>outer tail</div>") << noPrelude << 400
            << QStringList{QStringLiteral("Outer text outer tail"), QStringLiteral("Inner block")} << 2;
        // Four elements give two blocks. The last one matches only because its non-breaking space
        // is normalised before the comparison, and the first occurrence sets the position.
        QTest::newRow("duplicates count once")
            << QStringLiteral("<p>Same words</p><div>Same words</div><p>Other words</p><p>Same&nbsp;words</p>") << noPrelude << 400
            << QStringList{QStringLiteral("Same words"), QStringLiteral("Other words")} << 2;
        // Navigation is read here because the page has neither an article nor a main element; in
        // the first row it was left out. The marked span vanishes from the middle of its
        // paragraph, leaving "Kept words".
        QTest::newRow("nav read; menus, hidden from assistive tools and our own interface not")
            << QStringLiteral("<nav><a href=\"#a\">Home link</a></nav><div role=\"menu\"><p>Menu entry</p></div>"
                              "<div role=\"menubar\">Menubar entry</div><ul role=\"listbox\"><li>Listbox entry</li></ul>"
                              "<div role=\"toolbar\">Toolbar entry</div><div role=\"tablist\">Tab entry</div>"
                              "<div aria-hidden=\"true\"><p>Aria hidden</p></div><div data-velto-pro-ui=\"\"><p>Our bar</p></div>"
                              "<p>Kept <span data-velto-pro-ui>not ours</span>words</p><select><option>Choice</option></select>"
                              "<script>var inScript = 'Script text';</script><noscript>No script text</noscript>")
            << noPrelude << 400 << QStringList{QStringLiteral("Home link"), QStringLiteral("Kept words")} << 2;
        // Shared by three rows that must agree whichever way visibility is found out. "Gone
        // inside" has no style of its own, so the opacity of its parent has to be taken into
        // account.
        const QString hidden = QStringLiteral("<p style=\"display:none\">Gone display</p><p style=\"visibility:hidden\">Gone "
                                              "visibility</p><p style=\"opacity:0\">Gone opacity</p><div style=\"opacity:0\">"
                                              "<p>Gone inside</p></div><p hidden>Gone attribute</p><p>Shown text</p>");
        QTest::newRow("hidden elements skipped") << hidden << noPrelude << 400 << QStringList{QStringLiteral("Shown text")} << 1;
        // Prototypes belong to one world, so removing the method here affects our scripts and not
        // the page's. Each prelude ends in 'ok' for the check in collection().
        QTest::newRow("hidden, without a visibility test")
            << hidden << QStringLiteral("delete Element.prototype.checkVisibility; 'ok'") << 400
            << QStringList{QStringLiteral("Shown text")} << 1;
        QTest::newRow("hidden, visibility test raising")
            << hidden << QStringLiteral("Element.prototype.checkVisibility = function () { throw new Error('no'); }; 'ok'") << 400
            << QStringList{QStringLiteral("Shown text")} << 1;
        // The reply's total is 3 and not 5: the two paragraphs past the limit are not reported as
        // truncated.
        QTest::newRow("the block limit")
            << QStringLiteral("<p>Para one</p><p>Para two</p><p>Para three</p><p>Para four</p><p>Para five</p>") << noPrelude << 3
            << QStringList{QStringLiteral("Para one"), QStringLiteral("Para two"), QStringLiteral("Para three")} << 3;
        // Text hidden from assistive tools is normally skipped, but with a canvas and no other
        // text it is read line by line. Of five pieces, the repeated caption, the single "x" and
        // the empty rest are dropped, which leaves two.
        QTest::newRow("canvas fallback")
            << QStringLiteral("<canvas width=\"40\" height=\"40\"></canvas><div aria-hidden=\"true\">Drawn caption<br>Drawn "
                              "caption<br>  Second   line <br>x<br></div>")
            << noPrelude << 400 << QStringList{QStringLiteral("Drawn caption"), QStringLiteral("Second line")} << 2;
        // Length is measured after trimming, so "B" between non-breaking spaces is one character.
        // A single Chinese character is refused as well, while the two letters of "OK" are enough.
        QTest::newRow("one-character texts refused")
            << QStringLiteral("<p>A</p><p> &nbsp; B&nbsp; </p><p>&nbsp;&nbsp;</p><p>中</p><p>OK</p>") << noPrelude << 400
            << QStringList{QStringLiteral("OK")} << 1;
    }
    void collection()
    {
        QFETCH(QString, body);
        QFETCH(QString, prelude);
        QFETCH(int, maxBlocks);
        QFETCH(QStringList, blocks);
        QFETCH(int, candidates);
        // The prelude is part of the hash because three rows share one body. The served text
        // already starts with a meta element, so the parser merges this html tag's lang attribute
        // into the root element it has created by then.
        const QString address =
            page(QStringLiteral("collect-") + QString::number(qHash(body + prelude)),
                 QStringLiteral("<html lang=\"de\"><title>Fixture title</title><body>") + body + QStringLiteral("</body></html>"));
        open(address);
        if (!prelude.isEmpty())
            QCOMPARE(run(prelude), QStringLiteral("value:ok"));
        const QString reply = collect(maxBlocks);
        const QJsonObject raw = QJsonDocument::fromJson(reply.toUtf8()).object();
        QCOMPARE(raw.value(QStringLiteral("candidates")).toInt(), candidates);
        QCOMPARE(raw.value(QStringLiteral("total")).toInt(), blocks.size());
        // The default is true, so a reply without this member fails as well.
        QCOMPARE(raw.value(QStringLiteral("reinject")).toBool(true), false);
        // A positive count shows that the document was really walked; a repeated reply from marked
        // elements has no such member.
        QVERIFY(raw.value(QStringLiteral("visited")).toInt() > 0);
        const CapturedPage captured = BrowserScriptCapture::parse(reply, *BrowserProfile::profile(chromium));
        QCOMPARE(captured.texts(), blocks);
        QCOMPARE(captured.truncatedTotal, 0);
        QCOMPARE(captured.title, QStringLiteral("Fixture title"));
        QCOMPARE(captured.url, address);
        QCOMPARE(captured.detectedLanguage, QStringLiteral("de"));
    }

    void hostMarkingAnswersAgainFromTheMarkedElements()
    {
        open(page(QStringLiteral("hosts"), QStringLiteral("<p>First host</p><p>First host</p><p>Second host</p>")));
        const QJsonObject first = QJsonDocument::fromJson(collect(400, true).toUtf8()).object();
        // Marking needs each element, so the two equal paragraphs both stay, where a plain
        // collection would give two blocks.
        QCOMPARE(first.value(QStringLiteral("blocks")).toArray().size(), 3); // duplicates kept while marking
        QCOMPARE(run(QStringLiteral("document.querySelectorAll('p')[2].__qxHost === true && window.__qxNodes.length")),
                 QStringLiteral("value:3"));
        // Only the stored original changes; the paragraph itself still reads "First host". The
        // next reply can therefore show which of the two it used.
        QCOMPARE(run(QStringLiteral("window.__qxNodes[0].__qxOrig = 'Original text'; 'ok'")), QStringLiteral("value:ok"));
        const QJsonObject again = QJsonDocument::fromJson(collect(400, true).toUtf8()).object();
        QCOMPARE(again.value(QStringLiteral("reinject")).toBool(), true);
        // The second pass answers from the remembered nodes without walking the document.
        QVERIFY(!again.contains(QStringLiteral("visited")));
        QCOMPARE(again.value(QStringLiteral("blocks")).toArray(),
                 (QJsonArray{QStringLiteral("Original text"), QStringLiteral("First host"), QStringLiteral("Second host")}));
        QCOMPARE(again.value(QStringLiteral("candidates")).toInt(), 3);
    }

    void withoutTabs()
    {
        const QJsonObject targets = TestSupport::awaitTask(m_bridge->connection(chromium)->call(QStringLiteral("Target.getTargets")));
        for (const QJsonValue& target : targets.value(QStringLiteral("targetInfos")).toArray()) {
            // Closes pages that no case opened too, and leaves targets of other types alone.
            if (target.toObject().value(QStringLiteral("type")).toString() == QLatin1String("page"))
                closeTab(target.toObject().value(QStringLiteral("targetId")).toString());
        }
        // The tab is closed already; without this, open() below would try to close it again.
        m_tab.clear();
        // Retried because a closed tab may still be counted for a moment.
        QTRY_COMPARE(run(QStringLiteral("1")), QStringLiteral("error:Chromium There are currently no open windows."));
        open(page(QStringLiteral("again"), QStringLiteral("<p>Back again</p>")));
        QCOMPARE(run(QStringLiteral("document.body.innerText")), QStringLiteral("value:Back again"));
    }

    // Last: the browser is gone afterwards.
    void browserKilled()
    {
        const qint64 pid = m_bridge->drivenProcessId(chromium);
        // Must hold before the kill below, since a process id of 0 would send the signal to the
        // test's own process group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        // The order matters: the first call after the kill reports that the browser ended, then
        // the process id reads 0, and from there on calls fail as if no driven browser had been
        // started.
        QCOMPARE(run(QStringLiteral("1")), QStringLiteral("error:Chromium is not running."));
        QCOMPARE(m_bridge->drivenProcessId(chromium), 0);
        QVERIFY(run(QStringLiteral("1")).startsWith(QLatin1String("error:Browser scripting is disabled in Chromium.")));
    }
};

// No GUI application object is needed, because the browser is headless and runs as its own
// process.
QTEST_GUILESS_MAIN(TestBrowserBridge)
#include "tst_BrowserBridge.moc"
