/*
 * Gives each browser its own queue, so that the scripts sent to it run one after another while
 * other browsers carry on. A call awaits its turn, runs the backend's runNow() and passes the turn
 * on when its coroutine ends. Separately, text() turns a completion value into plain text.
 */
#include "Platform/BrowserBridge.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace Platform {

// Waits for the browser's turn: at once when nobody holds it, else behind everyone who asked first.
class BrowserBridge::Turn {
public:
    explicit Turn(std::shared_ptr<Queue> queue)
        : m_queue(std::move(queue))
    {
    }
    bool await_ready() const
    {
        if (m_queue->busy)
            return false;
        m_queue->busy = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> handle) { m_queue->waiting.push_back(handle); }
    void await_resume() const noexcept {}

    // Hands the turn to the next caller (resumed from the event loop, so a long queue never nests
    // one call inside another), or frees it.
    static void release(const std::shared_ptr<Queue>& queue)
    {
        // `busy` stays true when the turn is handed over, so a call made before the queued resume
        // happens still lines up behind it.
        if (queue->waiting.empty()) {
            queue->busy = false;
            return;
        }
        const std::coroutine_handle<> next = queue->waiting.front();
        queue->waiting.pop_front();
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [next] { next.resume(); }, Qt::QueuedConnection);
        else
            next.resume();
    }

private:
    std::shared_ptr<Queue> m_queue;
};

QCoro::Task<BrowserBridge::TabRun> BrowserBridge::run(QString bundleID, QString javaScript, bool requireWebPage)
{
    std::shared_ptr<Queue>& slot = m_queues[bundleID];
    if (!slot)
        slot = std::make_shared<Queue>();
    // A copy, because the reference into the hash may dangle once another call inserts a browser
    // while this one is suspended.
    const std::shared_ptr<Queue> queue = slot;
    co_await Turn(queue);
    // Created only after the turn is held; its destructor passes the turn on even when runNow()
    // throws.
    struct Release {
        std::shared_ptr<Queue> queue;
        ~Release() { Turn::release(queue); }
    } release{queue};
    co_return co_await runNow(bundleID, javaScript, requireWebPage);
}

QString BrowserBridge::text(const QJsonObject& value)
{
    const QString type = value.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("string"))
        return value.value(QStringLiteral("value")).toString();
    if (type == QLatin1String("boolean"))
        return value.value(QStringLiteral("value")).toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (type == QLatin1String("number")) {
        // Negative zero arrives without a "value" and becomes "0"; other such numbers give the
        // empty text.
        if (!value.contains(QStringLiteral("value")))
            return value.value(QStringLiteral("unserializableValue")).toString() == QLatin1String("-0") ? QStringLiteral("0")
                                                                                                    : QString();
        const double number = value.value(QStringLiteral("value")).toDouble();
        // Whole numbers below 1e21 are written without an exponent: 5.0 gives "5", while 0.1 takes
        // the shortest form below.
        if (std::trunc(number) == number && std::fabs(number) < 1e21)
            return QString::number(number, 'f', 0);
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    return QString();
}

} // namespace Platform
#include "moc_BrowserBridge.cpp"
