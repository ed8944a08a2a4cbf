#include "Util/Async/CancelToken.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <optional>
#include <stop_token>

struct CancelToken::State {
    std::stop_source source;
    std::atomic<int> registrations{0};
    // A child's link to its parent. Declared last so it is unregistered (waiting for a parent
    // cancelling on another thread) before the source it points at goes away.
    std::unique_ptr<CancelRegistration> parentLink;
};

struct CancelRegistration::Impl {
    using Callback = std::stop_callback<std::function<void()>>;

    std::shared_ptr<void> keepAlive;
    std::atomic<int>* counter = nullptr;
    std::shared_ptr<std::atomic<bool>> alive;
    std::optional<Callback> callback;

    ~Impl()
    {
        if (alive)
            alive->store(false);
        callback.reset();
        counter->fetch_sub(1);
    }
};

CancelRegistration::CancelRegistration() = default;
CancelRegistration::CancelRegistration(CancelRegistration&&) noexcept = default;
CancelRegistration& CancelRegistration::operator=(CancelRegistration&&) noexcept = default;
CancelRegistration::~CancelRegistration() = default;

void CancelRegistration::reset()
{
    m_impl.reset();
}

bool CancelRegistration::isActive() const
{
    return m_impl != nullptr;
}

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{
}

void CancelToken::cancel()
{
    m_state->source.request_stop();
}

bool CancelToken::isCancelled() const
{
    return m_state->source.stop_requested();
}

void CancelToken::throwIfCancelled() const
{
    if (isCancelled())
        throw CancellationError();
}

CancelRegistration CancelToken::onCancel(std::function<void()> callback) const
{
    CancelRegistration registration;
    auto impl = std::make_unique<CancelRegistration::Impl>();
    impl->keepAlive = m_state;
    impl->counter = &m_state->registrations;
    m_state->registrations.fetch_add(1);
    // Runs the callback at once when the token is already cancelled.
    impl->callback.emplace(m_state->source.get_token(), std::move(callback));
    registration.m_impl = std::move(impl);
    return registration;
}

CancelRegistration CancelToken::onCancel(QObject* context, std::function<void()> callback) const
{
    auto alive = std::make_shared<std::atomic<bool>>(true);
    auto shared = std::make_shared<std::function<void()>>(std::move(callback));
    CancelRegistration registration = onCancel([context, alive, shared] {
        // The registration waits for this callback before it goes, and the context outlives the
        // registration, so `context` is valid here. The posted call is dropped with the context.
        QMetaObject::invokeMethod(
            context,
            [alive, shared] {
                if (alive->load())
                    (*shared)();
            },
            Qt::QueuedConnection);
    });
    registration.m_impl->alive = alive;
    return registration;
}

CancelToken CancelToken::makeChild() const
{
    CancelToken child;
    State* childState = child.m_state.get();
    child.m_state->parentLink =
        std::make_unique<CancelRegistration>(onCancel([childState] { childState->source.request_stop(); }));
    return child;
}

int CancelToken::registrationCount() const
{
    return m_state->registrations.load();
}
