#pragma once

#include "Platform/Screens.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the workbench window goes, in the y-up points of Platform::Screens. Pure: the window
// controller converts once at the window's edge.
namespace WorkbenchPlacement {

// The smallest frame the window is grown to, unless the visible frame is smaller still.
inline constexpr double minimumWidth = 840;
inline constexpr double minimumHeight = 560;

// The first screen, in the system's order, whose frame holds `pointer` (left and bottom edges
// inside, right and top edges outside); else the main screen, which is the first one; none
// without screens.
std::optional<Platform::Screens::Screen> targetScreen(const QList<Platform::Screens::Screen>& screens,
                                                      const QPointF& pointer);

// The screen that holds the centre of `frame`, by the same test; none when it is off every screen.
std::optional<Platform::Screens::Screen> screenOf(const QList<Platform::Screens::Screen>& screens,
                                                  const QRectF& frame);

// A frame of `size` centred in the visible frame.
QRectF centred(const QSizeF& size, const QRectF& visibleFrame);

// `frame` grown to the minimum, shrunk to the visible frame and moved inside it. A visible frame
// smaller than the minimum wins over the minimum.
QRectF clampedToVisibleFrame(const QRectF& frame, const QRectF& visibleFrame);

// The frame the window takes when it is shown with the pointer at `pointer`: centred on the
// pointer's screen when it is not already on that screen, then kept inside that screen's visible
// frame. Unchanged when there is no screen.
QRectF placedForShow(const QRectF& frame, const QList<Platform::Screens::Screen>& screens, const QPointF& pointer);

} // namespace WorkbenchPlacement
