/*
 * Plugin that creates the PulseAudio capture or the Pocketsphinx recogniser, whichever the
 * requested interface calls for.
 */
#include "PocketsphinxRecognition.h"
#include "PulseAudioCapture.h"

#include "Platform/BackendModule.h"

#include <QObject>

class CaptionAudioModule : public QObject, public Platform::BackendModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELTORA_BACKEND_MODULE_IID)
    Q_INTERFACES(Platform::BackendModule)

public:
    std::shared_ptr<void> create(std::string_view interface) override
    {
        // An empty result moves on to speech recognition, whose result is returned even if empty.
        if (std::shared_ptr<void> capture = provide<Platform::AudioCapture, Platform::PulseAudioCapture>(interface))
            return capture;
        return provide<Platform::SpeechRecognition, Platform::PocketsphinxRecognition>(interface);
    }
};

#include "CaptionAudioModule.moc"
