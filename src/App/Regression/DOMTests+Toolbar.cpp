// The page tests of the in-page toolbar: minimise, expand, drag and hide; the mode and close
// buttons; quick commands, pause and the live upgrade; the target-language select.
#include "App/Regression/DOMTests.h"

#include "App/Regression/PageTestReading.h"
#include "App/Regression/RegressionAssert.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/JS.h"
#include "Capture/Web/NativeDOM.h"
#include "Util/Text/Uuid.h"

#include <QCoro/QCoroTimer>

using namespace PageTestReading;
using namespace std::chrono_literals;

namespace {

// Works the toolbar's controls through scripted clicks and pointer events, then checks what the
// page shows and, where the app is involved, what the next poll hands over. Every test begins with
// the same set-up, which loads a new tab, translates it and returns the request's ticket; without
// a ticket the test ends early. Further answers are applied under a chosen ticket, and a reply
// with cancelled set to true marks a refused one. A poll consumes the command it returns, so the
// order of clicks and polls is part of what is tested.
const QString pollCommand = QStringLiteral("cmd");

// The page's translations, one per collected block, applied in replace mode for `ticket`.
QJsonObject translatedPage(const QString& ticket, const QStringList& blocks)
{
    // The fixture's button text Save becomes 译Save, which later checks look for.
    return applyPayload(ticket, QStringLiteral("replace"), prefixed(QStringLiteral("译"), blocks));
}

} // namespace

// Collects and applies under one new ticket, since the answer has to belong to the request that
// read the blocks, and shows the toolbar last. The ticket is returned so that a test can send more
// answers to the same request, or late ones once it has been replaced. The result is empty when no
// blocks could be collected.
QCoro::Task<std::optional<QString>> DOMTests::setupTranslatedPageWithToolbar()
{
    co_await setupPage();
    const QString ticket = Uuid::create();
    const std::optional<QStringList> blocks = co_await collectBlocks(*this, ticket);
    if (!blocks)
        co_return std::nullopt;
    co_await object(BrowserScriptCapture::applyScript(translatedPage(ticket, *blocks)));
    co_await eval(showToolbar);
    co_return ticket;
}

// The toolbar goes expanded, minimised into the corner capsule, expanded and pinned, minimised and
// dragged (the release's click does not expand it), and hidden, while the page stays translated.
QCoro::Task<> DOMTests::testToolbarMinimizeExpandAndHide()
{
    const std::optional<QString> prepared = co_await setupTranslatedPageWithToolbar();
    if (!prepared)
        co_return;

    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"minimize\"]")));
    // The strip and the capsule swap places: exactly one of them is visible in either state, and
    // the minimised bar sits 12 pixels from the right edge.
    co_await expectTrue(*this, QStringLiteral("__veltoPro.minimized === true && "
                                              "__veltoPro.ui.querySelector('.strip').hidden === true && "
                                              "__veltoPro.ui.querySelector('.mini-wrap').hidden === false && "
                                              "__veltoPro.bar.style.right === '12px'"));
    // The sizes are those the browser laid out, not those in the style text. The close button must
    // keep at least 34 by 36 pixels to click on, and the expand control must lie inside the pill,
    // the element the drag below starts from.
    co_await expectTrue(*this, QStringLiteral("(function(){const ui=__veltoPro.ui;"
                                              "const bar=__veltoPro.bar.getBoundingClientRect();"
                                              "const close=ui.querySelector('.mini-close').getBoundingClientRect();"
                                              "const pill=ui.querySelector('.mini-pill');"
                                              "return bar.width===328 && bar.height===44 && close.width>=34 && "
                                              "close.height>=36 && "
                                              "ui.querySelector('.mini-brand').textContent==='Veltora Pro' && "
                                              "!!pill && pill.contains(ui.querySelector('.mini-expand'));})()"));

    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"expand\"]")));
    // Expanding must also undo the corner position, so the bar is centred again by a left of 50%.
    co_await expectTrue(*this, QStringLiteral("__veltoPro.minimized === false && "
                                              "__veltoPro.ui.querySelector('.strip').hidden === false && "
                                              "__veltoPro.ui.querySelector('.mini-wrap').hidden === true && "
                                              "__veltoPro.bar.style.left === '50%'"));

    // The press lands 24 pixels right and 20 below the bar's corner, and the pointer then moves by
    // -70 and +60. For a bar at (600, 12) that is a press at (624, 32), a release at (554, 92) and
    // a bar expected at (530, 72), within one pixel. The move and release go to the window, as a
    // dragging pointer can leave the pill. Dispatched pointer events produce no click of their
    // own, so the script sends the one a real release would cause; if it expanded the bar,
    // minimized would be false.
    co_await expectTrue(
        *this, QStringLiteral("(function(){__veltoPro.setMinimized(true,true);"
                              "const pill=__veltoPro.ui.querySelector('.mini-pill');"
                              "const r=__veltoPro.bar.getBoundingClientRect();"
                              "const x=r.left+24,y=r.top+20;"
                              "pill.dispatchEvent(new PointerEvent('pointerdown',{bubbles:true,button:0,buttons:1,"
                              "isPrimary:true,pointerId:1,clientX:x,clientY:y}));"
                              "window.dispatchEvent(new PointerEvent('pointermove',{buttons:1,isPrimary:true,"
                              "pointerId:1,clientX:x-70,clientY:y+60}));"
                              "window.dispatchEvent(new PointerEvent('pointerup',{button:0,isPrimary:true,"
                              "pointerId:1,clientX:x-70,clientY:y+60}));"
                              "pill.click();"
                              "const moved=__veltoPro.bar.getBoundingClientRect();"
                              "return __veltoPro.minimized===true && Math.abs(moved.left-(r.left-70))<1 && "
                              "Math.abs(moved.top-(r.top+60))<1;})()"));

    co_await eval(QStringLiteral("__veltoPro.ui.querySelector('[data-action=\"minimize\"]').click();"
                                 "__veltoPro.ui.querySelector('.mini-close').click();true"));
    // The capsule's close button removes the bar object itself, while active stays true because
    // the translation is not ended.
    co_await expectTrue(*this, QStringLiteral("!__veltoPro.bar && __veltoPro.active === true"));
}

// The display mode is the user's: an answer that arrives in the original view is kept, not shown;
// closing the toolbar hides it and nothing else, and the reopened toolbar shows the mode in force.
QCoro::Task<> DOMTests::testToolbarModesCloseAndPendingResponse()
{
    const std::optional<QString> prepared = co_await setupTranslatedPageWithToolbar();
    if (!prepared)
        co_return;
    const QString ticket = *prepared;
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"mode:original\"]")));
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("Save"));

    // A second answer for block 0, sent while the original text is on show. Its replace style must
    // neither change the mode nor touch the visible Save.
    QJsonObject pending = applyPayload(ticket, QStringLiteral("replace"), {QStringLiteral("新Save")});
    pending.insert(QStringLiteral("indices"), QJsonArray{0});
    pending.insert(QStringLiteral("revisions"), QJsonArray{0});
    co_await object(BrowserScriptCapture::applyScript(pending));
    co_await expectText(*this, QStringLiteral("__veltoPro.mode"), QStringLiteral("original"));
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("Save"));

    // Nothing is applied between here and the check, so 新Save can appear only if the page stored
    // the answer while it was showing the original.
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"mode:replace\"]")));
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("新Save"));
    // Inline mode joins source and translation: Save and 新Save give "Save · 新Save".
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"mode:inline\"]")));
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("Save · 新Save"));

    // The draft, the close and a click on the page's own button run in one script. The count of 1
    // checked next shows that the button kept its listener through the text changes, and the draft
    // shows that closing leaves form input alone.
    co_await eval(QStringLiteral("document.getElementById('input').value='kept draft';"
                                 "__veltoPro.ui.querySelector('[data-action=\"close\"]').click();"
                                 "oldButton.click();true"));
    co_await expectTrue(*this, QStringLiteral("!__veltoPro.bar && __veltoPro.active && __veltoPro.ticket==='") + ticket
                                   + QStringLiteral("' && oldButton.textContent==='Save · 新Save' && clicks===1 && "
                                                    "document.getElementById('input').value==='kept draft'"));
    // Closing is settled within the page, so the app must find no command waiting.
    const QJsonObject poll = co_await object(NativeDOM::poll());
    XCTAssertEqual(text(entry(poll, pollCommand)), std::optional<QString>(QString()));

    // The earlier bar is gone, so the pressed state of the new one has to come from the mode the
    // page remembers.
    co_await eval(showToolbar);
    co_await expectText(*this, QStringLiteral("__veltoPro.ui.querySelector('[data-mode=\"inline\"]')"
                                              ".getAttribute('aria-pressed')"),
                        QStringLiteral("true"));
}

// The toolbar's layout; quick commands that reach the app one per poll; pause holding back new
// text; the install script upgrading an older page object in place; marked elements never read.
QCoro::Task<> DOMTests::testToolbarQuickCommandsAndLiveUpgrade()
{
    const std::optional<QString> prepared = co_await setupTranslatedPageWithToolbar();
    if (!prepared)
        co_return;
    const QString ticket = *prepared;
    // The display modes are reached directly, with no "more" menu in between, while pause and the
    // automatic switch share the status line.
    co_await expectTrue(*this, QStringLiteral("!__veltoPro.ui.querySelector('[data-action=\"more\"]') && "
                                              "!!__veltoPro.ui.querySelector('.modes [data-action=\"mode:inline\"]')"));
    co_await expectTrue(*this, QStringLiteral("__veltoPro.ui.querySelector('[data-action=\"pause\"]').parentElement"
                                              ".classList.contains('status-line') && "
                                              "__veltoPro.ui.querySelector('[data-action=\"auto\"]').parentElement"
                                              ".classList.contains('status-line')"));

    // Both clicks happen before any poll, so two commands wait at once. The first poll must give
    // auto:on and the second summary; were there room for only one, the earlier click would be
    // lost.
    co_await eval(QStringLiteral("__veltoPro.ui.querySelector('[data-action=\"auto\"]').click();"
                                 "__veltoPro.ui.querySelector('[data-action=\"summary\"]').click();true"));
    const QJsonObject first = co_await object(NativeDOM::poll());
    XCTAssertEqual(text(entry(first, pollCommand)), std::optional<QString>(QStringLiteral("auto:on")));
    const QJsonObject second = co_await object(NativeDOM::poll());
    XCTAssertEqual(text(entry(second, pollCommand)), std::optional<QString>(QStringLiteral("summary")));

    // The click above switched the site to automatic; here the app says otherwise for this
    // address, and the switch must follow the app.
    co_await eval(NativeDOM::setSiteAuto(fixtureAddress(), false));
    co_await expectText(*this, QStringLiteral("__veltoPro.ui.querySelector('[data-action=\"auto\"]')"
                                              ".getAttribute('aria-checked')"),
                        QStringLiteral("false"));

    // The pause comes first in the script, so the new paragraph is added to a page that is already
    // paused.
    co_await eval(QStringLiteral("__veltoPro.ui.querySelector('[data-action=\"pause\"]').click();"
                                 "document.body.appendChild(Object.assign(document.createElement('p'),"
                                 "{textContent:'Deferred text'}));true"));
    // The page's change watcher reports in a task of its own.
    co_await QCoro::sleepFor(30ms);
    // The wait above gives the change watcher time to report. Polled without it, an empty list
    // could just mean that the paragraph had not been noticed yet.
    const QJsonObject paused = co_await object(NativeDOM::poll());
    XCTAssertEqual(texts(entry(paused, QStringLiteral("texts"))), std::optional<QStringList>(QStringList()));
    // Text held back by the pause must not be lost: the first poll after resuming has to offer it.
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"pause\"]")));
    const QJsonObject resumed = co_await object(NativeDOM::poll());
    XCTAssertTrue(texts(entry(resumed, QStringLiteral("texts")))
                      .value_or(QStringList())
                      .contains(QStringLiteral("Deferred text")));

    // Setting the version back to 3 makes the live object look like an older one to the install
    // script. The first entry is kept in a global so that it can be compared after the upgrade.
    co_await eval(QStringLiteral("window.savedEntry=__veltoPro.entries[0];__veltoPro.version=3;true"));
    co_await eval(NativeDOM::install());
    // Comparing entries with === tests identity, so an upgrade that rebuilt equal entries from
    // scratch would fail. Ticket, translated text and toolbar must survive as well. The 10 is the
    // version the install script is expected to set and has to change along with it.
    co_await expectTrue(*this, QStringLiteral("__veltoPro.version===10 && __veltoPro.entries[0]===savedEntry && "
                                              "__veltoPro.ticket==='")
                                   + ticket + QStringLiteral("' && oldButton.textContent==='译Save' && !!__veltoPro.bar"));

    // The dataset name becomes the attribute data-velto-pro-ui, the mark of the app's own
    // elements. The text is ordinary otherwise, so the mark is what must keep it out of the
    // captured blocks.
    co_await eval(QStringLiteral("const marker=document.createElement('div');marker.dataset.veltoProUi='';"
                                 "marker.textContent='Velto fixture UI';document.body.appendChild(marker);true"));
    const QJsonObject captured = co_await object(JS::sharedScript(true, false, 100));
    XCTAssertFalse(texts(entry(captured, QStringLiteral("blocks")))
                       .value_or(QStringList())
                       .contains(QStringLiteral("Velto fixture UI")));
}

// A language chosen in the toolbar clears the page, takes a ticket of its own and reaches the app
// through the poll; late answers of the replaced request or for a language left are refused;
// retry after a failure starts the same language again and a failure for the old ticket is ignored.
QCoro::Task<> DOMTests::testToolbarTargetLanguageAndStaleResponses()
{
    const std::optional<QString> prepared = co_await setupTranslatedPageWithToolbar();
    if (!prepared)
        co_return;
    const QString ticket = *prepared;
    co_await expectText(*this, QStringLiteral("__veltoPro.ui.querySelector('select').value"), QStringLiteral("zh-Hans"));
    // The count is exact, so adding or removing a target language means changing it here.
    co_await expectInteger(*this, QStringLiteral("__veltoPro.ui.querySelector('select').options.length"), 19);
    // Setting a select's value from script fires no change event, so the event is sent by hand.
    // The mode is set to inline first to show that a language change leaves it alone. The
    // top-level const stays in the page's global scope: the same script run twice in one tab would
    // fail on redeclaring it.
    co_await eval(QStringLiteral("__veltoPro.setMode('inline');const select=__veltoPro.ui.querySelector('select');"
                                 "select.value='fr';select.dispatchEvent(new Event('change',{bubbles:true}));true"));

    // This one reply carries the command, the target language, the new ticket and the texts to
    // translate, and the steps below draw on all of them.
    const QJsonObject p1 = co_await object(NativeDOM::poll());
    XCTAssertEqual(text(entry(p1, pollCommand)), std::optional<QString>(QStringLiteral("language:fr")));
    XCTAssertEqual(text(entry(p1, QStringLiteral("targetLanguage"))), std::optional<QString>(QStringLiteral("fr")));
    // The old translation is taken off at once, without waiting for the French one.
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("Save"));
    co_await expectText(*this, QStringLiteral("__veltoPro.mode"), QStringLiteral("inline"));
    const std::optional<QStringList> offered = texts(entry(p1, QStringLiteral("texts")));
    if (!present(offered))
        co_return;
    // The app must be offered source text. If 译Save were among the texts, French would be made
    // from the earlier translation.
    XCTAssertFalse(offered->contains(QStringLiteral("译Save")));

    // An answer to the first request, arriving after the language change took a new ticket, must
    // be refused.
    const QJsonObject late = applyPayload(ticket, QStringLiteral("replace"), {QStringLiteral("旧译文")});
    const QJsonObject r1 = co_await object(BrowserScriptCapture::applyScript(late));
    XCTAssertEqual(boolean(entry(r1, QStringLiteral("cancelled"))), std::optional<bool>(true));

    const std::optional<QString> languageTicket = text(entry(p1, QStringLiteral("ticket")));
    if (!present(languageTicket))
        co_return;
    // Each offered text gets an "FR " prefix, so Save returns as "FR Save" and shows as "Save · FR
    // Save" in the inline mode still in force.
    QJsonObject french = applyPayload(*languageTicket, QStringLiteral("replace"), prefixed(QStringLiteral("FR "), *offered),
                                      QStringLiteral("fr"));
    // The poll's own indices and revisions are sent back, so that each translation is matched to
    // the entry and revision its text was read from.
    if (const std::optional<QJsonArray> indices = integers(entry(p1, QStringLiteral("indices"))))
        french.insert(QStringLiteral("indices"), *indices);
    if (const std::optional<QJsonArray> revisions = integers(entry(p1, QStringLiteral("revisions"))))
        french.insert(QStringLiteral("revisions"), *revisions);
    co_await object(BrowserScriptCapture::applyScript(french));
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("Save · FR Save"));
    // The change stops being pending once its answer has been applied.
    co_await expectBoolean(*this, QStringLiteral("__veltoPro.languagePending"), false);

    // Two changes with no poll between them: unlike the quick commands, which are handed over in
    // turn, the later language replaces the earlier. The app sees language:ja, and the poll after
    // it finds nothing left over for English.
    co_await eval(QStringLiteral("__veltoPro.changeLanguage('en');__veltoPro.changeLanguage('ja');true"));
    const QJsonObject p2 = co_await object(NativeDOM::poll());
    XCTAssertEqual(text(entry(p2, pollCommand)), std::optional<QString>(QStringLiteral("language:ja")));
    const QJsonObject p3 = co_await object(NativeDOM::poll());
    XCTAssertEqual(text(entry(p3, pollCommand)), std::optional<QString>(QString()));

    const std::optional<QString> japaneseTicket = text(entry(p2, QStringLiteral("ticket")));
    if (!present(japaneseTicket))
        co_return;
    // The ticket is the current one here and only the language is wrong, so the refusal shows that
    // a matching ticket alone does not get an answer accepted.
    QJsonObject english = applyPayload(*japaneseTicket, QStringLiteral("replace"), {QStringLiteral("wrong language")},
                                       QStringLiteral("en"));
    english.insert(QStringLiteral("indices"), QJsonArray{0});
    english.insert(QStringLiteral("revisions"), QJsonArray{0});
    const QJsonObject r2 = co_await object(BrowserScriptCapture::applyScript(english));
    XCTAssertEqual(boolean(entry(r2, QStringLiteral("cancelled"))), std::optional<bool>(true));

    // The ticket still belongs to the pending change, so this failure is accepted and the button
    // offers a retry.
    co_await eval(NativeDOM::failLanguage(fixtureAddress(), *japaneseTicket, QStringLiteral("Fixture failure")));
    co_await expectText(*this, QStringLiteral("__veltoPro.ui.querySelector('[data-action=\"language-status\"]').textContent"),
                        QStringLiteral("重试"));
    // Retrying must make the change pending again without leaving the page paused, and the text in
    // the input field must be untouched.
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"language-status\"]")));
    co_await expectTrue(*this, QStringLiteral("__veltoPro.languagePending && !__veltoPro.paused && "
                                              "document.getElementById('input').value==='draft'"));
    // The same call with the same ticket was accepted before the retry. Now the retried request
    // has replaced that ticket, so the error must stay empty.
    co_await eval(NativeDOM::failLanguage(fixtureAddress(), *japaneseTicket, QStringLiteral("Stale failure")));
    co_await expectText(*this, QStringLiteral("__veltoPro.languageError"), QString());
}
