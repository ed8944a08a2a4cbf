// Draws the pet's two pictures, front and side profile, into the given folder as AlienPet.png
// and AlienPetSide.png. The pictures are checked in as resources; run this again after changing
// the drawing:  draw-pet-artwork resources/pet
//
// The figure is drawn on a 72 × 82 grid, the frame the pet view gives it, at four pixels a point.
// The view lays its eyelids over the eyes at (36 ± 8, 35), so the eyes stay there.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Pixels per grid point. It sizes the canvas (72 × 4 = 288 by 82 × 4 = 328 pixels) and scales both
// painters, so all other coordinates stay in grid points.
constexpr double scale = 4;
const QColor skinLight(0x9b, 0xe8, 0xbd);
const QColor skinDark(0x3f, 0xb0, 0x7e);
const QColor outline(0x1d, 0x5e, 0x45);
const QColor eyeInk(0x17, 0x1a, 0x2c);
const QColor cheek(0xff, 0x8f, 0xa6, 150);

// Lights a shape from its upper left. For the front head, 52 × 42 around (36, 34), the light spot
// falls at (26.64, 23.5) and fades to skinDark over a radius of 41.6.
QBrush skin(const QRectF& box)
{
    QRadialGradient g(box.center() - QPointF(box.width() * 0.18, box.height() * 0.25), box.width() * 0.8);
    g.setColorAt(0, skinLight);
    g.setColorAt(1, skinDark);
    return g;
}

// Changes the painter's pen and brush without restoring them, as eye() and body() do too, so
// callers set both again before their own shapes.
void antenna(QPainter& p, const QPointF& from, const QPointF& to)
{
    p.setPen(QPen(outline, 1.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath stalk(from);
    // The control point sits at mid-height, shifted 0.3 of the horizontal run towards the tip:
    // from x 29 to 20 it is 24.5 - 2.7 = 21.8, which bows the stalk outwards.
    stalk.quadTo(QPointF((from.x() + to.x()) / 2 + (to.x() - from.x()) * 0.3, (from.y() + to.y()) / 2), to);
    // drawPath also fills open curves, so the ball brush left by a previous antenna would
    // otherwise fill the bend.
    p.setBrush(Qt::NoBrush);
    p.drawPath(stalk);
    QRadialGradient ball(to - QPointF(0.8, 0.8), 3.4);
    ball.setColorAt(0, QColor(0xff, 0xf6, 0xa8));
    ball.setColorAt(1, QColor(0xf2, 0xb8, 0x2f));
    p.setPen(QPen(outline, 1));
    p.setBrush(ball);
    p.drawEllipse(to, 3.2, 3.2);
}

// Takes full width and height, while drawEllipse wants radii. Both highlights use w for both
// radii, so they stay round on a tall eye.
void eye(QPainter& p, const QPointF& center, double w, double h)
{
    p.setPen(Qt::NoPen);
    p.setBrush(eyeInk);
    p.drawEllipse(center, w / 2, h / 2);
    p.setBrush(Qt::white);
    p.drawEllipse(center + QPointF(-w * 0.17, -h * 0.2), w * 0.18, w * 0.18);
    p.drawEllipse(center + QPointF(w * 0.2, h * 0.18), w * 0.08, w * 0.08);
}

void body(QPainter& p, const QRectF& box)
{
    QPainterPath shape;
    shape.addRoundedRect(box, box.width() * 0.45, box.height() * 0.42);
    p.setPen(QPen(outline, 1.4));
    p.setBrush(skin(box));
    p.drawPath(shape);
    p.setPen(Qt::NoPen);
    // Translucent white lets the skin gradient show through the belly patch.
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(QRectF(box.center().x() - box.width() * 0.26, box.top() + box.height() * 0.25, box.width() * 0.52,
                         box.height() * 0.55));
}

QImage canvas()
{
    QImage image(int(72 * scale), int(82 * scale), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}

QImage front()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale as well: a 1.6 outline becomes 6.4 pixels.
    p.scale(scale, scale);
    // Later shapes cover earlier ones, so the antennae come first and the head hides their lower
    // ends.
    antenna(p, QPointF(29, 17), QPointF(20, 4));
    antenna(p, QPointF(43, 17), QPointF(52, 4));
    // Feet and arms behind the body.
    p.setPen(QPen(outline, 1.2));
    p.setBrush(skinDark);
    p.drawEllipse(QRectF(22, 72, 12, 7));
    p.drawEllipse(QRectF(38, 72, 12, 7));
    p.drawEllipse(QRectF(14, 57, 10, 13));
    p.drawEllipse(QRectF(48, 57, 10, 13));
    // Overlaps the arms by three points on each side and the tops of the feet, so the limbs look
    // attached.
    body(p, QRectF(21, 50, 30, 27));
    // The head.
    const QRectF head(10, 13, 52, 42);
    p.setPen(QPen(outline, 1.6));
    p.setBrush(skin(head));
    p.drawEllipse(head);
    eye(p, QPointF(28, 35), 11, 12.5);
    eye(p, QPointF(44, 35), 11, 12.5);
    p.setPen(Qt::NoPen);
    p.setBrush(cheek);
    p.drawEllipse(QPointF(19.5, 43), 3.4, 2.2);
    p.drawEllipse(QPointF(52.5, 43), 3.4, 2.2);
    QPainterPath smile(QPointF(32, 45));
    // The curve only reaches halfway to its control point, so the mouth's lowest point is y 47,
    // not 49.
    smile.quadTo(QPointF(36, 49), QPointF(40, 45));
    p.setPen(QPen(outline, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    return image;
}

// The pet faces right, with one eye and one cheek. Head and feet keep the heights used in front().
QImage side()
{
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    antenna(p, QPointF(33, 16), QPointF(25, 4));
    antenna(p, QPointF(42, 16), QPointF(47, 3));
    p.setPen(QPen(outline, 1.2));
    p.setBrush(skinDark);
    p.drawEllipse(QRectF(24, 72, 12, 7));
    p.drawEllipse(QRectF(36, 72, 14, 7));
    body(p, QRectF(22, 50, 28, 27));
    // The near arm reaches forward.
    p.setPen(QPen(outline, 1.2));
    p.setBrush(skin(QRectF(40, 56, 16, 10)));
    p.drawEllipse(QRectF(40, 57, 17, 9));
    const QRectF head(13, 13, 50, 42);
    p.setPen(QPen(outline, 1.6));
    p.setBrush(skin(head));
    p.drawEllipse(head);
    eye(p, QPointF(47, 35), 9, 12.5);
    p.setPen(Qt::NoPen);
    p.setBrush(cheek);
    p.drawEllipse(QPointF(53, 43), 3.0, 2.1);
    QPainterPath smile(QPointF(50.5, 46.5));
    smile.quadTo(QPointF(54, 49.5), QPointF(57.5, 46));
    p.setPen(QPen(outline, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Read after app is built, because QGuiApplication removes the Qt options it recognises from
    // argv.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    if (!folder.exists()) {
        qCritical("No folder %s", qPrintable(folder.path()));
        return 1;
    }
    // The suffix selects the PNG format. If the first save fails, the side view is not drawn; if
    // the second fails, the new front picture stays on disk.
    if (!front().save(folder.filePath(QStringLiteral("AlienPet.png"))) ||
        !side().save(folder.filePath(QStringLiteral("AlienPetSide.png")))) {
        qCritical("Could not write the pictures into %s", qPrintable(folder.path()));
        return 1;
    }
    return 0;
}
