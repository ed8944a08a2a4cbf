/*
 * Turns a handful of product events and diagnostic payloads into small JSON posts to the trusted
 * portal. The recording functions check the switch and the stored marks, write the new mark, and
 * go through send and post to the network. Diagnostics arrive in didReceive and are queued to the
 * application's thread before sendDiagnostic posts them. One state object holds the loop's token,
 * the clock and the test recorder, and start() sets the subscription and the loop going.
 */
#include "App/Account/ProductTelemetry.h"

#include "App/Account/CloudGatewayConfig.h"
#include "App/BuildInfo.h"
#include "Platform/Services.h"
#include "Util/CommandLine.h"
#include "Util/Network/NetworkSession.h"
#include "Util/Network/ReplyLimit.h"
#include "Util/Text/Graphemes.h"
#include "Util/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QSysInfo>

#include <algorithm>

namespace {

struct TelemetryState {
    // Doubles as the started flag: start() returns early while a token is held, and only
    // resetForTesting empties it.
    std::optional<CancelToken> dailyLoop;
    std::shared_ptr<TaskClock> clock;
    ProductTelemetry::Recorder recorder;
};

TelemetryState& state()
{
    static TelemetryState instance;
    return instance;
}

std::shared_ptr<TaskClock> currentClock()
{
    // Looked up on each call, so recordDailyActive sees a clock set later, while a running loop
    // keeps sleeping on the one start() gave it.
    return state().clock ? state().clock : TaskClock::system();
}

std::optional<QUrl> trustedAddress(const QString& path)
{
    const std::optional<QString> portal = trustedPortal();
    if (!portal)
        return std::nullopt;
    // StrictMode makes a malformed address invalid instead of repairing it, so nothing is sent to
    // a guessed place.
    const QUrl url(*portal + path, QUrl::StrictMode);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

// Clock and token are taken by value because the coroutine outlives the call that starts it;
// reference parameters could dangle after the first suspension.
QCoro::Task<> runDailyLoop(std::shared_ptr<TaskClock> clock, CancelToken token)
{
    try {
        while (!token.isCancelled()) {
            // Recording precedes the sleep, so the first check is immediate. A loop started at
            // 23:30 UTC wakes about 00:30 and records the new day; wakes within a recorded day
            // send nothing.
            ProductTelemetry::recordDailyActive();
            co_await clock->sleep(ProductTelemetry::dailyWakeInterval, token);
        }
    } catch (const CancellationError&) {
    }
}

} // namespace

// recordOnce stores these same strings, so renaming one makes an event that was already recorded
// count as new.
QString ProductTelemetry::name(Event event)
{
    switch (event) {
    case Event::appFirstLaunch:
        return QStringLiteral("app_first_launch");
    case Event::appDailyActive:
        return QStringLiteral("app_daily_active");
    case Event::accountSignedIn:
        return QStringLiteral("account_signed_in");
    case Event::firstTranslation:
        return QStringLiteral("first_translation");
    case Event::updatePromptShown:
        return QStringLiteral("update_prompt_shown");
    }
    return QString();
}

std::optional<ProductTelemetry::Event> ProductTelemetry::fromName(const QString& raw)
{
    // A new event has to be added to this list as well as to name(), or its name comes back as
    // nullopt.
    for (const Event event : {Event::appFirstLaunch, Event::appDailyActive, Event::accountSignedIn,
                              Event::firstTranslation, Event::updatePromptShown})
        if (name(event) == raw)
            return event;
    return std::nullopt;
}

bool ProductTelemetry::isEnabled()
{
    if (CommandLine::contains(QStringLiteral("--regression"))
        || CommandLine::contains(QStringLiteral("--browser-extension-host")))
        return false;
    return UserDefaults::standard().boolValue(enabledKey).value_or(true);
}

QString ProductTelemetry::appVersion()
{
    const QString version = BuildInfo::current().shortVersion;
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

QString ProductTelemetry::osVersion()
{
    // Missing or non-numeric parts become 0, a fourth part is dropped, and numbers are printed
    // anew: "12" gives "12.0.0" and "22.04" gives "22.4.0".
    const QStringList pieces = QSysInfo::productVersion().split(QLatin1Char('.'));
    QStringList numbers;
    for (qsizetype i = 0; i < 3; ++i) {
        bool ok = false;
        const qint64 number = pieces.value(i).toLongLong(&ok);
        numbers.append(QString::number(ok && number >= 0 ? number : 0));
    }
    return numbers.join(QLatin1Char('.'));
}

void ProductTelemetry::start()
{
    // When reports are off nothing is subscribed and no token is stored, so a later call can still
    // start them.
    if (!isEnabled() || state().dailyLoop)
        return;
    recordOnce(Event::appFirstLaunch);
    if (const auto reports = Platform::Services::shared<Platform::DiagnosticReports>())
        reports->subscribe(&ProductTelemetry::didReceive);
    // The token must exist before the next line dereferences it. A QCoro task starts at once and
    // runs on without its handle, so the first pass happens inside this call.
    state().dailyLoop = CancelToken();
    runDailyLoop(currentClock(), *state().dailyLoop);
}

void ProductTelemetry::recordOnce(Event event)
{
    // A set recorder receives the event before the switch is consulted, and this function then
    // touches neither the defaults nor the network.
    if (const Recorder& recorder = state().recorder) {
        recorder(event);
        return;
    }
    if (!isEnabled())
        return;
    UserDefaults& defaults = UserDefaults::standard();
    QSet<QString> sent;
    for (const QVariant& item : defaults.arrayValue(sentOnceKey).value_or(QVariantList()))
        if (item.typeId() == QMetaType::QString)
            sent.insert(item.toString());
    const QString raw = name(event);
    if (sent.contains(raw))
        return;
    sent.insert(raw);
    // QSet has no fixed order; sorting gives the same stored list for the same events.
    QStringList sorted(sent.cbegin(), sent.cend());
    std::sort(sorted.begin(), sorted.end());
    defaults.setValue(sentOnceKey, sorted);
    send({event});
}

void ProductTelemetry::recordDailyActive()
{
    if (!isEnabled())
        return;
    const QDate day = currentClock()->now().toUTC().date();
    const QString today = QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
    UserDefaults& defaults = UserDefaults::standard();
    if (defaults.stringValue(lastDailyKey) == today)
        return;
    defaults.setValue(lastDailyKey, today);
    send({Event::appDailyActive});
}

void ProductTelemetry::send(const QList<Event>& events)
{
    const std::optional<QUrl> url = trustedAddress(eventsPath);
    if (!url)
        return;
    QJsonArray names;
    for (const Event event : events)
        names.append(QJsonObject{{QStringLiteral("name"), name(event)}});
    post(QJsonObject{{QStringLiteral("appVersion"), appVersion()}, {QStringLiteral("events"), names}}, *url);
}

void ProductTelemetry::post(const QJsonObject& body, const QUrl& url)
{
    QNetworkAccessManager* session = NetworkSession::shared();
    if (!session)
        return;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Counts time without any bytes moving, so a slowly trickling reply could outlast it;
    // ReplyLimit below is therefore given an overall deadline and a size cap as well.
    request.setTransferTimeout(requestTimeoutMs);
    // No credentials of any kind travel with a report.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = session->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    ReplyLimit::attach(reply, replyMaxBytes, requestDeadline);
    // finished also follows an error or an abort, so failed replies are freed too.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void ProductTelemetry::sendDiagnostic(const QString& kind, const QString& payload)
{
    // Checked at sending time, because the report may have waited in the event queue while the
    // user changed the setting.
    if (!isEnabled())
        return;
    const std::optional<QUrl> url = trustedAddress(diagnosticsPath);
    if (!url)
        return;
    post(QJsonObject{{QStringLiteral("kind"), kind},
                     {QStringLiteral("payload"), Graphemes::prefix(payload, payloadLimit)},
                     {QStringLiteral("appVersion"), appVersion()},
                     {QStringLiteral("osVersion"), osVersion()}},
         *url);
}

std::optional<QString> ProductTelemetry::diagnosticKind(const Platform::DiagnosticPayload& payload)
{
    if (!payload.crashDiagnostics.isEmpty())
        return QStringLiteral("crash");
    if (!payload.hangDiagnostics.isEmpty())
        return QStringLiteral("hang");
    return std::nullopt;
}

void ProductTelemetry::didReceive(const QList<Platform::DiagnosticPayload>& payloads)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    for (const Platform::DiagnosticPayload& payload : payloads) {
        const std::optional<QString> kind = diagnosticKind(payload);
        if (!kind)
            continue;
        const QString text = QString::fromUtf8(payload.jsonRepresentation());
        // The lambda owns copies of kind and text, so nothing queued refers to the payloads after
        // this call returns. Without an application object there is no thread to queue to, hence
        // the early return above.
        QMetaObject::invokeMethod(
            application, [kind = *kind, text] { sendDiagnostic(kind, text); }, Qt::QueuedConnection);
    }
}

void ProductTelemetry::setRecorder(Recorder recorder)
{
    state().recorder = std::move(recorder);
}

void ProductTelemetry::setClockForTesting(std::shared_ptr<TaskClock> clock)
{
    state().clock = std::move(clock);
}

void ProductTelemetry::resetForTesting()
{
    // Cancel before dropping the token; otherwise the old loop would run on beside the one a new
    // start() launches. Clock and recorder stay as set.
    if (state().dailyLoop)
        state().dailyLoop->cancel();
    state().dailyLoop.reset();
}
