#pragma once

#include "App/Permissions.h"
#include "Platform/Screens.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QUrl>

#include <optional>

class PermissionDropCard;
class VeltoFocusablePanel;

// The floating card that helps the user grant a permission by dragging the application into a
// list of the desktop's settings. One panel serves the whole process: created by the first show,
// then reused, never destroyed. It floats above ordinary windows, and a click on it never
// activates the application. Placement works in the y-up space of Platform::Screens and meets
// Qt's coordinates only when the panel is moved. Main thread only.
class PermissionDropGuide : public QObject {
    Q_OBJECT

public:
    static constexpr double cardWidth = 418;
    static constexpr double margin = 16;
    // The smallest window of the settings application taken for its main window.
    static constexpr double minimumSettingsWidth = 320;
    static constexpr double minimumSettingsHeight = 200;
    // The application whose window the card stands beside.
    static inline const QString settingsBundleIdentifier = QStringLiteral("com.apple.systempreferences");

    static PermissionDropGuide& shared();
    // Makes the shared guide the one Permissions shows.
    static void install();

    // Shows the card for `pane` beside the settings window (or at the bottom-right corner of the
    // screen), in front, and opens the pane. Once the pane has opened the card moves beside the
    // settings window, unless the user moved or closed it, or a later show replaced it.
    void show(Permissions::SettingsPane pane, const QUrl& appURL);
    // Orders the panel out; it stays for the next show.
    void hide();

    // None before the first show.
    VeltoFocusablePanel* panel() const;
    PermissionDropCard* card() const;

    // The settings application's main window, in the y-up space: the first window of its process
    // on layer 0 that is at least 320 x 200. None when it is not running or shows no such window
    // (on this desktop the settings are no application that takes a dropped file, so none).
    static std::optional<QRectF> settingsWindowFrame();
    // The first screen whose frame holds the centre of `rect`.
    static std::optional<Platform::Screens::Screen> screen(const QRectF& rect);
    // Where a card of `size` goes: 16 points left of and below the settings window `near`,
    // kept 16 points inside the left, bottom and right edges of `visible`; without a window, the
    // bottom-right corner of `visible`.
    static QPointF origin(const QSizeF& size, const std::optional<QRectF>& near, const QRectF& visible);

    // Moves the panel so that its y-up frame has this origin (at the window edge, in Qt's space).
    static void placePanel(QWidget* panel, const QPointF& yUpOrigin);
    // The panel's frame in the y-up space.
    static QRectF panelFrame(const QWidget* panel);

private:
    PermissionDropGuide() = default;
    ~PermissionDropGuide() override;
    void ensurePanel();
    void replaceAfterOpening(QPoint shownAt, QSizeF size);

    QPointer<VeltoFocusablePanel> m_panel;
    QPointer<PermissionDropCard> m_card;
};
