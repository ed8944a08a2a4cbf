// The page object's control bar in a real headless Chromium (isolated world, loopback fixture
// pages): its elements, the command queue, language changes, status texts and the fold after
// "done" on virtual time, dragging with real pointer input, the breakpoints, a strict content
// security policy, and screenshots in both appearances.
#include "Capture/Web/NativeDOM.h"
#include "Platform/Linux/CdpPage.h"

#include "support/AwaitTask.h"
#include "support/HeadlessChromium.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using Platform::CdpPage;

namespace {

// Turns a JSON array into a string list, so that a failed QCOMPARE can name the first string that
// differs. A value that is no array gives an empty list, and an item that is no string gives an
// empty string.
QStringList strings(const QJsonValue& value)
{
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        out.append(item.toString());
    return out;
}

// Builds a body with exactly count translatable blocks, numbered from 0 so that no two texts are
// equal. The expected segment totals depend on it: paragraphs(20) is the 20 in "12/20 segments".
QString paragraphs(int count)
{
    QString body;
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("<p>Paragraph number %1</p>").arg(i);
    return body;
}

} // namespace

// Qt Test runs the slots in order on one instance, so they all share one browser. Each test
// therefore starts with openWith(), which loads a page and installs a new page object; state the
// browser itself keeps, such as the emulated media or the pointer position, is not reset here.
class TestPageToolbar : public QObject {
    Q_OBJECT

    HeadlessChromium m_browser;

    // Serves the body, opens it in a viewport of the given CSS pixels and installs the page object
    // with English texts. The bar does not exist yet: a test that needs it calls toolbar() itself,
    // usually after preparing entries or the target language.
    void openWith(const QString& name, const QString& body, int width = 1000, int height = 700,
                  const HeadlessChromium::Headers& headers = {})
    {
        m_browser.open(m_browser.serve(name, body, headers), width, height);
        js(NativeDOM::install(QStringLiteral("en")));
    }
    // Used for single values such as a string, a number or a boolean; arrays and objects go
    // through json().
    QJsonValue js(const QString& expression) { return m_browser.eval(expression); }
    QJsonValue json(const QString& expression) { return m_browser.json(expression); }
    // Clicks a control of the bar by its selector inside the shadow root.
    void press(const QString& selector)
    {
        // A scripted click() sends no pointer events and also reaches hidden controls, so it tests
        // the action of a button and never the drag code. The selector ends up between single
        // quotes and must use double quotes itself. With several matches the first in document
        // order is clicked.
        js(QStringLiteral("window.__veltoPro.ui.querySelector('%1').click()").arg(selector));
    }
    // The rectangle is in CSS pixels relative to the viewport, the same coordinates the mouse
    // helpers take, so its centre can be passed straight to drag() or mouse(). The expression must
    // yield an element.
    QRectF rectOf(const QString& expression)
    {
        const QJsonArray r = json(QStringLiteral("(r => [r.x, r.y, r.width, r.height])((%1).getBoundingClientRect())").arg(expression)).toArray();
        return QRectF(r.at(0).toDouble(), r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble());
    }
    QRectF shadowRect(const QString& selector)
    {
        return rectOf(QStringLiteral("window.__veltoPro.ui.querySelector('%1')").arg(selector));
    }
    // Returns the computed value, not the one written in the style sheet: colours arrive as
    // "rgb(r, g, b)". The property is read as a JavaScript member and so needs its camel case
    // name, as in borderRadius.
    QString style(const QString& selector, const QString& property)
    {
        return js(QStringLiteral("getComputedStyle(window.__veltoPro.ui.querySelector('%1')).%2").arg(selector, property)).toString();
    }
    // Reads the state from the page object rather than from the layout, so it is current as soon
    // as a click or a timer has run.
    bool minimized() { return js(QStringLiteral("window.__veltoPro.minimized")).toBool(); }
    // From here on the tab's timers run only when a test lets virtual time advance.
    void freezeTime() { TestSupport::awaitTask(m_browser.page().setVirtualTimePolicy(QStringLiteral("pause"))); }

private Q_SLOTS:
    // If the browser does not start, the failed check here makes Qt Test skip every test function
    // instead of letting each one fail.
    void initTestCase() { QVERIFY(m_browser.start()); }
    void cleanupTestCase() { m_browser.stop(); }

    void elements()
    {
        openWith(QStringLiteral("elements"), paragraphs(2));
        // The second call must find the bar of the first: the count below stays at 1.
        js(QStringLiteral("window.__veltoPro.toolbar(); window.__veltoPro.toolbar()"));
        QCOMPARE(js(QStringLiteral("document.querySelectorAll('[data-velto-pro-ui]').length")).toInt(), 1);
        QCOMPARE(json(QStringLiteral("(S => [S.bar.parentElement === document.documentElement, S.bar.shadowRoot === S.ui,"
                                     " [...S.ui.children].map(e => e.className)])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{true, true, QJsonArray{QString(), QStringLiteral("mini-wrap"), QStringLiteral("strip"),
                                                              QStringLiteral("status")}}));
        // Every control, its action, text, tooltip and accessible label, in order.
        const QJsonArray controls = json(QStringLiteral(
            "[...window.__veltoPro.ui.querySelectorAll('[data-action]')].map(e => [e.dataset.action, e.type,"
            " e.tagName === 'SELECT' ? '' : e.textContent, e.title, e.getAttribute('aria-label') || ''])")).toArray();
        // textContent joins the texts of nested elements without a space. "Veltora
        // ProTranslation↗" is the capsule's brand, its mode label and an arrow; "Auto for siteOff"
        // is a label followed by the switch's state. The two entries "close" belong to the capsule
        // and the strip and differ in their tooltips.
        const QJsonArray expected{
            QJsonArray{"expand", "button", "Veltora ProTranslation↗", "Click to expand; drag to move", "Click to expand; drag to move"},
            QJsonArray{"close", "button", "×", "Hide toolbar and keep translated text", "Hide translation toolbar"},
            QJsonArray{"target-language", "select-one", "", "Target language: Choose language. Changing it retranslates the current page.",
                       "Target language"},
            QJsonArray{"mode:original", "button", "Original", "View the original page; switch back to translation anytime", ""},
            QJsonArray{"mode:hover", "button", "Hover", "Keep the original page and hover over text to see the translation", ""},
            QJsonArray{"mode:inline", "button", "Bilingual", "Show original and translation together on the page", ""},
            QJsonArray{"mode:blur", "button", "Blur", "Show blurred translation beside original; hover or click to reveal", ""},
            QJsonArray{"mode:replace", "button", "Translation", "Show translated text in the original page layout", ""},
            QJsonArray{"summary", "button", "Summarize", "Summarize the current page and view the result alongside it", ""},
            QJsonArray{"minimize", "button", "−", "Minimize to a corner capsule; click to expand", "Minimize translation toolbar"},
            QJsonArray{"close", "button", "×", "Hide toolbar and keep current page view", "Hide translation toolbar"},
            QJsonArray{"language-status", "button", "Retry", "Translate the current page again", ""},
            QJsonArray{"pause", "button", "Pause new", "Keep existing translations and pause new content", ""},
            QJsonArray{"auto", "button", "Auto for siteOff", "Set whether to translate this site automatically next time", ""},
        };
        // The sizes are compared first because the loop runs over the expected rows only and would
        // not notice an extra control at the end. Comparing row by row keeps a failure message
        // down to one control.
        QCOMPARE(controls.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(controls.at(i), expected.at(i));
        // The 19 options include the disabled placeholder with an empty value, which leaves 18
        // languages to choose. A new language changes this number. The selector with .status-line
        // counts 2, which pins the pause and auto buttons to that line.
        QCOMPARE(json(QStringLiteral(
                     "(ui => [ui.querySelectorAll('select option').length, (o => [o.value, o.disabled, o.textContent])"
                     "(ui.querySelector('option')), ui.querySelector('option[value=\"fr\"]').textContent,"
                     " ui.querySelectorAll('.status-line [data-action=\"pause\"], .status-line [data-action=\"auto\"]').length,"
                     " ui.querySelector('[data-action=\"auto\"]').getAttribute('role'),"
                     " ui.querySelectorAll('[data-action=\"more\"]').length, ui.querySelector('.modes').getAttribute('aria-label'),"
                     " [...ui.querySelectorAll('.modes button')].map(b => b.dataset.mode).join(),"
                     " ui.querySelector('progress').max, ui.querySelector('progress').getAttribute('aria-label'),"
                     " ui.querySelector('.status').getAttribute('aria-live'), ui.querySelector('.mini-brand').textContent,"
                     " ui.querySelector('.brand').title])(window.__veltoPro.ui)")),
                 QJsonValue(QJsonArray{19, QJsonArray{QString(), true, QStringLiteral("Target language")}, QStringLiteral("French"), 2,
                                       QStringLiteral("switch"), 0, QStringLiteral("Translation display mode"),
                                       QStringLiteral("original,hover,inline,blur,replace"), 1, QStringLiteral("Translation progress"),
                                       QStringLiteral("polite"), QStringLiteral("Veltora Pro"), QStringLiteral("Drag to move the toolbar")}));

        // The capsule: 328 × 44 in a 1000 px viewport, in the top right corner; its close button at least 34 × 36.
        // The focus follows from the minimise button to the capsule and back.
        js(QStringLiteral("window.__veltoPro.ui.querySelector('.minimize').focus()"));
        // click() from a script does not move the focus, which is why the button was focused
        // beforehand. Only then can the next line show that the bar hands the focus on when the
        // focused button disappears.
        press(QStringLiteral(".minimize"));
        // The shadow root has to be asked: document.activeElement would only name the host element
        // of the bar.
        QCOMPARE(js(QStringLiteral("window.__veltoPro.ui.activeElement.className")).toString(), QStringLiteral("mini-pill"));
        // The left edge is 1000 − 12 − 328 = 660, so the capsule keeps 12 px to the right edge and
        // 10 px to the top.
        QCOMPARE(rectOf(QStringLiteral("window.__veltoPro.bar")), QRectF(1000 - 12 - 328, 10, 328, 44));
        // Measured while the capsule is showing, since an element that is not displayed has an
        // empty rectangle.
        const QRectF close = shadowRect(QStringLiteral(".mini-close"));
        QVERIFY2(close.width() >= 34 && close.height() >= 36, qPrintable(QStringLiteral("%1 × %2").arg(close.width()).arg(close.height())));
        QCOMPARE(json(QStringLiteral("(S => [S.minimized, S.pinnedOpen, S.ui.querySelector('.strip').hidden])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{true, false, true}));
        // Expanding by hand also sets pinnedOpen, which minimising had left false; foldAfterDone()
        // shows the effect. The transform checked below is the one that centres the open bar.
        press(QStringLiteral(".mini-pill"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.ui.activeElement.className")).toString(), QStringLiteral("minimize"));
        QCOMPARE(json(QStringLiteral("(S => [S.minimized, S.pinnedOpen, S.bar.style.transform])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{false, true, QStringLiteral("translateX(-50%)")}));

        // Closing keeps the page state and removes the bar and its handlers, older ones included.
        js(QStringLiteral("(S => { S.ticket = 'T'; S.commands = ['summary']; window.outside = 0;"
                          " S.outsideHandler = () => ++window.outside; document.addEventListener('pointerdown', S.outsideHandler, true);"
                          " S.keyHandler = () => ++window.outside; document.addEventListener('keydown', S.keyHandler); })(window.__veltoPro)"));
        // The handlers planted above stand for ones left on the document by an earlier bar.
        // Closing must find them in outsideHandler and keyHandler and detach them.
        press(QStringLiteral(".close"));
        // A real click sends pointerdown to the document. If the planted pointerdown handler were
        // still attached, window.outside would be 1 instead of 0.
        m_browser.click(500, 500);
        // The ticket and the waiting commands survive the closing, so work already asked for is
        // not lost, while bar and ui become null and both fold flags return to false.
        QCOMPARE(json(QStringLiteral("(S => [S.bar, S.ui, S.ticket, S.commands, S.minimized, S.pinnedOpen, window.outside,"
                                     " document.querySelectorAll('[data-velto-pro-ui]').length])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{QJsonValue::Null, QJsonValue::Null, QStringLiteral("T"), QJsonArray{QStringLiteral("summary")},
                                       false, false, 0, 0}));
    }

    void queue()
    {
        openWith(QStringLiteral("queue"), paragraphs(2));
        js(QStringLiteral("window.__veltoPro.toolbar()"));
        // Two commands of one kind in a row: only the later choice may remain, so "language:fr"
        // must be missing from the queue below.
        js(QStringLiteral("(S => { S.changeLanguage('fr'); S.changeLanguage('de'); })(window.__veltoPro)"));
        press(QStringLiteral("[data-action=\"auto\"]"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.ui.querySelector('.check').textContent")).toString(), QStringLiteral("On"));
        // The second press switches back to off. The queue then holds "auto:off" alone and not the
        // pair of on and off.
        press(QStringLiteral("[data-action=\"auto\"]"));
        press(QStringLiteral(".summary"));
        // Expanding the capsule is a matter of the page only and queues nothing, so the two
        // presses on Summarize around it still give a single "summary".
        press(QStringLiteral(".mini-pill"));
        press(QStringLiteral(".summary"));
        js(QStringLiteral("window.__veltoPro.enqueue('retry'); window.__veltoPro.enqueue('retry')"));
        // Eight requests shrink to four commands, one per kind: two languages, two auto presses,
        // two summaries and two retries.
        QCOMPARE(strings(json(QStringLiteral("window.__veltoPro.commands"))),
                 (QStringList{QStringLiteral("language:de"), QStringLiteral("auto:off"), QStringLiteral("summary"), QStringLiteral("retry")}));
        // The picker queues through the same path.
        js(QStringLiteral("(s => { s.value = 'ja'; s.dispatchEvent(new Event('change')); })(window.__veltoPro.ui.querySelector('select'))"));
        // A newer command of the same kind does not take the old one's place. "language:de" is
        // dropped from the front and "language:ja" is appended, so it is found at index 3, after
        // auto:off, summary and retry.
        QCOMPARE(json(QStringLiteral("[window.__veltoPro.commands[3], window.__veltoPro.targetLanguage]")),
                 QJsonValue(QJsonArray{QStringLiteral("language:ja"), QStringLiteral("ja")}));
        // The tooltip must follow the choice too: it named "Choose language" while no language was
        // set.
        QCOMPARE(json(QStringLiteral("(s => [s.value, s.title])(window.__veltoPro.ui.querySelector('select'))")),
                 QJsonValue(QJsonArray{QStringLiteral("ja"), QStringLiteral("Target language: Japanese. Changing it retranslates the current page.")}));
    }

    void changeLanguage()
    {
        openWith(QStringLiteral("language"), QStringLiteral("<p id=\"a\">Hello there</p><p>Second line</p>"));
        // Puts the page into the state after a finished translation without any service: both
        // entries get a text, "Bonjour 0" and "Bonjour 1", and replace mode writes them into the
        // page. With 2 of 2 translated, translationStatus() arrives at "done".
        js(QStringLiteral("(S => { S.scan(2000); S.entries.forEach((e, i) => { e.translation = 'Bonjour ' + i; });"
                          " S.active = true; S.targetLanguage = 'fr'; S.ticket = 'T'; S.setMode('replace'); S.toolbar();"
                          " S.translationStatus(); })(window.__veltoPro)"));
        // These three values would all change if a language change were started: a new ticket, a
        // queued command and the phase "translating".
        const QString snapshot = QStringLiteral("(S => [S.ticket, S.commands.length, S.status.phase])(window.__veltoPro)");
        // Unknown code, or the language shown while nothing failed: nothing happens.
        const QJsonValue before = json(snapshot);
        // Pins the starting state. Without it the comparison after the ignored calls could pass on
        // a page that was never in the "done" phase.
        QCOMPARE(before, QJsonValue(QJsonArray{QStringLiteral("T"), 0, QStringLiteral("done")}));
        // 'xx' is not among the known languages and 'fr' is the current one with a clean finish,
        // so each call is ignored for a different reason.
        js(QStringLiteral("window.__veltoPro.changeLanguage('xx'); window.__veltoPro.changeLanguage('fr')"));
        QCOMPARE(json(snapshot), before);
        QCOMPARE(js(QStringLiteral("document.getElementById('a').textContent")).toString(), QStringLiteral("Bonjour 0"));

        // The same language after a failure, a cancellation or a recorded error translates again.
        for (const QString& setup : {QStringLiteral("S.failLanguage('Quota exceeded')"),
                                     QStringLiteral("S.setStatus('cancelled', 'Cancelled')"),
                                     QStringLiteral("S.languageError = 'Earlier failure'; S.setStatus('done', 'Done')")}) {
            // Ticket, commands and paused are set to values the change must replace, so each pass
            // proves the reset anew. The third setup ends in phase "done" on purpose: there the
            // recorded languageError alone has to allow the repeat.
            js(QStringLiteral("(S => { S.ticket = 'T'; S.commands = []; S.paused = true; %1; S.changeLanguage('fr'); })(window.__veltoPro)").arg(setup));
            QJsonArray after = json(QStringLiteral(
                "(S => [S.ticket, S.commands, S.targetLanguage, S.languagePending, S.languageError, S.paused, S.active,"
                " S.initialPending, S.status.phase, S.status.text, S.status.detail, S.entries.map(e => e.translation),"
                " document.getElementById('a').textContent])(window.__veltoPro)")).toArray();
            // Part of the ticket varies from run to run, so it is only matched against its form.
            // It is then taken off the front, which lets the remaining twelve values be compared
            // exactly.
            QVERIFY2(QRegularExpression(QStringLiteral("^language-\\d{13}-[0-9a-z]+$")).match(after.at(0).toString()).hasMatch(),
                     qPrintable(after.at(0).toString()));
            after.removeFirst();
            // A restart empties the old translations and puts the original text back into the page
            // before new results exist. It also lifts the pause and clears the old error, so the
            // user sees neither stale text nor a stale message.
            QCOMPARE(after, (QJsonArray{QJsonArray{QStringLiteral("language:fr")}, QStringLiteral("fr"), true, QString(), false,
                                               true, false, QStringLiteral("translating"), QStringLiteral("Translating to French…"),
                                               QStringLiteral("Connecting to translation service"), QJsonArray{QString(), QString()},
                                               QStringLiteral("Hello there")}));
        }

        // The program's language commands.
        js(QStringLiteral("(S => { S.failLanguage('Quota exceeded'); })(window.__veltoPro)"));
        // The last pass of the loop left the change pending and not paused, so false and true here
        // are the work of failLanguage(). The error text serves twice, as languageError and as the
        // visible status detail.
        QCOMPARE(json(QStringLiteral("(S => [S.languagePending, S.languageError, S.paused, S.status.phase, S.status.text,"
                                     " S.ui.querySelector('.status-detail').textContent, S.ui.querySelector('.status-detail').hidden])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{false, QStringLiteral("Quota exceeded"), true, QStringLiteral("failed"),
                                       QStringLiteral("Translation failed"), QStringLiteral("Quota exceeded"), false}));
        // initializeLanguage() only fills in a missing language: 'fr' is set already and wins over
        // 'de'. The number 1 given to setSiteAuto() must be stored as a real boolean, as the
        // comparison with true shows.
        js(QStringLiteral("(S => { S.initializeLanguage('de'); S.setSiteAuto(1); })(window.__veltoPro)"));
        QCOMPARE(json(QStringLiteral("(S => [S.targetLanguage, S.autoTranslate, S.ui.querySelector('[data-action=\"auto\"]').getAttribute('aria-checked')])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{QStringLiteral("fr"), true, QStringLiteral("true")}));
        // The order makes one result prove two rules. Had 'xx' been accepted, the language would
        // count as set and 'de' would be refused; ending at 'de' means the unknown code was
        // ignored and the valid one taken.
        js(QStringLiteral("(S => { S.targetLanguage = undefined; S.initializeLanguage('xx'); S.initializeLanguage('de'); })(window.__veltoPro)"));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.targetLanguage")).toString(), QStringLiteral("de"));
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("translated");
        QTest::addColumn<QString>("setup");
        // Holds phase, text, detail and fraction in this order. A null fraction means that the
        // status carries no progress.
        QTest::addColumn<QJsonArray>("status");
        QTest::newRow("all done") << 20 << QString()
                                  << QJsonArray{"done", "Translation complete · 20 segments", "", QJsonValue::Null};
        QTest::newRow("paused") << 12 << QStringLiteral("S.paused = true")
                                << QJsonArray{"paused", "Translation paused · 12/20 segments", "", QJsonValue::Null};
        // Choosing the original view reports the phase "paused" although S.paused was not set;
        // only the text tells the two cases apart.
        QTest::newRow("viewing the original") << 12 << QStringLiteral("S.mode = 'original'")
                                              << QJsonArray{"paused", "Viewing original · translated 12/20 segments", "", QJsonValue::Null};
        // A pending language change outranks the original view: the same 12 translated entries now
        // count as work in progress, with a fraction of 12 / 20 = 0.6.
        QTest::newRow("original with a language change pending")
            << 12 << QStringLiteral("S.mode = 'original'; S.languagePending = true")
            << QJsonArray{"translating", "Translating · 12/20 segments", "Translated text appears directly on the page", 0.6};
        // Removes the nodes of the 8 untranslated entries. They leave the total as well, so 12 of
        // 12 is complete and not 12 of 20; otherwise a page that drops content could never reach
        // "done".
        QTest::newRow("detached nodes do not count") << 12 << QStringLiteral("S.entries.slice(12).forEach(e => e.node.remove())")
                                                     << QJsonArray{"done", "Translation complete · 12 segments", "", QJsonValue::Null};
    }
    void statusTexts()
    {
        QFETCH(int, translated);
        QFETCH(QString, setup);
        QFETCH(QJsonArray, status);
        openWith(QStringLiteral("status"), paragraphs(20));
        // toolbar() is not called, so the status is worked out without a bar. The setup runs after
        // the translations are filled in and before the count; an empty setup leaves just an empty
        // statement, which is valid JavaScript.
        js(QStringLiteral("(S => { S.scan(2000); S.entries.slice(0, %1).forEach(e => { e.translation = 'x' }); %2; S.translationStatus(); })"
                          "(window.__veltoPro)").arg(translated).arg(setup));
        QCOMPARE(json(QStringLiteral("(s => [s.phase, s.text, s.detail, s.fraction])(window.__veltoPro.status)")), QJsonValue(status));
    }

    void pauseButton()
    {
        openWith(QStringLiteral("pause"), paragraphs(4));
        // One of four entries is translated, which gives the "1/4 segments" expected after the
        // pause.
        js(QStringLiteral("(S => { S.scan(2000); S.entries[0].translation = 'x'; S.active = true; S.toolbar(); })(window.__veltoPro)"));
        press(QStringLiteral("[data-action=\"pause\"]"));
        QCOMPARE(json(QStringLiteral("(S => [S.paused, S.status.text, (b => [b.textContent, b.getAttribute('aria-pressed')])"
                                     "(S.ui.querySelector('[data-action=\"pause\"]'))])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{true, QStringLiteral("Translation paused · 1/4 segments"),
                                       QJsonArray{QStringLiteral("Resume new"), QStringLiteral("true")}}));
        // While the first results are awaited the status is the program's, not recounted.
        js(QStringLiteral("(S => { S.initialPending = true; S.setStatus('reading', 'Reading page…'); })(window.__veltoPro)"));
        // The second press resumes, yet the text stays "Reading page…". With initialPending set, a
        // recount would replace the program's message by a segment count.
        press(QStringLiteral("[data-action=\"pause\"]"));
        QCOMPARE(json(QStringLiteral("[window.__veltoPro.paused, window.__veltoPro.status.text]")),
                 QJsonValue(QJsonArray{false, QStringLiteral("Reading page…")}));
        // Retry on an inactive page asks the program to read it again.
        js(QStringLiteral("(S => { S.active = false; S.setStatus('failed', 'Translation failed', 'Offline'); })(window.__veltoPro)"));
        press(QStringLiteral(".retry"));
        // The queue holds "retry" and nothing else, which also shows that the two presses on the
        // pause button queued no command.
        QCOMPARE(json(QStringLiteral("(S => [S.status.phase, S.status.text, S.commands])(window.__veltoPro)")),
                 QJsonValue(QJsonArray{QStringLiteral("reading"), QStringLiteral("Reading page again…"), QJsonArray{QStringLiteral("retry")}}));
    }

    void panelFollowsTheStatus()
    {
        openWith(QStringLiteral("panel"), paragraphs(2));
        js(QStringLiteral("(S => { S.toolbar(); S.setMinimized(true, false); })(window.__veltoPro)"));
        // The checks below pick single values by position: 0 is whether the panel is hidden, 8 the
        // progress value, 9 the icon and 12 whether the bar is minimised. A new value belongs at
        // the end, or those indexes shift.
        const QString panel = QStringLiteral(
            "(ui => [ui.querySelector('.status').hidden, ui.querySelector('.status').dataset.phase, ui.querySelector('.status').getAttribute('aria-busy'),"
            " ui.querySelector('.status-text').textContent, ui.querySelector('.status-detail').hidden, ui.querySelector('.retry').hidden,"
            " ui.querySelector('.retry').textContent, ui.querySelector('progress').hidden, ui.querySelector('progress').getAttribute('value'),"
            " ui.querySelector('.status-icon').textContent, ui.querySelector('.status-icon').classList.contains('spinning'),"
            " ui.querySelector('.mini-dot').dataset.phase, window.__veltoPro.minimized])(window.__veltoPro.ui)");
        // A failure unfolds the capsule and shows its detail and Retry.
        js(QStringLiteral("window.__veltoPro.setStatus('failed', 'Translation failed', 'The service refused the key')"));
        // The bar was minimised just before, so the final false shows that the failure itself
        // opened it. There is no fraction, hence a hidden progress bar without a value.
        QCOMPARE(json(panel), QJsonValue(QJsonArray{false, "failed", "false", "Translation failed", false, false, "Retry", true,
                                                    QJsonValue::Null, "!", false, "failed", false}));
        QCOMPARE(style(QStringLiteral(".status"), QStringLiteral("color")), QStringLiteral("rgb(201, 81, 31)"));
        js(QStringLiteral("window.__veltoPro.setStatus('cancelled', 'Cancelled', 'Not shown')"));
        // A detail was passed but stays hidden for a cancellation, and the button's label changes
        // from "Retry" to "Translate again".
        QCOMPARE(json(panel), QJsonValue(QJsonArray{false, "cancelled", "false", "Cancelled", true, false, "Translate again", true,
                                                    QJsonValue::Null, "−", false, "cancelled", false}));
        js(QStringLiteral("window.__veltoPro.setStatus('translating', 'Working', '', 1.3)"));
        // The fraction 1.3 is limited to 1, the maximum of the progress element. While work is
        // running, Retry is hidden and the icon is an empty spinning element instead of a
        // character.
        QCOMPARE(json(panel), QJsonValue(QJsonArray{false, "translating", "true", "Working", true, true, "Retry", false,
                                                    "1", "", true, "translating", false}));
        QCOMPARE(js(QStringLiteral("window.__veltoPro.ui.querySelector('progress').position")).toDouble(), 1.0);
        js(QStringLiteral("window.__veltoPro.setStatus('applying', 'Applying')"));
        // Without a fraction the value attribute has to be removed, not set to 0: a 0 would show
        // an empty bar instead of a moving one.
        QCOMPARE(json(panel).toArray().at(8), QJsonValue(QJsonValue::Null));
        // HTML reports position −1 for a progress element without a value, that is, an
        // indeterminate one.
        QCOMPARE(js(QStringLiteral("window.__veltoPro.ui.querySelector('progress').position")).toDouble(), -1.0);
        js(QStringLiteral("window.__veltoPro.setStatus('done', 'All done')"));
        QCOMPARE(json(panel).toArray().at(9), QJsonValue(QStringLiteral("✓")));
        QCOMPARE(style(QStringLiteral(".status-icon"), QStringLiteral("color")), QStringLiteral("rgb(36, 138, 61)"));
        // Minimised, the panel hides.
        js(QStringLiteral("window.__veltoPro.setMinimized(true, true)"));
        QCOMPARE(json(panel).toArray().at(0), QJsonValue(true));
    }

    void modeButtonsAndCapsuleLabel_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("pressed");
        // The label is the text shown in the capsule, which is read here even though the bar is
        // open.
        QTest::addColumn<QString>("label");
        QTest::newRow("original") << "original" << "original" << "Original";
        QTest::newRow("hover") << "hover" << "hover" << "Hover";
        QTest::newRow("inline") << "inline" << "inline" << "Bilingual";
        // There is no button for this mode, since the strip offers five. It shares the button and
        // the label of "inline", so one button is still pressed.
        QTest::newRow("blockquote presses Bilingual") << "blockquote" << "inline" << "Bilingual";
        QTest::newRow("blur") << "blur" << "blur" << "Blur";
        QTest::newRow("replace") << "replace" << "replace" << "Translation";
    }
    void modeButtonsAndCapsuleLabel()
    {
        QFETCH(QString, mode);
        QFETCH(QString, pressed);
        QFETCH(QString, label);
        openWith(QStringLiteral("modes"), paragraphs(2));
        js(QStringLiteral("window.__veltoPro.toolbar(); window.__veltoPro.setMode('%1')").arg(mode));
        // All pressed buttons are joined into one string. If the previous button stayed pressed,
        // the result would be something like "original,hover" and the comparison would fail.
        QCOMPARE(json(QStringLiteral("(ui => [[...ui.querySelectorAll('.modes [aria-pressed=\"true\"]')].map(b => b.dataset.mode).join(),"
                                     " ui.querySelector('.mini-mode').textContent])(window.__veltoPro.ui)")),
                 QJsonValue(QJsonArray{pressed, label}));
    }

    void foldAfterDone()
    {
        openWith(QStringLiteral("fold"), paragraphs(2));
        // Time has to stop before the status is set, or real time would already run off the fold
        // timer while the test is still talking to the browser.
        freezeTime();
        js(QStringLiteral("(S => { S.toolbar(); S.setStatus('done', 'All done'); })(window.__veltoPro)"));
        // Together the two steps enclose the delay: still open after 3400 ms, folded after 3600
        // ms.
        m_browser.advance(3400);
        QCOMPARE(minimized(), false);
        m_browser.advance(200);
        QCOMPARE(minimized(), true);

        // With the pointer over the bar when the time comes, it stays open.
        js(QStringLiteral("window.__veltoPro.setMinimized(false, false); window.__veltoPro.setStatus('done', 'All done')"));
        // Measured only after the bar is open again, because the capsule has another size and
        // place. The pointer must lie on the bar as it is when the timer ends.
        const QRectF bar = rectOf(QStringLiteral("window.__veltoPro.bar"));
        m_browser.mouse(QStringLiteral("mouseMoved"), bar.center().x(), bar.center().y());
        QCOMPARE(js(QStringLiteral("window.__veltoPro.hoveringBar")).toBool(), true);
        m_browser.advance(3600);
        QCOMPARE(minimized(), false);
        // Moves the pointer off the bar again. Otherwise hovering would also keep it open in the
        // next case and hide whether the new status cancelled the timer.
        m_browser.mouse(QStringLiteral("mouseMoved"), 500, 650);
        QCOMPARE(js(QStringLiteral("window.__veltoPro.hoveringBar")).toBool(), false);

        // Another status before the fold cancels it.
        js(QStringLiteral("window.__veltoPro.setStatus('done', 'All done'); window.__veltoPro.setStatus('translating', 'More')"));
        // Past the 3600 ms at which the first case folded, so a timer left over from "done" would
        // have shown itself.
        m_browser.advance(3600);
        QCOMPARE(minimized(), false);

        // Once the user expanded the capsule, the bar never folds by itself.
        press(QStringLiteral(".minimize"));
        // Opening through the capsule is what marks the bar as opened by the user; opening it with
        // setMinimized() from a script, as above, goes another way.
        press(QStringLiteral(".mini-pill"));
        js(QStringLiteral("window.__veltoPro.setStatus('done', 'All done')"));
        m_browser.advance(3600);
        QCOMPARE(minimized(), false);
    }

    void dragging()
    {
        openWith(QStringLiteral("drag"), paragraphs(2));
        // With time standing still, suppressExpandClick can be seen while it is set; on a running
        // clock the page might clear it before the test asks.
        freezeTime();
        js(QStringLiteral("(S => { S.toolbar(); S.setMinimized(true, false); })(window.__veltoPro)"));
        // A press and release within 4 px expands the capsule.
        QRectF pill = shadowRect(QStringLiteral(".mini-pill"));
        // A move of 2 px each way is about 2.8 px, below the 4 px limit. It counts as a click, so
        // the capsule opens and no custom position is stored.
        m_browser.drag(pill.center().x(), pill.center().y(), pill.center().x() + 2, pill.center().y() + 2);
        QCOMPARE(json(QStringLiteral("[window.__veltoPro.minimized, window.__veltoPro.customPos]")),
                 QJsonValue(QJsonArray{false, QJsonValue::Null}));

        // Dragging the capsule moves it and does not expand it.
        js(QStringLiteral("window.__veltoPro.setMinimized(true, true)"));
        // The capsule was opened and minimised again in between, so its place is measured anew
        // before the real drag.
        pill = shadowRect(QStringLiteral(".mini-pill"));
        const QRectF before = rectOf(QStringLiteral("window.__veltoPro.bar"));
        // The release falls on the capsule, which has moved along with the pointer, and so the
        // browser sends a click after it. That click must not expand the bar, as the next check
        // shows.
        m_browser.drag(pill.center().x(), pill.center().y(), pill.center().x() - 300, pill.center().y() + 200);
        QCOMPARE(minimized(), true);
        // The bar moves by exactly the pointer's path, whatever point of the capsule was gripped:
        // from (660, 10), for example, to (360, 210).
        QCOMPARE(rectOf(QStringLiteral("window.__veltoPro.bar")).topLeft(), before.topLeft() + QPointF(-300, 200));
        QCOMPARE(json(QStringLiteral("window.__veltoPro.customPos")),
                 QJsonValue(QJsonObject{{QStringLiteral("x"), before.left() - 300}, {QStringLiteral("y"), before.top() + 200}}));
        // Read with time paused, directly after the drag. The flag may not stay set, or the next
        // genuine click on the capsule would be swallowed; the wait below checks that it is
        // cleared.
        QCOMPARE(js(QStringLiteral("window.__veltoPro.suppressExpandClick")).toBool(), true);
        // Cleared on a later turn of the page's loop; a loaded browser may need more than one step
        // of virtual time to run that turn.
        QTRY_VERIFY_WITH_TIMEOUT((m_browser.advance(10), !js(QStringLiteral("window.__veltoPro.suppressExpandClick")).toBool()),
                                 5000);

        // Far past the corner: 8 px inside; the window shrinks: still 8 px inside.
        openWith(QStringLiteral("drag"), paragraphs(2));
        // The counter's listener is added after toolbar() and so runs after any resize listener
        // which that call put on the window. Once it reads 1, those have done their work.
        js(QStringLiteral("window.__veltoPro.toolbar(); window.resizes = 0; window.addEventListener('resize', () => ++window.resizes)"));
        const QRectF grip = shadowRect(QStringLiteral(".grip"));
        // The target lies far outside the 1000 × 700 viewport, so both axes are limited at once:
        // the right edge ends at 992 and the bottom at 692.
        m_browser.drag(grip.center().x(), grip.center().y(), 2000, 2000);
        QRectF bar = rectOf(QStringLiteral("window.__veltoPro.bar"));
        QCOMPARE(bar.right(), 1000.0 - 8);
        QCOMPARE(bar.bottom(), 700.0 - 8);
        m_browser.resize(800, 500);
        // The page receives its resize event some time after the browser call returns, so the test
        // waits for it before measuring. The edges then move to 792 and 492.
        QTRY_COMPARE(js(QStringLiteral("window.resizes")).toInt(), 1);
        bar = rectOf(QStringLiteral("window.__veltoPro.bar"));
        QCOMPARE(bar.right(), 800.0 - 8);
        QCOMPARE(bar.bottom(), 500.0 - 8);
        // A press on a button of the strip is no drag.
        const QRectF summary = shadowRect(QStringLiteral(".summary"));
        // The path is 200 px each way, far beyond the click limit, so only the place of the press
        // can be the reason that the bar stays put.
        m_browser.drag(summary.center().x(), summary.center().y(), summary.center().x() - 200, summary.center().y() - 200);
        QCOMPARE(rectOf(QStringLiteral("window.__veltoPro.bar")), bar);
    }

    void breakpoints()
    {
        openWith(QStringLiteral("breakpoints"), paragraphs(2), 1200, 400);
        js(QStringLiteral("window.__veltoPro.toolbar()"));
        // Lists the visible children of the strip with their top edges. An element with display:
        // none has no client rectangles, which drops those that a media query hides without
        // setting the hidden attribute.
        const QString rows = QStringLiteral(
            "(ui => [...ui.querySelector('.strip').children].filter(e => !e.hidden && e.getClientRects().length)"
            ".map(e => [e.className, Math.round(e.getBoundingClientRect().top)]))(window.__veltoPro.ui)");
        // True when the mode buttons sit on a row of their own, below everything else in the
        // strip. modesTop stays −1 if the group is not visible, and the test for > 0 then gives
        // false instead of a match by accident.
        const auto modesAlone = [&] {
            const QJsonArray items = json(rows).toArray();
            int modesTop = -1;
            QList<int> others;
            for (const QJsonValue& item : items) {
                if (item.toArray().at(0).toString() == QLatin1String("modes"))
                    modesTop = item.toArray().at(1).toInt();
                else
                    others.append(item.toArray().at(1).toInt());
            }
            return modesTop > 0 && std::all_of(others.begin(), others.end(), [&](int top) { return top < modesTop; });
        };
        QVERIFY(!modesAlone());
        QCOMPARE(style(QStringLiteral(".brand"), QStringLiteral("display")), QStringLiteral("block"));
        m_browser.resize(500, 400);
        QVERIFY(modesAlone());
        QCOMPARE(style(QStringLiteral(".brand"), QStringLiteral("display")), QStringLiteral("none"));
        // Leaves 8 px on each side: at 500 px the bar may be 484 px wide at most. This is the same
        // margin that dragging keeps.
        QVERIFY(rectOf(QStringLiteral("window.__veltoPro.bar")).width() <= 500 - 16);
        m_browser.resize(300, 400);
        js(QStringLiteral("window.__veltoPro.setMinimized(true, true)"));
        QCOMPARE(style(QStringLiteral(".mini-mode"), QStringLiteral("display")), QStringLiteral("none"));
        // The viewport is too narrow for the 328 px capsule, so it shrinks to 300 − 24 = 276 px,
        // which is 12 px less on each side.
        QCOMPARE(rectOf(QStringLiteral("window.__veltoPro.bar")).width(), 300.0 - 24);
        m_browser.resize(320, 400);
        // The mode label is gone at 300 px and back at 320 px, so the breakpoint lies between the
        // two.
        QCOMPARE(style(QStringLiteral(".mini-mode"), QStringLiteral("display")), QStringLiteral("block"));
    }

    void reducedMotion()
    {
        openWith(QStringLiteral("motion"), paragraphs(2));
        js(QStringLiteral("window.__veltoPro.toolbar(); window.__veltoPro.setStatus('reading', 'Reading page…')"));
        QCOMPARE(style(QStringLiteral(".status-icon"), QStringLiteral("animationName")), QStringLiteral("velto-pro-spin"));
        m_browser.emulateMedia(QString(), QStringLiteral("reduce"));
        // No new status is set in between, so the media query alone must stop the spinning that
        // the first check found.
        QCOMPARE(style(QStringLiteral(".status-icon"), QStringLiteral("animationName")), QStringLiteral("none"));
    }

    void strictContentSecurityPolicy()
    {
        // style-src 'self' without 'unsafe-inline' makes the browser ignore inline style elements,
        // so styling that relies on them alone would be lost on such a page.
        openWith(QStringLiteral("csp"), QStringLiteral("<p>Hello there</p>"), 1000, 700,
                 {{"Content-Security-Policy", "default-src 'self'; style-src 'self'; script-src 'none'"}});
        // The blur style is only visible on a translated block, so one entry gets its text before
        // the mode is set. Without it, the query for .velto-pro-blur-t below would find nothing.
        js(QStringLiteral("(S => { S.scan(2000); S.entries[0].translation = 'Bonjour'; S.active = true; S.setMode('blur'); S.toolbar(); })(window.__veltoPro)"));
        // The style elements are there (and ignored by the page's policy); the constructed sheets style both.
        QCOMPARE(json(QStringLiteral("[!!document.getElementById('velto-pro-blur-style'), !!window.__veltoPro.ui.querySelector('style')]")),
                 QJsonValue(QJsonArray{true, true}));
        // Checks the sheet of the page itself; the following lines check the one inside the shadow
        // root. The two are separate, since page styles do not reach into a shadow root.
        QCOMPARE(js(QStringLiteral("getComputedStyle(document.querySelector('.velto-pro-blur-t')).filter")).toString(), QStringLiteral("blur(4.5px)"));
        QCOMPARE(style(QStringLiteral(".strip"), QStringLiteral("borderRadius")), QStringLiteral("12px"));
        QCOMPARE(style(QStringLiteral(".strip"), QStringLiteral("display")), QStringLiteral("flex"));
        // The hidden capsule and the 10 px distance to the top depend on the sheets as well:
        // unstyled, both views of the bar would show at once.
        QCOMPARE(style(QStringLiteral(".mini-wrap"), QStringLiteral("display")), QStringLiteral("none"));
        QCOMPARE(rectOf(QStringLiteral("window.__veltoPro.bar")).top(), 10.0);
    }

    void screenshots()
    {
        // The folder comes from the environment, so that a build can collect the pictures; without
        // the variable they go to the temporary directory. Names such as light-500.png are fixed,
        // and a later run overwrites them.
        const QString folder = qEnvironmentVariable("VELTORA_TEST_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/page-toolbar");
        QDir().mkpath(folder);
        for (const QString& scheme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            // One width for each layout that breakpoints() covers: a single row, the mode buttons
            // on their own row, and narrower than the point where the capsule loses its label.
            for (int width : {1200, 500, 300}) {
                openWith(QStringLiteral("shot"), QStringLiteral("<p style=\"margin-top:120px\">Hello there</p>"), width, 240);
                m_browser.emulateMedia(scheme);
                // The failed status is the fullest view, with detail and Retry, and it does not
                // fold by itself. Replace mode leaves the Hover button unpressed, which the colour
                // check below needs.
                js(QStringLiteral("(S => { S.targetLanguage = 'fr'; S.toolbar(); S.setMode('replace');"
                                  " S.setStatus('failed', 'Translation failed', 'The service refused the request'); })(window.__veltoPro)"));
                const QString name = QStringLiteral("%1/%2-%3.png").arg(folder, scheme).arg(width);
                QFile file(name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(m_browser.screenshot());
                file.close();
                // Loading the file again proves that it is a readable picture, as a broken one has
                // width 0. It also shows that one CSS pixel is one image pixel.
                QCOMPARE(QImage(name).width(), width);
                // The unpressed mode buttons carry the appearance's own text colour.
                QCOMPARE(style(QStringLiteral(".modes [data-mode=\"hover\"]"), QStringLiteral("color")),
                         scheme == QLatin1String("dark") ? QStringLiteral("rgb(245, 245, 247)") : QStringLiteral("rgb(29, 29, 31)"));
            }
        }
        // The pictures are not compared with stored ones; the path is printed so that somebody can
        // look at them.
        qInfo("screenshots in %s", qPrintable(folder));
    }
};

// Runs on a QCoreApplication, so the test needs no display of its own: the pages are drawn by the
// headless browser, and QImage works without a GUI application. The .moc include is needed because
// a class with Q_OBJECT is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestPageToolbar)
#include "tst_PageToolbar.moc"
