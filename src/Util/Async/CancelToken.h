#pragma once

#include <exception>
#include <functional>
#include <memory>

class QObject;

// Thrown by an operation that ended because its token was cancelled. It is not a failure: callers
// that show errors let it pass (or show the neutral "cancelled" state), never an error message.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};

// Keeps an on-cancel callback registered for as long as it lives. Destroying it (or reset())
// unregisters the callback; if the callback is running on another thread at that moment, the
// destructor waits for it, so nothing the callback uses can disappear under it.
class CancelRegistration {
public:
    CancelRegistration();
    CancelRegistration(CancelRegistration&&) noexcept;
    CancelRegistration& operator=(CancelRegistration&&) noexcept;
    ~CancelRegistration();

    void reset();
    bool isActive() const;

private:
    friend class CancelToken;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// A shared cancellation flag with callbacks. Copies share one state: whoever holds a copy can
// cancel, and every operation that was handed a copy sees it. Cancelling is permanent and
// thread-safe; a default-constructed token is a fresh one that nobody has cancelled.
class CancelToken {
public:
    CancelToken();

    // Cancels the token and its children. Their callbacks run on the calling thread before
    // cancel() returns; later calls do nothing.
    void cancel();
    bool isCancelled() const;
    // Throws CancellationError when the token has been cancelled.
    void throwIfCancelled() const;

    // Runs `callback` on the thread that cancels the token, inside cancel(); at once, on this
    // thread, when the token is already cancelled. Keep such callbacks short and never resume a
    // coroutine from them: use the context form for anything that touches objects of a thread.
    [[nodiscard]] CancelRegistration onCancel(std::function<void()> callback) const;

    // Posts `callback` to the thread of `context` when the token is cancelled. It runs there later
    // (never inside cancel()), and not at all once the registration or `context` has gone, so a
    // token cancelled after the operation ended reaches nothing. `context` must outlive the
    // registration.
    [[nodiscard]] CancelRegistration onCancel(QObject* context, std::function<void()> callback) const;

    // A token that is cancelled with this one, and can also be cancelled on its own without
    // touching this one ("cancel the rest of this group"). It stays registered on this token until
    // its last copy is gone.
    CancelToken makeChild() const;

    // Callbacks and children registered now; an operation that has ended leaves none behind.
    int registrationCount() const;

    bool operator==(const CancelToken& other) const { return m_state == other.m_state; }

private:
    struct State;
    std::shared_ptr<State> m_state;
};
