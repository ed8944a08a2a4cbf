#pragma once

// A caption controller for the caption window and the Live pane: a hand-driven clock, a
// translation that answers at once from a table (or fails for the texts it is told to), and
// minutes that stream their pieces 10 ms apart on the same clock.

#include "Platform/Fakes/FakeSpeechRecognizer.h"
#include "Translate/TranslateError.h"
#include "UI/Captions/LiveCaptionsController.h"
#include "UI/DesignSystem/UiClock.h"
#include "UI/DesignSystem/UiClockSleep.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>

#include <memory>

namespace CaptionsViewFixture {

using Controller = LiveCaptionsController;

struct Engines {
    std::shared_ptr<ManualUiClock> clock = std::make_shared<ManualUiClock>();
    // Texts translated to something else than "<text>".
    QHash<QString, QString> answers;
    QSet<QString> failing;
    QStringList minutesPieces{QStringLiteral("## Decisions"), QStringLiteral("\n- ship on Friday")};
    std::optional<TranslateError> minutesFailure;
    std::shared_ptr<Platform::FakeSpeechRecognizer> recognizer
        = std::make_shared<Platform::FakeSpeechRecognizer>(QStringLiteral("en-US"));
};

inline QCoro::Task<QString> translate(std::shared_ptr<Engines> engines, QString text)
{
    if (engines->failing.contains(text))
        throw TranslateError::http(500, QStringLiteral("down"));
    co_return engines->answers.value(text, QStringLiteral("<%1>").arg(text));
}

inline QCoro::Task<QString> summarize(std::shared_ptr<Engines> engines, Controller::DeltaSink onDelta)
{
    QString all;
    const QStringList pieces = engines->minutesPieces;
    for (const QString& piece : pieces) {
        QCoro::Task<> pause = sleepOnClock(engines->clock, std::chrono::milliseconds(10), CancelToken());
        co_await pause;
        onDelta(piece);
        all += piece;
    }
    QCoro::Task<> pause = sleepOnClock(engines->clock, std::chrono::milliseconds(10), CancelToken());
    co_await pause;
    if (engines->minutesFailure)
        throw *engines->minutesFailure;
    co_return all;
}

// Speech in "en-US", captions in `target`, nothing summarised on a stop unless asked.
inline std::unique_ptr<Controller> make(const std::shared_ptr<Engines>& engines, UserDefaults* preferences,
                                        const QString& target = QStringLiteral("zh-Hans"), bool autoSummarize = false)
{
    auto controller = std::make_unique<Controller>(
        preferences, TargetLanguage::find(target), 0.01, autoSummarize,
        [engines](QString text, TargetLanguage, TargetLanguage, RequestContext) { return translate(engines, text); },
        [engines](QString, TargetLanguage, Controller::DeltaSink onDelta, RequestContext) {
            return summarize(engines, onDelta);
        },
        engines->clock);
    controller->setSourceLocale(QStringLiteral("en-US"));
    return controller;
}

// Runs what is due now and the main-thread hops it posted.
inline void settle(Engines& engines, qint64 advanceMs = 0)
{
    engines.clock->advance(advanceMs);
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        engines.clock->advance(0);
    }
}

// Recognised speech as a running session hears it: complete sentences become lines that are
// translated after their pause; an unfinished last sentence stays recognising.
inline void hear(Engines& engines, Controller& controller, const QString& text, bool translate = true)
{
    controller.prepareTranscriptTask();
    controller.receiveTranscript(text);
    if (translate)
        settle(engines, 2000);
}

// A session that runs on the fake recogniser, as the start leaves one.
inline void run(Engines& engines, Controller& controller)
{
    controller.setRecognizer(engines.recognizer);
    controller.enterRunning();
}

} // namespace CaptionsViewFixture
