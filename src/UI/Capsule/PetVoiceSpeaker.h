#pragma once

#include "Platform/SpeechSynthesizer.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The pet's voice: one speech synthesizer for the process, reading each line at once and cutting
// off whatever it was saying. It always picks the same voice, whatever the language of the text:
// a voice named "Eddy" for Chinese (China), else any Chinese (China) voice, else a Chinese
// (Taiwan) voice, else the engine's default; at a slow rate and a lowered pitch.
class PetVoiceSpeaker {
public:
    // The process's speaker, on the installed speech service; created on first use.
    static PetVoiceSpeaker& shared();

    // A speaker of its own on `service` (tests); a missing service leaves it mute.
    explicit PetVoiceSpeaker(std::shared_ptr<Platform::SpeechService> service);
    ~PetVoiceSpeaker();

    // Speaks `text` now; returns at once and reports nothing back.
    void speak(const QString& text);
    // Stops speaking at once.
    void stop();

    // The rate and pitch the voice speaks at, on Qt's scale of −1…1 (0 is the engine's normal).
    static double qtRate();
    static double qtPitch();

    // The voice among `voices` in the order above; none leaves the engine's default.
    static std::optional<Platform::SpeechVoice> chooseVoice(const QList<Platform::SpeechVoice>& voices);

    Platform::SpeechSynthesizer* synthesizer() const { return m_synthesizer.get(); }

private:
    std::shared_ptr<Platform::SpeechService> m_service;
    std::unique_ptr<Platform::SpeechSynthesizer> m_synthesizer;
};
