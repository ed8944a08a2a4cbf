#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Platform {

// One voice of the speech engine. `language` is "<language>-<REGION>" ("en-US", "zh-CN"); the
// identifier is stable between runs of the same engine.
struct SpeechVoice {
    QString identifier;
    QString name;
    QString language;

    bool operator==(const SpeechVoice&) const = default;
};

// The voice the platform would pick for a language code: the first voice of exactly that
// language and region, else the first of that language whatever its region ("en" and "en-GB"
// both reach an "en-US" voice when nothing closer exists). Case and "_" / "-" do not matter.
std::optional<SpeechVoice> voiceForLanguage(const QList<SpeechVoice>& voices, const QString& language);

// A speaker of its own: stopping one never cuts off another, as each reader of text (the result
// card, the pet) expects of "its" synthesizer.
class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;
    // Starts reading and returns at once. No voice means the engine's default voice; rate and
    // pitch are on -1…1 with 0 the engine's normal.
    virtual void speak(const QString& text, const std::optional<SpeechVoice>& voice = std::nullopt, double rate = 0,
                       double pitch = 0) = 0;
    // Cuts off whatever this synthesizer is saying, at once.
    virtual void stop() = 0;
};

class SpeechService {
public:
    virtual ~SpeechService() = default;
    // Every voice the engine offers, in the engine's order; empty when no engine works.
    virtual QList<SpeechVoice> voices() = 0;
    // The engine in use ("speechd", "flite"); empty when none works.
    virtual QString engineName() = 0;
    virtual std::unique_ptr<SpeechSynthesizer> createSynthesizer() = 0;

    std::optional<SpeechVoice> voiceForLanguage(const QString& language) { return Platform::voiceForLanguage(voices(), language); }
};

// Qt's speech engines: the first of QTextToSpeech's engines that starts (speech-dispatcher when
// its daemon runs, else flite, which needs none).
class LinuxSpeechService final : public SpeechService {
public:
    QList<SpeechVoice> voices() override;
    QString engineName() override;
    std::unique_ptr<SpeechSynthesizer> createSynthesizer() override;

private:
    void chooseEngine();

    bool m_chosen = false;
    QString m_engine;
    QList<SpeechVoice> m_voices;
};

// Records what every synthesizer it made was asked, in order.
class FakeSpeechService final : public SpeechService {
public:
    struct Event {
        enum Kind { Speak, Stop };
        Kind kind = Speak;
        int synthesizer = 0; // 1 for the first one made
        QString text;
        std::optional<SpeechVoice> voice;
        double rate = 0;
        double pitch = 0;
    };

    QList<SpeechVoice> voices() override { return availableVoices; }
    QString engineName() override { return QStringLiteral("fake"); }
    std::unique_ptr<SpeechSynthesizer> createSynthesizer() override;

    // What was said, in order (stops left out).
    QList<Event> spoken() const;

    QList<SpeechVoice> availableVoices;
    std::shared_ptr<QList<Event>> events = std::make_shared<QList<Event>>();
    int made = 0;
};

} // namespace Platform
