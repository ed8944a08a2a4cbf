// The capability probe of a user's own endpoint and model. It sends its own small requests
// instead of going through the engine's chat client: the address, key and model are the ones
// being edited in settings, not a configuration, and a refusal is a finding, not an account
// problem.

#include "Translate/Engines/OpenAICompatibleProvider.h"

#include "Translate/Engines/CredentialHeader.h"
#include "Translate/Engines/JSONPost.h"
#include "Util/Async/Async.h"
#include "Util/Json/JSONReadError.h"
#include "Util/Localization.h"
#include "Util/Network/NetworkError.h"
#include "Util/Text/Graphemes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QRegularExpression>

namespace {

// The probe runs in two stages. A plain text request must succeed first, and its failure is thrown
// to the caller, because nothing else can be learned from an endpoint that does not answer. Then
// the image, structured output and thinking tests run side by side through one request helper, and
// a wrapper turns how each one ends into a state with an optional explanation. Replies are cleaned
// of reasoning sections and code fences before they are judged, while error texts quote the reply
// before that cleaning. The report is put together only after all three tests have ended and
// cancellation has been checked once more.
constexpr int capabilityTimeoutMs = 45000;
constexpr int replyQuoteLimit = 120;
// Bounds the whole message, wording and quoted reply together, whereas replyQuoteLimit bounds the
// quote alone.
constexpr int detailLimit = 220;

// A 64 x 64, 8-bit RGB PNG of pure red.
const char testImageDataURL[] =
    "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAEAAAABACAIAAAAlC+aJAAAAS0lEQVR42u3PQQkAAAgAsetfWiP4FgYrsKZeS0BA"
    "QEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEDgsqnc8OJg6Ln3AAAAAElFTkSuQmCC";

// Sent by both the opening text check and thinkingTest, which then look for "OK" in any letter
// case, so a reply such as "Ok." passes.
const QString textInstruction = QStringLiteral("Reply with exactly OK");

QJsonArray userMessage(const QJsonValue& content)
{
    return QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), content}}};
}

// Returns the error instead of throwing it, so the throw stays visible at each place that gives up
// on a reply.
TranslateError unreadableReply()
{
    return TranslateError::badResponse(L("Capability test returns cannot be parsed"));
}

// The text of a reply's first choice: a string content, or the `text` strings of a list of
// parts joined with line feeds; anything else reads as empty.
QString contentText(const QJsonObject& reply)
{
    const QJsonValue choices = reply.value(QLatin1String("choices"));
    // A reply without a usable choice or message breaks the protocol and throws at once. Content
    // of an unexpected type only reads as empty, and capabilityRequest then rejects it.
    if (!choices.isArray() || choices.toArray().isEmpty() || !choices.toArray().first().isObject())
        throw unreadableReply();
    const QJsonValue message = choices.toArray().first().toObject().value(QLatin1String("message"));
    if (!message.isObject())
        throw unreadableReply();
    const QJsonValue content = message.toObject().value(QLatin1String("content"));
    if (content.isString())
        return content.toString();
    if (!content.isArray())
        return QString();
    QStringList texts;
    for (const QJsonValue& part : content.toArray()) {
        // A part that is not an object converts to an empty one, so it is skipped like a part
        // without text. Parts with the texts "O" and "K" around an image part give "O", a line
        // feed and "K".
        const QJsonValue text = part.toObject().value(QLatin1String("text"));
        if (text.isString())
            texts.append(text.toString());
    }
    return texts.join(QLatin1Char('\n'));
}

// One chat-completions request; returns the reply's text, trimmed and not empty.
QCoro::Task<QString> capabilityRequest(QUrl url, QString key, QString model, QPointer<QNetworkAccessManager> session,
                                       QJsonArray messages, QJsonObject extra, RequestContext context)
{
    QJsonObject body{{QStringLiteral("model"), model}, {QStringLiteral("messages"), messages}};
    // The extra fields are what sets one test's request apart from another. They go in last, so an
    // extra named like a standard field would replace it.
    for (auto field = extra.constBegin(); field != extra.constEnd(); ++field)
        body.insert(field.key(), field.value());

    QNetworkRequest request(url);
    request.setTransferTimeout(capabilityTimeoutMs);
    request.setRawHeader("Content-Type", "application/json");
    // A local server needs no key, and an empty credential header is not sent.
    if (!key.isEmpty()) {
        CredentialHeader::authorize(request, "Bearer ", key, QStringLiteral("LLM API Key"));
        // The key must not travel on to another origin through a redirect.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    }

    context.throwIfCancelled();
    // The pointer turns null when the manager is destroyed. It is checked right before use, with
    // no wait in between. Throwing NetworkError matters, since capabilityOutcome reads that as no
    // verdict rather than as a missing capability.
    if (!session)
        throw NetworkError(QNetworkReply::UnknownNetworkError, QStringLiteral("The network session is gone."));
    const JSONPost::Reply reply =
        co_await JSONPost::send(session, request, QJsonDocument(body).toJson(QJsonDocument::Compact), context);
    // The value -1 lies outside 200 to 299, so a reply that did not come over HTTP takes the error
    // branch without a test of its own.
    const int status = reply.isHTTP ? reply.status : -1;
    const QByteArray& bytes = reply.body;
    if (status < 200 || status > 299)
        throw TranslateError::http(status, ChatEndpointClient::strictUtf8(bytes));

    const QJsonDocument document = ChatEndpointClient::replyDocument(bytes);
    if (!document.isObject())
        throw unreadableReply();
    const QString text = contentText(document.object()).trimmed();
    if (text.isEmpty())
        throw unreadableReply();
    co_return text;
}

// Strips tabs and Unicode space separators at both ends but leaves line breaks alone. It is used
// on single lines to recognise a fence that is indented or followed by spaces.
QString trimmedHorizontally(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    const auto horizontal = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    while (start < end && horizontal(line.at(start)))
        ++start;
    while (end > start && horizontal(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

// The reply without reasoning sections and without a surrounding code fence.
QString sanitizeCapabilityReply(const QString& reply)
{
    // The match is lazy, so with two reasoning sections the answer between them survives; a greedy
    // match would swallow it. The dot has to match line breaks because reasoning usually spans
    // lines. A section that is never closed is left in place.
    static const QRegularExpression thinking(QStringLiteral("<think>.*?</think>"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    QString text = reply.trimmed();
    text.remove(thinking);
    // Trimmed a second time because removing a leading reasoning section often leaves line feeds,
    // which would hide the fence from the test below.
    text = text.trimmed();
    if (!text.startsWith(QLatin1String("```")))
        return text;

    // The two-character break is listed first so that it counts as one; taken singly, it would put
    // an empty line between every two lines.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    QStringList lines = text.split(lineBreak);
    // The whole line goes, including a language name after the backticks. The last line goes only
    // if it is a bare fence, so an unclosed block keeps its final line of content.
    if (!lines.isEmpty() && trimmedHorizontally(lines.first()).startsWith(QLatin1String("```")))
        lines.removeFirst();
    // The list is tested for emptiness again because the removal above may have taken its only
    // line.
    if (!lines.isEmpty() && trimmedHorizontally(lines.last()) == QLatin1String("```"))
        lines.removeLast();
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString quoted(const QString& reply)
{
    return Graphemes::prefix(reply, replyQuoteLimit);
}

// Passed by value, so each test coroutine holds its own copy in its frame. The guarded session
// pointer lets a request notice that the manager went away while the probe was waiting.
struct Endpoint {
    QUrl url;
    QString key;
    QString model;
    QPointer<QNetworkAccessManager> session;
};

// Sends a picture whose answer is known in advance. Success is a normal return and failure an
// exception, as in the other two tests, which lets capabilityOutcome treat them alike.
QCoro::Task<> visionTest(Endpoint endpoint, RequestContext context)
{
    const QJsonObject image{{QStringLiteral("url"), QLatin1String(testImageDataURL)},
                            {QStringLiteral("detail"), QStringLiteral("low")}};
    const QJsonArray parts{
        QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                    {QStringLiteral("text"),
                     QStringLiteral("Inspect the image. Reply with only its dominant color in lowercase English.")}},
        QJsonObject{{QStringLiteral("type"), QStringLiteral("image_url")}, {QStringLiteral("image_url"), image}},
    };
    const QString reply = co_await capabilityRequest(endpoint.url, endpoint.key, endpoint.model, endpoint.session,
                                                     userMessage(parts), {}, std::move(context));
    // Judged after cleaning, so the colour named only in a closed reasoning section does not
    // count. Lower-casing accepts "Red." as well.
    if (!sanitizeCapabilityReply(reply).toLower().contains(QLatin1String("red")))
        throw TranslateError::badResponse(
            Lf("The model did not correctly recognize the test image. Return: %1$@", quoted(reply)));
}

QCoro::Task<> structuredOutputTest(Endpoint endpoint, RequestContext context)
{
    const QJsonObject extra{
        {QStringLiteral("response_format"), QJsonObject{{QStringLiteral("type"), QStringLiteral("json_object")}}}};
    const QString reply = co_await capabilityRequest(
        endpoint.url, endpoint.key, endpoint.model, endpoint.session,
        userMessage(QStringLiteral("Return JSON with the single field status set to STRUCTURED_OK.")), extra,
        std::move(context));

    // Models wrap the object in prose more often than not; the braces mark it out.
    QString candidate = sanitizeCapabilityReply(reply);
    const qsizetype open = candidate.indexOf(QLatin1Char('{'));
    const qsizetype close = candidate.lastIndexOf(QLatin1Char('}'));
    // With the object {"status":"STRUCTURED_OK"} after the six characters "Here: ", open is 6 and
    // close is 31, so 26 characters are kept. If a brace is missing or they are in the wrong
    // order, the text stays as it is and has to parse by itself.
    if (open >= 0 && close >= open)
        candidate = candidate.mid(open, close - open + 1);
    const QJsonDocument document = QJsonDocument::fromJson(candidate.toUtf8());
    const QJsonValue status = document.object().value(QLatin1String("status"));
    // Text that does not parse gives a null document, which fails the first test here; so does
    // valid JSON whose top level is an array. The status only has to contain "OK", so a shortened
    // value is accepted.
    if (!document.isObject() || !status.isString() || !status.toString().contains(QLatin1String("OK"), Qt::CaseInsensitive))
        throw TranslateError::badResponse(Lf("The interface did not return valid JSON. Return: %1$@", quoted(reply)));
}

// Repeats the opening text request with one field added, so a refusal here points at that field.
// Success means the endpoint accepted the field and still answered; it does not measure whether
// the model reasoned.
QCoro::Task<> thinkingTest(Endpoint endpoint, RequestContext context)
{
    const QJsonObject extra{{QStringLiteral("thinking"), QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}}}};
    const QString reply = co_await capabilityRequest(endpoint.url, endpoint.key, endpoint.model, endpoint.session,
                                                     userMessage(textInstruction), extra, std::move(context));
    if (!sanitizeCapabilityReply(reply).contains(QLatin1String("OK"), Qt::CaseInsensitive))
        throw TranslateError::badResponse(
            Lf("The interface does not confirm the shutdown inference parameter. Return: %1$@", quoted(reply)));
}

// The detail is empty for a supported capability and holds the shortened error text otherwise.
struct Outcome {
    LLMCapabilityState state = LLMCapabilityState::unknown;
    std::optional<QString> detail;
};

Outcome outcomeOf(LLMCapabilityState state, const QString& message)
{
    return Outcome{state, Graphemes::prefix(message, detailLimit)};
}

// What a test's ending says about the capability. Rate limits, server trouble and the network
// give no verdict; a refusal of the request or a wrong answer does.
QCoro::Task<Outcome> capabilityOutcome(QCoro::Task<> test)
{
    try {
        co_await test;
        co_return Outcome{LLMCapabilityState::supported, std::nullopt};
    } catch (const TranslateError& error) {
        const int status = error.status();
        // Status 429 or 503 therefore leaves the capability unknown, while 400 marks it
        // unsupported. Errors of another kind, such as an unexpected answer, are never transient,
        // whatever their status.
        const bool transient = error.kind() == TranslateError::Kind::http
                               && (status == 408 || status == 409 || status == 429 || status >= 500);
        co_return outcomeOf(transient ? LLMCapabilityState::unknown : LLMCapabilityState::unsupported,
                            error.description());
    } catch (const NetworkError& error) {
        co_return outcomeOf(LLMCapabilityState::unknown, error.description());
    } catch (const CancellationError& error) {
        // Cancellation is turned into a plain outcome here, which is why probeCapabilities must
        // ask the context again after the three tests.
        co_return outcomeOf(LLMCapabilityState::unknown, QString::fromUtf8(error.what()));
    } catch (const JSONReadError& error) {
        co_return outcomeOf(LLMCapabilityState::unsupported, error.description());
    } catch (const std::exception& error) {
        // This handler has to stay last: handlers are tried in order, and an earlier one for the
        // base class would catch any of the others derived from it.
        co_return outcomeOf(LLMCapabilityState::unsupported, QString::fromUtf8(error.what()));
    }
}

} // namespace

QCoro::Task<LLMCapabilityReport> OpenAICompatibleProvider::probeCapabilities(QString baseURL, QString key,
                                                                             QString model,
                                                                             QNetworkAccessManager* session,
                                                                             RequestContext context)
{
    QString address = baseURL;
    // Removes a single trailing slash, so a base ending in /v1/ gives /v1/chat/completions without
    // a doubled slash. Strict parsing then rejects malformed addresses instead of repairing them.
    if (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    address += QStringLiteral("/chat/completions");
    const QUrl url(address, QUrl::StrictMode);
    // An address without a scheme or host parses, but cannot be sent.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw TranslateError::notConfigured(L("Base URL is invalid"));
    // Trimming serves only this test; the name is sent and reported exactly as it was entered.
    if (model.trimmed().isEmpty())
        throw TranslateError::notConfigured(L("LLM model name"));

    // From here on the session is held by a guarded pointer. This has to happen before the first
    // wait, during which the manager may be destroyed.
    const Endpoint endpoint{url, key, model, session};
    // Awaited alone and without a wrapper: a wrong key, address or model name ends the probe with
    // its own error instead of showing up as three failed capabilities.
    const QString reply = co_await capabilityRequest(url, key, model, endpoint.session, userMessage(textInstruction),
                                                     {}, context);
    if (!sanitizeCapabilityReply(reply).contains(QLatin1String("OK"), Qt::CaseInsensitive)) {
        throw TranslateError::badResponse(Lf(
            "The model is connected, but the underlying text instructions are not completed. Return: %1$@",
            quoted(reply)));
    }

    // The three tests are independent: run them at once, and let each run to its end.
    QCoro::Task<Outcome> vision = capabilityOutcome(visionTest(endpoint, context));
    QCoro::Task<Outcome> structured = capabilityOutcome(structuredOutputTest(endpoint, context));
    QCoro::Task<Outcome> thinking = capabilityOutcome(thinkingTest(endpoint, context));
    // A QCoro task starts running when it is created, so all three requests are under way before
    // this first wait, and awaiting them in turn does not put them in sequence. Their errors
    // arrive as outcomes, so one failed test does not keep the others from being collected.
    const Outcome visionOutcome = co_await vision;
    const Outcome structuredOutcome = co_await structured;
    const Outcome thinkingOutcome = co_await thinking;
    // A probe the user called off reports nothing, rather than three unknowns.
    context.throwIfCancelled();

    LLMCapabilityReport report;
    report.baseURL = baseURL;
    report.model = model;
    report.testedAt = ReferenceDate::now();
    // Certain at this point, since a failed text check has already thrown.
    report.text = LLMCapabilityState::supported;
    report.vision = visionOutcome.state;
    report.structuredOutput = structuredOutcome.state;
    report.thinkingDisabled = thinkingOutcome.state;
    const std::pair<QString, const Outcome*> outcomes[] = {{QStringLiteral("vision"), &visionOutcome},
                                                           {QStringLiteral("structuredOutput"), &structuredOutcome},
                                                           {QStringLiteral("thinkingDisabled"), &thinkingOutcome}};
    for (const auto& [name, outcome] : outcomes) {
        // Supported capabilities have no detail, so the map holds entries only for those that
        // failed or stayed undecided.
        if (outcome->detail)
            report.details.insert(name, *outcome->detail);
    }
    co_return report;
}
