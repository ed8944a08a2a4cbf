#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QMimeData;

// The application as a file the user drags out of the permission guide into a desktop list. A
// press never moves the panel that holds it, and the first movement with the button held starts
// the drag: there is no distance threshold, so a short pull from an inactive panel works too.
class PermissionAppDragView : public QWidget {
    Q_OBJECT

public:
    // What one drag carries: the data, the image under the pointer and where that image sits in
    // the view (40 x 40, centred on the pointer).
    struct DraggingItem {
        std::unique_ptr<QMimeData> data;
        QImage image;
        QRectF frame;
    };

    static constexpr double imageSide = 40;

    explicit PermissionAppDragView(const QUrl& appURL, QWidget* parent = nullptr);

    QUrl appURL() const { return m_appURL; }
    void setAppURL(const QUrl& url) { m_appURL = url; }

    // The item for a drag that starts at `point` (view coordinates), showing `appIcon` or, without
    // one, the desktop's icon for the application file.
    DraggingItem draggingItem(const QPointF& point, const std::optional<QImage>& appIcon) const;

    // The clipboard type of legacy file-name lists. X11 has none: file managers and settings
    // read the standard URI list, so a drag offers only that.
    static std::optional<QString> filenameListType() { return std::nullopt; }

    // The icon shown for the application file (never empty).
    static QImage iconFor(const QUrl& appURL);

Q_SIGNALS:
    // A drag ended; `accepted` tells whether a target took the file.
    void dragFinished(bool accepted);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QUrl m_appURL;
    bool m_pressed = false;
};
