#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace Platform {

// The screens and the pointer, in the y-up space of ScreenGeometry (origin at the primary
// screen's bottom-left corner). Main thread only.
class Screens {
public:
    struct Screen {
        QString name;
        QRectF frame;
        QRectF visibleFrame; // without panels and docks
        double scale = 1;    // device pixels per point, at least 1

        bool operator==(const Screen&) const = default;
    };

    virtual ~Screens() = default;
    // In the system's order, the primary screen first; empty without screens.
    virtual QList<Screen> screens() = 0;
    virtual QPointF pointerLocation() = 0;
};

// Qt's screens (QScreen) and pointer (QCursor).
class LinuxScreens final : public Screens {
public:
    QList<Screen> screens() override;
    QPointF pointerLocation() override;
};

// Screens and a pointer the test sets.
class FakeScreens final : public Screens {
public:
    QList<Screen> screens() override { return list; }
    QPointF pointerLocation() override { return pointer; }

    QList<Screen> list;
    QPointF pointer;
};

} // namespace Platform
