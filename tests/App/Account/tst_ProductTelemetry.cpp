/*
 * Drives ProductTelemetry through whole app runs and compares what it hands to the network with
 * what it stores. A session installed for the process records each request as it is created and
 * then passes it on to a loopback portal, so a test can check order at once and arrival later. The
 * date comes from a manual clock, crash reports come from a fake service, and the preferences
 * carry the sent-once list and last daily date across simulated restarts. The fixture builds
 * portal, bundle, clock and reports afresh for each test, while the session lives for the whole
 * run and has its record cleared.
 */
#include "App/Account/AutomaticUpdateChecker.h"
#include "App/Account/ProductTelemetry.h"
#include "Platform/DiagnosticReports.h"
#include "Platform/Services.h"
#include "Util/Async/TaskClock.h"
#include "Util/Network/NetworkSession.h"

#include "AccountPortalRig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

using namespace std::chrono_literals;

const QString eventsPath = ProductTelemetry::eventsPath;
const QString diagnosticsPath = ProductTelemetry::diagnosticsPath;

// The requests as the code under test hands them to its session, in that order (two requests
// may reach the server in either order over two connections).
class RecordingSession : public TrustingSession {
public:
    using TrustingSession::TrustingSession;

    // The path is kept without host or query, so it compares directly with the path constants.
    struct Sent {
        QString path;
        QJsonObject body;
        QNetworkRequest request;
    };
    // Grows for as long as the session lives, which is the whole run, so init() clears it.
    QList<Sent> sent;

    // The event names of each events request, in order.
    QList<QStringList> events() const
    {
        QList<QStringList> all;
        for (const Sent& one : sent) {
            if (one.path != eventsPath)
                continue;
            // One inner list per request: {{"a"}, {"b"}} means two requests with one event each,
            // {{"a", "b"}} would be one request carrying both.
            QStringList names;
            for (const QJsonValue& event : one.body.value("events").toArray())
                names.append(event.toObject().value("name").toString());
            all.append(names);
        }
        return all;
    }

    QList<QJsonObject> diagnostics() const
    {
        QList<QJsonObject> all;
        for (const Sent& one : sent)
            if (one.path == diagnosticsPath)
                all.append(one.body);
        return all;
    }

protected:
    // Records before the base class sends anything, so a test can read the list right after a
    // telemetry call without running the event loop.
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override
    {
        QByteArray body;
        if (outgoingData) {
            // Peeking leaves the device's position alone. Reading would use up the bytes, and the
            // base class would then send an empty body.
            body = outgoingData->peek(outgoingData->bytesAvailable());
        }
        // A body that is missing or not a JSON object is recorded as an empty object, so the
        // request still counts.
        sent.append({request.url().path(), QJsonDocument::fromJson(body).object(), request});
        return TrustingSession::createRequest(operation, request, outgoingData);
    }
};

// Fills the lists asked for with one entry each; payload(false, false) gives a report with neither
// a crash nor a hang.
Platform::DiagnosticPayload payload(bool crash, bool hang)
{
    Platform::DiagnosticPayload payload;
    if (crash)
        payload.crashDiagnostics.append(QJsonObject{{"signalName", "SIGSEGV"}});
    if (hang)
        payload.hangDiagnostics.append(QJsonObject{{"hangDurationMs", 2500}});
    return payload;
}

} // namespace

class TestProductTelemetry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestCertificateAuthority> m_authority;
    // Owned by this test object through its QObject parent, which is why a plain pointer is
    // enough.
    RecordingSession* m_session = nullptr;
    std::unique_ptr<AccountServiceFake> m_fake;
    std::unique_ptr<BuildInfo::Override> m_bundle;
    std::shared_ptr<ManualTaskClock> m_clock;
    std::shared_ptr<Platform::FakeDiagnosticReports> m_reports;

    UserDefaults& defaults() { return UserDefaults::standard(); }
    // Counts events and diagnostics together, whatever the path.
    int serverRequests() const { return int(m_fake->server().requests().size()); }

    void useBundle(const QString& portal, const QString& version = QStringLiteral("2.4.1"))
    {
        // The old override must end before the next begins. Assigning over it would build the new
        // one first and destroy the old one afterwards.
        m_bundle.reset();
        BuildInfo info = bundleWithPortal(portal);
        info.shortVersion = version;
        m_bundle = std::make_unique<BuildInfo::Override>(info);
    }

    // A new process on the same computer: nothing started, the same preferences.
    void restart()
    {
        ProductTelemetry::resetForTesting();
        // The new clock takes over the old one's time but none of its sleepers, so the date
        // carries on while the earlier daily loop can't be woken through it.
        m_clock = std::make_shared<ManualTaskClock>(m_clock->now());
        ProductTelemetry::setClockForTesting(m_clock);
    }

    // Lets queued hand-overs run and sent requests arrive.
    void settle(int expectedAtServer)
    {
        // The first comparison waits for the requests to arrive; the second, 30 ms later, catches
        // one too many. A failure returns from this helper but not from the test that called it.
        QTRY_COMPARE(serverRequests(), expectedAtServer);
        QTest::qWait(30);
        QCOMPARE(serverRequests(), expectedAtServer);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Every test starts with both switches off, so an application a test starts sends nothing.
        if (qEnvironmentVariableIsSet("VELTORA_TEST_TMP")) {
            // An explicit false is expected: a preference that was not stored would read as an
            // empty optional and fail here.
            QCOMPARE(UserDefaults::standard().boolValue(ProductTelemetry::enabledKey), std::optional<bool>(false));
            QCOMPARE(UserDefaults::standard().boolValue(AutomaticUpdateChecker::enabledKey), std::optional<bool>(false));
            UserDefaults::resetForTesting();
        }
        m_authority = prepareTestPortal();
        QVERIFY2(m_authority->isValid(), qPrintable(m_authority->error()));
        m_session = new RecordingSession({m_authority->caCertificate()}, this);
        // Installed once for the run, so each test shares this session and its recorded list.
        QVERIFY(NetworkSession::install(m_session));
    }

    // The order matters: the portal has to listen before the bundle takes its address, and
    // telemetry is reset before it gets the new clock.
    void init()
    {
        PreferencesSandbox::reset();
        m_session->sent.clear();
        m_fake = std::make_unique<AccountServiceFake>(*m_authority);
        QVERIFY(m_fake->listen());
        m_fake->reply(eventsPath, LoopbackServer::Response::text(204, QByteArray()));
        m_fake->reply(diagnosticsPath, LoopbackServer::Response::text(204, QByteArray()));
        useBundle(m_fake->portal());
        // 10:00 UTC leaves fourteen hourly wakes until the date changes, which the midnight test
        // counts on.
        m_clock = std::make_shared<ManualTaskClock>(QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC));
        ProductTelemetry::resetForTesting();
        ProductTelemetry::setClockForTesting(m_clock);
        m_reports = std::make_shared<Platform::FakeDiagnosticReports>();
        Platform::Services::install<Platform::DiagnosticReports>(m_reports);
    }

    // Telemetry is stopped first, then pending events run while the bundle and the portal still
    // exist, and those two go last.
    void cleanup()
    {
        ProductTelemetry::resetForTesting();
        ProductTelemetry::setClockForTesting(nullptr);
        Platform::Services::uninstall<Platform::DiagnosticReports>();
        QCoreApplication::processEvents();
        m_bundle.reset();
        m_fake.reset();
    }

    void eventNames()
    {
        using E = ProductTelemetry::Event;
        const QList<QPair<E, QString>> names{{E::appFirstLaunch, "app_first_launch"},
                                             {E::appDailyActive, "app_daily_active"},
                                             {E::accountSignedIn, "account_signed_in"},
                                             {E::firstTranslation, "first_translation"},
                                             {E::updatePromptShown, "update_prompt_shown"}};
        for (const auto& [event, name] : names) {
            QCOMPARE(ProductTelemetry::name(event), name);
            QCOMPARE(ProductTelemetry::fromName(name), std::optional<E>(event));
        }
        // A name outside the table gives an empty optional, not some default event.
        QCOMPARE(ProductTelemetry::fromName(QStringLiteral("app_launch")), std::nullopt);
    }

    void firstLaunchThenSameDayThenMidnight()
    {
        ProductTelemetry::start();
        // Two requests with one event each, first launch before daily, both already created when
        // start() returns.
        QCOMPARE(m_session->events(), (QList<QStringList>{{"app_first_launch"}, {"app_daily_active"}}));
        settle(2);
        QCOMPARE(defaults().arrayValue(ProductTelemetry::sentOnceKey), QVariantList{"app_first_launch"});
        QCOMPARE(defaults().stringValue(ProductTelemetry::lastDailyKey), std::optional<QString>("2026-12-17"));
        // This reference points into the recorded list, so it may be used only until the next
        // request is appended, which can move the list's storage.
        const RecordingSession::Sent& first = m_session->sent[0];
        QCOMPARE(first.body.value("appVersion").toString(), QStringLiteral("2.4.1"));
        // Compares the complete key list, so any further top-level field in the body fails here.
        QCOMPARE(first.body.keys(), (QStringList{"appVersion", "events"}));
        // Either of the two requests may have arrived first; the checks below hold for both.
        const LoopbackServer::Request atServer = m_fake->requests(eventsPath).value(0);
        QCOMPARE(atServer.method, QByteArray("POST"));
        QCOMPARE(atServer.header("Content-Type"), QByteArray("application/json"));
        QVERIFY(!atServer.hasHeader("Authorization"));
        QVERIFY(!atServer.hasHeader("Cookie"));
        QCOMPARE(m_reports->subscriptions, 1);

        // A second start in the process, and a new process the same UTC day: nothing.
        ProductTelemetry::start();
        restart();
        ProductTelemetry::start();
        settle(2);

        // Hourly wakes: 11:00 to 23:00 send nothing, 00:00 UTC sends one, later ones none.
        for (int hour = 11; hour <= 23; ++hour)
            m_clock->advance(ProductTelemetry::dailyWakeInterval);
        // Thirteen hours after 10:00 it is 23:00, still 17 December, and the stored date stands.
        QCOMPARE(m_session->sent.size(), 2);
        // The fourteenth hour reaches 00:00 on 18 December, so the daily event is due again.
        m_clock->advance(ProductTelemetry::dailyWakeInterval);
        QCOMPARE(m_session->events().size(), 3);
        QCOMPARE(m_session->events().last(), QStringList{"app_daily_active"});
        QCOMPARE(defaults().stringValue(ProductTelemetry::lastDailyKey), std::optional<QString>("2026-12-18"));
        // One jump of three hours to 03:00 on the same day; the total stays at three requests.
        m_clock->advance(ProductTelemetry::dailyWakeInterval * 3);
        settle(3);
    }

    // Three independent ways to be off. An invalid QVariant stands for a preference that is not
    // stored at all.
    void switchedOff_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QVariant>("stored");
        // The stored switch says on here, so the row shows that the argument outranks it.
        QTest::newRow("regression") << QStringList{"veltora-pro", "--regression"} << QVariant(true);
        QTest::newRow("browser host") << QStringList{"veltora-pro", "--browser-extension-host"} << QVariant();
        QTest::newRow("switch off") << QStringList{"veltora-pro"} << QVariant(false);
    }

    void switchedOff()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QVariant, stored);
        CommandLine::setArguments(arguments);
        if (stored.isValid())
            defaults().setValue(ProductTelemetry::enabledKey, stored);
        // A crash report is waiting, so that a subscription made by mistake would have something
        // to deliver.
        m_reports->pending = {payload(true, false)};
        QVERIFY(!ProductTelemetry::isEnabled());
        ProductTelemetry::start();
        ProductTelemetry::recordOnce(ProductTelemetry::Event::accountSignedIn);
        ProductTelemetry::recordDailyActive();
        ProductTelemetry::sendDiagnostic(QStringLiteral("crash"), QStringLiteral("{}"));
        // No sleeper means that the daily loop was not started either.
        QCOMPARE(m_clock->sleepers(), 0);
        QCOMPARE(m_reports->subscriptions, 0);
        QVERIFY(m_session->sent.isEmpty());
        // Nothing is marked while telemetry is off, so the one-time events are not used up.
        QVERIFY(!defaults().hasStoredValue(ProductTelemetry::sentOnceKey));
        QVERIFY(!defaults().hasStoredValue(ProductTelemetry::lastDailyKey));
    }

    void nonBooleanSwitchCountsAsOn()
    {
        // The text "false" is not a Boolean, and the switch goes off only for a stored Boolean
        // false.
        defaults().setValue(ProductTelemetry::enabledKey, QStringLiteral("false"));
        QVERIFY(ProductTelemetry::isEnabled());
        ProductTelemetry::start();
        QCOMPARE(m_session->events().size(), 2);
    }

    void oneTimeEventsOnceEach()
    {
        ProductTelemetry::start();
        ProductTelemetry::recordOnce(ProductTelemetry::Event::accountSignedIn);
        ProductTelemetry::recordOnce(ProductTelemetry::Event::accountSignedIn);
        QCOMPARE(m_session->events(),
                 (QList<QStringList>{{"app_first_launch"}, {"app_daily_active"}, {"account_signed_in"}}));
        // The stored list is in alphabetical order, not in sending order: the sign-in went out
        // last but stands first.
        QCOMPARE(defaults().arrayValue(ProductTelemetry::sentOnceKey),
                 (QVariantList{"account_signed_in", "app_first_launch"}));

        // The prompt event skips the list and goes out every time.
        for (int i = 0; i < 3; ++i)
            ProductTelemetry::send({ProductTelemetry::Event::updatePromptShown});
        // Skips the three requests checked above; the three prompts left are separate requests.
        QCOMPARE(m_session->events().mid(3), (QList<QStringList>(3, QStringList{"update_prompt_shown"})));
        QCOMPARE(defaults().arrayValue(ProductTelemetry::sentOnceKey),
                 (QVariantList{"account_signed_in", "app_first_launch"}));
        // Three one-time and daily requests plus three prompts.
        settle(6);
    }

    // The mark is written even when there is no portal to send to. The event is then used up: once
    // a portal is there, recording it again sends nothing.
    void withoutTrustedPortalMarkedNeverSent()
    {
        useBundle(QString());
        ProductTelemetry::recordOnce(ProductTelemetry::Event::firstTranslation);
        QCOMPARE(defaults().arrayValue(ProductTelemetry::sentOnceKey), QVariantList{"first_translation"});
        useBundle(m_fake->portal());
        ProductTelemetry::recordOnce(ProductTelemetry::Event::firstTranslation);
        QVERIFY(m_session->sent.isEmpty());

        // A bundle without a version says so.
        useBundle(m_fake->portal(), QString());
        // send() doesn't consult the sent-once list, so this request does go out and shows the
        // version field.
        ProductTelemetry::send({ProductTelemetry::Event::appDailyActive});
        QCOMPARE(m_session->sent.value(0).body.value("appVersion").toString(), QStringLiteral("unknown"));
    }

    // Crash wins over hang; a payload with neither is skipped; each goes to the main thread.
    void diagnosticsFromTheReports()
    {
        // Three reports should give two requests: a crash, nothing for the empty one, and a hang.
        m_reports->pending = {payload(true, true), payload(false, false), payload(false, true)};
        ProductTelemetry::start();
        QCOMPARE(m_reports->subscriptions, 1);
        // The reports are handed over through the event loop, so nothing has been sent when
        // start() returns; the wait below lets it run.
        QVERIFY(m_session->diagnostics().isEmpty());
        QTRY_COMPARE(m_session->diagnostics().size(), 2);
        const QList<QJsonObject> sent = m_session->diagnostics();
        QCOMPARE(sent[0].value("kind").toString(), QStringLiteral("crash"));
        QCOMPARE(sent[1].value("kind").toString(), QStringLiteral("hang"));
        // The payload travels as JSON text inside a JSON string and has to be parsed a second
        // time. The kind is "crash", yet the hang entry is still in the payload.
        const QJsonObject both = QJsonDocument::fromJson(sent[0].value("payload").toString().toUtf8()).object();
        QCOMPARE(both.value("crashDiagnostics").toArray().size(), 1);
        QCOMPARE(both.value("hangDiagnostics").toArray().size(), 1);
        QCOMPARE(sent[0].value("appVersion").toString(), QStringLiteral("2.4.1"));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(sent[0].value("osVersion").toString()).hasMatch());
        // Two events from start() and two diagnostics.
        settle(4);
    }

    // The limit counts characters as a reader sees them, not UTF-16 units, and the cut doesn't
    // split one. The cut text is no longer valid JSON, so it is compared as a string.
    void diagnosticPayloadCutByCharacters()
    {
        const QString head = QStringLiteral("{\"crash\":\"");
        // Five UTF-16 units: two surrogate pairs and a joiner.
        const QString coder = QStringLiteral("\U0001F469\u200D\U0001F4BB"); // woman technologist, one character
        const QString payload = head + coder.repeated(40000) + QStringLiteral("\"}");
        ProductTelemetry::sendDiagnostic(QStringLiteral("crash"), payload);
        const QString sent = m_session->diagnostics().value(0).value("payload").toString();
        // The head is 10 plain characters, so payloadLimit - 10 emoji still fit. Counting UTF-16
        // units would keep only about a fifth as many.
        QCOMPARE(sent, head + coder.repeated(ProductTelemetry::payloadLimit - int(head.size())));
    }
};

QTEST_MAIN(TestProductTelemetry)
#include "tst_ProductTelemetry.moc"
