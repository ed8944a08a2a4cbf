#pragma once

#include "App/Permissions.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class PermissionAppDragView;
class VeltoButton;

// The permission guide's card: which permission the list is for, the application as a tile to
// drag into that list, a button that shows the application file in the file manager (for the
// list's own Add button), and short instructions. Its width is the caller's; its height follows
// the width.
class PermissionDropCard : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 15;
    static constexpr int spacing = 11;
    static constexpr int tileHeight = 52;
    static constexpr double cornerRadius = 15;

    // Without `appIcon` the tile shows the application's own icon.
    PermissionDropCard(Permissions::SettingsPane pane, const QUrl& appURL, std::optional<QImage> appIcon,
                       std::function<void()> onClose, QWidget* parent = nullptr);

    Permissions::SettingsPane pane() const { return m_pane; }
    QUrl appURL() const { return m_appURL; }
    // The header's title for a pane.
    static QString titleFor(Permissions::SettingsPane pane);

    // The card's size laid out at `width`.
    QSize fittingSize(int width) const;

    PermissionAppDragView* dragView() const { return m_drag; }
    VeltoButton* closeButton() const { return m_close; }
    VeltoButton* revealButton() const { return m_reveal; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Permissions::SettingsPane m_pane;
    QUrl m_appURL;
    PermissionAppDragView* m_drag = nullptr;
    VeltoButton* m_close = nullptr;
    VeltoButton* m_reveal = nullptr;
};
