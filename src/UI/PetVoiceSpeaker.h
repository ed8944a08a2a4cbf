#pragma once

#include <QString>

#include <memory>

namespace Platform {
class SpeechService;
class SpeechSynthesizer;
}

// The pet's voice: one speech synthesizer for the process, reading each line at once and cutting
// off whatever it was saying. It always picks the same voice, whatever the language of the text:
// a voice named "Eddy" for Chinese (China), else any Chinese (China) voice, else a Chinese
// (Taiwan) voice, else the engine's default; at a slow rate and a lowered pitch.
class PetVoiceSpeaker {
public:
    // The process's speaker, on the installed speech service; created on first use.
    static PetVoiceSpeaker& shared();

    // A speaker of its own on `service` (tests); a missing service leaves it mute.
    explicit PetVoiceSpeaker(Platform::SpeechService* service);
    ~PetVoiceSpeaker();

    // Speaks `text` now; returns at once and reports nothing back.
    void speak(const QString& text);
    // Stops speaking at once.
    void stop();

    // The rate and pitch the voice speaks at, on Qt's scale of −1…1 (0 is the engine's normal).
    static double qtRate();
    static double qtPitch();

    Platform::SpeechSynthesizer* synthesizer() const { return m_synthesizer.get(); }

private:
    std::unique_ptr<Platform::SpeechSynthesizer> m_synthesizer;
};
