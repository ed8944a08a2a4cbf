#pragma once

namespace Platform {

// Whether the display composites windows, so a window with an alpha channel shows what lies
// behind it. Without a compositing manager the transparent parts of such a window are painted
// black, so translucent panels must then draw an opaque body in a shaped window instead.
class Compositor {
public:
    virtual ~Compositor() = default;
    virtual bool isActive() const = 0;
};

// X11: a compositing manager owns the selection _NET_WM_CM_S<screen> of the default screen.
// Answers false off X11 (offscreen, no display).
class LinuxCompositor final : public Compositor {
public:
    bool isActive() const override;
};

// A stand-in whose answer the test sets.
class FakeCompositor final : public Compositor {
public:
    explicit FakeCompositor(bool active = false)
        : m_active(active)
    {
    }
    bool isActive() const override { return m_active; }
    void setActive(bool active) { m_active = active; }

private:
    bool m_active;
};

} // namespace Platform
