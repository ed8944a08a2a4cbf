// The page object in a real headless Chromium, in the product's isolated world, on fixture pages
// served over loopback: which text nodes become segments, scans, rendering in every mode, the
// hover tip, the change observer, and installing over an object that is already there.
#include "Capture/Web/NativeDOM.h"
#include "Platform/Linux/CdpPage.h"
#include "Util/Localization.h"

#include "support/HeadlessChromium.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QTest>

using Platform::CdpPage;

namespace {

// A value that is not an array gives an empty list, and an element that is not a string becomes an
// empty string, so a wrong type shows up in the comparison instead of stopping the test.
QStringList strings(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        out.append(item.toString());
    return out;
}

} // namespace

// One browser serves all tests and is started once, while the tests open their own pages. The
// helpers reach the page from two sides: js() runs where the installed object lives, page() runs
// as the page's own script. Both see the same DOM but not each other's global variables, so the
// tests can tell the object's changes from the page's.
class TestPageObject : public QObject {
    Q_OBJECT

    HeadlessChromium m_browser;

    // Opens a page with `body`, installs the object (English texts) and returns nothing.
    void openWith(const QString& name, const QString& body, int width = 1000, int height = 700)
    {
        // The installer has to run after the page is open, because a new document starts with a
        // fresh window that has no object.
        m_browser.open(m_browser.serve(name, body), width, height);
        install();
    }
    void install(const QString& language = QStringLiteral("en"))
    {
        // The language is passed explicitly, so the labels do not depend on the current language
        // that installerIsFilledPerLanguage switches.
        m_browser.eval(NativeDOM::install(language));
    }
    QJsonValue js(const QString& expression) { return m_browser.eval(expression); }
    // Edits made from here are the page's own in the eyes of the object. Variables set by a
    // fixture's script, such as window.clicks, can be read only from this side, and
    // window.__veltoPro only through js().
    QJsonValue page(const QString& expression) { return m_browser.eval(expression, CdpPage::World::main); }
    // The sources are trimmed, so the whitespace around a node's text does not enter the
    // comparisons.
    QStringList sources() { return strings(m_browser.json(QStringLiteral("window.__veltoPro.entries.map(e => e.source.trim())"))); }

    // Gives entry i the translation and renders it in `mode`, as an applied result would.
    void translate(const QStringList& translations, const QString& mode)
    {
        // QJsonDocument writes only arrays and objects, so a text is wrapped in a one-element
        // array and the brackets are cut off again: ["Haut"] becomes "Haut" with its quotes. The
        // result is a correctly escaped JavaScript literal.
        QStringList quoted;
        for (const QString& text : translations)
            quoted.append(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
        // A scan must have run first, and there may not be more translations than entries, since
        // the texts are assigned by index. The object is made active before setMode renders. Both
        // placeholders are filled by one arg call, so a percent sign with a digit inside a
        // translation is not taken for a placeholder.
        js(QStringLiteral("(() => { const S = window.__veltoPro; const t = [%1];"
                          " t.forEach((text, i) => { S.entries[i].translation = text; });"
                          " S.active = true; S.setMode('%2'); })()")
               .arg(quoted.join(QLatin1Char(',')), mode));
    }

private Q_SLOTS:
    // If the browser does not start, this fails and QTest skips the tests, so none of them runs
    // without a page.
    void initTestCase() { QVERIFY(m_browser.start()); }
    void cleanupTestCase() { m_browser.stop(); }

    void installerIsFilledPerLanguage()
    {
        const QString english = NativeDOM::install(QStringLiteral("en"));
        const QString chinese = NativeDOM::install(QStringLiteral("zh-Hans"));
        QVERIFY(!english.contains(QStringLiteral("__VELTO_")));
        // The English text is itself the key, so in English the table maps it to itself. The other
        // languages keep the key and change only the value.
        QVERIFY(english.contains(QStringLiteral("\"Translation complete · \":\"Translation complete · \"")));
        QVERIFY(chinese.contains(QStringLiteral("\"Translation complete · \":\"翻译完成 · \"")));
        QVERIFY(chinese.contains(QStringLiteral("{\"code\":\"fr\",\"name\":\"法语\"}")));
        // Keys joined to numbers keep their spaces in every language.
        QVERIFY(chinese.contains(QStringLiteral("\" segments\":\" 段\"")));
        // The counts are pinned: adding or removing an interface text or a target language means
        // changing the number here too.
        QCOMPARE(NativeDOM::textKeys().size(), 51);
        QCOMPARE(NativeDOM::languageOptions(QStringLiteral("en")).size(), 18);
        // The same text again for the same language, and another one after the language changed.
        QCOMPARE(NativeDOM::install(QStringLiteral("en")), english);
        // Without an argument the installer follows the current language. Going to Chinese and
        // back shows that a script built earlier is not handed out after the language has changed.
        Localization::setCurrentLanguage(QStringLiteral("zh-Hans"));
        QCOMPARE(NativeDOM::install(), chinese);
        Localization::setCurrentLanguage(QStringLiteral("en"));
        QCOMPARE(NativeDOM::install(), english);
    }

    void segments_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected");
        // Two characters in front of these 5998 give exactly 6000, and three give 6001. The spaces
        // around the first text do not count, so the limit applies to the trimmed text.
        const QString longText = QString(5998, QLatin1Char('x'));
        // Segments are single text nodes, not paragraphs: the bold word splits the sentence into
        // three.
        QTest::newRow("one paragraph, three nodes")
            << QStringLiteral("<p>Hello <b>world</b> again</p>")
            << QStringList{QStringLiteral("Hello"), QStringLiteral("world"), QStringLiteral("again")};
        // The node between the two elements trims to the single letter "a", which is too short to
        // become a segment.
        QTest::newRow("a lone letter between elements")
            << QStringLiteral("<p><b>Bold</b> a <i>Italic</i></p>") << QStringList{QStringLiteral("Bold"), QStringLiteral("Italic")};
        QTest::newRow("6000 units taken, 6001 not")
            << QStringLiteral("<p>  Ab%1  </p><p>Abc%1</p>").arg(longText) << QStringList{QStringLiteral("Ab") + longText};
        // A text is dropped when it begins with an address, in upper or lower case, or contains an
        // e-mail address. An address further inside a sentence does no harm, and neither does an @
        // with spaces around it.
        QTest::newRow("addresses and e-mail")
            << QStringLiteral("<p>http://example.com/a</p><p>HTTPS://EXAMPLE.COM</p><p>Www.example.com page</p>"
                              "<p>ann@example.com wrote</p><p>Visit www.example.com today</p><p>a @ b. c</p>")
            << QStringList{QStringLiteral("Visit www.example.com today"), QStringLiteral("a @ b. c")};
        // Digits and punctuation alone give nothing to translate, but one word among them is
        // enough to keep the whole text.
        QTest::newRow("no letter")
            << QStringLiteral("<p>12345</p><p>—</p><p>12 cats</p>") << QStringList{QStringLiteral("12 cats")};
        // Capitals alone do not decide: ABC stays while API and SCAC go. Capitals mixed with
        // digits, as in AB1 and AB12-X, go as well. Case matters, since Api and ab1 are kept.
        QTest::newRow("code-like tokens")
            << QStringLiteral("<p>ABC</p><p>AB1</p><p>API</p><p>Api</p><p>AB12-X</p><p>SCAC</p><p>ab1</p>")
            << QStringList{QStringLiteral("ABC"), QStringLiteral("Api"), QStringLiteral("ab1")};
        // The whole text has to look like a file name, so a space keeps "annual report.pdf". Upper
        // case makes no difference, and a .txt name is not among those dropped.
        QTest::newRow("file names")
            << QStringLiteral("<p>report.pdf</p><p>DATA.JSON</p><p>annual report.pdf</p><p>notes.txt</p>")
            << QStringList{QStringLiteral("annual report.pdf"), QStringLiteral("notes.txt")};
        // The values of the attributes count, not just their presence: contenteditable="false" and
        // translate="yes" leave the text in. The refusal reaches nested elements, as "Name" inside
        // the bold element shows.
        QTest::newRow("skipped elements")
            << QStringLiteral("<pre>Pre text</pre><p><code>Code text</code></p><textarea>Area text</textarea>"
                              "<div contenteditable>Editable text</div><div contenteditable=\"false\">Fixed text</div>"
                              "<p translate=\"no\">Brand <b>Name</b></p><p translate=\"yes\">Open text</p>"
                              "<div data-velto-pro-ui><p>Our own text</p></div><noscript>No script</noscript>"
                              "<svg><text x=\"10\" y=\"10\">Svg text</text></svg>")
            << QStringList{QStringLiteral("Fixed text"), QStringLiteral("Open text")};
        // Hiding by an ancestor counts too, as with "Inner text". Only full transparency hides a
        // text, so opacity 0.5 is still collected.
        QTest::newRow("hidden parents")
            << QStringLiteral("<p style=\"display:none\">Gone text</p><p style=\"visibility:hidden\">Hidden text</p>"
                              "<p style=\"opacity:0\">Clear text</p><div style=\"display:none\"><p>Inner text</p></div>"
                              "<p style=\"opacity:0.5\">Faint text</p>")
            << QStringList{QStringLiteral("Faint text")};
        QTest::newRow("navigation, menus and closed options kept")
            << QStringLiteral("<nav><a href=\"#\">Home page</a></nav><ul role=\"menu\"><li role=\"menuitem\">Menu item</li></ul>"
                              "<select><option>First choice</option><option>Second choice</option></select>")
            << QStringList{QStringLiteral("Home page"), QStringLiteral("Menu item"), QStringLiteral("First choice"),
                           QStringLiteral("Second choice")};
    }
    void segments()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, expected);
        openWith(QStringLiteral("segments"), body);
        // The limit of 2000 is far above what these fixtures hold, so a missing text was filtered
        // out and not cut off.
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        QCOMPARE(sources(), expected);
        // A scan has taken in all there is, so it leaves the object marked as up to date.
        QCOMPARE(js(QStringLiteral("window.__veltoPro.dirty")).toBool(), false);
    }

    void scansKeepNumberingAndFollowEdits()
    {
        QString body;
        for (int i = 0; i < 1000; ++i)
            body += QStringLiteral("<p>Item %1</p>").arg(i);
        openWith(QStringLiteral("thousand"), body);
        // The argument limits the total number of entries, not the new ones per call. A second
        // scan(400) therefore adds nothing, and scan(2000) continues with the remaining 600.
        js(QStringLiteral("window.__veltoPro.scan(400)"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.entries.length")).toInt(), 400);
        js(QStringLiteral("window.__veltoPro.scan(400)"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.entries.length")).toInt(), 400);
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.entries.length")).toInt(), 1000);
        // The later scan appended its entries behind the first 400, so the index still matches the
        // item number.
        QCOMPARE(js(QStringLiteral("window.__veltoPro.entries[400].source")).toString(), QStringLiteral("Item 400"));

        // The page rewrites a translated node: its new text becomes the source, at a new revision.
        translate({QStringLiteral("Article 0")}, QStringLiteral("replace"));
        // Clears the flag by hand, so that the true found after the next line can only come from
        // the page's edit.
        js(QStringLiteral("window.__veltoPro.dirty = false"));
        page(QStringLiteral("document.querySelector('p').firstChild.nodeValue = 'Changed item'"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.dirty")).toBool(), true);
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        // The old translation belonged to the old text, so it is emptied. source and written both
        // take over the new text, and the revision moves on to tell this text from the earlier
        // one.
        QCOMPARE(m_browser.json(QStringLiteral("(({source, written, translation, revision}) => ({source, written, translation, revision}))"
                                               "(window.__veltoPro.entries[0])")),
                 QJsonValue(QJsonObject{{QStringLiteral("source"), QStringLiteral("Changed item")},
                                        {QStringLiteral("written"), QStringLiteral("Changed item")},
                                        {QStringLiteral("translation"), QString()},
                                        {QStringLiteral("revision"), 1}}));
        // A node that left the page keeps its place.
        page(QStringLiteral("document.querySelectorAll('p')[1].remove()"));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        // Entries are addressed by index, so removing one would shift all those after it and
        // attach translations to the wrong nodes.
        QCOMPARE(js(QStringLiteral("window.__veltoPro.entries.length")).toInt(), 1000);
        QCOMPARE(js(QStringLiteral("window.__veltoPro.entries[1].source")).toString(), QStringLiteral("Item 1"));
    }

    void scanStopsAfterSixtyThousandNodes_data()
    {
        QTest::addColumn<int>("fillers");
        QTest::addColumn<int>("found");
        // The fillers come first and the words last: 59999 fillers put the words at place 60000,
        // which is still visited, and one more filler pushes them out.
        QTest::newRow("last node is the 60000th") << 59999 << 1;
        QTest::newRow("last node is the 60001st") << 60000 << 0;
    }
    void scanStopsAfterSixtyThousandNodes()
    {
        QFETCH(int, fillers);
        QFETCH(int, found);
        openWith(QStringLiteral("budget"), QString());
        // The text nodes are created by script because a parser would merge neighbouring text into
        // one node. A "1" has no letter and never becomes an entry, yet it uses up the budget. The
        // counts fit only if text nodes alone are counted, not the div or the paragraph.
        js(QStringLiteral("(() => { document.body.replaceChildren(); const div = document.createElement('div');"
                          " for (let i = 0; i < %1; ++i) div.appendChild(document.createTextNode('1'));"
                          " document.body.appendChild(div); const p = document.createElement('p');"
                          " p.textContent = 'Last words'; document.body.appendChild(p); })()")
               .arg(fillers));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.entries.length")).toInt(), found);
    }

    void renderingByMode()
    {
        // The first text has spaces before it and a line break after it, which shows in the modes
        // below whether the surrounding whitespace survives.
        openWith(QStringLiteral("modes"), QStringLiteral("<p id=\"a\">  Hello\n</p><p id=\"b\">World</p>"));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        QCOMPARE(sources(), (QStringList{QStringLiteral("Hello"), QStringLiteral("World")}));
        const QString texts = QStringLiteral("[...document.querySelectorAll('p')].map(p => p.textContent)");
        const QString spans = QStringLiteral("document.querySelectorAll('.velto-pro-blur-t').length");
        translate({QStringLiteral("Bonjour"), QStringLiteral("Monde")}, QStringLiteral("replace"));
        // Back and forth through every mode, twice: nothing accumulates.
        for (int round = 0; round < 2; ++round) {
            js(QStringLiteral("window.__veltoPro.setMode('replace')"));
            // Only the words are exchanged. The leading spaces and the line break of the source
            // stay around the translation.
            QCOMPARE(strings(m_browser.json(texts)), (QStringList{QStringLiteral("  Bonjour\n"), QStringLiteral("Monde")}));
            js(QStringLiteral("window.__veltoPro.setMode('original')"));
            QCOMPARE(strings(m_browser.json(texts)), (QStringList{QStringLiteral("  Hello\n"), QStringLiteral("World")}));
            // Both modes leave the original node as it is and add the translation after it with a
            // separator, so their text content is the same.
            for (const QString& mode : {QStringLiteral("inline"), QStringLiteral("blockquote")}) {
                js(QStringLiteral("window.__veltoPro.setMode('%1')").arg(mode));
                QCOMPARE(strings(m_browser.json(texts)),
                         (QStringList{QStringLiteral("  Hello\n · Bonjour"), QStringLiteral("World · Monde")}));
            }
            js(QStringLiteral("window.__veltoPro.setMode('blur')"));
            QCOMPARE(js(spans).toInt(), 2);
            // The blurred translation sits in a span of its own without a separator, so the two
            // texts run together in the text content.
            QCOMPARE(strings(m_browser.json(texts)), (QStringList{QStringLiteral("  Hello\nBonjour"), QStringLiteral("WorldMonde")}));
            js(QStringLiteral("window.__veltoPro.setMode('hover')"));
            // Hover mode puts nothing into the paragraphs, so the spans of the blur mode before it
            // have to be gone.
            QCOMPARE(js(spans).toInt(), 0);
            QCOMPARE(strings(m_browser.json(texts)), (QStringList{QStringLiteral("  Hello\n"), QStringLiteral("World")}));
        }
        // An unknown mode changes nothing.
        js(QStringLiteral("window.__veltoPro.setMode('inline'); window.__veltoPro.setMode('bold')"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.mode")).toString(), QStringLiteral("inline"));

        // The page rewrites a rendered node: every later reset and render leaves the page's text.
        page(QStringLiteral("document.getElementById('b').firstChild.nodeValue = 'Page text'"));
        // No scan runs in between, so the entry has not been renewed. Even so, neither "World" nor
        // "Monde" may be written over the text the page has put there.
        for (const QString& mode : {QStringLiteral("replace"), QStringLiteral("original"), QStringLiteral("blur")})
            js(QStringLiteral("window.__veltoPro.setMode('%1')").arg(mode));
        QCOMPARE(js(QStringLiteral("document.getElementById('b').textContent")).toString(), QStringLiteral("Page text"));
    }

    void blurSpans()
    {
        // The fixture counts clicks twice, on the paragraph and on the document, so a click on the
        // text that reaches the page adds 2 and one that is held back adds 0.
        openWith(QStringLiteral("blur"),
                 QStringLiteral("<p id=\"a\">Hello there</p><select><option>Pick one</option></select>"
                                "<script>window.clicks = 0; document.addEventListener('click', () => ++window.clicks);"
                                " document.getElementById('a').addEventListener('click', () => ++window.clicks);</script>"));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        translate({QStringLiteral("Bonjour"), QStringLiteral("Choisir")}, QStringLiteral("blur"));
        // The option shows no translation in this mode.
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('.velto-pro-blur-t').length")).toInt(), 1);
        // The values are, in order: the span directly follows its source node, its title, its mark
        // as our own element, its text and the blur in effect.
        QCOMPARE(m_browser.json(QStringLiteral("(s => [s.previousSibling === window.__veltoPro.entries[0].node, s.title,"
                                               " s.hasAttribute('data-velto-pro-ui'), s.textContent, getComputedStyle(s).filter])"
                                               "(document.querySelector('.velto-pro-blur-t'))")),
                 QJsonValue(QJsonArray{true, QStringLiteral("Hover or click to reveal the translation"), true,
                                       QStringLiteral("Bonjour"), QStringLiteral("blur(4.5px)")}));
        // However many spans there are, they share a single style element, marked as our own.
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('#velto-pro-blur-style[data-velto-pro-ui]').length")).toInt(), 1);

        // The centre of the span in window coordinates, which is where the simulated clicks go.
        const QJsonArray box = m_browser.json(QStringLiteral("(r => [r.x + r.width / 2, r.y + r.height / 2])"
                                                             "(document.querySelector('.velto-pro-blur-t').getBoundingClientRect())"))
                                   .toArray();
        const QString revealed = QStringLiteral("document.querySelector('.velto-pro-blur-t').classList.contains('velto-pro-revealed')");
        m_browser.click(box.at(0).toDouble(), box.at(1).toDouble());
        QCOMPARE(js(revealed).toBool(), true);
        // The second click on the same spot hides the translation again, so the click is a toggle.
        m_browser.click(box.at(0).toDouble(), box.at(1).toDouble());
        QCOMPARE(js(revealed).toBool(), false);
        // Revealing a translation must not trigger the page: neither the paragraph's listener nor
        // the document's has seen the two clicks.
        QCOMPARE(page(QStringLiteral("window.clicks")).toInt(), 0);
        // A click beside the span still reaches the page.
        const QJsonArray text = m_browser.json(QStringLiteral("(r => [r.x + 5, r.y + r.height / 2])(document.getElementById('a').getBoundingClientRect())")).toArray();
        // Five pixels from the left edge lies on "Hello there" itself, ahead of the span that
        // follows it.
        m_browser.click(text.at(0).toDouble(), text.at(1).toDouble());
        QCOMPARE(page(QStringLiteral("window.clicks")).toInt(), 2);
    }

    void hoverTip()
    {
        // The second paragraph is fixed to the bottom-right corner, where a tip placed beside the
        // pointer would leave the window.
        openWith(QStringLiteral("hover"),
                 QStringLiteral("<p id=\"top\">Top text <b>Bold part</b> tail text</p>"
                                "<p id=\"corner\" style=\"position:fixed;right:0;bottom:0;margin:0;width:60px\">Corner text</p>"));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        QCOMPARE(sources(), (QStringList{QStringLiteral("Top text"), QStringLiteral("Bold part"), QStringLiteral("tail text"),
                                         QStringLiteral("Corner text")}));
        translate({QStringLiteral("Haut"), QStringLiteral("Gras"), QStringLiteral("fin"), QStringLiteral("Coin")}, QStringLiteral("hover"));
        // Yields null while no tip exists. Otherwise the places are: 0 display, 1 text, 2 the
        // rectangle as left, top, right, bottom, 3 background colour, 4 whether it is marked as
        // our own, 5 whether it hangs directly on the document element.
        const QString tip = QStringLiteral("(t => t && [t.style.display, t.textContent, (r => [r.left, r.top, r.right, r.bottom])"
                                           "(t.getBoundingClientRect()), getComputedStyle(t).backgroundColor,"
                                           " t.hasAttribute('data-velto-pro-ui'), t.parentElement === document.documentElement])"
                                           "(window.__veltoPro.tip)");
        // Despite its name, the point lies 3 pixels from the left edge at half height, so that it
        // falls on the first words. It is rounded to whole pixels, because the tip's position is
        // compared exactly with it.
        const auto centre = [this](const QString& selector) {
            const QJsonArray r = m_browser.json(QStringLiteral("(r => [r.x + 3, r.y + r.height / 2])(document.querySelector('%1').getBoundingClientRect())").arg(selector)).toArray();
            return QPointF(qRound(r.at(0).toDouble()), qRound(r.at(1).toDouble()));
        };
        QPointF at = centre(QStringLiteral("#top"));
        m_browser.mouse(QStringLiteral("mouseMoved"), at.x(), at.y());
        QJsonArray shown = m_browser.json(tip).toArray();
        QCOMPARE(shown.at(0).toString(), QStringLiteral("block"));
        // The tip joins the translations of the text nodes that belong directly to the element
        // under the pointer. "Gras" belongs to the bold element inside and is left out here.
        QCOMPARE(shown.at(1).toString(), QStringLiteral("Haut fin"));
        // The tip opens 12 pixels to the right of the pointer when there is room.
        QCOMPARE(shown.at(2).toArray().at(0).toDouble(), at.x() + 12);
        QCOMPARE(shown.at(3).toString(), QStringLiteral("rgba(255, 255, 255, 0.9)"));
        QVERIFY(shown.at(4).toBool() && shown.at(5).toBool());
        at = centre(QStringLiteral("#top b"));
        m_browser.mouse(QStringLiteral("mouseMoved"), at.x(), at.y());
        QCOMPARE(m_browser.json(tip).toArray().at(1).toString(), QStringLiteral("Gras"));

        // Near the bottom-right corner the tip stays 8 px inside the window.
        m_browser.emulateMedia(QStringLiteral("dark"));
        // The colour scheme is switched before this move, so the tip shown by it already has the
        // dark colours checked below.
        m_browser.mouse(QStringLiteral("mouseMoved"), 995, 695);
        shown = m_browser.json(tip).toArray();
        QCOMPARE(shown.at(1).toString(), QStringLiteral("Coin"));
        const QJsonArray rect = shown.at(2).toArray();
        // At 995 the usual place would be 1007, outside the 1000 pixel window. The left edge goes
        // back to 620 although "Coin" is short, so the room kept free does not depend on the text.
        QCOMPARE(rect.at(0).toDouble(), 1000.0 - 380);
        // The bottom edge ends at 692, 8 pixels above the lower edge of the 700 pixel window.
        QCOMPARE(rect.at(3).toDouble(), 700.0 - 8);
        QCOMPARE(shown.at(3).toString(), QStringLiteral("rgba(38, 38, 42, 0.88)"));

        // Off translated text, in another mode, or inactive: hidden.
        m_browser.mouse(QStringLiteral("mouseMoved"), 500, 400);
        QCOMPARE(m_browser.json(tip).toArray().at(0).toString(), QStringLiteral("none"));
        // Shows the tip again first, so that the check after switching the object off finds it
        // hidden for that reason.
        m_browser.mouse(QStringLiteral("mouseMoved"), 995, 695);
        js(QStringLiteral("window.__veltoPro.active = false"));
        // The handler decides on a pointer move, so the mouse goes one pixel further after the
        // flag has changed.
        m_browser.mouse(QStringLiteral("mouseMoved"), 996, 695);
        QCOMPARE(m_browser.json(tip).toArray().at(0).toString(), QStringLiteral("none"));
    }

    void observerIgnoresOurOwnWork()
    {
        openWith(QStringLiteral("observer"), QStringLiteral("<p id=\"a\">Hello there</p><p id=\"b\">Second line</p>"));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        translate({QStringLiteral("Bonjour"), QStringLiteral("Deuxième")}, QStringLiteral("replace"));
        const QString dirty = QStringLiteral("window.__veltoPro.dirty");
        // Writing the translations into the text nodes changes the document as much as a page edit
        // would, yet it must not ask for another scan.
        QCOMPARE(js(dirty).toBool(), false);
        // Our writes in every mode, the bar and the tip.
        for (const QString& mode : {QStringLiteral("blur"), QStringLiteral("inline"), QStringLiteral("original"), QStringLiteral("replace")})
            js(QStringLiteral("window.__veltoPro.setMode('%1')").arg(mode));
        js(QStringLiteral("window.__veltoPro.toolbar(); window.__veltoPro.setStatus('translating', 'Working', '', 0.5)"));
        // The page changing something inside our own marked elements in the body.
        js(QStringLiteral("window.__veltoPro.setMode('blur')"));
        // The change comes from the page but lies inside a marked span, so it is not page text and
        // does not count.
        page(QStringLiteral("document.querySelector('.velto-pro-blur-t').textContent = 'Changed by the page'"));
        QCOMPARE(js(dirty).toBool(), false);
        // The page's own changes: added elements and changed text.
        page(QStringLiteral("document.body.appendChild(document.createElement('p')).textContent = 'New paragraph'"));
        QCOMPARE(js(dirty).toBool(), true);
        // Takes in the new paragraph and clears the flag, so that the text edit below is tested on
        // its own.
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        QCOMPARE(js(dirty).toBool(), false);
        // In blur mode the page's text node is still the first child, since the span comes after
        // it. The edit therefore meets page text.
        page(QStringLiteral("document.getElementById('a').firstChild.nodeValue = 'Page edit'"));
        QCOMPARE(js(dirty).toBool(), true);
    }

    void installingAgain()
    {
        openWith(QStringLiteral("again"), QStringLiteral("<p>Hello there</p><p>Second line</p>"));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        translate({QStringLiteral("Bonjour"), QStringLiteral("Deuxième")}, QStringLiteral("inline"));
        // The marker is a property the installer does not know, and window.keep holds the same
        // object. If the two are still identical later, the object was kept or its contents were
        // carried over, not started afresh.
        js(QStringLiteral("(S => { S.ticket = 'T1'; S.marker = {}; window.keep = S.marker; S.toolbar(); S.setMinimized(true, false); })(window.__veltoPro)"));
        const QString state = QStringLiteral(
            "(S => [S.marker === window.keep, S.version, S.locale, S.ticket, S.mode, S.minimized, S.entries.length,"
            " document.querySelectorAll('[data-velto-pro-ui]').length, document.querySelector('p').textContent,"
            " S.ui.querySelector('.mini-mode').textContent])(window.__veltoPro)");
        const QJsonValue before = m_browser.json(state);
        // Installing the same version in the same language again is without effect: the whole
        // snapshot, taken with the bar minimized, has to come out equal.
        install();
        QCOMPARE(m_browser.json(state), before);

        // Another interface language relabels the bar, keeps the translations and the capsule.
        install(QStringLiteral("zh-Hans"));
        // Only the locale and the label of the capsule differ from the snapshot before. The count
        // of 1 for our own elements means that relabelling has not left a second bar behind.
        QCOMPARE(m_browser.json(state),
                 QJsonValue(QJsonArray{true, 10, QStringLiteral("zh-Hans"), QStringLiteral("T1"), QStringLiteral("inline"), true, 2,
                                       1, QStringLiteral("Hello there · Bonjour"), QStringLiteral("双语")}));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.languages.find(l => l.code === 'de').name")).toString(), QStringLiteral("德语"));
        // An unknown key comes back unchanged, so a missing translation shows English text and not
        // an empty label.
        QCOMPARE(js(QStringLiteral("window.__veltoPro.t('Blur') + window.__veltoPro.t('No such key')")).toString(),
                 QStringLiteral("模糊No such key"));
    }

    void upgradingAnOlderObject_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("oldHoverCallsAfter");
        // The two rows differ only in the version number written into the object, which decides
        // whether the installer removes the old pointer listener.
        QTest::newRow("version 3: its hover listener goes") << 3 << 0;
        QTest::newRow("version 2: its hover listener stays") << 2 << 1;
    }
    void upgradingAnOlderObject()
    {
        QFETCH(int, version);
        QFETCH(int, oldHoverCallsAfter);
        openWith(QStringLiteral("upgrade"), QStringLiteral("<p id=\"a\">Hello there</p><p>Second line</p>"));
        js(QStringLiteral("window.__veltoPro.scan(2000)"));
        translate({QStringLiteral("Bonjour"), QStringLiteral("Deuxième")}, QStringLiteral("replace"));
        // Turns the installed object into an older one: it fills in the state that has to survive,
        // replaces the hover handler with one that counts its calls and lowers the version. The
        // real handler is removed before S.hoverHandler is overwritten, since removeEventListener
        // needs the very same function.
        js(QStringLiteral(
               "(S => { S.ticket = 'T7'; S.targetLanguage = 'fr'; S.paused = true; S.commands = ['summary'];"
               " S.customPos = {x: 40, y: 50}; S.toolbar(); S.setMinimized(true, true); S.setStatus('done', 'Done', '');"
               " window.oldObserver = S.observer;"
               " document.removeEventListener('pointermove', S.hoverHandler);"
               " window.oldHoverCalls = 0; S.hoverHandler = () => { ++window.oldHoverCalls; };"
               " document.addEventListener('pointermove', S.hoverHandler);"
               " S.version = %1; })(window.__veltoPro)")
               .arg(version));
        install();
        // Ticket, language, pause, mode, commands, position and translations survive the upgrade,
        // and the page still shows "Bonjour". The single marked element is the bar, so the old one
        // is gone. The observer is a new one, and the capsule is visible because the bar was
        // minimized.
        QCOMPARE(m_browser.json(QStringLiteral(
                     "(S => [S.version, S.ticket, S.targetLanguage, S.paused, S.mode, S.commands, S.customPos, S.minimized,"
                     " S.pinnedOpen, S.status.text, S.entries.map(e => e.translation), document.getElementById('a').textContent,"
                     " document.querySelectorAll('[data-velto-pro-ui]').length, S.observer !== window.oldObserver,"
                     " S.ui.querySelector('.mini-wrap').hidden])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{10, QStringLiteral("T7"), QStringLiteral("fr"), true, QStringLiteral("replace"),
                                       QJsonArray{QStringLiteral("summary")}, QJsonObject{{QStringLiteral("x"), 40}, {QStringLiteral("y"), 50}},
                                       true, false, QStringLiteral("Done"), QJsonArray{QStringLiteral("Bonjour"), QStringLiteral("Deuxième")},
                                       QStringLiteral("Bonjour"), 1, true, false}));
        m_browser.mouse(QStringLiteral("mouseMoved"), 20, 20);
        m_browser.mouse(QStringLiteral("mouseMoved"), 30, 30);
        // How many events the two moves produce does not matter, so the counter is reduced to
        // whether the old handler ran at all.
        QCOMPARE(js(QStringLiteral("window.oldHoverCalls > 0 ? 1 : 0")).toInt(), oldHoverCallsAfter);
        // The new observer watches the active page; the old one does not.
        js(QStringLiteral("window.__veltoPro.dirty = false; window.__veltoPro.active = true"));
        page(QStringLiteral("document.body.appendChild(document.createElement('p')).textContent = 'New text'"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.dirty")).toBool(), true);
    }

    void upgradingABarWithoutItsOwnHide()
    {
        openWith(QStringLiteral("legacy"), QStringLiteral("<p>Hello there</p>"));
        // Drops the object that openWith installed, so that the hand-made one below can take its
        // place.
        js(QStringLiteral("window.__veltoPro = undefined;"));
        // Builds an object of version 5 by hand: a bar, its move listener and a few plain fields,
        // without a hide method and without byNode. The installer therefore has to remove the bar
        // and the listener itself, from the references stored in the object.
        js(QStringLiteral(
            "(() => { const bar = document.createElement('div'); bar.id = 'old-bar'; bar.setAttribute('data-velto-pro-ui', '');"
            " document.documentElement.appendChild(bar); window.moves = 0; const moveHandler = () => ++window.moves;"
            " document.addEventListener('pointermove', moveHandler);"
            " window.__veltoPro = {version: 5, bar, moveHandler, entries: [], mode: 'inline', active: false, ticket: 'OLD', cmd: 'retry'}; })()"));
        install();
        m_browser.mouse(QStringLiteral("mouseMoved"), 20, 20);
        // The old bar is gone and a new one stands in its place. The old listener has counted no
        // moves, ticket and cmd are carried over, and byNode, which the old object lacked, now
        // exists.
        QCOMPARE(m_browser.json(QStringLiteral("(S => [S.version, S.ticket, S.cmd, S.mode, !!document.getElementById('old-bar'),"
                                               " !!S.bar, window.moves, S.byNode instanceof WeakMap])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{10, QStringLiteral("OLD"), QStringLiteral("retry"), QStringLiteral("inline"), false, true, 0, true}));
    }
};

// The test itself needs no window system, since the browser runs headless. The moc file is
// included below because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestPageObject)
#include "tst_PageObject.moc"
