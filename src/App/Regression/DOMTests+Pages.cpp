// The page tests of what translation leaves on a page: restore, display modes, text the page
// changes later, blur mode and reopening a translated page.
#include "App/Regression/DOMTests.h"

#include "App/Regression/PageTestReading.h"
#include "App/Regression/RegressionAssert.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/JS.h"
#include "Capture/Web/NativeDOM.h"
#include "Util/Text/Uuid.h"

#include <QCoro/QCoroTimer>

#include <algorithm>

using namespace PageTestReading;
using namespace std::chrono_literals;

// Collection takes prose only, and restore writes each source back into its own node: the
// button stays the same element with its listener, and a value typed meanwhile stays.
QCoro::Task<> DOMTests::testRestorePreservesElementsListenersAndFormState()
{
    co_await setupPage();
    // The page object takes only a request identifier as its ticket.
    const QString ticket = Uuid::create();
    const std::optional<QStringList> blocks = co_await collectBlocks(*this, ticket);
    if (!blocks)
        co_return;
    XCTAssertTrue(blocks->contains(QStringLiteral("这是中文段落")));
    XCTAssertFalse(blocks->contains(QStringLiteral("Do not edit")));
    XCTAssertFalse(blocks->contains(QStringLiteral("ABC-123")));
    XCTAssertFalse(blocks->contains(fixtureEmail));

    co_await object(BrowserScriptCapture::applyScript(
        applyPayload(ticket, QStringLiteral("replace"), prefixed(QStringLiteral("译："), *blocks))));
    co_await eval(QStringLiteral("document.getElementById('input').value='new draft'; oldButton.click(); true"));
    co_await object(restoreScript);
    co_await expectTrue(*this, QStringLiteral("document.getElementById('save')===oldButton && clicks===1 && "
                                              "oldButton.textContent==='Save' && "
                                              "document.getElementById('input').value==='new draft'"));
}

// Answers in changing styles render from the stored source, so translations never stack; an
// answer for another ticket is refused with an error.
QCoro::Task<> DOMTests::testModesNeverAccumulateTranslatedText()
{
    co_await setupPage();
    const QString ticket = Uuid::create();
    const std::optional<QStringList> blocks = co_await collectBlocks(*this, ticket);
    if (!blocks)
        co_return;
    const QStringList translations = prefixed(QStringLiteral("译"), *blocks);
    for (const char* style : {"replace", "inline", "hover", "replace"}) {
        co_await object(
            BrowserScriptCapture::applyScript(applyPayload(ticket, QString::fromLatin1(style), translations)));
    }
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("译Save"));

    const QJsonObject refused = co_await object(BrowserScriptCapture::applyScript(
        applyPayload(QStringLiteral("wrong-page"), QStringLiteral("replace"), translations)));
    present(entry(refused, QStringLiteral("error")));
}

// Text the page overwrites or adds after the translation is offered by the next poll, and again
// by the one after when nothing was applied between them; an indexed answer then fills it in.
QCoro::Task<> DOMTests::testDynamicTextAndFailedRequestAreRetried()
{
    co_await setupPage();
    const QString ticket = Uuid::create();
    const std::optional<QStringList> blocks = co_await collectBlocks(*this, ticket);
    if (!blocks)
        co_return;
    co_await object(BrowserScriptCapture::applyScript(
        applyPayload(ticket, QStringLiteral("replace"), prefixed(QStringLiteral("译"), *blocks))));
    co_await eval(QStringLiteral("oldButton.firstChild.nodeValue='Submit';document.body.appendChild(Object.assign("
                                 "document.createElement('p'),{textContent:'Dynamic content'}));true"));
    // The page's change watcher reports in a task of its own.
    co_await QCoro::sleepFor(50ms);

    const QJsonObject first = co_await object(NativeDOM::poll());
    const QJsonObject second = co_await object(NativeDOM::poll());
    XCTAssertEqual(texts(entry(first, QStringLiteral("texts"))), texts(entry(second, QStringLiteral("texts"))));
    const std::optional<QStringList> offered = texts(entry(first, QStringLiteral("texts")));
    if (!present(offered))
        co_return;
    XCTAssertTrue(offered->contains(QStringLiteral("Submit")));
    XCTAssertTrue(offered->contains(QStringLiteral("Dynamic content")));

    QJsonObject retry = applyPayload(ticket, QStringLiteral("replace"), prefixed(QStringLiteral("新"), *offered));
    if (const std::optional<QJsonArray> indices = integers(entry(first, QStringLiteral("indices"))))
        retry.insert(QStringLiteral("indices"), *indices);
    if (const std::optional<QJsonArray> revisions = integers(entry(first, QStringLiteral("revisions"))))
        retry.insert(QStringLiteral("revisions"), *revisions);
    co_await object(BrowserScriptCapture::applyScript(retry));
    co_await expectText(*this, QStringLiteral("oldButton.textContent"), QStringLiteral("新Submit"));
}

// Blur mode keeps the source nodes, puts each translation in a marked span after its node that a
// click reveals, never lets the page's text collection read those spans, and restore takes them
// all away with their style element.
QCoro::Task<> DOMTests::testBlurLearningModeAndRestore()
{
    co_await setupPage();
    const QString ticket = Uuid::create();
    const std::optional<QStringList> blocks = co_await collectBlocks(*this, ticket);
    if (!blocks)
        co_return;
    co_await object(BrowserScriptCapture::applyScript(
        applyPayload(ticket, QStringLiteral("blur"), prefixed(QStringLiteral("译"), *blocks))));
    co_await expectTrue(*this, QStringLiteral("document.querySelectorAll('.velto-pro-blur-t').length > 0"));
    co_await expectText(*this, QStringLiteral("oldButton.firstChild.nodeValue"), QStringLiteral("Save"));
    co_await expectTrue(*this, QStringLiteral("!!document.getElementById('velto-pro-blur-style')"));
    co_await eval(QStringLiteral("document.querySelector('.velto-pro-blur-t').click();true"));
    co_await expectTrue(
        *this, QStringLiteral("document.querySelector('.velto-pro-blur-t').classList.contains('velto-pro-revealed')"));

    const QJsonObject captured = co_await object(JS::sharedScript(true, false, 100));
    const QStringList capturedBlocks = texts(entry(captured, QStringLiteral("blocks"))).value_or(QStringList());
    XCTAssertFalse(std::any_of(capturedBlocks.begin(), capturedBlocks.end(),
                               [](const QString& block) { return block.contains(QStringLiteral("译Save")); }));

    co_await object(restoreScript);
    co_await expectTrue(*this, QStringLiteral("document.querySelectorAll('.velto-pro-blur-t').length === 0 && "
                                              "!document.getElementById('velto-pro-blur-style') && "
                                              "oldButton.textContent === 'Save'"));
}

// A hidden toolbar leaves the page translated and active; reopening for the same language shows
// the toolbar again over the kept translation, and for another language declines.
QCoro::Task<> DOMTests::testReopenTranslatedPagePreservesEntries()
{
    const std::optional<QString> prepared = co_await setupTranslatedPageWithToolbar();
    if (!prepared)
        co_return;
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"close\"]")));
    co_await expectTrue(*this, QStringLiteral("!__veltoPro.bar && __veltoPro.active === true"));

    const QJsonObject reopened =
        co_await object(NativeDOM::reopenIfTranslated(QStringLiteral("zh-Hans"), QStringLiteral("replace")));
    XCTAssertEqual(boolean(entry(reopened, QStringLiteral("reopened"))), std::optional<bool>(true));
    co_await expectTrue(*this, QStringLiteral("!!__veltoPro.bar && __veltoPro.minimized === false && "
                                              "oldButton.textContent === '译Save'"));

    const QJsonObject declined =
        co_await object(NativeDOM::reopenIfTranslated(QStringLiteral("ja"), QStringLiteral("replace")));
    XCTAssertEqual(boolean(entry(declined, QStringLiteral("reopened"))), std::optional<bool>(false));
}
