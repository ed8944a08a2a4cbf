// The page test of request ownership: every status, answer and failure belongs to one ticket and
// the page's address, and "done" is what the page itself counts.
#include "App/Regression/DOMTests.h"

#include "App/Regression/PageTestReading.h"
#include "App/Regression/RegressionAssert.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/NativeDOM.h"
#include "Util/Text/Uuid.h"

using namespace PageTestReading;

namespace {

// Walks one page through three stages of request status: a request from reading to done, a
// language change that fails, and a cancellation followed by a retry. Each step sends a script to
// the page (a status push, an apply or a toolbar click) and then reads the page's state back. The
// poll is how the page's own ticket and commands return to the test. The stages share one page and
// must keep their order: the language change starts from the finished request, whose ticket then
// serves as the stale one.
QString statusPush(const QString& phase, const QString& text, const QString& ticket, bool progressOnly,
                   std::optional<double> fraction)
{
    NativeDOM::StatusPayload status;
    status.phase = phase;
    status.text = text;
    status.url = DOMTests::fixtureAddress();
    status.ticket = ticket;
    status.progressOnly = progressOnly;
    status.fraction = fraction;
    return NativeDOM::updateStatus(status);
}

const QString statusPhase = QStringLiteral("__veltoPro.status.phase");

} // namespace

QCoro::Task<> DOMTests::testTranslationStatusOwnsRequestAndShowsRealCompletion()
{
    const QString translating = QStringLiteral("translating");

    // Stage A: one request from reading to done.
    co_await setupPage();
    // The page object takes only a request identifier as its ticket.
    const QString ticket = Uuid::create();
    co_await eval(NativeDOM::prepare(ticket, QStringLiteral("zh-Hans"), QStringLiteral("replace")));
    // Preparing alone has to put up the toolbar with its reading text, before a single block has
    // been collected.
    co_await expectTrue(*this, QStringLiteral("!!__veltoPro.bar && __veltoPro.entries.length===0 && "
                                              "__veltoPro.ui.querySelector('.status-text').textContent==='正在读取网页…'"));
    const std::optional<QStringList> blocks = co_await collectBlocks(*this, ticket);
    if (!blocks)
        co_return;
    // The toolbar is already in the page when the blocks are collected, so its own text must not
    // come back as something to translate.
    XCTAssertFalse(blocks->contains(QStringLiteral("正在读取网页…")));

    // Without a fraction the progress element must carry no value attribute, which is how HTML
    // marks progress of unknown length.
    co_await eval(statusPush(translating, QStringLiteral("正在翻译"), ticket, false, std::nullopt));
    co_await expectTrue(*this, QStringLiteral("__veltoPro.ui.querySelector('.status').getAttribute('aria-busy')==='true' "
                                              "&& !__veltoPro.ui.querySelector('progress').hasAttribute('value')"));
    co_await eval(statusPush(translating, QStringLiteral("已处理第 1/2 块"), ticket, true, 0.5));
    co_await expectNumber(*this, QStringLiteral("__veltoPro.ui.querySelector('progress').value"), 0.5);

    co_await eval(QStringLiteral("__veltoPro.setMode('inline');true"));
    // One translation answers only the first block. The payload says replace, but the mode was
    // just set to inline and wins, so Save reads "Save · 保存". The phase stays translating because
    // other blocks are still unanswered.
    const QJsonObject firstBlock = applyPayload(ticket, QStringLiteral("replace"), {QStringLiteral("保存")});
    co_await object(BrowserScriptCapture::applyScript(firstBlock));
    co_await expectTrue(*this, QStringLiteral("__veltoPro.status.phase==='translating' && "
                                              "oldButton.textContent==='Save · 保存'"));
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"pause\"]")));
    co_await expectText(*this, statusPhase, QStringLiteral("paused"));
    // The pause button is a toggle: this second click resumes the request for the full answer
    // below.
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"pause\"]")));

    QJsonObject everyBlock = applyPayload(ticket, QStringLiteral("replace"), prefixed(QStringLiteral("译"), *blocks));
    QJsonArray indices;
    QJsonArray revisions;
    // Each translation is paired with its block's position and revision 0: three blocks would give
    // indices 0, 1, 2 and revisions 0, 0, 0. Block 0 is answered again, so 译Save takes the place
    // of 保存.
    for (qsizetype i = 0; i < blocks->size(); ++i) {
        indices.append(qint64(i));
        revisions.append(0);
    }
    everyBlock.insert(QStringLiteral("indices"), indices);
    everyBlock.insert(QStringLiteral("revisions"), revisions);
    co_await object(BrowserScriptCapture::applyScript(everyBlock));
    // No push has said done; the phase must follow from the apply itself.
    co_await expectTrue(*this, QStringLiteral("__veltoPro.status.phase==='done' && "
                                              "__veltoPro.ui.querySelector('progress').hidden && "
                                              "oldButton.textContent==='Save · 译Save'"));
    // The ticket is still the right one here, so this shows that progress cannot reopen a finished
    // request.
    co_await eval(statusPush(translating, QStringLiteral("Late progress"), ticket, true, 1.0));
    co_await expectText(*this, statusPhase, QStringLiteral("done"));

    // Stage B: a language change owns its own ticket.
    co_await eval(QStringLiteral("__veltoPro.changeLanguage('fr');true"));
    // The page makes the ticket for a language change itself, and this poll is where the test
    // learns it.
    const QJsonObject poll = co_await object(NativeDOM::poll());
    co_await expectTrue(*this, QStringLiteral("__veltoPro.ui.querySelector('.status-text').textContent"
                                              ".includes('正在翻译为法语')"));
    // Right address but the ticket of stage A: the failure must leave the new request translating.
    co_await eval(statusPush(QStringLiteral("failed"), QStringLiteral("Stale error"), ticket, false, std::nullopt));
    co_await expectText(*this, statusPhase, translating);
    const std::optional<QString> languageTicket = text(entry(poll, QStringLiteral("ticket")));
    if (!present(languageTicket))
        co_return;
    // With the language change's own ticket a failure is accepted, its reason shown and the retry
    // button revealed.
    co_await eval(NativeDOM::failLanguage(fixtureAddress(), *languageTicket, QStringLiteral("Service timeout")));
    co_await expectTrue(*this, QStringLiteral("__veltoPro.status.phase==='failed' && "
                                              "__veltoPro.ui.querySelector('.status-detail').textContent==='Service timeout' "
                                              "&& !__veltoPro.ui.querySelector('[data-action=\"language-status\"]').hidden"));

    // Stage C: cancellation and retry.
    const QString cancelTicket = Uuid::create();
    co_await eval(NativeDOM::prepare(cancelTicket, QStringLiteral("en"), QStringLiteral("replace")));
    co_await eval(statusPush(QStringLiteral("cancelled"), QStringLiteral("翻译已取消"), cancelTicket, false, std::nullopt));
    co_await expectTrue(*this, QStringLiteral("__veltoPro.status.phase==='cancelled' && __veltoPro.paused && "
                                              "!__veltoPro.active"));
    // The button that offers a retry after a failure does so after a cancellation too, and its
    // click reaches the app as a command.
    co_await eval(clickInToolbar(QStringLiteral("[data-action=\"language-status\"]")));
    const QJsonObject retry = co_await object(NativeDOM::poll());
    XCTAssertEqual(text(entry(retry, QStringLiteral("cmd"))), std::optional<QString>(QStringLiteral("retry")));
}
