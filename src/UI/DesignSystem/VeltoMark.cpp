/*
 * Finds the application icon once and paints it trimmed to a rounded square, or paints a gradient
 * with a symbol when no icon can be read. The asset functions list candidate paths, return the
 * first image that decodes and cache the outcome; the widget hands that outcome to paintMark along
 * with its appearance. Because paintMark takes the image as an argument, either branch can be
 * drawn without touching the cache.
 */
#include "UI/DesignSystem/VeltoMark.h"

#include "UI/DesignSystem/Decorative.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

// The icon is compiled into the static library; referencing the initialiser keeps it linked,
// and Q_INIT_RESOURCE only works outside a namespace.
static void initMarkResources()
{
    // Initialising a static from a lambda runs the registration once, however often locations is
    // called.
    static const bool done = [] {
        Q_INIT_RESOURCE(designsystem);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

constexpr const char* iconFileName = "AppIcon.png";

// The icon artwork sits inside a transparent margin (824 of 1024 pixels); the mark scales it up
// by the inverse so the artwork fills the square.
constexpr double artworkScale = 1024.0 / 824.0;

QString sourceTreeResources()
{
#ifdef VELTORA_SOURCE_RESOURCES_DIR
    return QString::fromUtf8(VELTORA_SOURCE_RESOURCES_DIR);
#else
    return QString();
#endif
}

} // namespace

QStringList VeltoMarkAsset::locations()
{
    initMarkResources();
    const QString name = QString::fromLatin1(iconFileName);
    // The order is the priority: the compiled-in resource, then the source tree if its path was
    // defined at build time, then a resources folder under the current directory, which depends on
    // where the program runs.
    QStringList paths{QStringLiteral(":/designsystem/") + name};
    if (const QString dev = sourceTreeResources(); !dev.isEmpty())
        paths.append(QDir(dev).filePath(name));
    paths.append(QDir::current().filePath(QStringLiteral("resources/") + name));
    return paths;
}

std::optional<QImage> VeltoMarkAsset::loadFirst(const QStringList& paths)
{
    // A path that is missing or does not decode yields a null image and the search moves on;
    // nullopt means that none worked or the list was empty.
    for (const QString& path : paths) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

std::optional<QImage> VeltoMarkAsset::image()
{
    // The first call's result is kept for the life of the process, a failure included, so a file
    // that appears later is not picked up.
    static const std::optional<QImage> icon = loadFirst(locations());
    return icon;
}

VeltoMark::VeltoMark(double size, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
{
    setFixedSize(sizeHint());
    markDecorative(this);
}

QSize VeltoMark::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void VeltoMark::paintMark(QPainter& p, const QRectF& box, const std::optional<QImage>& icon,
                          std::optional<VeltoTheme::Appearance> appearance)
{
    const double s = std::min(box.width(), box.height());
    QRectF square(0, 0, s, s);
    square.moveCenter(box.center());
    const double radius = 0.225 * s;
    const QPainterPath shape = RoundedShape::continuous(square, radius);

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (icon) {
        // Fill the square keeping the aspect ratio, then enlarge about the centre and trim to
        // the rounded square.
        QSizeF fitted = QSizeF(icon->size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        // For a 1024-pixel square icon and a mark of 32, fitted is 32 and grows to about 39.8, of
        // which the artwork's 824/1024 is 32 again; the clip cuts off the overhanging margin.
        fitted *= artworkScale;
        QRectF target(QPointF(), fitted);
        target.moveCenter(square.center());
        p.setClipPath(shape, Qt::IntersectClip);
        p.drawImage(target, *icon);
        p.setClipping(false);
    } else {
        p.fillPath(shape, VeltoTheme::gradient().resolve(square, appearance));
        VeltoSymbols::paintAt(p, QStringLiteral("rectangle.on.rectangle.angled"), square.center(), 0.52 * s, Qt::white,
                              QFont::DemiBold);
    }
    RoundedShape::drawInsideStroke(p, square, radius, 0.5, VeltoTheme::withOpacity(Qt::white, 0.18));
    p.restore();
}

void VeltoMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRectF box(0, 0, m_size, m_size);
    box.moveCenter(QRectF(rect()).center());
    paintMark(p, box, VeltoMarkAsset::image(), VeltoTheme::appearanceOf(this));
}
#include "moc_VeltoMark.cpp"
