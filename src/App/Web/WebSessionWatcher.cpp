/*
 * Keeps translated web pages current, one poll round per timer firing. tick() decides whether
 * polling is worthwhile and holds the busy flag; poll() runs a script in the tab, checks the
 * reply, brings the page's bar into line with the settings and site rules, then answers a command,
 * translates new segments or considers an automatic run. The unnamed namespace's readers refuse a
 * malformed reply as a whole. An exception leaving poll() reaches tick(), which shows it on the
 * page or delays the next poll. Coroutines take their arguments by value, because they may resume
 * after the caller's temporaries are gone.
 */
#include "App/Web/WebSessionWatcher.h"

#include "App/AppSettings.h"
#include "App/AppState.h"
#include "Capture/ScriptRunner.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/InjectStyle.h"
#include "Capture/Web/NativeDOM.h"
#include "Capture/Web/SiteRule.h"
#include "Translate/BrowserProfile.h"
#include "Translate/ErrorDescription.h"
#include "Translate/TargetLanguage.h"
#include "Translate/TranslateRouter.h"
#include "Util/Async/CancelToken.h"
#include "Util/Localization.h"
#include "Util/Log.h"
#include "Util/Text/UrlText.h"
#include "Util/Text/Uuid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <cmath>
#include <limits>

namespace {

using Poll = WebSessionWatcher::Poll;

const QString languagePrefix = QStringLiteral("language:");

// A member read strictly: absent and null give none, another type spoils the reply.
struct Member {
    bool present = false;
    QJsonValue value;
};

Member member(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return {};
    return {true, value};
}

// The readers share one contract: true with `out` untouched when the key is absent or null, true
// with `out` set when the type fits, false when it does not. A caller can therefore tell "not
// sent" from "sent wrongly".
bool readText(const QJsonObject& object, const char* key, std::optional<QString>& out)
{
    const Member m = member(object, key);
    if (!m.present)
        return true;
    if (!m.value.isString())
        return false;
    out = m.value.toString();
    return true;
}

bool readFlag(const QJsonObject& object, const char* key, std::optional<bool>& out)
{
    const Member m = member(object, key);
    if (!m.present)
        return true;
    if (!m.value.isBool())
        return false;
    out = m.value.toBool();
    return true;
}

bool readIntegers(const QJsonObject& object, const char* key, std::optional<QList<int>>& out)
{
    const Member m = member(object, key);
    if (!m.present)
        return true;
    if (!m.value.isArray())
        return false;
    QList<int> numbers;
    for (const QJsonValue& element : m.value.toArray()) {
        if (!element.isDouble())
            return false;
        const double number = element.toDouble();
        // JSON numbers arrive as doubles, so 3.0 passes, while 2.5 and 3000000000 (above the int
        // maximum of 2147483647) fail. The range test has to come before the cast, since
        // converting an out-of-range double to int is undefined. One bad element refuses the whole
        // list.
        if (number != std::trunc(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return false;
        numbers.append(int(number));
    }
    out = numbers;
    return true;
}

bool readTexts(const QJsonObject& object, const char* key, std::optional<QStringList>& out)
{
    const Member m = member(object, key);
    if (!m.present)
        return true;
    if (!m.value.isArray())
        return false;
    QStringList texts;
    for (const QJsonValue& element : m.value.toArray()) {
        if (!element.isString())
            return false;
        texts.append(element.toString());
    }
    out = texts;
    return true;
}

// None both for a missing mode and for a name InjectStyle does not know, so callers supply their
// default in one place with value_or.
std::optional<InjectStyle> namedStyle(const std::optional<QString>& mode)
{
    return mode ? InjectStyle::fromRawValue(*mode) : std::nullopt;
}

// A push whose failure changes nothing (a progress report the page may already have moved past).
QCoro::Task<> sendIgnoringFailure(std::shared_ptr<BrowserScriptCapture> capture, QString script)
{
    try {
        co_await capture->executeJavaScript(script, false);
    } catch (...) {
    }
}

} // namespace

std::optional<Poll> Poll::decode(const QByteArray& utf8)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Poll poll;
    const Member url = member(object, "url");
    const Member active = member(object, "active");
    if (!url.present || !url.value.isString() || !active.present || !active.value.isBool())
        return std::nullopt;
    poll.url = url.value.toString();
    poll.active = active.value.toBool();
    // The first wrong type stops the chain and discards the reply, so a half-filled Poll never
    // reaches a caller.
    if (!readText(object, "cmd", poll.cmd) || !readText(object, "ticket", poll.ticket)
        || !readText(object, "mode", poll.mode) || !readFlag(object, "autoTranslate", poll.autoTranslate)
        || !readText(object, "targetLanguage", poll.targetLanguage)
        || !readFlag(object, "languagePending", poll.languagePending) || !readIntegers(object, "indices", poll.indices)
        || !readIntegers(object, "revisions", poll.revisions) || !readTexts(object, "texts", poll.texts))
        return std::nullopt;
    return poll;
}

WebSessionWatcher& WebSessionWatcher::shared()
{
    // Created on first use and never deleted, so no destructor runs during static teardown at
    // process exit.
    static WebSessionWatcher* instance = new WebSessionWatcher(AppState::shared());
    return *instance;
}

WebSessionWatcher::WebSessionWatcher(AppState& state, Clock clock, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{
}

WebSessionWatcher::~WebSessionWatcher() = default;

void WebSessionWatcher::startMonitoring()
{
    if (m_timer)
        return;
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(interval);
    // Each firing starts its own tick; one that finds a tick under way returns at once.
    connect(m_timer.get(), &QTimer::timeout, this, [this] {
        // Dropping the task at the end of the lambda does not cancel it: a QCoro coroutine starts
        // at once and runs on to its end without its Task object.
        QCoro::Task<> firing = tick();
        Q_UNUSED(firing);
    });
    m_timer->start();
}

void WebSessionWatcher::stop()
{
    // m_lastURL holds a whole page key, browser included, and stays empty until a reply has passed
    // the address check; before that there is no page to hold back.
    if (!m_lastURL.isEmpty())
        m_suppressed.insert(m_lastURL);
}

void WebSessionWatcher::insertEnabledProfile(const QString& bundleID)
{
    // Entries are never taken out, so a browser enabled once keeps passing the check in tick() for
    // the watcher's lifetime.
    m_enabledProfiles.insert(bundleID);
}

void WebSessionWatcher::removeAllSuppressed()
{
    m_suppressed.clear();
}

QCoro::Task<> WebSessionWatcher::tick()
{
    if (m_busy || m_state.busy())
        co_return;
    // A failure sets this 15 seconds ahead. With a firing every 2 seconds, those up to 14 seconds
    // later return here and the one at about 16 seconds polls again.
    if (m_retryAfter && m_clock() < *m_retryAfter)
        co_return;
    const std::optional<Platform::RunningApplication> front = ScriptRunner::frontmostApp();
    const std::optional<BrowserProfile> profile = front ? BrowserProfile::profile(front->bundleIdentifier) : std::nullopt;
    if (!profile || profile->bundleID == BrowserProfile::firefoxBundleID)
        co_return;
    // Any one of three reasons is enough to poll: a page on record as injected, a browser that was
    // enabled, or at least one site rule. Otherwise no script is sent to the browser.
    if (!m_state.injectedOnURL() && !m_enabledProfiles.contains(profile->bundleID) && SiteRuleStore::rules().isEmpty())
        co_return;

    // There is no await between the busy check above and this line, so two ticks cannot both get
    // past it.
    m_busy = true;
    // The watcher can be destroyed while a coroutine is suspended. Each await that is followed by
    // member access needs this pointer checked first.
    const QPointer<WebSessionWatcher> self(this);
    const auto capture = std::make_shared<BrowserScriptCapture>(BrowserScriptCapture{*profile, Uuid::create()});
    // The decoded reply, once there is one: a failure after it is shown on an active page.
    const auto held = std::make_shared<std::optional<Poll>>();
    // The exception is carried out of the handler because C++ does not allow co_await inside a
    // catch block, and reporting it to the page needs one.
    std::exception_ptr failure;
    try {
        co_await poll(*profile, capture, held);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A cancellation is not a failure here: it is neither logged nor followed by a delay.
    if (failure && !isCancellation(failure)) {
        const QString description = localizedDescription(failure);
        const std::optional<Poll>& reply = *held;
        if (reply && reply->active && reply->ticket) {
            co_await sendIgnoringFailure(capture, NativeDOM::failLanguage(reply->url, *reply->ticket, description));
            if (!self)
                co_return;
            // The user sees this error on the page, so polling resumes at the next firing. Without
            // an active page and a ticket there is nowhere to show it, and the delay applies
            // instead.
            m_retryAfter.reset();
        } else {
            m_retryAfter = m_clock() + spacing;
        }
        Log::warn(Lf("Web incremental translation: %1$@", description));
    }
    // Success, cancellation and failure all come through here. An early return added above while
    // the watcher still exists would leave the flag set and end polling for good.
    m_busy = false;
}

QCoro::Task<> WebSessionWatcher::poll(BrowserProfile profile, std::shared_ptr<BrowserScriptCapture> capture,
                                      std::shared_ptr<std::optional<Poll>> held)
{
    const QPointer<WebSessionWatcher> self(this);
    const BrowserScriptCapture::TabAnswer answer = co_await capture->executeJavaScriptWithAddress(NativeDOM::poll(), false);
    if (!self)
        co_return;
    const std::optional<Poll> decoded = Poll::decode(answer.value.toUtf8());
    // A reply about another address than the tab shows is the page's invention: nothing it says
    // may reach the rules or the keys.
    if (!decoded || decoded->url != answer.url)
        co_return;
    *held = decoded;
    const Poll reply = *decoded;

    // The browser is part of the key, so the same address open in two browsers counts as two
    // pages.
    const QString pageKey = profile.bundleID + QLatin1Char('|') + answer.url;
    // Suppression lasts only while the key stays the same. After a restore on page A, a poll that
    // finds page B clears the set, so returning to A lets its site rule run again.
    if (pageKey != m_lastURL) {
        m_suppressed.clear();
        m_lastURL = pageKey;
    }

    if (reply.cmd && !reply.cmd->isEmpty()) {
        const QString command = *reply.cmd;
        // A language command falls through and the rest of the round still runs; any other
        // command, even an unknown one, ends the round after handleCommand().
        if (!command.startsWith(languagePrefix)) {
            co_await handleCommand(command, pageKey, reply, capture);
            co_return;
        }
        // "language:en" looks up "en". An unknown code changes nothing, and what is stored is the
        // code of the entry found, not the page's text.
        if (const std::optional<TargetLanguage> language = TargetLanguage::find(command.mid(languagePrefix.size())))
            m_state.settings().setTargetLanguageCode(language->code);
    }

    if (reply.ticket && !reply.targetLanguage) {
        co_await capture->executeJavaScript(
            NativeDOM::initializeLanguage(reply.url, m_state.settings().targetLanguageCode()), false);
        if (!self)
            co_return;
    }

    const std::optional<SiteRule> rule = SiteRuleStore::rule(reply.url);
    const bool siteFlag = rule && rule->auto_;
    // The switch is pushed only when the page has not reported it or reports another value, which
    // spares a script call every 2 seconds. It also repairs a push that failed earlier, because
    // the next reply still differs.
    if (reply.ticket && (!reply.autoTranslate || *reply.autoTranslate != siteFlag)) {
        co_await capture->executeJavaScript(NativeDOM::setSiteAuto(reply.url, siteFlag), false);
        if (!self)
            co_return;
    }

    if (reply.active)
        co_await translateNewSegments(reply, capture);
    else
        considerAutomaticRun(pageKey, reply);
}

QCoro::Task<> WebSessionWatcher::handleCommand(QString command, QString pageKey, Poll reply,
                                               std::shared_ptr<BrowserScriptCapture> capture)
{
    if (command == QLatin1String("retry")) {
        m_state.run(RunMode::inject, true);
    } else if (command == QLatin1String("summary") || command == QLatin1String("ai")) {
        m_state.run(RunMode::summarize, true);
    } else if (command == QLatin1String("auto:on") || command == QLatin1String("auto:off")
               || command == QLatin1String("always")) {
        co_await rewriteSiteRule(command, reply, capture);
    } else if (command == QLatin1String("restore")) {
        // Recorded under the key of the page that sent the command, so considerAutomaticRun() does
        // not translate it again straight away.
        m_suppressed.insert(pageKey);
    }
}

QCoro::Task<> WebSessionWatcher::rewriteSiteRule(QString command, Poll reply,
                                                 std::shared_ptr<BrowserScriptCapture> capture)
{
    // The reply's address is the tab's (checked at the poll).
    const QString host = UrlText::pageHost(reply.url);
    if (host.isEmpty())
        co_return;
    QList<SiteRule> rules = SiteRuleStore::rules();
    // Possibly a parent domain's rule, which stays; the new one is longer and so comes first.
    const std::optional<SiteRule> existing = SiteRuleStore::rule(reply.url);

    SiteRule rule;
    rule.domain = host;
    // Both "auto:on" and "always" switch the rule on.
    rule.auto_ = command != QLatin1String("auto:off");
    // The style the page reports wins, then that of the rule now in force, then replace. The
    // glossary below is likewise inherited, even from a parent domain's rule, so a new host rule
    // does not lose those terms.
    rule.mode = namedStyle(reply.mode).value_or(existing ? existing->mode : InjectStyle(InjectStyle::replace));
    rule.glossary = existing ? existing->glossary : QString();
    // Whole domains are compared, so a parent domain's rule survives while an earlier rule for
    // this host makes way for the new one.
    rules.removeIf([&host](const SiteRule& stored) { return stored.domain.toLower() == host; });
    rules.append(rule);
    SiteRuleStore::setRules(rules);

    co_await capture->executeJavaScript(NativeDOM::setSiteAuto(reply.url, rule.auto_), false);
}

QCoro::Task<> WebSessionWatcher::translateNewSegments(Poll reply, std::shared_ptr<BrowserScriptCapture> capture)
{
    if (!reply.texts || reply.texts->isEmpty() || !reply.indices || !reply.revisions || !reply.ticket)
        co_return;
    AppSettings& settings = m_state.settings();

    // The page's own language comes first, so a batch matches what the page already shows even if
    // the setting has changed since. An unknown or absent code falls back to the setting, then to
    // English.
    std::optional<TargetLanguage> target = reply.targetLanguage ? TargetLanguage::find(*reply.targetLanguage) : std::nullopt;
    if (!target)
        target = TargetLanguage::find(settings.targetLanguageCode());
    if (!target)
        target = TargetLanguage{QStringLiteral("en"), QStringLiteral("English"), QStringLiteral("English")};

    ProviderConfig config = settings.providerConfig();
    // The site's terms are placed ahead of the general ones, in this local configuration only; the
    // stored settings stay as they are.
    if (const std::optional<SiteRule> rule = SiteRuleStore::rule(reply.url))
        config.glossary = rule->glossary + QLatin1Char('\n') + config.glossary;

    const QStringList texts = *reply.texts;
    const QString url = reply.url;
    const QString ticket = *reply.ticket;
    NativeDOM::StatusPayload status;
    status.phase = QStringLiteral("translating");
    status.text = reply.languagePending.value_or(false)
        ? Lf("Translating to %1$@ · This batch of %2$@ paragraphs", target->displayName(), texts.size())
        : Lf("Translating new content · %1$@ paragraph", texts.size());
    status.detail = L("The translation will be displayed directly on the web page");
    status.url = url;
    status.ticket = ticket;
    // Awaited without a catch: if the page cannot take the status, the batch ends before a
    // translation is requested. No watcher member is used from here on, which is why the awaits
    // below have no QPointer check.
    co_await capture->executeJavaScript(NativeDOM::updateStatus(status), false);

    // Progress of this batch goes to the page, not to the run state's capsule.
    const ProgressSink sink = [capture, url, ticket](double fraction, const QString& label) {
        NativeDOM::StatusPayload progress;
        progress.phase = QStringLiteral("translating");
        progress.text = Lf("Translating · This batch has been processed %1$@", label);
        progress.url = url;
        progress.ticket = ticket;
        progress.progressOnly = true;
        progress.fraction = fraction;
        // Not awaited, so a slow page does not hold up the translation. The captured shared
        // pointer keeps the capture alive for late reports.
        QCoro::Task<> push = sendIgnoringFailure(capture, NativeDOM::updateStatus(progress));
        Q_UNUSED(push);
    };
    const RequestContext request = RequestContext{}.withProgress(sink);
    const TranslateRouter::Result result = co_await TranslateRouter::translate(
        texts, settings.sourceLanguage(), *target, ProviderID::openAI, false, config, request);

    const InjectStyle style = namedStyle(reply.mode).value_or(InjectStyle(InjectStyle::replace));
    // Indices and revisions go back just as the page sent them, in the order of the texts, along
    // with the ticket of the same reply.
    co_await capture->applyTranslations(result.texts, style.rawValue(), url, ticket, reply.indices, reply.revisions,
                                        target->code);
}

void WebSessionWatcher::considerAutomaticRun(const QString& pageKey, const Poll& reply)
{
    if (m_suppressed.contains(pageKey))
        return;
    const std::optional<SiteRule> rule = SiteRuleStore::rule(reply.url);
    if (!rule || !rule->auto_)
        return;
    const auto now = m_clock();
    // An attempt at 0 seconds blocks further ones up to and including 15, whatever the site.
    if (m_lastAttempt && now - *m_lastAttempt <= spacing)
        return;
    // Noted before the run starts, so a run that fails still counts and is not retried at every
    // poll.
    m_lastAttempt = now;
    // Has to precede run(): the in-page workflow reads its style from the settings and is not
    // handed the rule's mode.
    m_state.settings().setInjectStyle(rule->mode);
    m_state.run(RunMode::inject, false);
}
#include "moc_WebSessionWatcher.cpp"
