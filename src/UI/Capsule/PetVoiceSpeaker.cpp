#include "UI/Capsule/PetVoiceSpeaker.h"

#include "Platform/Services.h"
#include "Platform/SpeechSynthesizer.h"

namespace {

QString normalised(const QString& language)
{
    QString out = language;
    out.replace(QLatin1Char('_'), QLatin1Char('-'));
    return out.toLower();
}

} // namespace

PetVoiceSpeaker& PetVoiceSpeaker::shared()
{
    static PetVoiceSpeaker speaker(Platform::Services::shared<Platform::SpeechService>());
    return speaker;
}

PetVoiceSpeaker::PetVoiceSpeaker(std::shared_ptr<Platform::SpeechService> service)
    : m_service(std::move(service))
{
    if (m_service)
        m_synthesizer = m_service->createSynthesizer();
}

PetVoiceSpeaker::~PetVoiceSpeaker() = default;

// The pet's voice is tuned on a scale where 0.5 is the normal rate (0…1) and 1 the normal pitch
// (0.5…2). Qt's scales put the normal at 0 and reach −1 and 1 at the ends, so the rate maps
// linearly, (r − 0.5) / 0.5, and the pitch linearly on each side of normal: (p − 1) / 0.5 below
// it and (p − 1) / 1 above it. 0.46 and 0.84 become −0.08 and −0.32: a little slower and lower.
double PetVoiceSpeaker::qtRate()
{
    constexpr double rate = 0.46;
    return (rate - 0.5) / 0.5;
}

double PetVoiceSpeaker::qtPitch()
{
    constexpr double pitch = 0.84;
    return pitch < 1 ? (pitch - 1) / 0.5 : (pitch - 1) / 1.0;
}

std::optional<Platform::SpeechVoice> PetVoiceSpeaker::chooseVoice(const QList<Platform::SpeechVoice>& voices)
{
    for (const Platform::SpeechVoice& voice : voices)
        if (normalised(voice.language) == QLatin1String("zh-cn") && voice.name == QLatin1String("Eddy"))
            return voice;
    for (const QString& language : {QStringLiteral("zh-CN"), QStringLiteral("zh-TW")}) {
        // Only the region asked for: a Taiwan voice must not stand in for a mainland one.
        for (const Platform::SpeechVoice& voice : voices)
            if (normalised(voice.language) == normalised(language))
                return voice;
    }
    return std::nullopt;
}

void PetVoiceSpeaker::speak(const QString& text)
{
    if (!m_synthesizer)
        return;
    m_synthesizer->stop();
    const auto voice = chooseVoice(m_service->voices());
    m_synthesizer->speak(text, voice, qtRate(), qtPitch());
}

void PetVoiceSpeaker::stop()
{
    if (m_synthesizer)
        m_synthesizer->stop();
}
