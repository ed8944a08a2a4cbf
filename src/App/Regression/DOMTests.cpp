#include "App/Regression/DOMTests.h"

#include "App/Regression/LoopbackServer.h"
#include "App/Regression/RegressionCleanup.h"
#include "Capture/Web/BrowserScriptCapture.h"
#include "Capture/Web/NativeDOM.h"
#include "Platform/Linux/CdpPage.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "Translate/CaptureError.h"
#include "Util/CommandLine.h"
#include "Util/Text/Uuid.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include <cerrno>
#include <exception>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using Platform::CdpConnection;
using Platform::CdpError;
using Platform::CdpPage;
using Platform::LinuxBrowserBridge;

using namespace std::chrono_literals;

DOMTestsError::DOMTestsError(QString description)
    : m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

// The page's load waits for as long as the run lets it: the runner's deadline (or the render's
// time-out) is what ends a page that never loads.
constexpr std::chrono::milliseconds loadDeadline = 24h;

bool makePrivateFolder(const QString& path)
{
    return ::mkdir(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

// The browser puts its single-instance socket in a new folder in its TMPDIR and aborts when the
// socket's path passes the 107 bytes a Unix socket address holds: a TMPDIR inside the run's
// private root is already too deep. So the browser is given a short new name in /tmp that links
// to its folder in the root; what it writes still lands in the root. Empty when no name could
// be had.
QString shortLinkTo(const QString& folder)
{
    const QByteArray target = QFile::encodeName(folder);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString link = QStringLiteral("/tmp/vpb-") + Uuid::create().left(8).toLower();
        if (::symlink(target.constData(), QFile::encodeName(link).constData()) == 0)
            return link;
        if (errno != EEXIST)
            break;
    }
    return {};
}

QString unconvertible(const QString& kind)
{
    return QStringLiteral("Page harness: the script's value is an unconvertible value (%1)").arg(kind);
}

const QString objectGroup = QStringLiteral("dom-tests");

std::function<QString(const QString&)>& scriptFilter()
{
    static std::function<QString(const QString&)> filter;
    return filter;
}

// What a plain value of the protocol's description of a completion value is, read by its type
// and subtype. By value, a node and a function both arrive as {} with nothing to tell them from
// an empty object, so the value is first taken by reference and its kind read. Objects and
// lists are then read by value (`std::nullopt` in `needsValue`).
std::optional<QJsonValue> primitiveValue(const QJsonObject& remote, bool* isObject)
{
    *isObject = false;
    const QString type = remote.value(QStringLiteral("type")).toString();
    const QString subtype = remote.value(QStringLiteral("subtype")).toString();
    if (type == QLatin1String("undefined"))
        return std::nullopt;
    if (type == QLatin1String("function") || type == QLatin1String("symbol") || type == QLatin1String("bigint"))
        throw DOMTestsError(unconvertible(type));
    if (type == QLatin1String("object")) {
        if (subtype == QLatin1String("null"))
            return QJsonValue(QJsonValue::Null);
        if (subtype == QLatin1String("node"))
            throw DOMTestsError(unconvertible(QStringLiteral("node")));
        *isObject = true;
        return std::nullopt;
    }
    if (type == QLatin1String("number") && remote.contains(QStringLiteral("unserializableValue"))) {
        const QString special = remote.value(QStringLiteral("unserializableValue")).toString();
        if (special == QLatin1String("-0"))
            return QJsonValue(-0.0);
        if (special == QLatin1String("Infinity"))
            return QJsonValue(qInf());
        if (special == QLatin1String("-Infinity"))
            return QJsonValue(-qInf());
        return QJsonValue(qQNaN());
    }
    return remote.value(QStringLiteral("value"));
}

} // namespace

struct DOMTests::State {
    LoopbackServer server;
    QStringList refused;
    std::unique_ptr<LinuxBrowserBridge> bridge;
    std::shared_ptr<CdpPage> page;
    QString work;
    QString temporaryLink;
    RegressionCleanup::Handle cleanup = 0;

    CdpConnection* connection() const { return bridge ? bridge->connection(chromium) : nullptr; }

    // Synchronous, so the suite's clean-up can run it after the report.
    void end()
    {
        page.reset();
        // Our end of the pipe closes first and the browser quits by itself; one that lingers is
        // killed.
        bridge.reset();
        if (!temporaryLink.isEmpty())
            QFile::remove(temporaryLink); // the link, not what it points to
        temporaryLink.clear();
        if (!work.isEmpty())
            QDir(work).removeRecursively();
        work.clear();
        if (cleanup)
            RegressionCleanup::shared().forget(std::exchange(cleanup, 0));
    }
};

QString DOMTests::fixtureAddress()
{
    return QStringLiteral("http://") + fixtureHost + QStringLiteral("/test");
}

QByteArray DOMTests::fixturePage()
{
    // No head and no doctype; a line break after the paragraph, the editable block, the Chinese
    // paragraph and the script leaves a whitespace-only text node in the body after each.
    return QStringLiteral(
               "<html><body><button id=\"save\">Save</button><p id=\"para\">Hello <a id=\"link\" "
               "href=\"#test\">world</a></p>\n"
               "<input id=\"input\" value=\"draft\"><pre>const secret = 123</pre><div "
               "contenteditable=\"true\">Do not edit</div>\n"
               "<span>ABC-123</span><span>%1</span><p id=\"cn\">这是中文段落</p>\n"
               "<script>var clicks = 0; var oldButton = document.getElementById('save'); "
               "oldButton.addEventListener('click', function () { clicks += 1; });</script>\n"
               "</body></html>")
        .arg(fixtureEmail)
        .toUtf8();
}

DOMTests::DOMTests()
    : m_state(std::make_shared<State>())
{
    State* state = m_state.get();
    m_state->server.setHandler([state](const LoopbackServer::Request& request) {
        if (request.method == "GET" && request.isAbsoluteForm() && request.host() == fixtureHost
            && request.path() == QLatin1String("/test")) {
            return LoopbackServer::Response::text(200, fixturePage(), "text/html; charset=utf-8")
                .header("Cache-Control", "no-store");
        }
        state->refused.append(QString::fromLatin1(request.method + ' ' + request.target));
        return LoopbackServer::Response::text(request.isConnect() ? 403 : 404, {});
    });
}

DOMTests::~DOMTests()
{
    m_state->end();
}

QStringList DOMTests::refusedRequests() const
{
    return m_state->refused;
}

qint64 DOMTests::browserProcessId() const
{
    return m_state->bridge ? m_state->bridge->drivenProcessId(chromium) : 0;
}

QString DOMTests::workFolder() const
{
    return m_state->work;
}

QString DOMTests::browserTemporaryFolder() const
{
    return m_state->temporaryLink;
}

void DOMTests::endBrowser()
{
    m_state->end();
}

namespace {

QCoro::Task<> startBrowser(std::shared_ptr<DOMTests::State> state);

} // namespace

QCoro::Task<> DOMTests::setupPage()
{
    const std::shared_ptr<State> state = m_state;
    if (!state->connection())
        co_await startBrowser(state);
    CdpConnection* connection = state->connection();
    if (!connection)
        throw DOMTestsError(QStringLiteral("Page harness: the browser has quit"));

    // A new tab each time: the old one goes with its globals, listeners and page object.
    const QJsonObject blank{{QStringLiteral("url"), QStringLiteral("about:blank")}};
    const QJsonObject created = co_await connection->call(QStringLiteral("Target.createTarget"), blank);
    std::shared_ptr<CdpPage> page =
        co_await CdpPage::attach(connection, created.value(QStringLiteral("targetId")).toString());
    if (const std::shared_ptr<CdpPage> previous = std::exchange(state->page, nullptr)) {
        try {
            co_await previous->close();
        } catch (const CdpError&) {
            // Gone already: nothing of it can reach the new page.
        }
    }
    const QJsonObject metrics{{QStringLiteral("width"), pageWidth},
                              {QStringLiteral("height"), pageHeight},
                              {QStringLiteral("deviceScaleFactor"), 1},
                              {QStringLiteral("mobile"), false}};
    co_await page->call(QStringLiteral("Emulation.setDeviceMetricsOverride"), metrics);
    co_await page->navigate(fixtureAddress(), loadDeadline);
    state->page = page;
}

namespace {

QCoro::Task<> startBrowser(std::shared_ptr<DOMTests::State> state)
{
    // A browser that quit on its own leaves its folder behind: start afresh.
    state->end();
    if (state->server.port() == 0 && !state->server.listen())
        throw DOMTestsError(QStringLiteral("Page harness: the page server cannot listen on 127.0.0.1"));

    // Inside the run's private temporary folder (TMPDIR points there under --regression and the
    // render mode), made by us and for us alone.
    const QString work = QDir::tempPath() + QStringLiteral("/veltora-page-browser-") + Uuid::create();
    if (!makePrivateFolder(work) || !makePrivateFolder(work + QStringLiteral("/tmp"))) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QDir(work).removeRecursively();
        throw DOMTestsError(QStringLiteral("Page harness: cannot make the browser's folder %1: %2").arg(work, reason));
    }
    state->work = work;
    state->temporaryLink = shortLinkTo(work + QStringLiteral("/tmp"));
    const std::weak_ptr<DOMTests::State> weak = state;
    state->cleanup = RegressionCleanup::shared().addCallback(QStringLiteral("page browser ") + work, [weak] {
        if (const std::shared_ptr<DOMTests::State> live = weak.lock())
            live->end();
    });

    Platform::BrowserBridge::LaunchOptions options;
    options.headless = true;
    options.profileFolder = work + QStringLiteral("/profile");
    if (state->temporaryLink.isEmpty()) {
        state->end();
        throw DOMTestsError(QStringLiteral("Page harness: cannot name the browser's temporary folder in /tmp"));
    }
    options.environment.insert(QStringLiteral("TMPDIR"), state->temporaryLink);
    // Whatever the profile folder, the browser keeps its crash-report settings beside its default
    // profile in the user's configuration folder: that, and its cache folder, are the work folder's.
    options.environment.insert(QStringLiteral("XDG_CONFIG_HOME"), work + QStringLiteral("/config"));
    options.environment.insert(QStringLiteral("XDG_CACHE_HOME"), work + QStringLiteral("/cache"));
    // Every request goes to the page server, loopback addresses included; host names are never
    // looked up (the proxy itself is excluded, or it could not be reached). Literal addresses
    // escape the resolver rule, which is why the proxy takes everything.
    options.extraArguments = {
        QStringLiteral("--proxy-server=http://127.0.0.1:%1").arg(state->server.port()),
        QStringLiteral("--proxy-bypass-list=<-loopback>"),
        QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--hide-scrollbars"),
        // Its own key for stored passwords and cookies would otherwise go into the user's keyring.
        QStringLiteral("--password-store=basic"),
    };
    state->bridge = std::make_unique<LinuxBrowserBridge>();
    switch (co_await state->bridge->launch(chromium, options)) {
    case Platform::BrowserBridge::LaunchResult::started:
    case Platform::BrowserBridge::LaunchResult::alreadyRunning:
        co_return;
    case Platform::BrowserBridge::LaunchResult::notInstalled:
        state->end();
        throw DOMTestsError(QStringLiteral("Page harness: Chromium is not installed"));
    case Platform::BrowserBridge::LaunchResult::notStarted:
        break;
    }
    state->end();
    throw DOMTestsError(QStringLiteral("Page harness: Chromium did not start"));
}

} // namespace

QCoro::Task<std::optional<QJsonValue>> DOMTests::eval(QString script)
{
    const std::shared_ptr<CdpPage> page = m_state->page;
    if (!page)
        throw DOMTestsError(QStringLiteral("Page harness: a script was evaluated before setupPage"));
    if (const auto& filter = scriptFilter())
        script = filter(script);
    // No context named: the page's main world, where its own globals live.
    const QJsonObject params{{QStringLiteral("expression"), script},
                             {QStringLiteral("returnByValue"), false},
                             {QStringLiteral("objectGroup"), objectGroup}};
    const QJsonObject answer = co_await page->call(QStringLiteral("Runtime.evaluate"), params);
    if (answer.contains(QStringLiteral("exceptionDetails"))) {
        co_await releaseObjects(page);
        throw DOMTestsError(CdpPage::exceptionText(answer.value(QStringLiteral("exceptionDetails")).toObject()));
    }
    const QJsonObject remote = answer.value(QStringLiteral("result")).toObject();
    bool isObject = false;
    std::optional<QJsonValue> value;
    std::exception_ptr refusal;
    try {
        value = primitiveValue(remote, &isObject);
    } catch (const DOMTestsError&) {
        refusal = std::current_exception();
    }
    if (refusal) {
        co_await releaseObjects(page);
        std::rethrow_exception(refusal);
    }
    if (isObject) {
        const QJsonObject read{{QStringLiteral("objectId"), remote.value(QStringLiteral("objectId"))},
                               {QStringLiteral("functionDeclaration"), QStringLiteral("function () { return this; }")},
                               {QStringLiteral("returnByValue"), true}};
        std::optional<QString> failure;
        try {
            const QJsonObject plain = co_await page->call(QStringLiteral("Runtime.callFunctionOn"), read);
            value = plain.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
        } catch (const CdpError& error) {
            // A cycle, or something inside with no plain form (a symbol).
            if (error.kind() != CdpError::Kind::protocol)
                throw;
            failure = error.message();
        }
        if (failure) {
            co_await releaseObjects(page);
            throw DOMTestsError(unconvertible(*failure));
        }
    }
    co_await releaseObjects(page);
    co_return value;
}

void DOMTests::setScriptFilterForTesting(std::function<QString(const QString&)> filter)
{
    scriptFilter() = std::move(filter);
}

QCoro::Task<> DOMTests::releaseObjects(std::shared_ptr<CdpPage> page)
{
    const QJsonObject group{{QStringLiteral("objectGroup"), objectGroup}};
    co_await page->call(QStringLiteral("Runtime.releaseObjectGroup"), group);
}

QCoro::Task<QJsonObject> DOMTests::object(QString script)
{
    const std::optional<QJsonValue> value = co_await eval(script);
    if (!value)
        throw DOMTestsError(QStringLiteral("Page harness: the script gave no value where JSON text was expected"));
    if (!value->isString())
        throw DOMTestsError(QStringLiteral("Page harness: the script's value is not text where JSON text was expected"));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(value->toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw DOMTestsError(QStringLiteral("JSON reader: %1 at offset %2").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        throw DOMTestsError(QStringLiteral("Page harness: the script's JSON text is not an object"));
    co_return document.object();
}

namespace {

const QString renderSubject = QStringLiteral("WebKit render");
constexpr int toolbarWindowHeight = 430;

} // namespace

DOMTests::ToolbarRequest DOMTests::toolbarRequest(const QStringList& arguments, bool expanded)
{
    ToolbarRequest request;
    if (const std::optional<QString> phase = CommandLine::value(arguments, QStringLiteral("--status"))) {
        if (*phase == QLatin1String("reading"))
            request.status = ToolbarRequest::Status{*phase, QStringLiteral("正在读取网页…"), {}};
        else if (*phase == QLatin1String("failed"))
            request.status = ToolbarRequest::Status{*phase, QStringLiteral("翻译失败"),
                                                    QStringLiteral("翻译服务连接超时，请检查网络后重试。")};
        else
            request.status = ToolbarRequest::Status{*phase, QStringLiteral("正在翻译 · 24 段 → 简体中文"), {}};
    }
    request.minimized = CommandLine::contains(arguments, QStringLiteral("--minimized"));
    request.focusSiteSwitch = expanded && !request.minimized;
    return request;
}

QCoro::Task<> DOMTests::renderToolbar(QString path, bool expanded, bool narrow)
{
    const ToolbarRequest request = toolbarRequest(CommandLine::arguments(), expanded);
    co_await setupPage();
    co_await eval(QStringLiteral("document.body.style.cssText='font:17px/1.8 -apple-system;background:#f7f8fc;"
                                 "padding:100px 28px 28px';true"));
    co_await drawToolbar(request);
    co_await writeSnapshot(path, narrow ? 360 : 1000);
}

QCoro::Task<> DOMTests::drawToolbar(ToolbarRequest request)
{
    // The page object takes only a request identifier as its ticket, so the render uses one of
    // its own for the collect, the apply and the status push alike.
    const QString ticket = Uuid::create();
    const std::optional<QString> collect = NativeDOM::collect(100, ticket);
    if (!collect)
        throw DOMTestsError(QStringLiteral("Toolbar render: no collect script for the ticket %1").arg(ticket));
    const QJsonObject collected = co_await object(*collect);
    const QJsonValue blocks = collected.value(QStringLiteral("blocks"));
    if (!blocks.isArray())
        throw DOMTestsError(QStringLiteral("Page harness: the collect reply has no list of blocks"));
    QJsonArray translations;
    for (const QJsonValue& block : blocks.toArray()) {
        if (!block.isString())
            throw DOMTestsError(QStringLiteral("Page harness: the collect reply has a block that is not text"));
        translations.append(QStringLiteral("译：") + block.toString());
    }

    const QJsonObject payload{{QStringLiteral("ticket"), ticket},
                              {QStringLiteral("url"), fixtureAddress()},
                              {QStringLiteral("style"), QStringLiteral("replace")},
                              {QStringLiteral("translations"), translations},
                              {QStringLiteral("targetLanguage"), QStringLiteral("zh-Hans")}};
    co_await object(BrowserScriptCapture::applyScript(payload));

    co_await eval(QStringLiteral("window.__veltoPro && window.__veltoPro.toolbar(); 'ok'"));

    if (request.status) {
        NativeDOM::StatusPayload status;
        status.phase = request.status->phase;
        status.text = request.status->text;
        status.detail = request.status->detail;
        status.url = fixtureAddress();
        status.ticket = ticket;
        co_await eval(NativeDOM::updateStatus(status));
    }

    if (request.minimized)
        co_await eval(QStringLiteral("__veltoPro.setMinimized(true,true);true"));
    else if (request.focusSiteSwitch)
        co_await eval(QStringLiteral("(function(){var ui=window.__veltoPro&&window.__veltoPro.ui;"
                                     "var e=ui&&ui.querySelector('[data-action=\"auto\"]');"
                                     "if(e)e.focus();return true;})()"));
}

QCoro::Task<> DOMTests::writeSnapshot(QString path, int width)
{
    const std::shared_ptr<CdpPage> page = m_state->page;
    if (!page)
        throw DOMTestsError(QStringLiteral("Page harness: a snapshot was asked for before setupPage"));
    // The toolbar's window is the viewport: the page lays out again at its size before the wait.
    const QJsonObject metrics{{QStringLiteral("width"), width},
                              {QStringLiteral("height"), toolbarWindowHeight},
                              {QStringLiteral("deviceScaleFactor"), 1},
                              {QStringLiteral("mobile"), false}};
    co_await page->call(QStringLiteral("Emulation.setDeviceMetricsOverride"), metrics);
    co_await QCoro::sleepFor(250ms);
    const QByteArray png = co_await page->screenshot();
    if (png.isEmpty() || QImage::fromData(png, "PNG").isNull())
        throw CaptureError::emptyContent(renderSubject);
    // The file appears whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        throw DOMTestsError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
