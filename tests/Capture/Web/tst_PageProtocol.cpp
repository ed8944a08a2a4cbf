// The page object driven the way the program drives it: every script built by the program's own
// builders and run through the browser bridge in the isolated world of a real headless Chromium,
// on loopback fixture pages. Tickets and addresses decide which calls the page takes.
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/NativeDOM.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Text/Uuid.h"

#include "Platform/Linux/CdpConnection.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Platform/Services.h"
#include "support/AwaitTask.h"
#include "support/HeadlessChromium.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

QList<int> ints(const QJsonValue& value)
{
    QList<int> out;
    for (const QJsonValue& item : value.toArray())
        out.append(item.toInt());
    return out;
}

QString paragraphs(int count, const QString& prefix = QStringLiteral("Paragraph number"))
{
    QString body;
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("<p>%1 %2</p>").arg(prefix).arg(i);
    return body;
}

// A page with its own listener and form, to see that ours leave them alone.
const QString formPage = QStringLiteral(
    "<title>Form</title><p id=a>Hello there</p><p id=b>Good morning</p><p id=c>Kind regards</p>"
    "<button id=btn>Save changes</button><input id=field value=start>"
    "<script>document.getElementById('btn').addEventListener('click', () => {"
    " const b = document.getElementById('btn'); b.dataset.clicks = String(Number(b.dataset.clicks || 0) + 1); });"
    "</script>");

// The suite's small page: one button with its own listener, a paragraph with a link, and elements
// that never become segments.
const QString suitePage = QStringLiteral(
    "<button id=\"save\">Save</button><p id=\"para\">Hello <a id=\"link\" href=\"#test\">world</a></p>\n"
    "<input id=\"input\" value=\"draft\"><pre>const secret = 123</pre><div contenteditable=\"true\">Do not edit</div>\n"
    "<span>ABC-123</span><span>someone@example.com</span><p id=\"cn\">这是中文段落</p>\n"
    "<script>window.clicks = 0; window.oldButton = document.getElementById('save');"
    " oldButton.addEventListener('click', () => { clicks += 1; document.body.dataset.clicks = String(clicks); });</script>\n");

} // namespace

class TestPageProtocol : public QObject {
    Q_OBJECT

    HeadlessChromium m_browser;
    QString m_url;

    BrowserScriptCapture capture(const QString& ticket = Uuid::create()) const
    {
        return BrowserScriptCapture{*BrowserProfile::profile(chromium), ticket};
    }

    // Opens the page as the only tab, so that the bridge's chosen tab is this one.
    void openWith(const QString& name, const QString& body)
    {
        m_url = m_browser.serve(name, body);
        m_browser.open(m_url);
        auto* bridge = static_cast<Platform::LinuxBrowserBridge*>(Platform::Services::get<Platform::BrowserBridge>());
        Platform::CdpConnection& connection = *bridge->connection(chromium);
        const QJsonObject targets = TestSupport::awaitTask(connection.call(QStringLiteral("Target.getTargets")));
        for (const QJsonValue& value : targets.value(QStringLiteral("targetInfos")).toArray()) {
            const QJsonObject info = value.toObject();
            const QString id = info.value(QStringLiteral("targetId")).toString();
            if (info.value(QStringLiteral("type")).toString() == QLatin1String("page") && id != m_browser.page().targetId())
                TestSupport::awaitTask(connection.call(QStringLiteral("Target.closeTarget"),
                                                       QJsonObject{{QStringLiteral("targetId"), id}}));
        }
    }

    QString run(const QString& script) { return TestSupport::awaitTask(capture().executeJavaScript(script, false)); }
    QJsonObject object(const QString& script) { return QJsonDocument::fromJson(run(script).toUtf8()).object(); }
    QJsonValue value(const QString& expression)
    {
        const QJsonDocument document =
            QJsonDocument::fromJson(run(QStringLiteral("JSON.stringify([%1])").arg(expression)).toUtf8());
        return document.array().at(0);
    }
    QJsonObject poll() { return object(NativeDOM::poll()); }
    QStringList pageTexts() { return value(QStringLiteral("[...document.querySelectorAll('p')].map(p => p.textContent)")).toVariant().toStringList(); }

    // prepare + collect + first apply for `ticket`, translating every block as "T:" + its source.
    int translateAll(const QString& ticket, const QString& target = QStringLiteral("fr"),
                     const QString& style = QStringLiteral("replace"))
    {
        run(NativeDOM::prepare(ticket, target, style));
        const CapturedPage page = TestSupport::awaitTask(capture(ticket).collectForInjection(500));
        QStringList translations;
        for (const CapturedBlock& block : page.blocks)
            translations.append(QStringLiteral("T:") + block.text);
        return TestSupport::awaitTask(capture(ticket).applyTranslations(translations, style, m_url, std::nullopt,
                                                                        std::nullopt, std::nullopt, target));
    }

    template <typename Task>
    QString outcome(Task&& task)
    {
        try {
            return QStringLiteral("value:") + QString::number(TestSupport::awaitTask(std::forward<Task>(task)));
        } catch (const CancellationError&) {
            return QStringLiteral("cancelled");
        } catch (const CaptureError& e) {
            return QStringLiteral("error:") + e.description();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QVERIFY(m_browser.start());
    }
    void cleanupTestCase() { m_browser.stop(); }

    void pollWithoutObjectInstallsNothing()
    {
        openWith(QStringLiteral("empty"), paragraphs(3));
        const QJsonObject reply = poll();
        QCOMPARE(reply, (QJsonObject{{QStringLiteral("url"), m_url}, {QStringLiteral("active"), false}}));
        QCOMPARE(value(QStringLiteral("typeof window.__veltoPro")).toString(), QStringLiteral("undefined"));
        QCOMPARE(run(NativeDOM::restore()), QStringLiteral("none"));
        QCOMPARE(object(NativeDOM::reopenIfTranslated(QStringLiteral("fr"), QStringLiteral("replace"))),
                 (QJsonObject{{QStringLiteral("reopened"), false}}));
        // An apply with no object: the call script's own error.
        QCOMPARE(outcome(capture().applyTranslations({QStringLiteral("x")}, QStringLiteral("replace"), m_url)),
                 QStringLiteral("error:Injection failed: Page changed."));
        QCOMPARE(run(NativeDOM::prepare(Uuid::create(), QStringLiteral("fr"), QStringLiteral("replace"))), m_url);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.version")).toInt(), 10);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.text")).toString(), QStringLiteral("Reading page…"));
        QVERIFY(value(QStringLiteral("!!window.__veltoPro.bar")).toBool());
    }

    void pollReplyKeysInOrder()
    {
        openWith(QStringLiteral("keys"), paragraphs(2));
        const QString ticket = Uuid::create();
        translateAll(ticket);
        const QString reply = run(NativeDOM::poll());
        const QStringList keys = {"cmd", "url", "ticket", "active", "mode", "targetLanguage", "languagePending",
                                  "autoTranslate", "indices", "texts", "revisions"};
        qsizetype at = 0;
        for (const QString& key : keys) {
            const qsizetype found = reply.indexOf(QLatin1Char('"') + key + QStringLiteral("\":"), at);
            QVERIFY2(found >= at, qPrintable(key));
            at = found;
        }
        const QJsonObject parsed = QJsonDocument::fromJson(reply.toUtf8()).object();
        QCOMPARE(parsed.value(QStringLiteral("ticket")).toString(), ticket);
        QCOMPARE(parsed.value(QStringLiteral("autoTranslate")), QJsonValue(QJsonValue::Null));
        QCOMPARE(parsed.value(QStringLiteral("targetLanguage")).toString(), QStringLiteral("fr"));
    }

    void prepareKeepsOrDropsTranslations()
    {
        openWith(QStringLiteral("prepare"), QStringLiteral("<p>Hello world</p><p>Good night</p>"));
        QCOMPARE(translateAll(Uuid::create()), 2);
        QCOMPARE(pageTexts(), (QStringList{"T:Hello world", "T:Good night"}));
        // Same language: the translations stay and show in the new mode.
        run(NativeDOM::prepare(Uuid::create(), QStringLiteral("fr"), QStringLiteral("inline")));
        QCOMPARE(pageTexts(), (QStringList{"Hello world · T:Hello world", "Good night · T:Good night"}));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.active")).toBool(), false);
        // Another language: they go.
        run(NativeDOM::prepare(Uuid::create(), QStringLiteral("de"), QStringLiteral("inline")));
        QCOMPARE(pageTexts(), (QStringList{"Hello world", "Good night"}));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.entries.filter(e => e.translation).length")).toInt(), 0);
    }

    void ticketsOwnThePage()
    {
        openWith(QStringLiteral("tickets"), paragraphs(3));
        // Never prepared: any ticket is taken and becomes the object's.
        const QString first = Uuid::create();
        QCOMPARE(TestSupport::awaitTask(capture(first).collectForInjection(50)).blocks.size(), 3);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ticket")).toString(), first);
        const QString other = Uuid::create();
        QCOMPARE(TestSupport::awaitTask(capture(other).collectForInjection(50)).blocks.size(), 3);

        const QString a = Uuid::create();
        const QString b = Uuid::create();
        run(NativeDOM::prepare(a, QStringLiteral("fr"), QStringLiteral("replace")));
        const CapturedPage page = TestSupport::awaitTask(capture(a).collectForInjection(50));
        QCOMPARE(page.blocks.at(1).text, QStringLiteral("Paragraph number 1"));
        QCOMPARE(page.url.value_or(QString()), m_url);
        QCOMPARE(outcome([&]() -> QCoro::Task<int> {
                     co_return int((co_await capture(b).collectForInjection(50)).blocks.size());
                 }()),
                 QStringLiteral("cancelled"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ticket")).toString(), a);
        // B's applies and status pushes are refused as well.
        QCOMPARE(outcome(capture(b).applyTranslations({QStringLiteral("x")}, QStringLiteral("replace"), m_url)),
                 QStringLiteral("cancelled"));
        NativeDOM::StatusPayload status{QStringLiteral("failed"), QStringLiteral("Translation failed"), {}, m_url, b, false, {}};
        QCOMPARE(run(NativeDOM::updateStatus(status)), QStringLiteral("ok"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("reading"));
    }

    void applyGuards_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("ownTicket");
        QTest::addColumn<QString>("expected");
        QTest::newRow("same") << QString() << true << QStringLiteral("value:3");
        QTest::newRow("fragment") << QStringLiteral("#part") << true << QStringLiteral("cancelled");
        QTest::newRow("query") << QStringLiteral("?x=1") << true << QStringLiteral("cancelled");
        QTest::newRow("other ticket") << QString() << false << QStringLiteral("cancelled");
    }
    void applyGuards()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, ownTicket);
        QFETCH(QString, expected);
        openWith(QStringLiteral("guards"), paragraphs(3));
        const QString ticket = Uuid::create();
        run(NativeDOM::prepare(ticket, QStringLiteral("fr"), QStringLiteral("replace")));
        TestSupport::awaitTask(capture(ticket).collectForInjection(50));
        QCOMPARE(outcome(capture(ownTicket ? ticket : Uuid::create())
                             .applyTranslations({"a1", "b1", "c1"}, QStringLiteral("replace"), m_url + suffix)),
                 expected);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.active")).toBool(), expected.startsWith(QLatin1String("value")));
    }

    void wholePageApplySwitchesModeOnlyAfterTheFirst()
    {
        openWith(QStringLiteral("modes"), QStringLiteral("<p>Hello world</p><p>Good night</p>"));
        const QString ticket = Uuid::create();
        run(NativeDOM::prepare(ticket, QStringLiteral("fr"), QStringLiteral("replace")));
        TestSupport::awaitTask(capture(ticket).collectForInjection(50));
        const auto apply = [&](const QString& style, std::optional<QList<int>> indices) {
            return TestSupport::awaitTask(capture(ticket).applyTranslations({"Bonjour", "Bonne nuit"}, style, m_url,
                                                                            std::nullopt, indices));
        };
        QCOMPARE(apply(QStringLiteral("inline"), std::nullopt), 2);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.mode")).toString(), QStringLiteral("replace"));
        QCOMPARE(apply(QStringLiteral("blur"), QList<int>{0, 1}), 2);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.mode")).toString(), QStringLiteral("replace"));
        QCOMPARE(apply(QStringLiteral("inline"), std::nullopt), 2);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.mode")).toString(), QStringLiteral("inline"));
        QCOMPARE(pageTexts(), (QStringList{"Hello world · Bonjour", "Good night · Bonne nuit"}));
        // Indices past the end, empty translations and detached nodes are skipped, not counted.
        run(QStringLiteral("document.querySelectorAll('p')[1].remove()"));
        QCOMPARE(TestSupport::awaitTask(capture(ticket).applyTranslations({"", "Bonne", "x"}, QStringLiteral("inline"),
                                                                          m_url, std::nullopt, QList<int>{0, 1, 9})),
                 0);
    }

    void revisionSkipsTextChangedSincePoll()
    {
        openWith(QStringLiteral("revisions"), paragraphs(3));
        const QString ticket = Uuid::create();
        run(NativeDOM::prepare(ticket, QStringLiteral("fr"), QStringLiteral("replace")));
        TestSupport::awaitTask(capture(ticket).collectForInjection(50));
        TestSupport::awaitTask(capture(ticket).applyTranslations({"Un", "", "Trois"}, QStringLiteral("replace"), m_url));
        QJsonObject offered = poll();
        QCOMPARE(ints(offered.value(QStringLiteral("indices"))), QList<int>{1});
        QCOMPARE(ints(offered.value(QStringLiteral("revisions"))), QList<int>{0});
        // The page rewrites segment 1 after the poll: the stale translation is skipped...
        run(QStringLiteral("document.querySelectorAll('p')[1].firstChild.nodeValue = 'Rewritten text'"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.dirty")).toBool(), true);
        offered = poll();
        QCOMPARE(offered.value(QStringLiteral("texts")).toArray(), QJsonArray{QStringLiteral("Rewritten text")});
        QCOMPARE(ints(offered.value(QStringLiteral("revisions"))), QList<int>{1});
        QCOMPARE(TestSupport::awaitTask(capture(ticket).applyTranslations({"Deux"}, QStringLiteral("replace"), m_url,
                                                                          std::nullopt, QList<int>{1}, QList<int>{0})),
                 0);
        // ...and the new text's translation is taken.
        QCOMPARE(TestSupport::awaitTask(capture(ticket).applyTranslations({"Réécrit"}, QStringLiteral("replace"), m_url,
                                                                          std::nullopt, QList<int>{1}, QList<int>{1})),
                 1);
        QCOMPARE(pageTexts(), (QStringList{"Un", "Réécrit", "Trois"}));
        QCOMPARE(poll().value(QStringLiteral("indices")).toArray().size(), 0);
    }

    void pollOffersEightyAtATime()
    {
        openWith(QStringLiteral("batches"), paragraphs(200));
        const QString ticket = Uuid::create();
        run(NativeDOM::prepare(ticket, QStringLiteral("fr"), QStringLiteral("replace")));
        TestSupport::awaitTask(capture(ticket).collectForInjection(1000));
        TestSupport::awaitTask(capture(ticket).applyTranslations({}, QStringLiteral("replace"), m_url));
        QList<int> sizes;
        for (int round = 0; round < 4; ++round) {
            const QJsonObject offered = poll();
            const QList<int> indices = ints(offered.value(QStringLiteral("indices")));
            sizes.append(indices.size());
            if (indices.isEmpty())
                break;
            QStringList translations;
            for (const QJsonValue& text : offered.value(QStringLiteral("texts")).toArray())
                translations.append(QStringLiteral("T:") + text.toString());
            QCOMPARE(TestSupport::awaitTask(capture(ticket).applyTranslations(
                         translations, QStringLiteral("replace"), m_url, std::nullopt, indices,
                         ints(offered.value(QStringLiteral("revisions"))))),
                     int(indices.size()));
        }
        QCOMPARE(sizes, (QList<int>{80, 80, 40, 0}));
        QCOMPARE(pageTexts().last(), QStringLiteral("T:Paragraph number 199"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("done"));
    }

    void failedStatusPausesAndLateProgressIsRefused()
    {
        openWith(QStringLiteral("status"), paragraphs(3));
        const QString ticket = Uuid::create();
        run(NativeDOM::prepare(ticket, QStringLiteral("fr"), QStringLiteral("replace")));
        NativeDOM::StatusPayload status{QStringLiteral("translating"), QStringLiteral("Translating · 3"), {}, m_url,
                                        ticket, false, {}};
        run(NativeDOM::updateStatus(status));
        status.progressOnly = true;
        status.fraction = 0.5;
        run(NativeDOM::updateStatus(status));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.fraction")).toDouble(), 0.5);
        status = {QStringLiteral("failed"), QStringLiteral("Translation failed"), QStringLiteral("Ошибка \"x\"\u2028"),
                  m_url, ticket, false, {}};
        QCOMPARE(run(NativeDOM::updateStatus(status)), QStringLiteral("ok"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.paused")).toBool(), true);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.initialPending")).toBool(), false);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.detail")).toString(), QStringLiteral("Ошибка \"x\"\u2028"));
        status = {QStringLiteral("translating"), QStringLiteral("Translating · Processed 2"), {}, m_url, ticket, true, 0.9};
        run(NativeDOM::updateStatus(status));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("failed"));
        // A push for another address is ignored too.
        status = {QStringLiteral("applying"), QStringLiteral("Showing translations…"), {}, m_url + QStringLiteral("#x"),
                  ticket, false, {}};
        run(NativeDOM::updateStatus(status));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("failed"));
    }

    void restoreLeavesThePageAsItWas()
    {
        openWith(QStringLiteral("restore"), formPage);
        run(QStringLiteral("document.getElementById('field').value = 'kept draft'"));
        QCOMPARE(translateAll(Uuid::create(), QStringLiteral("fr"), QStringLiteral("blur")), 4);
        run(QStringLiteral("window.__veltoPro.setMode('blur')"));
        QVERIFY(value(QStringLiteral("document.querySelectorAll('[data-velto-pro-ui]').length")).toInt() >= 5);
        run(QStringLiteral("window.__veltoPro.setSiteAuto(true)"));
        QCOMPARE(run(NativeDOM::restore()), QStringLiteral("{\"restored\":true}"));
        QCOMPARE(value(QStringLiteral("document.querySelectorAll('[data-velto-pro-ui]').length")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("!!document.getElementById('velto-pro-blur-style')")).toBool(), false);
        QCOMPARE(value(QStringLiteral("document.adoptedStyleSheets.length")).toInt(), 0);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.entries.length")).toInt(), 0);
        QCOMPARE(pageTexts(), (QStringList{"Hello there", "Good morning", "Kind regards"}));
        QCOMPARE(value(QStringLiteral("document.getElementById('field').value")).toString(), QStringLiteral("kept draft"));
        run(QStringLiteral("document.getElementById('btn').click()"));
        QCOMPARE(value(QStringLiteral("document.getElementById('btn').dataset.clicks")).toString(), QStringLiteral("1"));
        const QJsonObject reply = poll();
        QCOMPARE(reply.value(QStringLiteral("active")).toBool(true), false);
        QCOMPARE(reply.value(QStringLiteral("ticket")).toString(QStringLiteral("x")), QString());
        QCOMPARE(reply.value(QStringLiteral("mode")).toString(), QStringLiteral("blur"));
        QCOMPARE(reply.value(QStringLiteral("targetLanguage")).toString(), QStringLiteral("fr"));
        QCOMPARE(reply.value(QStringLiteral("autoTranslate")).toBool(), true);
        // The observer stays off: page edits do not mark the page changed.
        run(QStringLiteral("document.getElementById('a').textContent = 'Changed'"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.dirty")).toBool(), false);
        // A restored object takes any ticket again.
        QCOMPARE(TestSupport::awaitTask(capture().collectForInjection(50)).blocks.size(), 4);
    }

    void reopenShowsWhatThePageStillHolds()
    {
        openWith(QStringLiteral("reopen"), paragraphs(3));
        QCOMPARE(translateAll(Uuid::create()), 3);
        run(QStringLiteral("(() => { const S = window.__veltoPro; S.paused = true; S.setMinimized(true, true); S.hideToolbar();"
                           " S.setMode('original'); })()"));
        QCOMPARE(object(NativeDOM::reopenIfTranslated(QStringLiteral("de"), QStringLiteral("inline"))),
                 (QJsonObject{{QStringLiteral("reopened"), false}}));
        QCOMPARE(object(NativeDOM::reopenIfTranslated(QStringLiteral("fr"), QStringLiteral("inline"))),
                 (QJsonObject{{QStringLiteral("reopened"), true}, {QStringLiteral("count"), 3}, {QStringLiteral("url"), m_url}}));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.mode")).toString(), QStringLiteral("inline"));
        QCOMPARE(value(QStringLiteral("[!!window.__veltoPro.bar, window.__veltoPro.pinnedOpen, window.__veltoPro.minimized,"
                                      " window.__veltoPro.paused]")),
                 QJsonValue(QJsonArray{true, true, false, false}));
        QCOMPARE(pageTexts().first(), QStringLiteral("Paragraph number 0 · T:Paragraph number 0"));
        // A mode other than original is kept; a detached translated node is not counted.
        run(QStringLiteral("document.querySelector('p').remove()"));
        QCOMPARE(object(NativeDOM::reopenIfTranslated(QStringLiteral("fr"), QStringLiteral("blur"))).value(QStringLiteral("count")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.mode")).toString(), QStringLiteral("inline"));
    }

    void base64CarriesAnyText()
    {
        openWith(QStringLiteral("roundtrip"), QStringLiteral("<p>Hello world</p>"));
        const QString ticket = Uuid::create();
        run(NativeDOM::prepare(ticket, QStringLiteral("fr"), QStringLiteral("replace")));
        TestSupport::awaitTask(capture(ticket).collectForInjection(50));
        const QString text = QStringLiteral("中文 😀 a\u2028b \"q\" 'x' \\ </script> ${x}");
        QCOMPARE(TestSupport::awaitTask(capture(ticket).applyTranslations({text}, QStringLiteral("replace"), m_url)), 1);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.entries[0].translation")).toString(), text);
        QCOMPARE(pageTexts(), QStringList{text});
        // The same for the call forms' arguments.
        run(NativeDOM::failLanguage(m_url, ticket, text));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.languageError")).toString(), text);
    }

    void collectReplyTable()
    {
        openWith(QStringLiteral("collect"), QStringLiteral("<title>Ttl</title><html lang=de><p>Hello world</p><p>Bye now</p>"));
        const QString ticket = Uuid::create();
        const QString reply = run(*NativeDOM::collect(10, ticket));
        const QJsonObject parsed = QJsonDocument::fromJson(reply.toUtf8()).object();
        QCOMPARE(parsed.keys().size(), 6);
        QVERIFY(reply.startsWith(QStringLiteral("{\"v\":1,\"title\":\"Ttl\",\"url\":")));
        QCOMPARE(parsed.value(QStringLiteral("blocks")).toArray(), (QJsonArray{"Hello world", "Bye now"}));
        QCOMPARE(parsed.value(QStringLiteral("total")).toInt(), 2);
        // A segment that left the page is still reported in its place.
        run(QStringLiteral("document.querySelector('p').remove()"));
        const CapturedPage page = TestSupport::awaitTask(capture(ticket).collectForInjection(10));
        QCOMPARE(page.blocks.size(), 2);
        QCOMPARE(page.title, QStringLiteral("Ttl"));
        // A request identifier that is not a UUID never reaches the page.
        QCOMPARE(outcome([&]() -> QCoro::Task<int> {
                     co_return int((co_await capture(QStringLiteral("x');1;('")).collectForInjection(10)).blocks.size());
                 }()),
                 QStringLiteral("error:Injection failed: invalid request identifier"));
    }

    // A status, result or failure belongs to one request; completion is what the page counts.
    void statusOwnsRequestAndShowsRealCompletion()
    {
        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        const auto english = qScopeGuard([] { Localization::setCurrentLanguage(QStringLiteral("en")); });
        openWith(QStringLiteral("suite-status"), suitePage);
        const QString test = Uuid::create();
        const auto truth = [&](const QString& expression) { return value(expression).toBool(); };
        const auto push = [&](const QString& phase, const QString& text, const QString& ticket, bool progressOnly,
                              std::optional<double> fraction) {
            run(NativeDOM::updateStatus({phase, text, QString(), m_url, ticket, progressOnly, fraction}));
        };

        // Stage A: one request from reading to done.
        run(NativeDOM::prepare(test, QStringLiteral("zh-Hans"), QStringLiteral("replace")));
        const QJsonObject texts = NativeDOM::texts(QStringLiteral("zh-Hans"));
        QVERIFY(truth(QStringLiteral("!!window.__veltoPro.bar && window.__veltoPro.entries.length===0")));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ui.querySelector('.status-text').textContent")).toString(),
                 texts.value(QStringLiteral("Reading page…")).toString());
        QVERIFY(!run(*NativeDOM::collect(100, test)).contains(texts.value(QStringLiteral("Reading page…")).toString()));
        const QStringList blocks = QJsonDocument::fromJson(run(*NativeDOM::collect(100, test)).toUtf8())
                                       .object()
                                       .value(QStringLiteral("blocks"))
                                       .toVariant()
                                       .toStringList();
        QCOMPARE(blocks, (QStringList{"Save", "Hello", "world", "这是中文段落"}));
        push(QStringLiteral("translating"), QStringLiteral("正在翻译"), test, false, std::nullopt);
        QVERIFY(truth(QStringLiteral("window.__veltoPro.ui.querySelector('.status').getAttribute('aria-busy')==='true' && "
                                     "!window.__veltoPro.ui.querySelector('progress').hasAttribute('value')")));
        push(QStringLiteral("translating"), QStringLiteral("已处理第 1/2 块"), test, true, 0.5);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ui.querySelector('progress').value")).toDouble(), 0.5);
        run(QStringLiteral("window.__veltoPro.setMode('inline')"));
        QJsonObject payload{{QStringLiteral("ticket"), test},
                            {QStringLiteral("url"), m_url},
                            {QStringLiteral("style"), QStringLiteral("replace")},
                            {QStringLiteral("targetLanguage"), QStringLiteral("zh-Hans")},
                            {QStringLiteral("translations"), QJsonArray{QStringLiteral("保存")}}};
        object(BrowserScriptCapture::applyScript(payload));
        QVERIFY(truth(QStringLiteral("window.__veltoPro.status.phase==='translating' && "
                                     "document.getElementById('save').textContent==='Save · 保存'")));
        run(QStringLiteral("window.__veltoPro.ui.querySelector('[data-action=\"pause\"]').click()"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("paused"));
        run(QStringLiteral("window.__veltoPro.ui.querySelector('[data-action=\"pause\"]').click()"));
        QJsonArray translations, indices, revisions;
        for (int i = 0; i < blocks.size(); ++i) {
            translations.append(QStringLiteral("译") + blocks.at(i));
            indices.append(i);
            revisions.append(0);
        }
        payload.insert(QStringLiteral("translations"), translations);
        payload.insert(QStringLiteral("indices"), indices);
        payload.insert(QStringLiteral("revisions"), revisions);
        object(BrowserScriptCapture::applyScript(payload));
        QVERIFY(truth(QStringLiteral("window.__veltoPro.status.phase==='done' && "
                                     "window.__veltoPro.ui.querySelector('progress').hidden && "
                                     "document.getElementById('save').textContent==='Save · 译Save'")));
        push(QStringLiteral("translating"), QStringLiteral("Late progress"), test, true, 1.0);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("done"));

        // Stage B: a language change owns its own ticket.
        run(QStringLiteral("window.__veltoPro.changeLanguage('fr')"));
        const QString languageTicket = poll().value(QStringLiteral("ticket")).toString();
        QVERIFY(languageTicket.startsWith(QLatin1String("language-")));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ui.querySelector('.status-text').textContent")).toString(),
                 texts.value(QStringLiteral("Translating to ")).toString() + QStringLiteral("法语…"));
        push(QStringLiteral("failed"), QStringLiteral("Stale error"), test, false, std::nullopt);
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("translating"));
        run(NativeDOM::failLanguage(m_url, test, QStringLiteral("Stale")));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.status.phase")).toString(), QStringLiteral("translating"));
        run(NativeDOM::failLanguage(m_url, languageTicket, QStringLiteral("Service timeout")));
        QVERIFY(truth(QStringLiteral("window.__veltoPro.status.phase==='failed' && "
                                     "window.__veltoPro.ui.querySelector('.status-detail').textContent==='Service timeout' && "
                                     "!window.__veltoPro.ui.querySelector('[data-action=\"language-status\"]').hidden")));

        // Stage C: cancellation and retry.
        const QString cancelTicket = Uuid::create();
        run(NativeDOM::prepare(cancelTicket, QStringLiteral("en"), QStringLiteral("replace")));
        push(QStringLiteral("cancelled"), QStringLiteral("翻译已取消"), cancelTicket, false, std::nullopt);
        QVERIFY(truth(QStringLiteral("window.__veltoPro.status.phase==='cancelled' && window.__veltoPro.paused && "
                                     "!window.__veltoPro.active")));
        run(QStringLiteral("window.__veltoPro.ui.querySelector('[data-action=\"language-status\"]').click()"));
        QCOMPARE(poll().value(QStringLiteral("cmd")).toString(), QStringLiteral("retry"));
    }

    // A language change in the bar owns a ticket of its own; answers of the replaced request or for
    // a language the user has left are refused.
    void barLanguageChangeAndStaleResponses()
    {
        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        const auto english = qScopeGuard([] { Localization::setCurrentLanguage(QStringLiteral("en")); });
        openWith(QStringLiteral("suite-language"), suitePage);
        const QString test = Uuid::create();
        const QStringList blocks = QJsonDocument::fromJson(run(*NativeDOM::collect(100, test)).toUtf8())
                                       .object()
                                       .value(QStringLiteral("blocks"))
                                       .toVariant()
                                       .toStringList();
        QStringList translated;
        for (const QString& block : blocks)
            translated.append(QStringLiteral("译") + block);
        const auto apply = [&](const QString& ticket, const QStringList& texts, const QString& target,
                               const QJsonValue& indices = QJsonValue::Undefined,
                               const QJsonValue& revisions = QJsonValue::Undefined) {
            QJsonObject payload{{QStringLiteral("ticket"), ticket},
                                {QStringLiteral("url"), m_url},
                                {QStringLiteral("style"), QStringLiteral("replace")},
                                {QStringLiteral("translations"), QJsonArray::fromStringList(texts)},
                                {QStringLiteral("targetLanguage"), target}};
            if (!indices.isUndefined())
                payload.insert(QStringLiteral("indices"), indices);
            if (!revisions.isUndefined())
                payload.insert(QStringLiteral("revisions"), revisions);
            return object(BrowserScriptCapture::applyScript(payload));
        };
        apply(test, translated, QStringLiteral("zh-Hans"));
        run(QStringLiteral("window.__veltoPro && window.__veltoPro.toolbar(); 'ok'"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ui.querySelector('select').value")).toString(), QStringLiteral("zh-Hans"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ui.querySelector('select').options.length")).toInt(), 19);
        run(QStringLiteral("window.__veltoPro.setMode('inline'); const select = window.__veltoPro.ui.querySelector('select');"
                           " select.value = 'fr'; select.dispatchEvent(new Event('change', {bubbles: true})); true"));
        const QJsonObject p1 = poll();
        QCOMPARE(p1.value(QStringLiteral("cmd")).toString(), QStringLiteral("language:fr"));
        QCOMPARE(p1.value(QStringLiteral("targetLanguage")).toString(), QStringLiteral("fr"));
        QCOMPARE(value(QStringLiteral("document.getElementById('save').textContent")).toString(), QStringLiteral("Save"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.mode")).toString(), QStringLiteral("inline"));
        const QStringList offered = p1.value(QStringLiteral("texts")).toVariant().toStringList();
        QCOMPARE(offered, blocks);
        QCOMPARE(apply(test, {QStringLiteral("旧译文")}, QStringLiteral("zh-Hans")).value(QStringLiteral("cancelled")).toBool(), true);
        QStringList french;
        for (const QString& text : offered)
            french.append(QStringLiteral("FR ") + text);
        apply(p1.value(QStringLiteral("ticket")).toString(), french, QStringLiteral("fr"), p1.value(QStringLiteral("indices")),
              p1.value(QStringLiteral("revisions")));
        QCOMPARE(value(QStringLiteral("document.getElementById('save').textContent")).toString(), QStringLiteral("Save · FR Save"));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.languagePending")).toBool(true), false);

        run(QStringLiteral("window.__veltoPro.changeLanguage('en'); window.__veltoPro.changeLanguage('ja'); true"));
        const QJsonObject p2 = poll();
        QCOMPARE(p2.value(QStringLiteral("cmd")).toString(), QStringLiteral("language:ja"));
        QCOMPARE(poll().value(QStringLiteral("cmd")).toString(QStringLiteral("x")), QString());
        const QString p2Ticket = p2.value(QStringLiteral("ticket")).toString();
        QCOMPARE(apply(p2Ticket, {QStringLiteral("wrong language")}, QStringLiteral("en"), QJsonArray{0}, QJsonArray{0})
                     .value(QStringLiteral("cancelled"))
                     .toBool(),
                 true);
        run(NativeDOM::failLanguage(m_url, p2Ticket, QStringLiteral("Fixture failure")));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.ui.querySelector('[data-action=\"language-status\"]').textContent"))
                     .toString(),
                 QStringLiteral("重试"));
        run(QStringLiteral("window.__veltoPro.ui.querySelector('[data-action=\"language-status\"]').click(); true"));
        QVERIFY(value(QStringLiteral("window.__veltoPro.languagePending && !window.__veltoPro.paused && "
                                     "document.getElementById('input').value==='draft'"))
                    .toBool());
        run(NativeDOM::failLanguage(m_url, p2Ticket, QStringLiteral("Stale failure")));
        QCOMPARE(value(QStringLiteral("window.__veltoPro.languageError")).toString(QStringLiteral("x")), QString());
    }

    // Text the page changes or adds after the translation is offered again; a poll keeps nothing in
    // flight, so a failed request is retried by the next one.
    void dynamicTextAndFailedRequestAreRetried()
    {
        openWith(QStringLiteral("suite-dynamic"), suitePage);
        const QString test = Uuid::create();
        const CapturedPage page = TestSupport::awaitTask(capture(test).collectForInjection(100));
        QStringList translated;
        for (const CapturedBlock& block : page.blocks)
            translated.append(QStringLiteral("译") + block.text);
        QCOMPARE(TestSupport::awaitTask(capture(test).applyTranslations(translated, QStringLiteral("replace"), m_url,
                                                                        std::nullopt, std::nullopt, std::nullopt,
                                                                        QStringLiteral("zh-Hans"))),
                 4);
        run(QStringLiteral("document.getElementById('save').firstChild.nodeValue = 'Submit';"
                           " document.body.appendChild(Object.assign(document.createElement('p'), {textContent: 'Dynamic content'})); true"));
        QTRY_VERIFY(value(QStringLiteral("window.__veltoPro.dirty")).toBool());
        const QJsonObject first = poll();
        const QJsonObject second = poll();
        for (const char* key : {"indices", "texts", "revisions"})
            QCOMPARE(first.value(QLatin1String(key)), second.value(QLatin1String(key)));
        QCOMPARE(ints(first.value(QStringLiteral("indices"))), (QList<int>{0, 4}));
        QCOMPARE(first.value(QStringLiteral("texts")).toVariant().toStringList(), (QStringList{"Submit", "Dynamic content"}));
        QCOMPARE(ints(first.value(QStringLiteral("revisions"))), (QList<int>{1, 0}));
        QStringList fresh;
        for (const QString& text : first.value(QStringLiteral("texts")).toVariant().toStringList())
            fresh.append(QStringLiteral("新") + text);
        QCOMPARE(TestSupport::awaitTask(capture(test).applyTranslations(
                     fresh, QStringLiteral("replace"), m_url, std::nullopt, ints(first.value(QStringLiteral("indices"))),
                     ints(first.value(QStringLiteral("revisions"))), QStringLiteral("zh-Hans"))),
                 2);
        QCOMPARE(value(QStringLiteral("document.getElementById('save').textContent")).toString(), QStringLiteral("新Submit"));
        QCOMPARE(pageTexts().last(), QStringLiteral("新Dynamic content"));
        QCOMPARE(value(QStringLiteral("document.getElementById('cn').textContent")).toString(), QStringLiteral("译这是中文段落"));
    }
};

QTEST_GUILESS_MAIN(TestPageProtocol)
#include "tst_PageProtocol.moc"
