#pragma once

#include "App/Regression/LoopbackServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The regression suite's six fake endpoints. Each answers at once from canned bodies, on the
// loopback server of the FixtureSession it is installed in; nothing is ever registered
// process-wide. The counters and the reply mode are plain process-wide values: tests reset them
// before their requests and read them after awaiting those requests, and every fake runs on the
// thread of its session's server (the main thread), so nothing else touches them meanwhile.
//
// The fixture hosts are names under the reserved ".invalid" domain, so a request that somehow
// escaped the session could never reach a real server.

// What a FixtureSession needs of a fake: the hosts it claims (or every request) and its answer.
struct FixtureFake {
    QStringList hosts;
    bool claimsEveryRequest = false;
    LoopbackServer::Handler respond;

    bool claims(const QUrl& url) const;
};

// The common part of the six: the answer a session calls, which the suite's own tests may swap
// for another to show that a family notices a wrong server.
template <typename Protocol>
struct FixtureProtocol {
    static inline LoopbackServer::Handler replacement;

    static FixtureFake fake()
    {
        return {Protocol::claimedHosts(), Protocol::claimsEveryRequest, [](const LoopbackServer::Request& request) {
                    return replacement ? replacement(request) : Protocol::startLoading(request);
                }};
    }
};

// The API key every request test configures; the fakes ignore it.
inline const QString fixtureAPIKey = QStringLiteral("fixture-key-8c1f2d");

// "https://<host>/v1", the base address the tests give the code under test.
QString fixtureBaseURL(const QString& host);

namespace FixtureReplies {

// {"choices":[{"message":{"content":<text>}}]}, compact.
QByteArray chat(const QString& content);
// "data: " + {"choices":[{"delta":{"content":<text>}}]} + "\n\n"
QByteArray deltaEvent(const QString& content);
// "data: [DONE]\n\n"
QByteArray doneEvent();

// The request's body, absent when it has none.
std::optional<QByteArray> requestBody(const LoopbackServer::Request& request);
// The body as a JSON object; an empty object when it is absent, not JSON or not an object.
QJsonObject requestObject(const LoopbackServer::Request& request);
// The "content" of the last element of "messages", when that list holds only objects.
QJsonValue lastMessageContent(const QJsonObject& request);

// The answer of every fake: status, "Content-Type", the body in one write, never stored.
LoopbackServer::Response answer(int status, const QByteArray& contentType, const QByteArray& body);

} // namespace FixtureReplies

// An OpenAI-compatible chat endpoint that answers every request with two numbered lines.
struct TranslationFixtureProtocol : FixtureProtocol<TranslationFixtureProtocol> {
    static inline const QString host = QStringLiteral("translation.veltora-fixtures.invalid");
    static constexpr bool claimsEveryRequest = false;
    static inline int calls = 0;
    static inline std::optional<QByteArray> lastRequestBody;

    static QStringList claimedHosts() { return {host}; }
    static LoopbackServer::Response startLoading(const LoopbackServer::Request& request);
    static void reset();
};

// A chat endpoint that drops the second item of a numbered batch.
struct RecoveringTranslationFixtureProtocol : FixtureProtocol<RecoveringTranslationFixtureProtocol> {
    static inline const QString host = QStringLiteral("recovery.veltora-fixtures.invalid");
    static constexpr bool claimsEveryRequest = false;
    static inline int calls = 0;

    static QStringList claimedHosts() { return {host}; }
    static LoopbackServer::Response startLoading(const LoopbackServer::Request& request);
    static void reset();
};

// A chat endpoint that answers the capability probe's feature requests; "noisy-flash-model"
// wraps each answer in the noise real models add.
struct CapabilityFixtureProtocol : FixtureProtocol<CapabilityFixtureProtocol> {
    static inline const QString host = QStringLiteral("capability.veltora-fixtures.invalid");
    static inline const QString noisyModel = QStringLiteral("noisy-flash-model");
    static constexpr bool claimsEveryRequest = false;

    static QStringList claimedHosts() { return {host}; }
    static LoopbackServer::Response startLoading(const LoopbackServer::Request& request);
    static void reset() {}
};

// A gateway that refuses requests of more than 8000 UTF-16 units of message text, or without
// the marker of their step, and otherwise answers condensing and streamed minutes requests.
struct MeetingMinutesFixtureProtocol : FixtureProtocol<MeetingMinutesFixtureProtocol> {
    static inline const QString host = QStringLiteral("meeting.veltora-fixtures.invalid");
    static constexpr bool claimsEveryRequest = false;
    static constexpr qsizetype characterLimit = 8000;
    static inline const QString streamedMarker = QStringLiteral("## Action items");
    static inline const QString condensingMarker = QStringLiteral("Extract brief factual bullets");
    static inline const QString minutes =
        QStringLiteral("## Key decisions\n- Next steps confirmed.\n\n## Open questions\n- None recorded.\n\n"
                       "## Action items\n- None recorded.");
    static inline const QString condensed = QStringLiteral("- Next steps confirmed.");

    static QStringList claimedHosts() { return {host}; }
    static LoopbackServer::Response startLoading(const LoopbackServer::Request& request);
    static void reset() {}
};

// A chat endpoint that streams "流式", "输出" and "正常" as server-sent events, all in one write.
struct StreamingFixtureProtocol : FixtureProtocol<StreamingFixtureProtocol> {
    static inline const QString host = QStringLiteral("stream.veltora-fixtures.invalid");
    static constexpr bool claimsEveryRequest = false;

    static QStringList claimedHosts() { return {host}; }
    static LoopbackServer::Response startLoading(const LoopbackServer::Request& request);
    static void reset() {}
};

// The account service: the profile, a password sign-in, and two refusals. It claims every
// request of its session.
struct AccountSyncFixtureProtocol : FixtureProtocol<AccountSyncFixtureProtocol> {
    enum class Mode { profile, passwordSignIn, unauthorized, suspended };

    static constexpr bool claimsEveryRequest = true;
    static inline const QString email = QStringLiteral("sync-user@veltora-fixtures.invalid");
    static inline const QString accessToken = QStringLiteral("mock_access_ab12cd34");
    static inline const QString passwordSignInPath = QStringLiteral("/api/auth/login-password");
    static inline Mode mode = Mode::profile;

    static QStringList claimedHosts() { return {}; }
    static LoopbackServer::Response startLoading(const LoopbackServer::Request& request);
    // The reply for the current mode: its status and object.
    static std::pair<int, QJsonObject> accountResponse();
    // The application's sign-in callback address carrying the fixture token.
    static QUrl signInCallback();
    static void reset() { mode = Mode::profile; }
};
