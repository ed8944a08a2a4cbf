#pragma once

#include <QPointer>
#include <QWidget>

class QSizeGrip;

// A result panel's window: floating above other windows, frameless, never taking the focus,
// resizable from its bottom-right corner, showing one content view at a time.
class ResizableResultWindow : public QWidget {
public:
    ResizableResultWindow(const QString& objectName, QSize minimumSize);

    // Replaces the content. The old view is deleted later, not at once: it may be the one whose
    // button asked for the new content.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QSizeGrip* m_grip;
};
