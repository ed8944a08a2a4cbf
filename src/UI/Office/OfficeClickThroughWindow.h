#pragma once

#include <QString>

class QWidget;

// The windows of Office reading that the pointer passes through (the hover tip, the page
// overlay): above the document, never focused, and outside the window manager, whose frame would
// otherwise take the clicks the window lets through. Translucent where the display composites;
// elsewhere their owners shape them to what they draw.
namespace OfficeClickThroughWindow {

QWidget* make(const QString& objectName);
bool isComposited(const QWidget* window);

} // namespace OfficeClickThroughWindow
