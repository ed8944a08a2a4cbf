#pragma once

#include "Platform/Linux/CdpPage.h"
#include "Platform/Linux/LinuxBrowserBridge.h"
#include "support/LoopbackHttpServer.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>

#include <memory>

// One headless Chromium driven through the product's own bridge, with a loopback server for the
// fixture pages; each case opens a fresh tab. Scripts run in the product's isolated world unless
// a test reads the page's own globals in the main world.
class HeadlessChromium {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Starts the server and the browser; false (with a warning) when either fails.
    bool start();
    void stop();

    // Serves `body` (after a doctype and a UTF-8 meta) at /<name> and returns its address.
    QString serve(const QString& name, const QString& body, const Headers& headers = {});
    // Opens the page in a new tab (closing the previous one) with a `width` × `height` viewport.
    void open(const QString& address, int width = 1000, int height = 700);
    void resize(int width, int height);
    // prefers-color-scheme and prefers-reduced-motion for the open tab ("" leaves one as it is).
    void emulateMedia(const QString& colorScheme, const QString& reducedMotion = {});

    // The value of `expression` (JSON-like values only); an exception fails the current test and
    // gives an undefined value.
    QJsonValue eval(const QString& expression, Platform::CdpPage::World world = Platform::CdpPage::World::isolated);
    // Runs `expression`, which must give JSON text, and parses it.
    QJsonValue json(const QString& expression);
    // The text of the exception `expression` throws, empty when it throws none.
    QString exceptionOf(const QString& expression);

    // Real pointer input through the browser, in CSS pixels of the viewport.
    void mouse(const QString& type, double x, double y, int buttons = 0, int clickCount = 0);
    void click(double x, double y);
    void drag(double fromX, double fromY, double toX, double toY, int steps = 5);

    // Lets the page's timers run `milliseconds` ahead on virtual time and returns when they have.
    void advance(double milliseconds);

    QByteArray screenshot();
    Platform::CdpPage& page() { return *m_page; }

private:
    std::shared_ptr<Platform::LinuxBrowserBridge> m_bridge;
    LoopbackHttpServer m_server;
    QHash<QString, QPair<QByteArray, Headers>> m_pages;
    std::shared_ptr<Platform::CdpPage> m_page;
};
