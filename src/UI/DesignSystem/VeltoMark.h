#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

#include "UI/DesignSystem/VeltoTheme.h"

#include <optional>

// The application icon that marks draw, looked up once per process.
class VeltoMarkAsset {
public:
    // The icon, or nothing when no location holds a readable image; a failed load is not retried.
    static std::optional<QImage> image();

    // Where the icon is looked for, in order: the image compiled into the application, the
    // source tree's resources folder as recorded at build time, and "resources/AppIcon.png"
    // under the current working directory.
    static QStringList locations();
    // The first readable image among `paths`.
    static std::optional<QImage> loadFirst(const QStringList& paths);
};

// The application mark at any size: the icon when there is one, enlarged so its artwork fills
// the square and trimmed to a rounded square; otherwise a gradient tile with a symbol.
class VeltoMark : public QWidget {
    Q_OBJECT

public:
    explicit VeltoMark(double size, QWidget* parent = nullptr);

    double markSize() const { return m_size; }
    QSize sizeHint() const override;

    // Draws a mark as large as fits in `box` (centred), with `icon` or else the fallback tile in
    // the given appearance.
    static void paintMark(QPainter& painter, const QRectF& box, const std::optional<QImage>& icon,
                          std::optional<VeltoTheme::Appearance> appearance);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_size;
};
