#pragma once

#include <QPointer>
#include <QWidget>

// The screenshot studio's covering window: borderless, over every screen, above everything, and
// holding the keyboard and the pointer while it is up (CoveringWindow), so the studio gets the
// keys although the window manager never gives it the focus. Its one child, the content, fills it.
class ScreenshotOverlayWindow final : public QWidget {
    Q_OBJECT

public:
    ScreenshotOverlayWindow();

    // Takes `content` as the child that fills the window.
    void setContentView(QWidget* content);
    QWidget* contentView() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
};
