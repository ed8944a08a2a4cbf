#pragma once

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <optional>

class QSystemTrayIcon;
class QWidget;

// The application's icon in the desktop's system tray and the popover it opens. A left click
// toggles the popover of quick operations; a right click closes it and asks for the workbench.
// Where no tray host runs the icon simply does not appear and the rest of the application works
// as usual; the icon shows up once a tray host starts.
//
// The popover closes itself on Escape, on a click in another of this application's windows (the
// click still reaches that window) and when another application takes the focus.
class TrayIconController : public QObject {
    Q_OBJECT

public:
    using ContentFactory = std::function<QWidget*()>;

    // `content` builds the popover's root view each time it opens; a null result gets a plain view.
    explicit TrayIconController(ContentFactory content, QObject* parent = nullptr);
    ~TrayIconController() override;

    void install();

    // A left click: closes the popover when shown, otherwise opens it with fresh content.
    void leftClick();
    // A right click: closes the popover and asks for the workbench.
    void rightClick();

    bool isPopoverShown() const;
    void closePopover();
    void removePopoverDismissMonitors();
    bool hasDismissMonitors() const { return m_monitorsInstalled; }

    QWidget* popover() const { return m_popover; }
    QSystemTrayIcon* trayIcon() const { return m_tray; }

    // The tray icon: the bundled artwork drawn as a monochrome glyph in `color`, or in the
    // application palette's text colour.
    static QIcon icon(const QColor& color);
    static QIcon icon();
    static constexpr int iconSize = 18;

    // The glyph colour that reads on a panel: dark on a light panel, light on a dark one,
    // whichever contrasts more with the panel's colour.
    static QColor glyphColorForPanel(const QColor& panel);
    // The panel's colour as it shows around the icon: the average of the outer ring of a capture
    // of the icon's place on the screen (the glyph keeps off that ring). Nothing for an empty
    // capture.
    static std::optional<QColor> panelColorAround(const QImage& capture);
    // The colour the tray glyph is drawn in now.
    QColor glyphColor() const { return m_glyphColor; }
    // Looks at the panel again and redraws the glyph for it: the panel's own pixels when the tray
    // host shows the icon on the screen, otherwise the desktop's dark or light choice, otherwise
    // the palette.
    void adaptIconToPanel();
    // Where a popover of `size` goes for a tray icon at `anchor` on a screen whose free area is
    // `available`: below the icon when it fits, above it otherwise, kept on the screen.
    static QRect popoverGeometry(const QRect& anchor, const QRect& available, const QSize& size);
    // The size a popover takes for its content: the content's own width and the height that
    // width needs.
    static QSize popoverSize(const QWidget* content);

    // The dismiss monitors: Escape, clicks in the application's other windows, focus leaving it.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void workbenchRequested();
    void popoverShownChanged(bool shown);
    void glyphColorChanged(const QColor& color);

private:
    void openPopover();
    void installDismissMonitors();
    QRect anchorRect() const;

    ContentFactory m_content;
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<QWidget> m_popover;
    bool m_monitorsInstalled = false;
    // When the popover last closed because the focus moved away; a click on the tray icon both
    // moves the focus and toggles, and must not reopen what it just closed.
    QElapsedTimer m_closedByFocusLoss;
    // Where the pointer was when the icon took the click being handled.
    std::optional<QPoint> m_clickPoint;
    QColor m_glyphColor;
};
