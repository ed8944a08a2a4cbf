/*
 * Records live audio from the sound server and hands it on as buffers. PulseSession owns the
 * connection and its loop thread, and PulseStream adds one record stream on top and cuts the
 * incoming bytes into equal chunks. Opening blocks until the server has answered, so the public
 * methods run it on QtConcurrent's pool and return futures. After that, audio and errors arrive
 * through callbacks on the loop's thread. Whoever touches the context or stream from another
 * thread once the loop runs holds the loop's lock, and teardown goes stream, context, loop.
 */
#include "PulseAudioCapture.h"

#include "SoxrAudioConverter.h"

#include <QtConcurrent>

#include <pulse/pulseaudio.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace Platform {

namespace {

QString serverText(pa_context* context)
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

// A connection to the server on a threaded main loop of its own. Every call but the callbacks is
// made from outside the loop's thread.
class PulseSession {
public:
    ~PulseSession() { shutdown(); }

    // Connects and waits until the context is ready; the error when it cannot.
    std::optional<AudioCaptureError> connect(const char* threadName)
    {
        // The steps from here to the start of the loop need no lock, since no loop thread exists
        // yet. A return on the way leaves a half-built session, which shutdown() can take apart
        // because it checks each pointer and m_started.
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return AudioCaptureError{AudioCaptureError::Kind::noServer, QStringLiteral("no main loop")};
        pa_threaded_mainloop_set_name(m_loop, threadName);
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Veltora Pro");
        if (!m_context)
            return AudioCaptureError{AudioCaptureError::Kind::noServer, QStringLiteral("no context")};
        pa_context_set_state_callback(m_context, &PulseSession::contextState, this);
        // This only begins the connection; its outcome comes later as state changes, which the
        // wait below follows. A null server name means the default server.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return AudioCaptureError{AudioCaptureError::Kind::noServer, serverText(m_context)};
        if (pa_threaded_mainloop_start(m_loop) < 0)
            return AudioCaptureError{AudioCaptureError::Kind::noServer, QStringLiteral("the main loop did not start")};
        m_started = true;
        // The lock is taken before the state is read, so a change cannot slip in between the read
        // and the wait: the loop's thread needs the same lock to run contextState(). The wait
        // releases the lock while it sleeps and holds it again when it returns.
        const Lock lock(m_loop);
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(m_context);
            if (state == PA_CONTEXT_READY) {
                m_ready = true;
                return std::nullopt;
            }
            if (!PA_CONTEXT_IS_GOOD(state))
                return AudioCaptureError{AudioCaptureError::Kind::noServer, serverText(m_context)};
            pa_threaded_mainloop_wait(m_loop);
        }
    }

    // Waits for an operation (the loop is locked by the caller).
    void await(pa_operation* operation)
    {
        // A request that could not be sent gives a null operation. Its callback never runs, so the
        // caller's results keep their initial values.
        if (!operation)
            return;
        // The context is checked too, so that a lost server ends the wait. A wakeup may belong to
        // some other event, hence the loop around the wait.
        while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING
               && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
            pa_threaded_mainloop_wait(m_loop);
        pa_operation_unref(operation);
    }

    // Takes down whatever connect() got to, in an order that keeps callbacks off freed objects. A
    // second call does nothing, as the first leaves null pointers and empty hooks; that is why
    // PulseStream can call it from close() and again from its destructor.
    void shutdown()
    {
        if (m_loop && m_started) {
            {
                const Lock lock(m_loop);
                if (m_beforeShutdown)
                    m_beforeShutdown();
                if (m_context)
                    pa_context_disconnect(m_context);
            }
            // Stopping joins the loop's thread, which needs the lock to finish, so the lock above
            // is confined to its own block. For the same reason shutdown() must not run on the
            // loop's thread.
            pa_threaded_mainloop_stop(m_loop);
        }
        // No callback can run any more, so the hook needs no lock. It runs before the context is
        // released, since it lets go of what was built on that context.
        if (m_afterStop)
            m_afterStop();
        m_beforeShutdown = nullptr;
        m_afterStop = nullptr;
        // The context uses the loop's API, so it goes before the loop is freed.
        if (m_context)
            pa_context_unref(m_context);
        if (m_loop)
            pa_threaded_mainloop_free(m_loop);
        m_context = nullptr;
        m_loop = nullptr;
        m_started = false;
    }

    // Holds the loop's lock for a scope. Declare it after the session it locks, so that it is
    // released before the session's destructor stops the loop.
    struct Lock {
        explicit Lock(pa_threaded_mainloop* loop)
            : loop(loop)
        {
            pa_threaded_mainloop_lock(loop);
        }
        ~Lock() { pa_threaded_mainloop_unlock(loop); }
        pa_threaded_mainloop* loop;
    };

    pa_threaded_mainloop* loop() const { return m_loop; }
    pa_context* context() const { return m_context; }
    // Called on the loop's thread when the ready context fails (the server went away).
    std::function<void()> onLost;
    // Run under the loop's lock before the context disconnects, and after the loop stopped.
    std::function<void()> m_beforeShutdown;
    std::function<void()> m_afterStop;

private:
    static void contextState(pa_context* context, void* data)
    {
        auto* self = static_cast<PulseSession*>(data);
        // Before the context was ready, a failure is connect()'s to return, so onLost is told only
        // of later ones. The signal below is sent in either case, to wake connect() or await().
        if (self->m_ready && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && self->onLost)
            self->onLost();
        pa_threaded_mainloop_signal(self->m_loop, 0);
    }

    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_started = false;
    bool m_ready = false;
};

// Either name is empty when the server gave none or did not answer.
struct ServerDefaults {
    QByteArray source;
    QByteArray sink;
};

// The caller holds the loop's lock, as await() requires. The callback may write to this stack
// frame because await() returns only once the operation is over or the context has failed.
ServerDefaults serverDefaults(PulseSession& session)
{
    ServerDefaults defaults;
    const auto done = [](pa_context*, const pa_server_info* info, void* data) {
        auto* pair = static_cast<std::pair<ServerDefaults*, pa_threaded_mainloop*>*>(data);
        if (info) {
            // The info and its strings last only for the duration of the callback, so the names
            // are copied.
            pair->first->source = QByteArray(info->default_source_name ? info->default_source_name : "");
            pair->first->sink = QByteArray(info->default_sink_name ? info->default_sink_name : "");
        }
        pa_threaded_mainloop_signal(pair->second, 0);
    };
    std::pair<ServerDefaults*, pa_threaded_mainloop*> pair{&defaults, session.loop()};
    session.await(pa_context_get_server_info(session.context(), done, &pair));
    return defaults;
}

// What the source lookup's callback fills in. It carries the loop as well, because the callback
// gets a single pointer and has to signal the waiting thread.
struct SourceFacts {
    bool found = false;
    bool isMonitor = false;
    pa_sample_spec spec{};
    pa_threaded_mainloop* loop = nullptr;
};

// Keeps the rate and channel count. For example, a 48000 Hz stereo S16LE source becomes int16,
// while one with 24-bit samples becomes float32 at the same rate.
SpeechAudioFormat formatOf(const pa_sample_spec& spec)
{
    SpeechAudioFormat format{int(spec.rate), int(spec.channels), SpeechAudioFormat::SampleType::float32, true};
    if (spec.format == PA_SAMPLE_S16LE)
        format.sampleType = SpeechAudioFormat::SampleType::int16;
    else if (spec.format == PA_SAMPLE_S32LE)
        format.sampleType = SpeechAudioFormat::SampleType::int32;
    // Any other layout is asked for as float samples, which the server converts to.
    return format;
}

// The way back from formatOf(): S16LE, S32LE and FLOAT32LE come through both unchanged, and other
// layouts come back as FLOAT32LE.
pa_sample_spec specOf(const SpeechAudioFormat& format)
{
    pa_sample_spec spec{};
    spec.rate = uint32_t(format.sampleRate);
    spec.channels = uint8_t(format.channelCount);
    switch (format.sampleType) {
    case SpeechAudioFormat::SampleType::int16:
        spec.format = PA_SAMPLE_S16LE;
        break;
    case SpeechAudioFormat::SampleType::int32:
        spec.format = PA_SAMPLE_S32LE;
        break;
    case SpeechAudioFormat::SampleType::float32:
        spec.format = PA_SAMPLE_FLOAT32LE;
        break;
    }
    return spec;
}

// One record stream and its connection. Buffers and the error reach the handlers on the loop's
// thread until close(); the session winds down on a thread of its own.
class PulseStream final : public AudioStream, public std::enable_shared_from_this<PulseStream> {
public:
    PulseStream(SpeechAudioFormat format, int chunkFrames, AudioHandler onAudio, AudioErrorHandler onError)
        : m_format(format)
        , m_chunkBytes(qsizetype(chunkFrames) * format.bytesPerSample() * format.channelCount)
        , m_onAudio(std::move(onAudio))
        , m_onError(std::move(onError))
    {
    }

    // After close() this finds nothing left to do. Otherwise it winds the session down on the
    // thread that drops the last reference, and blocks it meanwhile.
    ~PulseStream() override { m_session.shutdown(); }

    // Connects and records from `device` (null: the default source); blocks until the stream
    // runs or fails.
    std::optional<AudioCaptureError> open(const char* threadName, const char* device, bool systemAudio)
    {
        if (std::optional<AudioCaptureError> error = m_session.connect(threadName))
            return error;
        m_session.onLost = [this] { report(AudioCaptureError{AudioCaptureError::Kind::disconnected, serverText(m_session.context())}); };
        // The stream has to go in the middle of the session's shutdown: disconnected while its
        // context is alive and the loop is locked, released once the loop has stopped. The null
        // checks cover an open() that failed before the stream was made.
        m_session.m_beforeShutdown = [this] {
            if (m_stream)
                pa_stream_disconnect(m_stream);
        };
        m_session.m_afterStop = [this] {
            if (m_stream)
                pa_stream_unref(m_stream);
            m_stream = nullptr;
        };
        const PulseSession::Lock lock(m_session.loop());
        if (systemAudio) {
            // Without an output there is nothing to listen to.
            const ServerDefaults defaults = serverDefaults(m_session);
            bool sinkFound = false;
            if (!defaults.sink.isEmpty()) {
                // A lookup by name calls back once with the sink and once more with null to end
                // the list, or just with null when there is no such sink. Null therefore must not
                // reset the result.
                const auto found = [](pa_context*, const pa_sink_info* info, int, void* data) {
                    auto* pair = static_cast<std::pair<bool*, pa_threaded_mainloop*>*>(data);
                    if (info)
                        *pair->first = true;
                    pa_threaded_mainloop_signal(pair->second, 0);
                };
                std::pair<bool*, pa_threaded_mainloop*> pair{&sinkFound, m_session.loop()};
                m_session.await(pa_context_get_sink_info_by_name(m_session.context(), defaults.sink.constData(), found, &pair));
            }
            if (!sinkFound)
                return AudioCaptureError{AudioCaptureError::Kind::noDevice, QStringLiteral("no default sink")};
        }
        const pa_sample_spec spec = specOf(m_format);
        m_stream = pa_stream_new(m_session.context(), systemAudio ? "Live captions (system audio)" : "Live captions",
                                 &spec, nullptr);
        if (!m_stream)
            return AudioCaptureError{AudioCaptureError::Kind::streamFailed, serverText(m_session.context())};
        pa_stream_set_state_callback(m_stream, &PulseStream::streamState, this);
        pa_stream_set_read_callback(m_stream, &PulseStream::readable, this);
        pa_buffer_attr attributes;
        // The value -1 leaves a field to the server. Of these fields only maxlength and fragsize
        // matter to a recording.
        attributes.maxlength = uint32_t(-1);
        attributes.tlength = uint32_t(-1);
        attributes.prebuf = uint32_t(-1);
        attributes.minreq = uint32_t(-1);
        // About 20 ms fragments from the monitor; the microphone's in its own buffer size.
        attributes.fragsize = uint32_t(m_chunkBytes > 0 ? m_chunkBytes : pa_usec_to_bytes(20000, &spec));
        // Adjusting the latency lets the server set up the device so that fragments arrive at
        // about the size of fragsize, instead of in larger, rarer pieces.
        if (pa_stream_connect_record(m_stream, device, &attributes, PA_STREAM_ADJUST_LATENCY) < 0)
            return AudioCaptureError{AudioCaptureError::Kind::streamFailed, serverText(m_session.context())};
        for (;;) {
            const pa_stream_state_t state = pa_stream_get_state(m_stream);
            if (state == PA_STREAM_READY) {
                // From here on streamState() reports a failing stream as disconnected; until now,
                // a failure is returned by open().
                m_running = true;
                return std::nullopt;
            }
            if (!PA_STREAM_IS_GOOD(state))
                return AudioCaptureError{AudioCaptureError::Kind::streamFailed, serverText(m_session.context())};
            pa_threaded_mainloop_wait(m_session.loop());
        }
    }

    void close() override
    {
        // The flag goes up at once, so deliver() starts no further handler call even before the
        // session is down. Only the first caller starts a shutdown.
        if (m_closed.exchange(true))
            return;
        // Never on the caller's thread (the main thread), and never on the loop's own.
        std::shared_ptr<PulseStream> self = shared_from_this();
        // The thread's copy of the pointer keeps the stream alive until the shutdown is over, even
        // when the owner lets go right after close(). This also makes it possible to call close()
        // from a handler on the loop's thread.
        std::thread([self] { self->m_session.shutdown(); }).detach();
    }

private:
    void report(const AudioCaptureError& error)
    {
        // A dying server can show up both as a failed context and as a failed stream; the exchange
        // lets just the first of them through. After close() nothing is reported, as the
        // disconnects are then expected.
        if (m_closed || m_reported.exchange(true) || !m_onError)
            return;
        m_onError(error);
    }

    static void streamState(pa_stream* stream, void* data)
    {
        auto* self = static_cast<PulseStream*>(data);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (self->m_running && !PA_STREAM_IS_GOOD(state))
            self->report(AudioCaptureError{AudioCaptureError::Kind::disconnected, serverText(pa_stream_get_context(stream))});
        pa_threaded_mainloop_signal(self->m_session.loop(), 0);
    }

    // Runs on the loop's thread with the loop's lock held, so a slow audio handler holds up the
    // whole connection. It empties the server's queue in one go.
    static void readable(pa_stream* stream, size_t, void* data)
    {
        auto* self = static_cast<PulseStream*>(data);
        while (pa_stream_readable_size(stream) > 0) {
            const void* samples = nullptr;
            size_t length = 0;
            if (pa_stream_peek(stream, &samples, &length) < 0 || length == 0)
                break;
            // A hole (no data) is dropped.
            if (samples && !self->m_closed)
                self->deliver(static_cast<const char*>(samples), qsizetype(length));
            // Each fragment peeked must be dropped, holes included, or the next peek would return
            // it again.
            pa_stream_drop(stream);
        }
    }

    // Collects bytes until a chunk is full. With chunks of 1280 bytes and fragments of 500, the
    // third fragment makes 1500: one buffer goes out and 220 bytes wait for the next.
    void deliver(const char* data, qsizetype length)
    {
        if (m_chunkBytes <= 0) {
            m_onAudio(SpeechAudioBuffer{m_format, QByteArray(data, length)});
            return;
        }
        m_partial.append(data, length);
        qsizetype offset = 0;
        while (m_partial.size() - offset >= m_chunkBytes && !m_closed) {
            m_onAudio(SpeechAudioBuffer{m_format, m_partial.mid(offset, m_chunkBytes)});
            offset += m_chunkBytes;
        }
        // The used bytes are removed once after the loop, rather than moving the rest down after
        // each chunk.
        m_partial.remove(0, offset);
    }

    const SpeechAudioFormat m_format;
    // Frames times bytes per sample times channels: 320 frames of mono float make 1280 bytes. At
    // zero or below, fragments pass through as they come.
    const qsizetype m_chunkBytes;
    AudioHandler m_onAudio;
    AudioErrorHandler m_onError;
    PulseSession m_session;
    pa_stream* m_stream = nullptr;
    bool m_running = false;
    QByteArray m_partial;
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_reported{false};
};

// Blocks until the stream runs or has failed. The stream must be held by a shared_ptr, as close()
// takes a further reference to itself; on failure that reference lets the cleanup go on after the
// error has been returned.
AudioOpening openStream(const char* threadName, const char* device, bool systemAudio, SpeechAudioFormat format,
                        int chunkFrames, AudioHandler onAudio, AudioErrorHandler onError)
{
    auto stream = std::make_shared<PulseStream>(format, chunkFrames, std::move(onAudio), std::move(onError));
    if (std::optional<AudioCaptureError> error = stream->open(threadName, device, systemAudio)) {
        stream->close();
        return AudioOpening{nullptr, error};
    }
    return AudioOpening{stream, std::nullopt};
}

} // namespace

QFuture<MicrophoneInfo> PulseAudioCapture::microphone()
{
    // The result has three outcomes: an error when the server cannot be reached, a format when
    // there is a real input, and neither when there is no usable default source.
    return QtConcurrent::run([]() -> MicrophoneInfo {
        PulseSession session;
        MicrophoneInfo info;
        if (std::optional<AudioCaptureError> error = session.connect(microphoneThreadName)) {
            info.error = error;
            return info;
        }
        const PulseSession::Lock lock(session.loop());
        const ServerDefaults defaults = serverDefaults(session);
        if (defaults.source.isEmpty())
            return info;
        SourceFacts facts;
        facts.loop = session.loop();
        const auto found = [](pa_context*, const pa_source_info* source, int, void* data) {
            auto* facts = static_cast<SourceFacts*>(data);
            if (source) {
                facts->found = true;
                facts->isMonitor = source->monitor_of_sink != PA_INVALID_INDEX;
                facts->spec = source->sample_spec;
            }
            pa_threaded_mainloop_signal(facts->loop, 0);
        };
        session.await(pa_context_get_source_info_by_name(session.context(), defaults.source.constData(), found, &facts));
        // A monitor as the default source is the server's fallback when the machine has no input.
        if (facts.found && !facts.isMonitor)
            info.format = formatOf(facts.spec);
        return info;
    });
}

QFuture<AudioOpening> PulseAudioCapture::openMicrophone(SpeechAudioFormat format, int framesPerBuffer,
                                                        AudioHandler onAudio, AudioErrorHandler onError)
{
    return QtConcurrent::run([format, framesPerBuffer, onAudio, onError] {
        // The lower bound of one frame keeps a zero or negative size from switching the chunking
        // off.
        return openStream(microphoneThreadName, nullptr, false, format, std::max(framesPerBuffer, 1), onAudio, onError);
    });
}

QFuture<AudioOpening> PulseAudioCapture::openSystemAudio(AudioHandler onAudio, AudioErrorHandler onError)
{
    return QtConcurrent::run([onAudio, onError] {
        const SpeechAudioFormat format{16000, 1, SpeechAudioFormat::SampleType::float32, true};
        // Whole buffers, as the microphone's: the server hands a monitor's audio over in pieces of a
        // few frames, each of which would cost the recogniser a pass of its own.
        return openStream(systemAudioThreadName, "@DEFAULT_MONITOR@", true, format, systemAudioFrames, onAudio, onError);
    });
}

// Gives null for a pair of formats that the converter does not support.
std::unique_ptr<AudioConverter> PulseAudioCapture::makeConverter(SpeechAudioFormat input, SpeechAudioFormat output)
{
    return SoxrAudioConverter::make(input, output);
}

} // namespace Platform
