// The start of a caption session: the permission sequence, then the audio sources and the
// recogniser (begin). Every wait is followed by a look at the generation, so an answer or an
// opening that belongs to a stopped or restarted start changes nothing.
#include "UI/Captions/LiveCaptionsController.h"

#include "App/Permissions.h"
#include "Platform/AudioCapture.h"
#include "Platform/BackendModules.h"
#include "Platform/PrivacyAccess.h"
#include "Platform/Services.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QMetaObject>
#include <QMutex>
#include <QTimer>
#include <QtConcurrent>

using Kind = LiveCaptionsIssue::Kind;
using Platform::PrivacyAccess;
using Status = PrivacyAccess::AuthorizationStatus;

// The audio of a session: the open microphone stream and the system-audio capture.
class LiveCaptionsController::CaptionSessionAudio final : public LiveCaptionsController::SessionAudio {
public:
    // The field is emptied before the stream is closed, so tapInstalled() is already false during
    // close() and a second call finds nothing to do. The local pointer keeps the stream alive
    // until close() returns.
    void stopMicrophone() override
    {
        if (const std::shared_ptr<Platform::AudioStream> stream = std::exchange(microphone, nullptr))
            stream->close();
    }
    // Works like stopMicrophone(): the field is cleared first, so repeated calls are harmless and
    // systemAudioCapture() gives null from then on.
    void stopSystemAudio() override
    {
        if (const std::shared_ptr<CaptionSystemAudioCapture> capture = std::exchange(system, nullptr))
            capture->stop();
    }

    // Both fields are filled by begin() only after the opening succeeded and the start was still
    // current. Until then begin() itself has to close what it opened.
    std::shared_ptr<Platform::AudioStream> microphone;
    std::shared_ptr<CaptionSystemAudioCapture> system;
};

namespace {

// The service is looked up on each call, so one installed later is picked up. The fallback is a
// function static, which keeps the returned reference valid after the call.
PrivacyAccess& privacy()
{
    if (PrivacyAccess* installed = Platform::Services::get<PrivacyAccess>())
        return *installed;
    // Without a service, this desktop's answers: nothing to ask.
    static Platform::LinuxPrivacyAccess fallback;
    return fallback;
}

// A module that fails to load is logged and becomes null, so a start can report it as an issue
// instead of ending in an exception. Callers must test the result.
template <class Interface>
std::shared_ptr<Interface> moduleService()
{
    try {
        return Platform::Services::shared<Interface>();
    } catch (const Platform::BackendModuleError& error) {
        Log::warn(QStringLiteral("captions: %1").arg(error.detail()));
        return nullptr;
    }
}

// Calls `body` on the main thread, with the controller if it still exists.
void onMainThread(QPointer<LiveCaptionsController> self, std::function<void(LiveCaptionsController&)> body)
{
    // The call is queued even when made from the main thread, so `body` never runs inside the
    // audio callback that asked for it. The pointer is tested inside the queued call, since the
    // controller may be destroyed while the call waits.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, body = std::move(body)] {
            if (self)
                body(*self);
        },
        Qt::QueuedConnection);
}

} // namespace

// Creates the pair on first use and also installs it as m_sessionAudio, the general interface
// through which the session's audio is stopped. Both pointers then share one object.
LiveCaptionsController::CaptionSessionAudio& LiveCaptionsController::captionAudio()
{
    if (!m_captionAudio) {
        m_captionAudio = std::make_shared<CaptionSessionAudio>();
        m_sessionAudio = m_captionAudio;
    }
    return *m_captionAudio;
}

bool LiveCaptionsController::tapInstalled() const
{
    return m_captionAudio && m_captionAudio->microphone;
}

std::shared_ptr<CaptionSystemAudioCapture> LiveCaptionsController::systemAudioCapture() const
{
    return m_captionAudio ? m_captionAudio->system : nullptr;
}

// A start under way counts as active, so a second press while permissions are being asked cancels
// it rather than starting again.
void LiveCaptionsController::toggle()
{
    if (!m_isRunning && !m_isStarting)
        start();
    else
        stop(true);
}

// Clears what the previous session left unfinished, then marks the start and hands over to
// runStart(). A call during a start or a running session changes nothing.
void LiveCaptionsController::start()
{
    if (m_isRunning || m_isStarting)
        return;
    if (m_summaryTask) {
        m_summaryTask->cancel();
        m_summaryTask.reset();
    }
    // The cancelled minutes job still holds the old ticket, so a fresh one tells it apart from the
    // current state.
    m_summaryTicket = QUuid::createUuid();
    setSummaryError(std::nullopt);
    // Minutes that were cut short or failed settle by the text that exists: a failed state with
    // some text becomes ready, one without text becomes idle. The states idle and ready are left
    // as they are.
    if (m_summaryState == SummaryState::waitingForTranslations || m_summaryState == SummaryState::summarizing
        || m_summaryState == SummaryState::failed)
        setSummaryState(m_summaryText.isEmpty() ? SummaryState::idle : SummaryState::ready);
    setStarting(true);
    setIssue(std::nullopt);
    // Together with the starting flag, this token identifies the start: isCurrentStart() needs
    // both, so replacing the generation or clearing the flag makes a waiting start give up.
    const QUuid token = QUuid::createUuid();
    m_generation = token;
    // The sequence runs as a task of its own: the start returns first, even when every answer
    // is ready at once.
    const AudioSource sourceMode = m_audioSource;
    // The timer is bound to the controller and does not fire once it is destroyed. The token is
    // checked again because a stop, or a stop and a new start, can happen before the event loop
    // gets here.
    QTimer::singleShot(0, this, [this, token, sourceMode] {
        if (isCurrentStart(token))
            runStart(QPointer<LiveCaptionsController>(this), token, sourceMode);
    });
}

// Static, with a guarded pointer, because the controller can be destroyed while the coroutine
// waits. After each co_await, `self` and the token must be checked before the controller is
// touched; the `fail` helper relies on that and does not check for itself.
QCoro::Task<> LiveCaptionsController::runStart(QPointer<LiveCaptionsController> self, QUuid token,
                                               AudioSource sourceMode)
{
    const auto fail = [&](Kind kind) { self->failWith(LiveCaptionsIssue{kind, std::nullopt}); };
    // True means the permission is missing and the start has already been failed, so the caller
    // must return at once. The settings page is opened before the failure is published.
    const auto screenRecordingRefused = [&] {
        if (privacy().screenCaptureGranted())
            return false;
        Permissions::openAuthorizationSettings(Permissions::SettingsPane::screenRecording);
        fail(Kind::screenRecordingPermission);
        return true;
    };

    // System audio alone never asks for the microphone. For both sources, the microphone is asked
    // first and screen recording is checked only after it was granted.
    if (sourceMode == AudioSource::systemAudio) {
        if (screenRecordingRefused())
            co_return;
    } else {
        QFuture<bool> asking = privacy().requestMicrophoneAccess();
        const bool granted = co_await asking;
        if (!self || !self->isCurrentStart(token))
            co_return;
        if (!granted) {
            // A refusal alone does not tell why, so the status is read afterwards: a system
            // restriction gets its own kind, which offers no settings page.
            fail(privacy().microphoneAuthorizationStatus() == Status::restricted ? Kind::restricted
                                                                                 : Kind::microphonePermission);
            co_return;
        }
        if (sourceMode == AudioSource::both && screenRecordingRefused())
            co_return;
    }

    // Needed for every source, so it comes after the branches. Only the status `authorized` goes
    // on; any other ends the start.
    QFuture<Status> authorizing = privacy().requestSpeechRecognitionAuthorization();
    const Status status = co_await authorizing;
    if (!self || !self->isCurrentStart(token))
        co_return;
    if (status != Status::authorized) {
        fail(status == Status::restricted ? Kind::restricted : Kind::speechPermission);
        co_return;
    }
    QCoro::Task<> beginning = begin(self, token, sourceMode);
    co_await beginning;
}

// Opens things in order: recogniser, microphone, system audio. Whatever is open but not yet stored
// in captionAudio() belongs to this coroutine, which must close it when the start is no longer
// current. Only a path that opened every requested source reaches enterRunning().
QCoro::Task<> LiveCaptionsController::begin(QPointer<LiveCaptionsController> self, QUuid token,
                                            AudioSource sourceMode)
{
    const auto current = [&] { return self && self->isCurrentStart(token); };
    // Two forms rather than a defaulted optional, which g++ 12 wrongly reports as read
    // uninitialised when inlined into the coroutine.
    const auto failWithDetails = [&](Kind kind, const QString& details) {
        self->failWith(LiveCaptionsIssue{kind, details});
    };
    const auto fail = [&](Kind kind) { self->failWith(LiveCaptionsIssue{kind, std::optional<QString>()}); };

    // The recogniser: its model loads off the main thread, the first time it is asked for.
    const std::shared_ptr<Platform::SpeechRecognition> recognition = moduleService<Platform::SpeechRecognition>();
    std::shared_ptr<Platform::SpeechRecognizer> recognizer;
    if (recognition) {
        // The locale is copied here on the main thread, so the worker reads no member of the
        // controller. The lambda also holds the recognition service, which keeps it alive while
        // the model loads.
        const QString locale = self->m_sourceLocale;
        QFuture<std::shared_ptr<Platform::SpeechRecognizer>> loading
            = QtConcurrent::run([recognition, locale] { return recognition->recognizer(locale); });
        recognizer = co_await loading;
        if (!current())
            co_return;
    }
    // A null recogniser covers both a service that did not load and a locale that yielded none.
    // The user sees the same issue for these as for a recogniser that is unavailable or cannot
    // work on the device.
    if (!recognizer || !recognizer->isAvailable() || !recognizer->supportsOnDeviceRecognition()) {
        fail(Kind::languageUnavailable);
        co_return;
    }
    self->setRecognizer(recognizer);

    const std::shared_ptr<Platform::AudioCapture> capture = moduleService<Platform::AudioCapture>();
    const std::shared_ptr<SpeechBufferSink> sink = self->m_audioSink;
    if (capture) {
        // The factory holds a shared pointer to the capture service, so the service lives at least
        // as long as the sink keeps this factory.
        sink->setConverterFactory([capture](Platform::SpeechAudioFormat input, Platform::SpeechAudioFormat output) {
            return capture->makeConverter(input, output);
        });
    }
    // Set only when two sources feed the one sink; a single source is appended with it off.
    const bool normalize = sourceMode == AudioSource::both;

    if (sourceMode != AudioSource::systemAudio) {
        // A missing capture module is reported as a missing microphone, with the details naming
        // the real cause.
        if (!capture) {
            failWithDetails(Kind::noMicrophone, L("Caption audio is not installed"));
            co_return;
        }
        QFuture<Platform::MicrophoneInfo> asking = capture->microphone();
        const Platform::MicrophoneInfo microphone = co_await asking;
        if (!current())
            co_return;
        if (microphone.error) {
            failWithDetails(Kind::noMicrophone, CaptionSystemAudioCapture::describe(*microphone.error));
            co_return;
        }
        if (!microphone.format.isValid()) {
            fail(Kind::noMicrophone);
            co_return;
        }
        // The stream's handlers never touch the controller on their own thread; the error goes to
        // the main thread, where the stream it came from is compared with the session's.
        const auto holder = std::make_shared<std::weak_ptr<Platform::AudioStream>>();
        // Captures the sink by shared pointer and not the controller, so a buffer that arrives
        // while the session ends still has a valid place to go.
        const Platform::AudioHandler onAudio = [sink, normalize](const Platform::SpeechAudioBuffer& buffer) {
            sink->append(buffer, normalize, SpeechBufferSink::Source::microphone);
        };
        const QPointer<LiveCaptionsController> weak = self;
        // The holder is weak, so the handler does not keep alive the stream that it serves. It is
        // filled and read on the main thread only; an error handled before it is filled finds no
        // stream and is dropped.
        const Platform::AudioErrorHandler onError = [weak, holder](const Platform::AudioCaptureError& error) {
            const QString description = CaptionSystemAudioCapture::describe(error);
            onMainThread(weak, [holder, description](LiveCaptionsController& controller) {
                if (const std::shared_ptr<Platform::AudioStream> stream = holder->lock())
                    controller.audioStopped(stream, description);
            });
        };
        QFuture<Platform::AudioOpening> opening = capture->openMicrophone(
            microphone.format, Platform::AudioCapture::microphoneFrames, onAudio, onError);
        const Platform::AudioOpening opened = co_await opening;
        // The stream is not in captionAudio() yet, so stopping the session could not have reached
        // it. Without this close, the microphone would stay open for a start that no longer
        // exists.
        if (!current()) {
            if (opened.stream)
                opened.stream->close();
            co_return;
        }
        // An opening without a stream counts as failed even when it carries no error; streamFailed
        // then stands in for the missing reason.
        if (opened.error || !opened.stream) {
            const Platform::AudioCaptureError error
                = opened.error.value_or(Platform::AudioCaptureError{Platform::AudioCaptureError::Kind::streamFailed, {}});
            failWithDetails(Kind::noMicrophone, CaptionSystemAudioCapture::describe(error));
            co_return;
        }
        *holder = opened.stream;
        self->captionAudio().microphone = opened.stream;

        // With both sources, the start goes on while the microphone is already open and feeding
        // the sink; the session counts as running only once system audio has started too.
        if (sourceMode == AudioSource::microphone) {
            self->enterRunning();
            co_return;
        }
    }

    const QPointer<LiveCaptionsController> weak = self;
    const auto holder = std::make_shared<std::weak_ptr<CaptionSystemAudioCapture>>();
    // The handlers follow the microphone's pattern: audio goes straight to the sink on the
    // capture's thread, while the end of the stream is passed to the main thread and matched
    // through a weak holder.
    const auto systemCapture = std::make_shared<CaptionSystemAudioCapture>(
        capture,
        [sink, normalize](const Platform::SpeechAudioBuffer& buffer) {
            sink->append(buffer, normalize, SpeechBufferSink::Source::systemAudio);
        },
        [weak, holder](const QString& description) {
            onMainThread(weak, [holder, description](LiveCaptionsController& controller) {
                if (const std::shared_ptr<CaptionSystemAudioCapture> stopped = holder->lock())
                    controller.audioStopped(stopped, description);
            });
        });
    *holder = systemCapture;

    // Serves as both flag and text: the description is copied out, so the clean-up below runs
    // after the exception is gone.
    std::optional<QString> failure;
    try {
        QCoro::Task<> starting = CaptionSystemAudioCapture::start(systemCapture);
        co_await starting;
    } catch (const CaptureError& error) {
        failure = error.description();
    }
    if (failure) {
        // Stopped before the check for a current start, because this capture is not stored
        // anywhere else and has to end in either case.
        systemCapture->stop();
        // A start that fails after its session was stopped or replaced leaves the current one alone.
        if (!current())
            co_return;
        // With both sources, the microphone opened earlier is closed here, before the failure is
        // published.
        if (sourceMode != AudioSource::systemAudio)
            self->captionAudio().stopMicrophone();
        failWithDetails(Kind::screenRecordingPermission, *failure);
        co_return;
    }
    // The start succeeded but came too late: a stop or a newer start took over during the wait, so
    // the capture is ended and no issue is shown.
    if (!current()) {
        systemCapture->stop();
        co_return;
    }
    // Stored only now, so systemAudioCapture() gives null until the stream has really started.
    self->captionAudio().system = systemCapture;
    self->enterRunning();
}

// The stream comes as a void pointer so that one method serves both types; it is only compared by
// address, never used.
void LiveCaptionsController::audioStopped(const std::shared_ptr<void>& stream, const QString& description)
{
    // A report that was queued before the session ended arrives here late and is ignored.
    if (!m_isRunning || !stream)
        return;
    // Being in a running session is not enough: after a quick restart, the report may belong to
    // the previous session's stream, which matches neither field.
    const bool current = (m_captionAudio && m_captionAudio->system && stream == m_captionAudio->system)
                         || (m_captionAudio && m_captionAudio->microphone && stream == m_captionAudio->microphone);
    if (!current)
        return;
    // Losing either stream ends the whole session, even when both sources were chosen and the
    // other still delivers.
    failWith(LiveCaptionsIssue{Kind::interrupted, description});
}
