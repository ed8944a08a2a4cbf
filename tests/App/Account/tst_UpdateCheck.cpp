/*
 * Checks how a release reply from the portal becomes an update state, a prompt and an opened
 * download page. The pure rules, such as version order, download address and notes preview, are
 * tested by table. Whole checks run through the shared AccountSessionStore against a loopback
 * portal, and the automatic checker's loop is stepped by a manual clock. A scripted prompt
 * supplies the user's answer, and handlers installed for the desktop's URL schemes catch what
 * would be opened. The checker, its clock, its prompt and those handlers are process-wide, so each
 * test sets them up in init() and takes them down in cleanup().
 */
#include "App/Account/AccountSessionStore.h"
#include "App/Account/AutomaticUpdateChecker.h"
#include "App/Account/ProductTelemetry.h"
#include "Util/Async/TaskClock.h"
#include "Util/Network/NetworkSession.h"

#include "AccountPortalRig.h"
#include "support/AwaitTask.h"
#include "support/LogCapture.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using OptQString = std::optional<QString>;
using OptUrl = std::optional<QUrl>;
// Test data columns need their types known to Qt's meta-type system. The macro has to stand at
// global scope, so these lines and the aliases come before the unnamed namespace.
Q_DECLARE_METATYPE(OptQString)
Q_DECLARE_METATYPE(OptUrl)
Q_DECLARE_METATYPE(AppUpdateCheckState)
Q_DECLARE_METATYPE(AutomaticUpdateChecker::PromptChoice)
Q_DECLARE_METATYPE(LoopbackServer::Response)

namespace {

using namespace std::chrono_literals;

// The version each test bundle claims to be, and so the one that "upToDate" reports.
const QString running = QStringLiteral("1.2.0");
const QString releasePath = AccountSessionStore::releasePath;
const QString eventsPath = ProductTelemetry::eventsPath;

// Receives what the desktop is asked to open, whatever the scheme.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // Addresses in the order they were asked for; init() empties the list.
    QList<QUrl> urls;
    // The empty scheme catches addresses without one, such as "evil.desktop". A scheme missing
    // here would go to the real desktop if the code opened it.
    const QStringList schemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file"),
                              QStringLiteral("javascript"), QString()};

    // Qt finds the handler by its name at run time, so "open" has to remain a slot and keep this
    // spelling.
    void install()
    {
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Handlers stay registered for the whole process until removed, so this goes through the same
    // list as install().
    void uninstall()
    {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

// States are compared as text, which lets a data row hold the expected state as a plain string.
QString describe(const AppUpdateCheckState& state)
{
    return state.debugDescription();
}

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TestCertificateAuthority> m_authority;
    TrustingSession* m_session = nullptr;
    std::unique_ptr<AccountServiceFake> m_fake;
    std::unique_ptr<BuildInfo::Override> m_bundle;
    std::shared_ptr<ManualTaskClock> m_clock;
    QList<AppUpdateInfo> m_prompts;
    // Read when the prompt is shown. init() doesn't set it back, so a test that depends on the
    // answer has to set it itself.
    AutomaticUpdateChecker::PromptChoice m_answer = AutomaticUpdateChecker::PromptChoice::later;
    OpenedUrls m_opened;

    AccountSessionStore& store() { return AccountSessionStore::shared(); }
    UserDefaults& defaults() { return UserDefaults::standard(); }
    // Leaves out telemetry's requests, which reach the same portal.
    int releaseRequests() const { return int(m_fake->requests(releasePath).size()); }

    void useBundle(const QString& portal)
    {
        // Ends the old override before the new one is built, as plain assignment would overlap the
        // two.
        m_bundle.reset();
        BuildInfo info = bundleWithPortal(portal);
        info.shortVersion = running;
        m_bundle = std::make_unique<BuildInfo::Override>(info);
    }

    // Returns once the check has finished, so the state is the outcome and not the "checking" in
    // between.
    AppUpdateCheckState check()
    {
        TestSupport::awaitTask(store().checkForUpdates(m_session));
        return store().updateState();
    }

    // Moves the clock on and lets whatever woke finish, until the checker sleeps again.
    void advance(std::chrono::milliseconds duration)
    {
        m_clock->advance(duration);
        // The loop has one sleeper while it waits and none while a check runs, so one sleeper
        // means the work is done. Without a running loop this wait times out and fails.
        QTRY_COMPARE(m_clock->sleepers(), 1);
    }

    // Advances hour by hour, `hours` times.
    void advanceHours(int hours)
    {
        for (int i = 0; i < hours; ++i) {
            advance(AutomaticUpdateChecker::wakeInterval);
            // A failed comparison in advance() returns only from that helper. Without this test,
            // each remaining hour would wait for its own timeout.
            if (QTest::currentTestFailed())
                return;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_authority = prepareTestPortal();
        QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
        m_session = new TrustingSession({m_authority->caCertificate()}, this);
        QVERIFY(NetworkSession::install(m_session));
    }

    // The portal listens before the bundle takes its address, and the checker is reset before it
    // gets the clock and the prompt.
    void init()
    {
        PreferencesSandbox::reset();
        m_fake = std::make_unique<AccountServiceFake>(*m_authority);
        QVERIFY(m_fake->listen());
        // Showing a prompt sends a telemetry event to the same portal, so that path needs an
        // answer too.
        m_fake->reply(eventsPath, LoopbackServer::Response::text(204, QByteArray()));
        useBundle(m_fake->portal());
        m_clock = std::make_shared<ManualTaskClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC));
        AutomaticUpdateChecker::resetForTesting();
        AutomaticUpdateChecker::setClockForTesting(m_clock);
        m_prompts.clear();
        AutomaticUpdateChecker::setPrompt([this](AppUpdateInfo info) -> QCoro::Task<AutomaticUpdateChecker::PromptChoice> {
            m_prompts.append(info);
            // The coroutine takes the answer as a parameter, which is copied into its frame. A
            // captured value would live in the lambda object, which is gone once this statement
            // ends.
            return [](AutomaticUpdateChecker::PromptChoice answer) -> QCoro::Task<AutomaticUpdateChecker::PromptChoice> {
                co_return answer;
            }(m_answer);
        });
        m_opened.urls.clear();
        m_opened.install();
        // The opener test counts log messages, so those of earlier tests must not be left over.
        LogCapture::clear();
    }

    // The checker stops first. The prompt is removed because it holds a pointer to this object,
    // and pending events run while the bundle and the portal still exist.
    void cleanup()
    {
        AutomaticUpdateChecker::resetForTesting();
        AutomaticUpdateChecker::setClockForTesting(nullptr);
        AutomaticUpdateChecker::setPrompt({});
        m_opened.uninstall();
        QCoreApplication::processEvents();
        m_bundle.reset();
        m_fake.reset();
    }

    // The result is true only for a strictly newer candidate; equal versions give false, whichever
    // way they are written.
    void isVersion_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch") << "1.0.1" << "1.0.0" << true;
        QTest::newRow("v prefix, newer") << "v1.1.0" << "1.0.9" << true;
        QTest::newRow("v prefix, equal") << "v1.0.0" << "1.0.0" << false;
        QTest::newRow("older") << "0.9.9" << "1.0.0" << false;
        // As numbers 10 is above 9; compared as text, "1.10" would come before "1.9".
        QTest::newRow("parts are numbers") << "1.10" << "1.9" << true;
        // Both read as 1, 2, 0, so neither is newer, and the next row swaps the sides to show it.
        QTest::newRow("missing part is 0") << "1.2" << "1.2.0" << false;
        QTest::newRow("missing part is 0, other way") << "1.2.0" << "1.2" << false;
        QTest::newRow("fourth part") << "1.2.0.1" << "1.2" << true;
        // The part "0-beta" counts as its leading 0, so a beta and its final release are equal and
        // neither replaces the other.
        QTest::newRow("suffix ignored") << "2.0-beta" << "2.0" << false;
        QTest::newRow("suffix ignored, other way") << "2.0" << "2.0-beta" << false;
        QTest::newRow("spaces and V") << "  V1.3\n" << "1.2.9" << true;
        // Reads as 1.3, which is above 1.2. If the empty part counted as 0, it would be 1.0.3 and
        // older.
        QTest::newRow("empty dots dropped") << "1..3." << "1.2" << true;
        // "rc1" has no leading digit and becomes 0, giving 1.0 against 1.0.
        QTest::newRow("no leading digits is 0") << "1.rc1" << "1.0" << false;
        QTest::newRow("above rc1") << "1.1" << "1.rc1" << true;
        // U+0663 is a decimal digit to Unicode, but the part still counts as 0. Read as 3, it
        // would make this row true.
        QTest::newRow("Arabic-Indic digits are 0") << QStringLiteral("1.\u0663") << "1.0" << false;
        QTest::newRow("above Arabic-Indic") << "1.1" << QStringLiteral("1.\u0663") << true;
        // The whole part becomes 0, not 3; 1.3 would have been newer than 1.0.
        QTest::newRow("fraction is 0") << QStringLiteral("1.3\u00bd") << "1.0" << false;
        // The number is too large for a 64-bit integer, so the part falls back to 0 instead of
        // counting as huge.
        QTest::newRow("20 digits are 0") << "1.99999999999999999999" << "1.0" << false;
        // Just as long-looking, but small enough to be read as a number, so it does count.
        QTest::newRow("19 digits count") << "1.999999999999999999" << "1.0" << true;
    }

    void isVersion()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, installed);
        QFETCH(bool, newer);
        QCOMPARE(AccountSessionStore::isVersion(candidate, installed), newer);
    }

    // An address passes if it is https, has no user name or password, and its host is the portal's
    // or a subdomain of it. Anything else gives an empty optional.
    void trustedDownloadURL_data()
    {
        QTest::addColumn<OptQString>("raw");
        QTest::addColumn<QString>("portal");
        QTest::addColumn<OptUrl>("expected");
        const QString portal = QStringLiteral("https://localhost:4431");
        const auto url = [](const char* text) { return OptUrl(QUrl(QString::fromLatin1(text))); };
        // The port plays no part in the match: the portal is on 4431, and this address uses the
        // default one.
        QTest::newRow("portal's host") << OptQString("https://localhost/dl/app.tar.gz") << portal
                                       << url("https://localhost/dl/app.tar.gz");
        // Surrounding white space goes, while the address's own port and query are kept.
        QTest::newRow("subdomain, trimmed") << OptQString(" https://dl.localhost:8443/app?x=1\n") << portal
                                            << url("https://dl.localhost:8443/app?x=1");
        // Case doesn't matter in host names, and the result carries the host in lower case.
        QTest::newRow("host in capitals") << OptQString("https://DL.LocalHost/app") << portal
                                          << url("https://dl.localhost/app");
        // A bare ends-with test would accept this host; the character before "localhost" has to be
        // a dot.
        QTest::newRow("ends with the host, no dot") << OptQString("https://evil-localhost/app") << portal << OptUrl();
        QTest::newRow("http") << OptQString("http://localhost/app") << portal << OptUrl();
        // The host does match here, so it is the user name alone that makes the address fail.
        QTest::newRow("user name") << OptQString("https://user@localhost/app") << portal << OptUrl();
        QTest::newRow("user and password") << OptQString("https://user:pw@localhost/app") << portal << OptUrl();
        QTest::newRow("no host") << OptQString("https:///app") << portal << OptUrl();
        QTest::newRow("not an address") << OptQString("https://local host/") << portal << OptUrl();
        QTest::newRow("absent") << OptQString() << portal << OptUrl();
        QTest::newRow("malformed portal") << OptQString("https://localhost/app") << "https://" << OptUrl();
        // Without a scheme, "localhost" parses as a path, so this portal has no host either.
        QTest::newRow("portal without host") << OptQString("https://localhost/app") << "localhost" << OptUrl();
    }

    void trustedDownloadURL()
    {
        QFETCH(OptQString, raw);
        QFETCH(QString, portal);
        QFETCH(OptUrl, expected);
        QCOMPARE(AccountSessionStore::trustedDownloadURL(raw, portal), expected);
    }

    // The release request and how each reply becomes the state; the portal's address is filled
    // into "%portal%".
    void checkForUpdates_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const QString unable = QStringLiteral("failed(Unable to check for updates right now.)");
        // The body alone would offer 9.0; the status decides before the body counts.
        QTest::newRow("404") << 404 << QByteArray("{\"version\":\"9.0\"}") << unable;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << unable;
        QTest::newRow("JSON array") << 200 << QByteArray("[]") << unable;
        // A reply without a usable version counts as no news, not as a failure, and reports the
        // installed version.
        QTest::newRow("no version") << 200 << QByteArray("{\"downloadUrl\":\"https://localhost/x\"}")
                                    << "upToDate(1.2.0)";
        // The number 2 would be above 1.2.0, but only a string is taken as a version.
        QTest::newRow("version not a string") << 200 << QByteArray("{\"version\":2}") << "upToDate(1.2.0)";
        QTest::newRow("same version") << 200 << QByteArray("{\"version\":\"v1.2\"}") << "upToDate(1.2.0)";
        // Any white space and the leading V are dropped from the version, the notes are trimmed,
        // and status 201 is as good as 200.
        QTest::newRow("normalised") << 201
                                    << QByteArray("{\"version\":\" V1.3.0 \\n\",\"downloadUrl\":\"https://dl.localhost/1.3.0\","
                                                  "\"releaseNotes\":\"  Faster start.\\n\"}")
                                    << "available(1.3.0, https://dl.localhost/1.3.0, \"Faster start.\")";
        // The update is still offered, but the address is replaced by the portal's own download
        // page. The next row gets the same for plain http.
        QTest::newRow("foreign download host")
            << 200 << QByteArray("{\"version\":\"1.3\",\"downloadUrl\":\"https://example.com/1.3\"}")
            << "available(1.3, %portal%/download, \"\")";
        QTest::newRow("download not https")
            << 200 << QByteArray("{\"version\":\"1.3\",\"downloadUrl\":\"http://localhost/1.3\"}")
            << "available(1.3, %portal%/download, \"\")";
    }

    void checkForUpdates()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        m_fake->reply(releasePath, LoopbackServer::Response::text(status, body, "application/json"));
        // Has to be connected before the check starts, or the change to "checking" would be
        // missed.
        QSignalSpy changes(&store(), &AccountSessionStore::updateStateChanged);
        const AppUpdateCheckState state = check();
        // Qt calls the data function before init(), when this test's portal doesn't exist yet. The
        // rows therefore hold a placeholder, filled in here.
        QCOMPARE(describe(state), QString(expected).replace(QLatin1String("%portal%"), m_fake->portal()));
        QCOMPARE(changes.size(), 2); // checking, then the outcome
        const QList<LoopbackServer::Request> requests = m_fake->requests(releasePath);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].header("Accept"), QByteArray("application/json"));
        QVERIFY(!requests[0].hasHeader("Authorization"));
    }

    // With no portal the check fails at once with its own message, and no request is made.
    void checkWithoutPortal()
    {
        useBundle(QString());
        QCOMPARE(describe(check()), QStringLiteral("failed(Updates are unavailable in this build.)"));
        QCOMPARE(releaseRequests(), 0);
    }

    // The effective portal stands in for a missing trusted one.
    void checkAtEffectivePortal()
    {
        useBundle(QString());
        // The gateway's address ends in /v1, but the release is fetched from, and the download
        // page built on, the address without it.
        store().setCustomGatewayOverrideURL(m_fake->portal() + QStringLiteral("/v1"));
        m_fake->reply(releasePath, AccountServiceFake::json(QJsonObject{{"version", "1.2.1"}}));
        QCOMPARE(describe(check()), QStringLiteral("available(1.2.1, %1/download, \"\")").arg(m_fake->portal()));
    }

    void checkClosedPort()
    {
        QTcpServer closed;
        // Lets the system choose a free port and then gives it up, which leaves a port number
        // where nothing listens.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        useBundle(QStringLiteral("https://localhost:%1").arg(port));
        // A connection failure shows the network's own text, unlike a bad reply, which gets the
        // general message.
        QCOMPARE(describe(check()), QStringLiteral("failed(Connection refused)"));
    }

    void checkFollowsRedirect()
    {
        m_fake->reply(releasePath,
                      LoopbackServer::Response::redirect(302, QUrl(m_fake->portal() + QStringLiteral("/releases/current"))));
        m_fake->reply(QStringLiteral("/releases/current"), AccountServiceFake::json(QJsonObject{{"version", "1.4"}}));
        // The version comes from the redirect's target, and the fallback download page is still
        // built on the portal's address.
        QCOMPARE(describe(check()), QStringLiteral("available(1.4, %1/download, \"\")").arg(m_fake->portal()));
    }

    // A portal that pours out a huge release: 50 MB announced, or an endless body that announces
    // nothing. Either is refused as too large, and the client hangs up long before the server
    // could send it all (bench/release_reply measures how fast, the interface's longest stall
    // and the memory it takes).
    void checkRefusesOversizedRelease_data()
    {
        QTest::addColumn<LoopbackServer::Response>("response");
        const QByteArray start = "{\"version\":\"9.0\",\"releaseNotes\":\"";
        const QByteArray filler(64 * 1024, 'x');
        // The announced length is 50 * 1024 * 1024 = 52,428,800 bytes, so the size is known from
        // the headers, before the body is read.
        QTest::newRow("50 MB announced")
            << LoopbackServer::Response(200, LoopbackServer::Response::Framing::closeDelimited)
                   .header("Content-Type", "application/json")
                   .header("Content-Length", QByteArray::number(50 * 1024 * 1024))
                   .write(start)
                   .writeForever(filler);
        // Chunked framing announces no total, so the size shows only as the bytes are counted.
        QTest::newRow("endless, no length")
            << LoopbackServer::Response(200, LoopbackServer::Response::Framing::chunked)
                   .header("Content-Type", "application/json")
                   .write(start)
                   .writeForever(filler);
    }

    void checkRefusesOversizedRelease()
    {
        QFETCH(LoopbackServer::Response, response);
        m_fake->reply(releasePath, response);
        QCOMPARE(describe(check()), QStringLiteral("failed(The server's reply is too large.)"));
        // The sent bytes are read after the client has hung up, because the server goes on writing
        // until then.
        QVERIFY(m_fake->server().waitForHangups(1));
        // Qt's network thread reads ahead of the main thread, which sees the size and hangs up:
        // on a loaded machine some tens of megabytes, never the endless rest.
        QVERIFY2(m_fake->server().bodyBytesSent() < 64 * 1024 * 1024,
                 qPrintable(QStringLiteral("%1 bytes sent").arg(m_fake->server().bodyBytesSent())));
    }

    // The preview keeps at most three lines that aren't blank and marks a cut with an ellipsis.
    void notesPreview_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("preview");
        const QString longLine = QString(200, QLatin1Char('a'));
        QTest::newRow("short, kept") << "Faster start.\nFewer crashes." << "Faster start.\nFewer crashes.";
        // Lines holding only spaces count as blank too, and dropping them is not marked as a cut.
        QTest::newRow("blank lines skipped") << "One\n\n  \nTwo" << "One\nTwo";
        // The ellipsis follows the third line directly, with no line break between.
        QTest::newRow("fourth line left out") << "1\n2\n3\n4" << QStringLiteral("1\n2\n3\u2026");
        // 200 letters become the first 160 plus the ellipsis.
        QTest::newRow("long line cut") << longLine << QString(160, QLatin1Char('a')) + QStringLiteral("\u2026");
        QTest::newRow("empty") << "" << "";
    }

    void notesPreview()
    {
        QFETCH(QString, notes);
        QFETCH(QString, preview);
        QCOMPARE((AppUpdateInfo{QStringLiteral("2.0"), QUrl(), notes}.notesPreview()), preview);
    }

    void opener_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << QUrl("https://dl.example.com/app.tar.gz") << true;
        // Plain http is accepted for this machine only; the same scheme with another host is
        // refused two rows below.
        QTest::newRow("http on loopback") << QUrl("http://127.0.0.1:8080/app") << true;
        QTest::newRow("http on localhost") << QUrl("http://localhost/app") << true;
        QTest::newRow("http elsewhere") << QUrl("http://dl.example.com/app") << false;
        QTest::newRow("file") << QUrl("file:///tmp/app.sh") << false;
        QTest::newRow("javascript") << QUrl("javascript:alert(1)") << false;
        QTest::newRow("desktop launcher") << QUrl::fromLocalFile("/tmp/evil.desktop") << false;
        // A relative path with no scheme, which the handler for the empty scheme would catch if it
        // were passed on.
        QTest::newRow("bare launcher path") << QUrl("evil.desktop") << false;
    }

    void opener()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, opens);
        QCOMPARE(AppUpdateDownload::open(url), opens);
        // The return value alone could be wrong, so the handlers' list shows whether the desktop
        // was really asked.
        QCOMPARE(m_opened.urls, opens ? QList<QUrl>{url} : QList<QUrl>{});
        const QStringList logged = LogCapture::takeMessages();
        // A refusal leaves exactly one message in the log, and an opened address leaves none.
        QCOMPARE(logged.filter(QStringLiteral("Download address not opened")).size(), opens ? 0 : 1);
    }

    // ---- the automatic checker ----

    void checkerTiming()
    {
        m_fake->reply(releasePath, AccountServiceFake::json(QJsonObject{{"version", running}}));
        AutomaticUpdateChecker::start();
        QCOMPARE(m_clock->sleepers(), 1);
        // Nineteen seconds do nothing and the twentieth starts the first check, so the delay after
        // start is 20 seconds.
        advance(19s);
        QCOMPARE(releaseRequests(), 0);
        advance(1s);
        QCOMPARE(releaseRequests(), 1);
        QCOMPARE(describe(store().updateState()), QStringLiteral("upToDate(1.2.0)"));
        // The manual clock stands still between advances, so this is exactly the time the checker
        // stored.
        const double checkedAt = m_clock->secondsSince1970();
        QCOMPARE(defaults().doubleValue(AutomaticUpdateChecker::lastSuccessfulCheckKey), checkedAt);

        // The 24th hourly wake is the first a whole day after the check.
        advanceHours(23);
        // The check was at 09:00:20, and 23 hourly wakes reach 08:00:20 the next day. One more
        // makes it exactly 24 hours, which already counts as a whole day.
        QCOMPARE(releaseRequests(), 1);
        advanceHours(1);
        QCOMPARE(releaseRequests(), 2);

        // A restart an hour later finds the check still fresh.
        advanceHours(1);
        AutomaticUpdateChecker::resetForTesting();
        // A fresh clock at the same time leaves the old loop's sleeper behind, as a new process
        // would.
        m_clock = std::make_shared<ManualTaskClock>(m_clock->now());
        AutomaticUpdateChecker::setClockForTesting(m_clock);
        AutomaticUpdateChecker::start();
        advance(20s);
        // The restart was at 10:00:20, so these wakes end at 08:00:40, 23 hours and 20 seconds
        // after the last check. The next, at 24 hours and 20 seconds, is due.
        advanceHours(22);
        QCOMPARE(releaseRequests(), 2);
        advanceHours(1);
        QCOMPARE(releaseRequests(), 3);
        QVERIFY(m_prompts.isEmpty());
    }

    void checkerRetriesHourlyAfterFailure()
    {
        // The single reply is used up by the first check; the one set below answers from then on.
        m_fake->replyOnce(releasePath, LoopbackServer::Response::text(500, "busy"));
        m_fake->reply(releasePath, AccountServiceFake::json(QJsonObject{{"version", running}}));
        AutomaticUpdateChecker::start();
        advance(20s);
        QCOMPARE(releaseRequests(), 1);
        QCOMPARE(store().updateState().kind(), AppUpdateCheckState::Kind::failed);
        // A failure stores no time, so the next hourly wake tries again instead of waiting a day.
        QVERIFY(!defaults().hasStoredValue(AutomaticUpdateChecker::lastSuccessfulCheckKey));
        advanceHours(1);
        QCOMPARE(releaseRequests(), 2);
        QCOMPARE(describe(store().updateState()), QStringLiteral("upToDate(1.2.0)"));
        // Now a success is stored, and the wake an hour later leaves the portal alone.
        advanceHours(1);
        QCOMPARE(releaseRequests(), 2);
    }

    void checkerSwitchedOff()
    {
        defaults().setValue(AutomaticUpdateChecker::enabledKey, false);
        QVERIFY(!AutomaticUpdateChecker::isEnabled());
        AutomaticUpdateChecker::start();
        // The loop runs even when switched off: advance() needs its sleeper, and each wake finds
        // the switch off and goes back to sleep.
        advance(20s);
        advanceHours(3);
        QCOMPARE(releaseRequests(), 0);
        // Not even a check without a request was begun, or the state would have left idle.
        QCOMPARE(store().updateState(), AppUpdateCheckState::idle());

        // Anything but a Boolean counts as on, and the running loop picks it up.
        defaults().setValue(AutomaticUpdateChecker::enabledKey, QStringLiteral("no"));
        QVERIFY(AutomaticUpdateChecker::isEnabled());
        m_fake->reply(releasePath, AccountServiceFake::json(QJsonObject{{"version", running}}));
        advanceHours(1);
        QCOMPARE(releaseRequests(), 1);
    }

    void checkerSkippedVersion()
    {
        defaults().setValue(AutomaticUpdateChecker::skippedVersionKey, QStringLiteral("1.3.0"));
        // The stored "1.3.0" has to match this reply once its space and prefix are dropped.
        m_fake->reply(releasePath, AccountServiceFake::json(QJsonObject{{"version", " v1.3.0"}}));
        AutomaticUpdateChecker::start();
        advance(20s);
        // Skipping holds back the prompt and its event, not the check: the state still offers the
        // release and the time of the check is stored.
        QCOMPARE(store().updateState().kind(), AppUpdateCheckState::Kind::available);
        QCOMPARE(defaults().doubleValue(AutomaticUpdateChecker::lastSuccessfulCheckKey), m_clock->secondsSince1970());
        QVERIFY(m_prompts.isEmpty());
        QCOMPARE(m_fake->requests(eventsPath).size(), 0);
    }

    void checkerPrompt_data()
    {
        QTest::addColumn<AutomaticUpdateChecker::PromptChoice>("answer");
        QTest::newRow("download") << AutomaticUpdateChecker::PromptChoice::download;
        QTest::newRow("later") << AutomaticUpdateChecker::PromptChoice::later;
        QTest::newRow("skip") << AutomaticUpdateChecker::PromptChoice::skipVersion;
    }

    void checkerPrompt()
    {
        QFETCH(AutomaticUpdateChecker::PromptChoice, answer);
        m_answer = answer;
        // On the portal's own host, so the address is kept and not replaced by the general
        // download page.
        const QString download = m_fake->portal() + QStringLiteral("/files/1.3.0");
        m_fake->reply(releasePath, AccountServiceFake::json(QJsonObject{
                                       {"version", " V1.3.0 "}, {"downloadUrl", download}, {"releaseNotes", "Notes"}}));
        AutomaticUpdateChecker::start();
        advance(20s);
        QCOMPARE(m_prompts, (QList<AppUpdateInfo>{{QStringLiteral("1.3.0"), QUrl(download), QStringLiteral("Notes")}}));
        // The event travels separately from the prompt, so its arrival has to be waited for.
        QTRY_COMPARE(m_fake->requests(eventsPath).size(), 1);
        QCOMPARE(m_fake->requests(eventsPath)[0].json().value("events").toArray(),
                 (QJsonArray{QJsonObject{{"name", "update_prompt_shown"}}}));
        // The prompt event is not a one-time event and leaves no mark, which is why a second
        // prompt can send it again.
        QVERIFY(!defaults().hasStoredValue(ProductTelemetry::sentOnceKey));

        const bool downloads = answer == AutomaticUpdateChecker::PromptChoice::download;
        QCOMPARE(m_opened.urls, downloads ? QList<QUrl>{QUrl(download)} : QList<QUrl>{});
        const bool skips = answer == AutomaticUpdateChecker::PromptChoice::skipVersion;
        // The skipped version is stored in its normalised form, not as " V1.3.0 ", and the other
        // answers store nothing.
        QCOMPARE(defaults().stringValue(AutomaticUpdateChecker::skippedVersionKey),
                 skips ? OptQString(QStringLiteral("1.3.0")) : OptQString());

        // A day later the same release is offered again, unless it was skipped.
        advanceHours(24);
        // The 24th wake checks again. "Later" and "download" both lead to a second prompt, and a
        // skipped release stays at one.
        QCOMPARE(m_prompts.size(), skips ? 1 : 2);
        QTRY_COMPARE(m_fake->requests(eventsPath).size(), skips ? 1 : 2);
    }

    void checkerStartsOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runs");
        QTest::newRow("normal run") << QStringList{"veltora-pro"} << true;
        QTest::newRow("regression") << QStringList{"veltora-pro", "--regression"} << false;
        QTest::newRow("browser host") << QStringList{"veltora-pro", "--browser-extension-host"} << false;
    }

    void checkerStartsOnce()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runs);
        CommandLine::setArguments(arguments);
        m_fake->reply(releasePath, AccountServiceFake::json(QJsonObject{{"version", running}}));
        AutomaticUpdateChecker::start();
        // The second call must not add a loop; two loops would show as two sleepers below.
        AutomaticUpdateChecker::start();
        QCOMPARE(AutomaticUpdateChecker::isRunning(), runs);
        QCOMPARE(m_clock->sleepers(), runs ? 1 : 0);
        // Moves the clock directly, because advance() waits for a sleeper and two of the rows have
        // none.
        m_clock->advance(20s);
        QTRY_COMPARE(releaseRequests(), runs ? 1 : 0);
        // Where no request is expected, the wait above ends at once. These 50 ms give a stray or
        // second request time to show up.
        QTest::qWait(50);
        QCOMPARE(releaseRequests(), runs ? 1 : 0);
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_UpdateCheck.moc"
