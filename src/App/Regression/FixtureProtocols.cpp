/*
 * Builds the canned HTTP replies of the fake endpoints and decides which requests a fake claims. A
 * claimed request reaches a protocol's startLoading, which reads what it needs from the JSON body
 * or path, picks a text and status, and hands them to FixtureReplies::answer. The chat fakes share
 * one envelope, so whole and streamed replies differ just in the key around the content. Call
 * counts, the last body and the account mode are static and outlive a request, so a test has to
 * reset them before it sends its own.
 */
#include "App/Regression/FixtureProtocols.h"

#include "Util/AppIdentity.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {

// Compact form matters for the event stream: the JSON has no raw line breaks, and those inside a
// text are escaped, so each object fits on one "data:" line.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The key tells the two reply forms apart: "message" holds a whole answer, "delta" one streamed
// piece.
QJsonObject choice(const QString& key, const QString& content) {
    return QJsonObject{
        {QStringLiteral("choices"),
         QJsonArray{QJsonObject{{key, QJsonObject{{QStringLiteral("content"), content}}}}}}};
}

LoopbackServer::Response chatAnswer(const QString& content) {
    return FixtureReplies::answer(200, "application/json", FixtureReplies::chat(content));
}

} // namespace

// A fake that claims everything is decided before the host is read, so even an address without a
// host is its own. Otherwise the whole host name must match, whatever its case; a subdomain does
// not count, and scheme, port and path play no part.
bool FixtureFake::claims(const QUrl& url) const {
    if (claimsEveryRequest)
        return true;
    const QString requested = url.host();
    if (requested.isEmpty())
        return false;
    for (const QString& host : hosts) {
        if (requested.compare(host, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString fixtureBaseURL(const QString& host) {
    return QStringLiteral("https://") + host + QStringLiteral("/v1");
}

namespace FixtureReplies {

QByteArray chat(const QString& content) {
    return compact(choice(QStringLiteral("message"), content));
}

QByteArray deltaEvent(const QString& content) {
    return "data: " + compact(choice(QStringLiteral("delta"), content)) + "\n\n";
}

QByteArray doneEvent() {
    return "data: [DONE]\n\n";
}

// An empty body and a missing one look the same here: both give nullopt.
std::optional<QByteArray> requestBody(const LoopbackServer::Request& request) {
    if (request.body.isEmpty())
        return std::nullopt;
    return request.body;
}

// Qt gives a null document for unparsable text and an empty object for a document that holds an
// array, so callers need no error path.
QJsonObject requestObject(const LoopbackServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object();
}

QJsonValue lastMessageContent(const QJsonObject& request) {
    const QJsonValue messages = request.value(QLatin1String("messages"));
    if (!messages.isArray())
        return {};
    const QJsonArray list = messages.toArray();
    // One element that is not an object voids the whole list, even when the last message is well
    // formed.
    for (const QJsonValue& message : list) {
        if (!message.isObject())
            return {};
    }
    if (list.isEmpty())
        return {};
    return list.last().toObject().value(QLatin1String("content"));
}

LoopbackServer::Response answer(int status, const QByteArray& contentType, const QByteArray& body) {
    LoopbackServer::Response response(status);
    response.header("Content-Type", contentType);
    // The HTTP form of "never store this reply".
    response.header("Cache-Control", "no-store");
    response.write(body);
    return response;
}

} // namespace FixtureReplies

// ---- Translation --------------------------------------------------------------------------------

LoopbackServer::Response TranslationFixtureProtocol::startLoading(const LoopbackServer::Request& request) {
    // Counted on arrival, whatever the body holds, so a repeated request shows up as a second
    // call.
    calls += 1;
    lastRequestBody = FixtureReplies::requestBody(request);
    return chatAnswer(QStringLiteral("1. 你好\n2. 世界"));
}

void TranslationFixtureProtocol::reset() {
    calls = 0;
    lastRequestBody.reset();
}

// ---- Recovering translation ---------------------------------------------------------------------

LoopbackServer::Response RecoveringTranslationFixtureProtocol::startLoading(const LoopbackServer::Request& request) {
    calls += 1;
    const QString content = FixtureReplies::lastMessageContent(FixtureReplies::requestObject(request)).toString();
    // A batch of two or more loses its second item; the halves asked again are answered.
    if (content.contains(QLatin1String("\n2. ")))
        return chatAnswer(QStringLiteral("1. 甲"));
    // Reached by single items. For example, "1. Alpha\n2. Beta" gets just "1. 甲"; asked again one
    // by one, "1. Alpha" gets "1. 甲" and "1. Beta" gets "1. 乙".
    if (content.contains(QLatin1String("Alpha")))
        return chatAnswer(QStringLiteral("1. 甲"));
    return chatAnswer(QStringLiteral("1. 乙"));
}

void RecoveringTranslationFixtureProtocol::reset() {
    calls = 0;
}

// ---- Capability ---------------------------------------------------------------------------------

LoopbackServer::Response CapabilityFixtureProtocol::startLoading(const LoopbackServer::Request& request) {
    const QJsonObject object = FixtureReplies::requestObject(request);
    const bool noisy = object.value(QLatin1String("model")).toString() == noisyModel;
    const QJsonValue content = FixtureReplies::lastMessageContent(object);
    bool contentParts = content.isArray();
    // toArray() is empty for a plain text, so the flag stays false there; one part that is not an
    // object turns it off for a list.
    for (const QJsonValue& part : content.toArray())
        contentParts = contentParts && part.isObject();

    const QString structured = QStringLiteral(R"({"status":"STRUCTURED_OK"})");
    QString text;
    // The order decides when a request carries several features: "response_format" wins over
    // "thinking", and both win over content parts. The keys count by presence, whatever their
    // value.
    if (object.contains(QLatin1String("response_format")))
        text = noisy ? QStringLiteral("```json\n") + structured + QStringLiteral("\n```") : structured;
    else if (object.contains(QLatin1String("thinking")))
        text = noisy ? QStringLiteral("<think>done</think>\nOK") : QStringLiteral("THINKING_OK");
    else if (contentParts)
        text = QStringLiteral("red");
    else
        text = noisy ? QStringLiteral("T#T_OK") : QStringLiteral("TEXT_OK");
    return chatAnswer(text);
}

// ---- Meeting minutes ----------------------------------------------------------------------------

LoopbackServer::Response MeetingMinutesFixtureProtocol::startLoading(const LoopbackServer::Request& request) {
    const QJsonObject object = FixtureReplies::requestObject(request);

    // Only a list of objects whose values are all texts counts; anything else is no messages.
    QJsonArray messages = object.value(QLatin1String("messages")).toArray();
    for (const QJsonValue& message : std::as_const(messages)) {
        bool allTexts = message.isObject();
        for (const QJsonValue& value : message.toObject())
            allTexts = allTexts && value.isString();
        if (!allTexts) {
            // The loop must end right here, since its iterators belong to the array just replaced.
            // The empty list leaves no contents, which leads to status 400 below.
            messages = {};
            break;
        }
    }
    QStringList contents;
    for (const QJsonValue& message : std::as_const(messages)) {
        const QJsonValue content = message.toObject().value(QLatin1String("content"));
        if (content.isString())
            contents.append(content.toString());
    }
    // Just the JSON value true asks for a stream; the text "true" or the number 1 does not.
    const bool streamed = object.value(QLatin1String("stream")) == QJsonValue(true);

    qsizetype size = 0; // QString counts UTF-16 code units, as the gateway does
    for (const QString& content : std::as_const(contents))
        size += content.size();
    // The limit itself passes: texts of 3000 and 5000 units make 8000 and are accepted, one unit
    // more is refused.
    const bool tooLong = size > characterLimit || contents.isEmpty();
    // The marker is looked for in the first text alone; value(0) gives an empty string when there
    // is none.
    const bool marked = contents.value(0).contains(streamed ? streamedMarker : condensingMarker);
    const int status = marked && !tooLong ? 200 : 400;

    // The body is the same for 200 and 400, so the status alone marks a refusal.
    if (streamed) {
        return FixtureReplies::answer(status, "text/event-stream",
                                      FixtureReplies::deltaEvent(minutes) + FixtureReplies::doneEvent());
    }
    return FixtureReplies::answer(status, "application/json", FixtureReplies::chat(condensed));
}

// ---- Streaming ----------------------------------------------------------------------------------

LoopbackServer::Response StreamingFixtureProtocol::startLoading(const LoopbackServer::Request&) {
    // One write on purpose: the client must split the events itself.
    const QByteArray body = FixtureReplies::deltaEvent(QStringLiteral("流式")) +
                            FixtureReplies::deltaEvent(QStringLiteral("输出")) +
                            FixtureReplies::deltaEvent(QStringLiteral("正常")) + FixtureReplies::doneEvent();
    // Joined in order, the pieces read "流式输出正常".
    return FixtureReplies::answer(200, "text/event-stream", body);
}

// ---- Account ------------------------------------------------------------------------------------

QUrl AccountSyncFixtureProtocol::signInCallback() {
    // Gives "<scheme>://auth/callback?token=<accessToken>", with the scheme taken from the
    // application's own identity so that the two cannot drift apart.
    QUrl url;
    url.setScheme(AppIdentity::urlScheme);
    url.setHost(QStringLiteral("auth"));
    url.setPath(QStringLiteral("/callback"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("token"), accessToken);
    url.setQuery(query);
    return url;
}

// Password sign-in mode shares the profile reply, so a test can sign in and then load the profile
// without changing the mode in between.
std::pair<int, QJsonObject> AccountSyncFixtureProtocol::accountResponse() {
    switch (mode) {
    case Mode::unauthorized:
        return {401, QJsonObject{{QStringLiteral("error"), QStringLiteral("Unauthorized")}}};
    case Mode::suspended:
        return {403, QJsonObject{{QStringLiteral("error"), QStringLiteral("Account suspended")}}};
    case Mode::profile:
    case Mode::passwordSignIn:
        break;
    }
    const QJsonObject user{{QStringLiteral("id"), QStringLiteral("usr_sync")},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("displayName"), QStringLiteral("SyncUser")},
                           {QStringLiteral("usedCharacters"), 42000},
                           {QStringLiteral("monthlyLimitCharacters"), 5000000},
                           {QStringLiteral("status"), QStringLiteral("active")}};
    return {200, QJsonObject{{QStringLiteral("user"), user}}};
}

LoopbackServer::Response AccountSyncFixtureProtocol::startLoading(const LoopbackServer::Request& request) {
    // Path, method and mode must all fit. In another mode the same POST falls through to the
    // account reply, so a suspended account gets 403 at sign-in too.
    if (request.path() == passwordSignInPath && request.method == "POST" && mode == Mode::passwordSignIn) {
        const QJsonObject signIn{{QStringLiteral("callbackUrl"), signInCallback().toString(QUrl::FullyEncoded)}};
        return FixtureReplies::answer(200, "application/json", compact(signIn));
    }
    const auto [status, object] = accountResponse();
    return FixtureReplies::answer(status, "application/json", compact(object));
}
