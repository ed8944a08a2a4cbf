#pragma once

#include <cstring>
#include <memory>
#include <new>
#include <utility>

// An object that a test destroys while tasks it started are still running, as a caller drops an
// engine before awaiting its task. Its storage is wiped on destruction, the way a freed heap block
// is soon reused: a task that still reaches into the object then fails every time (a null network
// session, an empty callable) instead of only now and then.
template <typename T>
class DroppedObject {
public:
    template <typename... Args>
    explicit DroppedObject(Args&&... args)
        : m_object(new (m_storage) T(std::forward<Args>(args)...))
    {
    }
    ~DroppedObject() { drop(); }

    DroppedObject(const DroppedObject&) = delete;
    DroppedObject& operator=(const DroppedObject&) = delete;

    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object; }

    void drop()
    {
        if (!m_object)
            return;
        std::destroy_at(m_object);
        m_object = nullptr;
        std::memset(static_cast<void*>(m_storage), 0, sizeof m_storage);
    }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
    T* m_object;
};
