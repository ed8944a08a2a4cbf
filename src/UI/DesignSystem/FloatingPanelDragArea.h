#pragma once

#include <QWidget>

#include <functional>

class FloatingPanelDragView;

// The 28-point title strip of a floating panel: a symbol and a title over a drag surface that
// moves the panel. Clicks anywhere on the strip, the icon and title included, reach the surface.
class FloatingPanelDragArea : public QWidget {
    Q_OBJECT

public:
    static constexpr int stripHeight = 28;

    // `title` is shown as given (callers pass it already localised); `icon` names a symbol.
    FloatingPanelDragArea(const QString& title, const QString& icon, std::function<void()> onDrag,
                          QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString icon() const { return m_icon; }
    FloatingPanelDragView* dragView() const { return m_view; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_title;
    QString m_icon;
    FloatingPanelDragView* m_view;
};
