/*
 * Drives a browser tab over the DevTools protocol and waits for each task to finish, so a test
 * reads as straight-line code. start() creates the server and the bridge, and open() then stores
 * the tab in m_page that the scripting, input, clock and screenshot methods work on, so both come
 * before those. serve() fills m_pages, which the server's handler reads at each request. stop()
 * lets go of the tab, stops the browser and clears the installed services.
 */
#include "support/HeadlessChromium.h"

#include "Platform/Services.h"
#include "support/AwaitTask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using Platform::CdpPage;

namespace {

const QString chromium = QStringLiteral("org.chromium.Chromium");

} // namespace

bool HeadlessChromium::start()
{
    if (!m_server.listen()) {
        qWarning("the fixture server did not start");
        return false;
    }
    // A browser asks for addresses of its own accord, such as a favicon, and those must not fail
    // the test.
    m_server.setFailTestOnUnclaimed(false);
    // The lookup happens at request time, so a page served after start() is found, and serving a
    // name again changes what the next load gets.
    m_server.setHandler([this](const LoopbackHttpServer::Request& request) {
        const auto it = m_pages.constFind(request.path());
        if (it == m_pages.constEnd())
            return LoopbackHttpServer::Response::text(404, "not here");
        // The doctype keeps the page in standards mode, so fixtures are not laid out by quirks
        // rules.
        LoopbackHttpServer::Response response = LoopbackHttpServer::Response::text(
            200, "<!doctype html><meta charset=\"utf-8\">" + it->first, "text/html; charset=utf-8");
        for (const auto& header : it->second)
            response.header(header.first, header.second);
        return response;
    });
    m_bridge = std::make_shared<Platform::LinuxBrowserBridge>();
    Platform::Services::install<Platform::BrowserBridge>(m_bridge);
    Platform::BrowserBridge::LaunchOptions options;
    options.headless = true;
    const auto result = TestSupport::awaitTask(m_bridge->launch(chromium, options));
    if (result != Platform::BrowserBridge::LaunchResult::started) {
        qWarning("headless Chromium did not start");
        return false;
    }
    return true;
}

void HeadlessChromium::stop()
{
    m_page.reset();
    // There is no bridge when start() gave up because the server did not listen, so stop() may
    // follow a failed start.
    if (m_bridge)
        TestSupport::awaitTask(m_bridge->stop(chromium));
    Platform::Services::clear();
}

QString HeadlessChromium::serve(const QString& name, const QString& body, const Headers& headers)
{
    // The key carries the leading slash because the handler looks up the request's path: "a.html"
    // is stored as "/a.html".
    m_pages.insert(QLatin1Char('/') + name, {body.toUtf8(), headers});
    return m_server.url(QLatin1Char('/') + name).toString();
}

void HeadlessChromium::open(const QString& address, int width, int height)
{
    if (m_page) {
        try {
            TestSupport::awaitTask(m_page->close());
        } catch (const Platform::CdpError&) {
            // Already gone.
        }
    }
    // The tab starts blank so that the viewport has its size before the page loads; its first
    // layout, scripts and media queries then see the requested width and height.
    m_page = TestSupport::awaitTask(CdpPage::open(m_bridge->connection(chromium), QStringLiteral("about:blank")));
    resize(width, height);
    TestSupport::awaitTask(m_page->navigate(address));
}

void HeadlessChromium::resize(int width, int height)
{
    // A scale factor of 1 makes one CSS pixel one device pixel, whatever the machine's display.
    const QJsonObject metrics{{QStringLiteral("width"), width},
                              {QStringLiteral("height"), height},
                              {QStringLiteral("deviceScaleFactor"), 1},
                              {QStringLiteral("mobile"), false}};
    TestSupport::awaitTask(m_page->call(QStringLiteral("Emulation.setDeviceMetricsOverride"), metrics));
}

void HeadlessChromium::emulateMedia(const QString& colorScheme, const QString& reducedMotion)
{
    QJsonArray features;
    if (!colorScheme.isEmpty())
        features.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("prefers-color-scheme")},
                                    {QStringLiteral("value"), colorScheme}});
    if (!reducedMotion.isEmpty())
        features.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("prefers-reduced-motion")},
                                    {QStringLiteral("value"), reducedMotion}});
    TestSupport::awaitTask(m_page->call(QStringLiteral("Emulation.setEmulatedMedia"),
                                        QJsonObject{{QStringLiteral("features"), features}}));
}

QJsonValue HeadlessChromium::eval(const QString& expression, CdpPage::World world)
{
    const CdpPage::Evaluation result = TestSupport::awaitTask(m_page->evaluate(expression, world));
    // qFail records the failure but does not leave the test function, so the caller runs on with
    // the undefined value.
    if (result.exception) {
        QTest::qFail(qPrintable(QStringLiteral("the page threw: ") + *result.exception), __FILE__, __LINE__);
        return QJsonValue(QJsonValue::Undefined);
    }
    return result.value.value(QStringLiteral("value"));
}

QJsonValue HeadlessChromium::json(const QString& expression)
{
    // The value is turned into text inside the page, so `expression` gives the value itself, not
    // JSON text.
    const QJsonValue text = eval(QStringLiteral("JSON.stringify(") + expression + QLatin1Char(')'));
    // The brackets let a bare value parse as a document: 5 becomes [5] and comes back as element
    // 0. An undefined value gives "[]", whose missing element reads as undefined.
    const QJsonDocument document = QJsonDocument::fromJson("[" + text.toString().toUtf8() + "]");
    return document.array().at(0);
}

QString HeadlessChromium::exceptionOf(const QString& expression)
{
    // This evaluates directly and not through eval(), which would fail the test on the very
    // exception wanted here.
    const CdpPage::Evaluation result = TestSupport::awaitTask(m_page->evaluate(expression));
    return result.exception.value_or(QString());
}

void HeadlessChromium::mouse(const QString& type, double x, double y, int buttons, int clickCount)
{
    QJsonObject params{{QStringLiteral("type"), type}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y},
                       {QStringLiteral("buttons"), buttons}};
    // A press or release names the button that changed, while a move names one only when a button
    // is held, which makes it part of a drag.
    if (type != QLatin1String("mouseMoved")) {
        params.insert(QStringLiteral("button"), QStringLiteral("left"));
        params.insert(QStringLiteral("clickCount"), clickCount);
    } else if (buttons) {
        params.insert(QStringLiteral("button"), QStringLiteral("left"));
    }
    TestSupport::awaitTask(m_page->call(QStringLiteral("Input.dispatchMouseEvent"), params));
}

void HeadlessChromium::click(double x, double y)
{
    mouse(QStringLiteral("mouseMoved"), x, y);
    mouse(QStringLiteral("mousePressed"), x, y, 1, 1);
    // The release passes 0 for `buttons`, since by then no button is held, but keeps the click
    // count of the press.
    mouse(QStringLiteral("mouseReleased"), x, y, 0, 1);
}

void HeadlessChromium::drag(double fromX, double fromY, double toX, double toY, int steps)
{
    mouse(QStringLiteral("mouseMoved"), fromX, fromY);
    mouse(QStringLiteral("mousePressed"), fromX, fromY, 1, 1);
    // The moves are evenly spaced and the last one lands on the target: from 0 to 100 in 5 steps
    // they go to 20, 40, 60, 80 and 100.
    for (int i = 1; i <= steps; ++i)
        mouse(QStringLiteral("mouseMoved"), fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps, 1);
    mouse(QStringLiteral("mouseReleased"), toX, toY, 0, 1);
}

void HeadlessChromium::advance(double milliseconds)
{
    auto& connection = *m_bridge->connection(chromium);
    // The expectation is registered before the clock is released, so an event that comes at once
    // is not missed.
    const auto expired = connection.expect(QStringLiteral("Emulation.virtualTimeBudgetExpired"), m_page->sessionId());
    TestSupport::awaitTask(m_page->setVirtualTimePolicy(QStringLiteral("advance"), milliseconds));
    TestSupport::awaitTask(connection.wait(expired));
}

QByteArray HeadlessChromium::screenshot()
{
    return TestSupport::awaitTask(m_page->screenshot());
}
