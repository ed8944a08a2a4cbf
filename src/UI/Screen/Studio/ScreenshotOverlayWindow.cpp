/*
 * Sets up the covering window and keeps its single content widget stretched over it through every
 * resize.
 */
#include "UI/Screen/Studio/ScreenshotOverlayWindow.h"

#include "UI/Screen/CoveringWindow.h"

#include <QResizeEvent>

ScreenshotOverlayWindow::ScreenshotOverlayWindow()
    : QWidget(nullptr, CoveringWindow::flags())
{
    setObjectName(QStringLiteral("screenshotStudioWindow"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The canvas paints every pixel (the frozen screens); nothing of the window shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ScreenshotOverlayWindow::setContentView(QWidget* content)
{
    // Passing the current content again must not delete it; a different one replaces and destroys
    // the old widget.
    if (m_content && m_content != content)
        delete m_content.data();
    m_content = content;
    if (!content)
        return;
    // Reparenting hides a widget, so show() has to come after it.
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void ScreenshotOverlayWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(rect());
}
#include "moc_ScreenshotOverlayWindow.cpp"
