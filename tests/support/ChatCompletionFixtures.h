#pragma once

#include "support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// Replies of an OpenAI-compatible chat-completions server, for tests that stand one up on the
// loopback server or the fake network manager.
namespace ChatCompletionFixtures {

// {"choices":[{"message":{"role":"assistant","content":<content>}}]}
QJsonObject reply(const QString& content);

// One server-sent event carrying a text delta, "data: {...}\n\n" (or with CRLF line ends).
QByteArray deltaEvent(const QString& delta, bool crlf = false);
// "data: [DONE]\n\n"
QByteArray doneEvent(bool crlf = false);

// The texts of a numbered user message ("1. a\n2. b" gives a, b), from the request's last
// message.
QStringList numberedTexts(const QJsonObject& requestBody);

// A server that translates every numbered line with `translate` and answers in numbered lines,
// after `delayMs` of silence.
using LineTranslator = std::function<QString(const QString& text)>;
LoopbackHttpServer::Response numberedEcho(const LoopbackHttpServer::Request& request, const LineTranslator& translate,
                                          int delayMs = 0);

// Stores preferences that send translations to the chat endpoint at `baseURL` (the user's own
// endpoint, model "test-model", English to Simplified Chinese); `more` adds or overrides keys.
// Whether they were written.
bool storeLoopbackEngine(const QUrl& baseURL, const QVariantMap& more = {});

} // namespace ChatCompletionFixtures
