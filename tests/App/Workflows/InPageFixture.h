#pragma once

// What the in-page workflow tests share: the page workflow fixture with Chromium in front, a
// stand-in browser bridge that plays the page object from a script and records what it was sent,
// a watcher of the test's own, and waits that a test counts instead of sleeping.

#include "PageWorkflowFixture.h"

#include "App/Web/WebSessionWatcher.h"
#include "Capture/Web/NativeDOM.h"
#include "Platform/Fakes/FakeBrowserBridge.h"
#include "support/ChatCompletionFixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <chrono>

namespace InPageFixture {

using Platform::FakeBrowserBridge;
using TabRun = Platform::BrowserBridge::TabRun;

inline const QString chromium = QStringLiteral("org.chromium.Chromium");
inline const QString address = QStringLiteral("https://news.example.com/story");
inline constexpr qint64 chromiumProcess = 41000;

// The texts a script carries Base64-wrapped, decoded, in order.
inline QStringList decodedArguments(const QString& script)
{
    static const QRegularExpression wrapped(QStringLiteral("decode\\('([A-Za-z0-9+/=]*)'\\)"));
    QStringList out;
    for (auto match = wrapped.globalMatch(script); match.hasNext();)
        out.append(QString::fromUtf8(QByteArray::fromBase64(match.next().captured(1).toLatin1())));
    return out;
}

inline QJsonObject decodedObject(const QString& script)
{
    for (const QString& argument : decodedArguments(script)) {
        const QJsonDocument document = QJsonDocument::fromJson(argument.toUtf8());
        if (document.isObject())
            return document.object();
    }
    return {};
}

inline QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// A collection reply of the page object.
inline QJsonObject collection(const QStringList& texts, const QString& url = address, const QString& lang = {})
{
    QJsonObject reply{{QStringLiteral("title"), QStringLiteral("Morning news")},
                      {QStringLiteral("url"), url},
                      {QStringLiteral("blocks"), QJsonArray::fromStringList(texts)},
                      {QStringLiteral("total"), int(texts.size())}};
    if (!lang.isEmpty())
        reply.insert(QStringLiteral("lang"), lang);
    return reply;
}

// The page object as a script: what it answers to each kind of call, and what it was sent.
struct ScriptedPage {
    // Each call by kind, in order: "reopen", "prepare", "collect", "status:<phase>" (with
    // "status:progress" for progress-only pushes), "apply", "restore", "poll", "other".
    QStringList sequence;
    QList<QJsonObject> statuses;
    QList<QJsonObject> applies;
    QStringList prepareTickets;
    QStringList collectScripts;

    QString reopenReply = QStringLiteral("{\"reopened\":false}");
    std::optional<TabRun> reopenFailure;
    std::optional<TabRun> prepareFailure;
    // Answered in order; the last one repeats.
    QList<QJsonObject> collections{collection({QStringLiteral("Hello there, world.")})};
    int collectionsServed = 0;
    std::optional<QString> applyReply; // {"applied": <segments>} unless set
    QList<std::optional<TabRun>> restoreAnswers; // in order; none (or past the end) answers "ok"
    int restoresServed = 0;
    QJsonObject pollReply{{QStringLiteral("url"), address}, {QStringLiteral("active"), false}};
    // Runs before each call is answered, with its kind.
    std::function<void(const QString&)> onCall;

    static QString kindOf(const QString& script)
    {
        if (script == NativeDOM::poll())
            return QStringLiteral("poll");
        if (script == NativeDOM::restore())
            return QStringLiteral("restore");
        if (script.contains(QLatin1String("JSON.stringify({reopened:false})")))
            return QStringLiteral("reopen");
        if (script.contains(QLatin1String("window.__veltoPro.prepare(")))
            return QStringLiteral("prepare");
        if (script.contains(QLatin1String("window.__veltoPro.collect(")))
            return QStringLiteral("collect");
        if (script.contains(QLatin1String("window.__veltoPro.updateStatus(")))
            return QStringLiteral("status");
        if (script.contains(QLatin1String("window.__veltoPro.apply(")))
            return QStringLiteral("apply");
        return QStringLiteral("other");
    }

    TabRun answer(const FakeBrowserBridge::Call& call)
    {
        QString kind = kindOf(call.script);
        if (kind == QLatin1String("status")) {
            const QJsonObject status = decodedObject(call.script);
            statuses.append(status);
            kind = status.value(QLatin1String("progressOnly")).toBool()
                ? QStringLiteral("status:progress")
                : QStringLiteral("status:") + status.value(QLatin1String("phase")).toString();
        }
        sequence.append(kind);
        if (onCall)
            onCall(kind);

        if (kind == QLatin1String("reopen"))
            return reopenFailure ? *reopenFailure : FakeBrowserBridge::string(reopenReply, address);
        if (kind == QLatin1String("prepare")) {
            prepareTickets.append(decodedObject(call.script).value(QLatin1String("ticket")).toString());
            return prepareFailure ? *prepareFailure : FakeBrowserBridge::string(address, address);
        }
        if (kind == QLatin1String("collect") || kind == QLatin1String("other")) {
            if (kind == QLatin1String("collect"))
                collectScripts.append(call.script);
            const QJsonObject reply = collections.at(std::min<qsizetype>(collectionsServed, collections.size() - 1));
            ++collectionsServed;
            return FakeBrowserBridge::string(compact(reply), address);
        }
        if (kind == QLatin1String("apply")) {
            const QJsonObject payload = decodedObject(call.script);
            applies.append(payload);
            const qsizetype count = payload.value(QLatin1String("translations")).toArray().size();
            return FakeBrowserBridge::string(applyReply.value_or(QStringLiteral("{\"applied\":%1}").arg(count)), address);
        }
        if (kind == QLatin1String("restore")) {
            const std::optional<TabRun> scripted = restoreAnswers.value(restoresServed++);
            return scripted ? *scripted : FakeBrowserBridge::string(QStringLiteral("ok"), address);
        }
        if (kind == QLatin1String("poll"))
            return FakeBrowserBridge::string(compact(pollReply), pollReply.value(QLatin1String("url")).toString());
        return FakeBrowserBridge::string(QStringLiteral("ok"), address);
    }
};

inline QCoro::Task<> noWait(CancelToken token)
{
    token.throwIfCancelled();
    co_return;
}

// The page workflow fixture with the driven Chromium in front, the scripted page behind the
// bridge, a watcher of this run state, and the waits between collections recorded, not slept.
struct InPage {
    PageWorkflowFixture::Fixture f;
    std::shared_ptr<FakeBrowserBridge> bridge = std::make_shared<FakeBrowserBridge>();
    std::shared_ptr<ScriptedPage> page = std::make_shared<ScriptedPage>();
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
    WebSessionWatcher watcher{f.state, [this] { return now; }};
    QList<std::chrono::nanoseconds> waits;

    InPage()
    {
        Platform::Services::install<Platform::BrowserBridge>(bridge);
        bridge->answer = [page = page](const FakeBrowserBridge::Call& call) { return page->answer(call); };
        chromiumInFront();
        f.pages->real.setWatcher(&watcher);
        f.pages->real.setSleeper([this](std::chrono::nanoseconds duration, CancelToken token) {
            waits.append(duration);
            return noWait(token);
        });
        AppSettings::shared().setSourceLanguageCode(QStringLiteral("en"));
        AppSettings::shared().setTargetLanguageCode(QStringLiteral("ja"));
    }

    ~InPage() { Platform::Services::uninstall<Platform::BrowserBridge>(); }

    // The driven instance of Chromium is the application the user works in.
    void chromiumInFront(bool driven = true)
    {
        bridge->setDriven(chromium, driven ? chromiumProcess : 0);
        f.workspace->setFrontmost(
            Platform::RunningApplication{chromiumProcess, 0, 0, chromium, QStringLiteral("Chromium")});
    }

    // The chat server translates every line to "[ja] <text>".
    void translateWithPrefix(const QString& prefix = QStringLiteral("[ja] "))
    {
        f.server.setHandler([prefix](const LoopbackHttpServer::Request& request) {
            return ChatCompletionFixtures::numberedEcho(request, [prefix](const QString& text) { return prefix + text; });
        });
    }
};

} // namespace InPageFixture
