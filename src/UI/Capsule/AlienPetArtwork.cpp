/*
 * Loads the pet's front and side pictures and draws them as one figure that cross-fades between
 * the two views. A single tween value carries the state: 0 is the front view, 1 the side view, and
 * both opacities are derived from it at paint time. Without a front picture a symbol takes its
 * place.
 */
#include "UI/Capsule/AlienPetArtwork.h"

#include "UI/Capsule/FaceAnimation.h"
#include "UI/DesignSystem/VeltoSymbols.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>

// The pictures live in the static library; the initialiser must be referenced for the linker to
// keep them, and Q_INIT_RESOURCE only works outside a namespace.
static void initPetResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(pet);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

std::optional<QImage> readImage(const QString& path)
{
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

// Centres the largest rectangle of the picture's proportions in the frame: a 200x100 picture in a
// 100x100 frame at the origin gives 100x50 at (0, 25).
QRectF fitted(const QSizeF& size, const QRectF& frame)
{
    if (size.isEmpty())
        return frame;
    const QSizeF scaled = size.scaled(frame.size(), Qt::KeepAspectRatio);
    return QRectF(frame.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

std::optional<QImage> AlienPetAsset::load(const QString& name, const QString& currentDir)
{
    initPetResources();
    // The embedded picture wins; the Resources folder under `currentDir` is only tried when that
    // cannot be read.
    if (auto image = readImage(QStringLiteral(":/%1.png").arg(name)))
        return image;
    return readImage(QDir(currentDir).filePath(QStringLiteral("Resources/%1.png").arg(name)));
}

const std::optional<QImage>& AlienPetAsset::image()
{
    // Read once, on the first call; a failed load is kept too and not tried again.
    static const std::optional<QImage> front = load(QStringLiteral("AlienPet"), QDir::currentPath());
    return front;
}

const std::optional<QImage>& AlienPetAsset::sideImage()
{
    static const std::optional<QImage> side = load(QStringLiteral("AlienPetSide"), QDir::currentPath());
    return side;
}

AlienPetArtwork::AlienPetArtwork(QWidget* face, std::optional<QImage> front, std::optional<QImage> side)
    : m_front(std::move(front))
    , m_side(std::move(side))
    , m_fade(new FaceTween(face, 0))
{
    // Every step of the cross-fade changes the figure and so blurs its shadows again.
    m_fade->setFrameInterval(40);
}

void AlienPetArtwork::setSideProfile(bool sideProfile)
{
    // A repeated call with the same view must not start the fade again.
    if (sideProfile == m_sideProfile)
        return;
    m_sideProfile = sideProfile;
    m_fade->animateTo(sideProfile ? 1 : 0, 320, FaceEasing::easeInOut);
}

double AlienPetArtwork::frontOpacity() const
{
    return m_front ? 1 - m_fade->value() : 1;
}

double AlienPetArtwork::sideOpacity() const
{
    return m_side ? m_fade->value() : 0;
}

bool AlienPetArtwork::isFading() const
{
    return m_fade->isRunning();
}

void AlienPetArtwork::paint(QPainter& painter, const QRectF& frame) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // setOpacity() replaces the painter's value, so the caller's opacity is multiplied in: with
    // 0.5 and the fade at 0.25, the front gets 0.375 and the side 0.125.
    const double base = painter.opacity();
    if (m_front) {
        painter.setOpacity(base * frontOpacity());
        painter.drawImage(fitted(m_front->size(), frame), *m_front);
    } else {
        painter.setOpacity(base);
        // The symbol is drawn in a square as wide as the frame's shorter side.
        const double side = std::min(frame.width(), frame.height());
        VeltoSymbols::paint(painter, QStringLiteral("person.crop.circle"),
                            QRectF(frame.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), Qt::black);
    }
    if (m_side && sideOpacity() > 0) {
        painter.setOpacity(base * sideOpacity());
        painter.drawImage(fitted(m_side->size(), frame), *m_side);
    }
    painter.restore();
}
