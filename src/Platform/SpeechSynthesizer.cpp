/*
 * Picks a voice for a language code, and provides a speech service that makes no sound but logs
 * the calls made to it. The fake synthesizers append to the one event list of their service, so
 * calls made to different synthesizers keep their overall order.
 */
#include "Platform/SpeechSynthesizer.h"

namespace Platform {

namespace {

QString normalizedTag(const QString& language)
{
    // "zh_CN" and " ZH-cn " both become "zh-cn", so tags can be compared by plain equality.
    return language.trimmed().replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

QString primarySubtag(const QString& tag)
{
    return tag.section(QLatin1Char('-'), 0, 0);
}

class FakeSpeechSynthesizer final : public SpeechSynthesizer {
public:
    FakeSpeechSynthesizer(std::shared_ptr<QList<FakeSpeechService::Event>> events, int number)
        : m_events(std::move(events))
        , m_number(number)
    {
    }

    void speak(const QString& text, const std::optional<SpeechVoice>& voice, double rate, double pitch) override
    {
        m_events->append({FakeSpeechService::Event::Speak, m_number, text, voice, rate, pitch});
    }

    void stop() override { m_events->append({FakeSpeechService::Event::Stop, m_number, {}, {}, 0, 0}); }

private:
    // Shared with the service, so a synthesizer that outlives it still has a list to append to.
    std::shared_ptr<QList<FakeSpeechService::Event>> m_events;
    int m_number;
};

} // namespace

std::optional<SpeechVoice> voiceForLanguage(const QList<SpeechVoice>& voices, const QString& language)
{
    const QString wanted = normalizedTag(language);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const SpeechVoice& voice : voices) {
        if (normalizedTag(voice.language) == wanted)
            return voice;
    }
    // Reached only after the whole list gave no exact match, so an exact voice late in the list
    // beats an earlier one of another region.
    const QString primary = primarySubtag(wanted);
    for (const SpeechVoice& voice : voices) {
        if (primarySubtag(normalizedTag(voice.language)) == primary)
            return voice;
    }
    return std::nullopt;
}

std::unique_ptr<SpeechSynthesizer> FakeSpeechService::createSynthesizer()
{
    return std::make_unique<FakeSpeechSynthesizer>(events, ++made);
}

QList<FakeSpeechService::Event> FakeSpeechService::spoken() const
{
    QList<Event> said;
    for (const Event& event : *events) {
        if (event.kind == Event::Speak)
            said.append(event);
    }
    return said;
}

} // namespace Platform
