// Draws the application icon from the design system's own gradient and the tray glyph, and
// writes the PNG files the application and the desktop entry load:
//   resources/AppIcon.png                              1024 × 1024, artwork in the centred 824 × 824
//   resources/icons/hicolor/<n>x<n>/apps/veltora-pro.png   n = 16 … 512, the same drawing
// Run through scripts/render-icons after the artwork changes; the build only reads the files.
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// The mark enlarges the icon by 1024/824 to make this square fill it; the margin around it is
// the desktop's usual breathing room for application icons.
constexpr double canvasSide = 1024;
constexpr double artworkSide = 824;
constexpr double cornerRatio = 0.225;

// The tray glyph's outline in its 36-unit view box.
QImage glyphLayer(const QString& svg, const QRectF& box, int side, const QColor& color)
{
    QImage layer(side, side, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(svg).render(&p, box);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(layer.rect(), color);
    return layer;
}

// A soft copy of `layer`: scaled down and up again with smoothing.
QImage blurred(const QImage& layer, int factor)
{
    const QSize small = layer.size() / factor;
    return layer.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(layer.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage draw(int side, const QString& svg)
{
    const double unit = side / canvasSide;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const double margin = (canvasSide - artworkSide) / 2 * unit;
    const QRectF tile(margin, margin, artworkSide * unit, artworkSide * unit);
    const QPainterPath shape = RoundedShape::continuous(tile, cornerRatio * tile.width());
    p.fillPath(shape, VeltoTheme::gradient().resolve(tile, VeltoTheme::Appearance::Light));
    // Light from above, so the tile reads as a surface rather than a swatch.
    QLinearGradient sheen(tile.topLeft(), tile.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 58));
    sheen.setColorAt(0.55, QColor(255, 255, 255, 0));
    p.fillPath(shape, sheen);

    // The glyph's 25-unit height takes 58% of the tile; the view box is centred on the tile.
    const double scale = 0.58 * tile.width() / 25.0;
    QRectF box(0, 0, 36 * scale, 36 * scale);
    box.moveCenter(tile.center() + QPointF(0, 0.4 * scale));
    if (side >= 48) {
        QImage shadow = glyphLayer(svg, box.translated(0, 0.9 * scale), side, QColor(18, 20, 70, 90));
        p.drawImage(0, 0, blurred(shadow, 12));
    }
    p.drawImage(0, 0, glyphLayer(svg, box, side, Qt::white));
    p.end();
    return image;
}

bool write(const QImage& image, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, "png");
    writer.setQuality(0); // smallest file: zlib's highest compression
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32))) {
        std::fprintf(stderr, "render-icons: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: veltora-render-icons <glyph.svg> <resources folder>\n", stderr);
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    if (!QSvgRenderer(svg).isValid()) {
        std::fprintf(stderr, "render-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir resources(QString::fromLocal8Bit(argv[2]));
    bool ok = write(draw(int(canvasSide), svg), resources.filePath(QStringLiteral("AppIcon.png")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString name = QStringLiteral("icons/hicolor/%1x%1/apps/veltora-pro.png").arg(size);
        ok = write(draw(size, svg), resources.filePath(name)) && ok;
    }
    return ok ? 0 : 1;
}
