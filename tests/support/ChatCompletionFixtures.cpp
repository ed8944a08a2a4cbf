/*
 * Builds and reads chat-completion messages so a loopback server can play the translation
 * endpoint. numberedEcho() ties the parts together: it pulls the numbered lines out of a request,
 * translates them one by one and wraps the renumbered result in a reply() body.
 * storeLoopbackEngine() writes the preferences that point the translator at such a server.
 */
#include "support/ChatCompletionFixtures.h"

#include "Util/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace ChatCompletionFixtures {

QJsonObject reply(const QString& content)
{
    const QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), content}};
    return QJsonObject{{QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}}}};
}

QByteArray deltaEvent(const QString& delta, bool crlf)
{
    const QJsonObject event{
        {QStringLiteral("choices"),
         QJsonArray{QJsonObject{{QStringLiteral("delta"), QJsonObject{{QStringLiteral("content"), delta}}}}}}};
    const QByteArray end = crlf ? "\r\n" : "\n";
    // Compact JSON escapes line breaks inside the delta, so the event stays on one data line. The
    // second line end makes the blank line that closes a server-sent event.
    return "data: " + QJsonDocument(event).toJson(QJsonDocument::Compact) + end + end;
}

QByteArray doneEvent(bool crlf)
{
    const QByteArray end = crlf ? "\r\n" : "\n";
    return "data: [DONE]" + end + end;
}

QStringList numberedTexts(const QJsonObject& requestBody)
{
    const QJsonArray messages = requestBody.value(QLatin1String("messages")).toArray();
    // With no messages the text is empty, which splits into one empty line that matches nothing,
    // so the result is an empty list.
    const QString user = messages.isEmpty() ? QString() : messages.last().toObject().value(QLatin1String("content")).toString();
    // Lines without a number, such as instructions, are skipped, and the number itself is dropped.
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\. (.*)$"));
    QStringList texts;
    for (const QString& line : user.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = numbered.match(line);
        if (match.hasMatch())
            texts.append(match.captured(2));
    }
    return texts;
}

LoopbackHttpServer::Response numberedEcho(const LoopbackHttpServer::Request& request, const LineTranslator& translate,
                                          int delayMs)
{
    const QStringList texts = numberedTexts(request.json());
    QStringList lines;
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines.append(QString::number(i + 1) + QStringLiteral(". ") + translate(texts.at(i)));
    LoopbackHttpServer::Response response(200);
    response.header("Content-Type", "application/json");
    if (delayMs > 0)
        response.delayHead().wait(delayMs);
    return response.write(QJsonDocument(reply(lines.join(QLatin1Char('\n')))).toJson(QJsonDocument::Compact));
}

bool storeLoopbackEngine(const QUrl& baseURL, const QVariantMap& more)
{
    QVariantMap values{{QStringLiteral("velto.engineMode"), QStringLiteral("customBYOK")},
                       {QStringLiteral("qx.openAIBaseURL"), baseURL.toString()},
                       {QStringLiteral("qx.openAIModel"), QStringLiteral("test-model")},
                       {QStringLiteral("qx.targetLanguage"), QStringLiteral("zh-Hans")},
                       {QStringLiteral("qx.sourceLanguage"), QStringLiteral("en")}};
    // Inserted last so that a key in `more` replaces the default of the same name.
    values.insert(more);
    return UserDefaults::setPersistentDomain(values, UserDefaults::standardDomain());
}

} // namespace ChatCompletionFixtures
