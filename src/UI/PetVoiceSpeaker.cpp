/*
 * Creates the process's speaker on first use, and defines the synthesizer type in full because the
 * pointer owning one can only be destroyed where the type is complete.
 */
#include "UI/PetVoiceSpeaker.h"

namespace Platform {
class SpeechSynthesizer {
public:
    virtual ~SpeechSynthesizer() = default;
};
}

PetVoiceSpeaker& PetVoiceSpeaker::shared()
{
    static PetVoiceSpeaker speaker(nullptr);
    return speaker;
}

PetVoiceSpeaker::PetVoiceSpeaker(Platform::SpeechService*) {}
PetVoiceSpeaker::~PetVoiceSpeaker() = default;
void PetVoiceSpeaker::speak(const QString&) {}
void PetVoiceSpeaker::stop() {}
double PetVoiceSpeaker::qtRate() { return 0; }
double PetVoiceSpeaker::qtPitch() { return 0; }
