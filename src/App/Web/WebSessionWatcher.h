#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AppState;
struct BrowserProfile;
struct BrowserScriptCapture;

// Keeps the web pages that were translated in place up to date. Every 2 seconds it polls the page
// object in the chosen tab of the browser the user works in, translates what the page reports as
// new, hands the translations back, answers the commands of the page's bar, keeps the bar's site
// switch in step with the site rules, and starts in-page translation by itself on sites whose
// rule asks for it. One per process; main thread; at most one poll at a time.
//
// The page object is the page's to tamper with, so what it says never decides which site a rule
// is written for: the page key and the host of a rule come from the address the browser reports
// for the tab, and a reply that names another address is ignored.
class WebSessionWatcher : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds interval{2000};
    // Between two automatic runs (for all sites together), and after a failed poll.
    static constexpr std::chrono::seconds spacing{15};

    // One decoded poll reply. Null members count as absent; a member of another type, or a
    // missing "url" or "active", makes the reply unreadable.
    struct Poll {
        std::optional<QString> cmd;
        QString url;
        bool active = false;
        std::optional<QString> ticket;
        std::optional<QString> mode;
        std::optional<bool> autoTranslate;
        std::optional<QString> targetLanguage;
        std::optional<bool> languagePending;
        std::optional<QList<int>> indices;
        std::optional<QList<int>> revisions;
        std::optional<QStringList> texts;

        static std::optional<Poll> decode(const QByteArray& utf8);
    };

    static WebSessionWatcher& shared();

    // `state` runs the workflows the watcher starts and tells when one is running; `clock` is the
    // steady clock by default.
    explicit WebSessionWatcher(AppState& state, Clock clock = {}, QObject* parent = nullptr);
    ~WebSessionWatcher() override;

    // Starts the poll timer once; later calls change nothing. The timer is never stopped.
    void startMonitoring();
    // Keeps the current page from being translated again by a site rule until the address
    // changes or in-page translation starts again (the page was just restored).
    void stop();

    // In-page translation started in `bundleID`: the watcher now polls that browser.
    void insertEnabledProfile(const QString& bundleID);
    // In-page translation starts afresh: no page is held back from automatic runs any more.
    void removeAllSuppressed();
    QSet<QString> enabledProfiles() const { return m_enabledProfiles; }
    // Page keys ("<bundle identifier>|<address>") held back from automatic runs.
    QSet<QString> suppressed() const { return m_suppressed; }

    const QTimer* timer() const { return m_timer.get(); }

    // Runs one poll now, as a firing of the timer does.
    QCoro::Task<> tickForTesting() { return tick(); }

private:
    QCoro::Task<> tick();
    QCoro::Task<> poll(BrowserProfile profile, std::shared_ptr<BrowserScriptCapture> capture,
                       std::shared_ptr<std::optional<Poll>> held);
    QCoro::Task<> handleCommand(QString command, QString pageKey, Poll reply,
                                std::shared_ptr<BrowserScriptCapture> capture);
    QCoro::Task<> rewriteSiteRule(QString command, Poll reply, std::shared_ptr<BrowserScriptCapture> capture);
    QCoro::Task<> translateNewSegments(Poll reply, std::shared_ptr<BrowserScriptCapture> capture);
    void considerAutomaticRun(const QString& pageKey, const Poll& reply);

    AppState& m_state;
    Clock m_clock;
    std::unique_ptr<QTimer> m_timer;
    bool m_busy = false;
    QSet<QString> m_suppressed;
    QString m_lastURL;
    // None stands for the distant past.
    std::optional<std::chrono::steady_clock::time_point> m_lastAttempt;
    std::optional<std::chrono::steady_clock::time_point> m_retryAfter;
    QSet<QString> m_enabledProfiles;
};
