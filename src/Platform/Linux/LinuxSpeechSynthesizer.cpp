#include "Platform/SpeechSynthesizer.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>
#include <QtDebug>

#include <algorithm>

namespace Platform {

namespace {

// "en-US": QLocale::bcp47Name drops a region it thinks is the default ("en"), which would make
// "zh-CN" and "zh" one language to callers that ask for the mainland voice by name.
QString languageOf(const QLocale& locale)
{
    QString tag = QLocale::languageToCode(locale.language());
    if (locale.territory() != QLocale::AnyTerritory)
        tag += QLatin1Char('-') + QLocale::territoryToCode(locale.territory());
    return tag;
}

QString identifierOf(const QString& engine, const QLocale& locale, const QString& name)
{
    return engine + QLatin1Char('/') + languageOf(locale) + QLatin1Char('/') + name;
}

class LinuxSpeechSynthesizer final : public SpeechSynthesizer {
public:
    explicit LinuxSpeechSynthesizer(const QString& engine)
    {
        if (engine.isEmpty())
            return;
        m_speech = std::make_unique<QTextToSpeech>(engine);
        m_defaultLocale = m_speech->locale();
        m_defaultVoice = m_speech->voice();
        m_engine = engine;
        // An engine's worker thread and audio output must end while the application object still
        // exists; a reader kept until static destruction would tear them down after it, and
        // flite, still speaking into a sound server, then crashed the quitting process.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            m_quitting = QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] {
                m_speech.reset();
                m_ended = true;
            });
        }
    }
    ~LinuxSpeechSynthesizer() override { QObject::disconnect(m_quitting); }

    void speak(const QString& text, const std::optional<SpeechVoice>& voice, double rate, double pitch) override
    {
        if (!m_speech) {
            if (!m_ended)
                qWarning("Speech: no speech engine is available; nothing is read aloud");
            return;
        }
        m_speech->stop();
        selectVoice(voice);
        m_speech->setRate(std::clamp(rate, -1.0, 1.0));
        m_speech->setPitch(std::clamp(pitch, -1.0, 1.0));
        m_speech->say(text);
    }

    void stop() override
    {
        if (m_speech)
            m_speech->stop();
    }

private:
    void selectVoice(const std::optional<SpeechVoice>& wanted)
    {
        if (wanted) {
            for (const QLocale& locale : m_speech->availableLocales()) {
                if (languageOf(locale) != wanted->language)
                    continue;
                m_speech->setLocale(locale);
                const QList<QVoice> voices = m_speech->availableVoices();
                for (const QVoice& voice : voices) {
                    if (identifierOf(m_engine, locale, voice.name()) == wanted->identifier) {
                        m_speech->setVoice(voice);
                        return;
                    }
                }
            }
        }
        // A voice this engine no longer has reads like no voice at all: the default one.
        m_speech->setLocale(m_defaultLocale);
        m_speech->setVoice(m_defaultVoice);
    }

    std::unique_ptr<QTextToSpeech> m_speech;
    QMetaObject::Connection m_quitting;
    bool m_ended = false;
    QLocale m_defaultLocale;
    QVoice m_defaultVoice;
    QString m_engine;
};

} // namespace

void LinuxSpeechService::chooseEngine()
{
    if (m_chosen)
        return;
    m_chosen = true;
    // The default engine is speech-dispatcher, which is in the error state when its daemon does
    // not run; a desktop without it can still read aloud with flite.
    for (const QString& engine : QTextToSpeech::availableEngines()) {
        QTextToSpeech probe(engine);
        if (probe.state() == QTextToSpeech::Error)
            continue;
        m_engine = engine;
        const QLocale initial = probe.locale();
        for (const QLocale& locale : probe.availableLocales()) {
            probe.setLocale(locale);
            for (const QVoice& voice : probe.availableVoices())
                m_voices.append({identifierOf(engine, locale, voice.name()), voice.name(), languageOf(locale)});
        }
        probe.setLocale(initial);
        return;
    }
    qWarning("Speech: none of Qt's speech engines (%s) could be started",
             qPrintable(QTextToSpeech::availableEngines().join(QStringLiteral(", "))));
}

QList<SpeechVoice> LinuxSpeechService::voices()
{
    chooseEngine();
    return m_voices;
}

QString LinuxSpeechService::engineName()
{
    chooseEngine();
    return m_engine;
}

std::unique_ptr<SpeechSynthesizer> LinuxSpeechService::createSynthesizer()
{
    chooseEngine();
    return std::make_unique<LinuxSpeechSynthesizer>(m_engine);
}

} // namespace Platform
