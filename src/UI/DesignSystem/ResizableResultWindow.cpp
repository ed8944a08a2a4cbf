/*
 * Builds a top-level tool window whose only layout holds one content view, while a size grip sits
 * outside the layout and is placed by hand on each resize.
 */
#include "UI/DesignSystem/ResizableResultWindow.h"

#include "Platform/Compositor.h"
#include "Platform/Services.h"

#include <QResizeEvent>
#include <QSizeGrip>
#include <QVBoxLayout>

ResizableResultWindow::ResizableResultWindow(const QString& objectName, QSize minimumSize)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Decided before the native window exists: the visual is chosen when it is created.
    const auto* compositor = Platform::Services::get<Platform::Compositor>();
    // Without an active compositor the window stays opaque.
    if (compositor && compositor->isActive()) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    setMinimumSize(minimumSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grip = new QSizeGrip(this);
    m_grip->setFixedSize(14, 14);
}

void ResizableResultWindow::setContent(QWidget* content)
{
    if (m_content) {
        // Deletion waits for the event loop, so the old view must vanish now.
        m_content->hide();
        layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    layout()->addWidget(content);
    content->show();
    // A newly added child stacks above its siblings and would cover the grip.
    m_grip->raise();
}

void ResizableResultWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In a 400 by 300 window the 14-pixel grip lands at (384, 284).
    m_grip->move(width() - m_grip->width() - 2, height() - m_grip->height() - 2);
    m_grip->raise();
}
