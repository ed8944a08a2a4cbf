/*
 * Draws the docked tab by easing between two computed looks. Setters, hover reports and the drop
 * signal change the live fields; a change that fades first calls restartFade, which keeps the
 * state last shown, and a paint then blends the looks of that state and the current one by the
 * progress of m_fade. The dock edge and tooltips take another path: sync hands them to the
 * interaction view, which reports hover zones back through a callback. paintEvent draws shadow,
 * material and border, and paintContent fills the tab. restartFade has to run before m_shownState
 * is updated, or both looks would be the same.
 */
#include "UI/Capsule/CapsulePillCompact.h"

#include "App/AppSettings.h"
#include "UI/Capsule/CapsuleController.h"
#include "UI/Capsule/EdgeDockInteractionView.h"
#include "UI/Capsule/EdgeDockTabShape.h"
#include "UI/Capsule/FaceAnimation.h"
#include "UI/DesignSystem/ActivitySpinner.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/SoftShadow.h"
#include "UI/DesignSystem/VeltoMark.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "Util/Localization.h"

#include <QBitmap>
#include <QPainter>

#include <cmath>

namespace {

using VeltoTheme::withOpacity;

// Mixes the four components separately, alpha included. With t in 0..1 each result stays between
// its two ends, which keeps it in the range fromRgbF expects.
QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Draws `draw` scaled by `scale` about `center`.
template <typename Draw>
void scaledAbout(QPainter& p, const QPointF& center, double scale, Draw draw)
{
    // Moving the centre to the origin before scaling leaves that point fixed: at scale 1.08 about
    // x = 27, a point at 43 lands on 27 + 16 * 1.08 = 44.28. The save and restore also undo the
    // pen, brush, font and opacity that `draw` sets.
    p.save();
    p.translate(center);
    p.scale(scale, scale);
    p.translate(-center);
    draw();
    p.restore();
}

void fillCapsule(QPainter& p, const QRectF& box, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Half the shorter side makes the short ends full semicircles: a 14 × 3 grip gets a radius of
    // 1.5.
    const double r = std::min(box.width(), box.height()) / 2;
    p.drawRoundedRect(box, r, r);
}

} // namespace

// m_fade starts at 1, so the first paint shows the current look in full instead of easing in from
// a default state.
CapsulePillCompact::CapsulePillCompact(AppSettings& settings, CapsuleController& capsule, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_capsule(capsule)
    , m_interaction(new EdgeDockInteractionView(this))
    , m_fade(new FaceTween(this, 1))
    , m_spin(new FaceTween(this, 0))
{
    setObjectName(QStringLiteral("CapsulePillCompact"));
    setFixedSize(int(spacerWidth + tabWidth), int(tabHeight));
    setAttribute(Qt::WA_TranslucentBackground);
    // A new edge moves the tab to the other side of the spacer, so the interaction view is moved
    // first and the signal follows. Listeners can call outline() at once, as it reads the edge
    // from the settings each time.
    connect(&m_settings, &AppSettings::capsuleDockEdgeChanged, this, [this] {
        sync();
        Q_EMIT outlineChanged();
    });
    // restartFade still finds the previous drop flag here, because m_shownState.drop is written
    // only in paintEvent. That gives the cross-fade its starting point although the controller has
    // already changed.
    connect(&m_capsule, &CapsuleController::isFileDropTargetedChanged, this, [this] {
        restartFade();
        sync();
    });
    sync();
}

CapsuleDockEdge CapsulePillCompact::dockEdge() const
{
    return m_settings.capsuleDockEdge();
}

// The name shows up only in the translate tooltip, and there only while the context title is
// empty. Like the two title setters below, it returns early on an unchanged value and otherwise
// has sync rebuild the tooltips.
void CapsulePillCompact::setAppName(const QString& appName)
{
    if (appName == m_appName)
        return;
    m_appName = appName;
    sync();
}

void CapsulePillCompact::setContextTitle(const QString& contextTitle)
{
    if (contextTitle == m_contextTitle)
        return;
    m_contextTitle = contextTitle;
    sync();
}

void CapsulePillCompact::setTranslateTitle(const QString& translateTitle)
{
    if (translateTitle == m_translateTitle)
        return;
    m_translateTitle = translateTitle;
    sync();
}

// The fade must restart before the flags change, since it copies m_shownState as its starting
// look.
void CapsulePillCompact::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    restartFade();
    m_busy = busy;
    // paintEvent would set this too, but a second change may come before the next paint. Its
    // restartFade then copies a state that already includes this one.
    m_shownState.busy = busy;
    if (busy)
        m_spin->loop(1, 1000);
    else
        m_spin->set(0);
    update();
}

// The phase is not part of LookState, so no fade is started: the dot changes with the next
// repaint.
void CapsulePillCompact::setPhase(QuickActionStatus::Phase phase)
{
    if (phase == m_phase)
        return;
    m_phase = phase;
    update();
}

bool CapsulePillCompact::showsDropPrompt() const
{
    return m_capsule.isFileDropTargeted();
}

// Busy wins over the phase, so a leftover ready or failed phase shows no dot under a running
// spinner.
std::optional<QColor> CapsulePillCompact::statusDotColor() const
{
    if (m_busy)
        return std::nullopt;
    switch (m_phase) {
    case QuickActionStatus::Phase::ready: return VeltoTheme::success().resolve(this);
    case QuickActionStatus::Phase::failed: return VeltoTheme::warning().resolve(this);
    default: return std::nullopt;
    }
}

// lookFor applies the same rule to a LookState, which paintEvent then eases. This one reads the
// live fields and jumps straight to the final value, so the two need to be changed together.
double CapsulePillCompact::faceOpacity() const
{
    return (m_hoverZone != EdgeDockZone::none || showsDropPrompt() || m_busy) ? 1.0 : 0.94;
}

// The spacer lies on the side away from the screen edge: the tab spans x 12 to 62 when trailing
// and 0 to 50 when leading.
QRectF CapsulePillCompact::tabRect() const
{
    const double x = dockEdge() == CapsuleDockEdge::trailing ? spacerWidth : 0;
    return QRectF(x, 0, tabWidth, tabHeight);
}

// Puts the centre line of the rows at 25 + 2 = 27 when trailing and 23 when leading.
// CapsulePlacement::pillZone tests the pointer against the same two values, so a change here has
// to be made there as well.
double CapsulePillCompact::contentOffset() const
{
    return dockEdge() == CapsuleDockEdge::trailing ? 2 : -2;
}

// The horizontal part points away from the docked edge, towards the spacer.
QPointF CapsulePillCompact::shadowOffset() const
{
    return QPointF(dockEdge() == CapsuleDockEdge::trailing ? -2 : 2, 1);
}

// paintEvent builds the border path from the same 18, 22, 22. The numbers must stay equal in both
// places, or the border would leave the edge of the fill.
QPainterPath CapsulePillCompact::tabPath() const
{
    return EdgeDockTabShape{dockEdge(), 18, 22, 22}.path(tabRect());
}

// The curves are flattened to a polygon and rounded to whole coordinates, because a QRegion holds
// integer points only.
QRegion CapsulePillCompact::outline() const
{
    return QRegion(tabPath().toFillPolygon().toPolygon(), Qt::WindingFill);
}

// The place named in brackets is the first non-empty one of context title, app name and the
// localized "current window".
QString CapsulePillCompact::translateTooltip() const
{
    QString context = m_contextTitle;
    if (context.isEmpty())
        context = m_appName;
    if (context.isEmpty())
        context = L("current window");
    return Lf("%1$@ (%2$@) · Support drag-in file translation", m_translateTitle, context);
}

QString CapsulePillCompact::expandTooltip()
{
    return L("Expand the Veltora Pro shortcut panel (summary, word marking, input, screenshot)");
}

QString CapsulePillCompact::bodyTooltip()
{
    return L("Press and drag to snap to the left/right side of the screen · You can also directly drag in "
             "documents/pictures for translation");
}

// Builds a complete handle on every call, so a new handle field needs its value set here. Anything
// that feeds a tooltip or the tab's position has to end in this call to reach the interaction
// view. Rounding the tab to a QRect loses nothing, as its sides are whole numbers.
void CapsulePillCompact::sync()
{
    m_interaction->setGeometry(tabRect().toRect());
    EdgeDockInteractionHandle handle;
    handle.dockEdge = dockEdge();
    handle.translateTooltip = translateTooltip();
    handle.expandTooltip = expandTooltip();
    handle.bodyTooltip = bodyTooltip();
    handle.onHoverZone = [this](EdgeDockZone zone) { setHoverZone(zone); };
    handle.sync(*m_interaction);
    update();
}

// Stores the state and not the blended colours, so a change in the middle of a fade starts from
// the look that fade was heading for. The tween is put back to 0 first, where blend yields the old
// look alone.
void CapsulePillCompact::restartFade()
{
    m_fadeFrom = m_shownState;
    m_fade->set(0);
    m_fade->animateTo(1, 120, FaceEasing::easeOut);
}

// Reached through the callback that sync installs. The check for an equal zone keeps repeated
// reports of the same zone from restarting the fade over and over.
void CapsulePillCompact::setHoverZone(EdgeDockZone zone)
{
    if (zone == m_hoverZone)
        return;
    restartFade();
    m_hoverZone = zone;
    m_shownState.zone = zone;
    update();
}

// Depends only on the given state and the theme, so paintEvent can call it for the old and the new
// state alike. Any zone but none raises the opacity, card and border; the zone itself then decides
// which part stands out. Over the mark, for example, the mark grows to 1.08 and its ring to 1.5,
// while the expand button keeps its resting values.
CapsulePillCompact::Look CapsulePillCompact::lookFor(const LookState& s) const
{
    const auto c = [this](const VeltoTheme::DynamicColor& color) { return color.resolve(this); };
    const bool hovered = s.zone != EdgeDockZone::none;
    const bool translate = s.zone == EdgeDockZone::translate;
    const bool expand = s.zone == EdgeDockZone::expand;
    const bool body = s.zone == EdgeDockZone::body;
    Look look{};
    look.opacity = (hovered || s.drop || s.busy) ? 1.0 : 0.94;
    look.topGripAlpha = body ? 0.9 : 0.55;
    look.bottomGripAlpha = body ? 0.65 : 0.0;
    look.markScale = translate ? 1.08 : 1.0;
    look.markRingAlpha = translate ? 0.65 : 0.22;
    look.markRingWidth = translate ? 1.5 : 0.75;
    look.markShadowAlpha = translate ? 0.38 : 0.18;
    look.markShadowRadius = translate ? 6 : 4;
    look.expandFill = expand ? c(VeltoTheme::accentSoft()) : withOpacity(c(VeltoTheme::surfaceMuted()), 0.75);
    look.expandRing = expand ? withOpacity(c(VeltoTheme::accent()), 0.4) : withOpacity(c(VeltoTheme::hairline()), 0.75);
    look.plusColor = expand ? c(VeltoTheme::accent()) : c(VeltoTheme::textSecondary());
    look.expandScale = expand ? 1.08 : 1.0;
    look.cardAlpha = hovered ? 0.93 : 0.86;
    // A drop outranks the body hover. The last case is a transparent colour and not an unset one,
    // so that blend has an alpha to fade to or from.
    if (s.drop)
        look.highlight = c(VeltoTheme::accentSoft());
    else if (body)
        look.highlight = withOpacity(c(VeltoTheme::surfaceMuted()), 0.55);
    else
        look.highlight = QColor(0, 0, 0, 0);
    // The drop border and shadow replace the hover ones entirely, whatever the zone is.
    if (s.drop) {
        look.border = c(VeltoTheme::accent());
        look.borderWidth = 2.0;
        look.shadow = withOpacity(c(VeltoTheme::accent()), 0.3);
        look.shadowRadius = 7;
    } else {
        look.border = hovered ? withOpacity(c(VeltoTheme::accent()), 0.42) : c(VeltoTheme::hairline());
        look.borderWidth = hovered ? 1.0 : 0.85;
        look.shadow = QColor::fromRgbF(0, 0, 0, hovered ? 0.14f : 0.08f);
        look.shadowRadius = 5;
    }
    // A number instead of a flag lets blend turn it into the share of the prompt in the
    // cross-fade.
    look.dropAlpha = s.drop ? 1 : 0;
    return look;
}

// Each field of Look needs its own line here, because one left out would stay at the zero or
// invalid colour of Look{}. Halfway from resting to hovered, opacity is 0.94 + 0.06 * 0.5 = 0.97.
CapsulePillCompact::Look CapsulePillCompact::blend(const Look& a, const Look& b, double t)
{
    Look l{};
    l.opacity = mix(a.opacity, b.opacity, t);
    l.topGripAlpha = mix(a.topGripAlpha, b.topGripAlpha, t);
    l.bottomGripAlpha = mix(a.bottomGripAlpha, b.bottomGripAlpha, t);
    l.markScale = mix(a.markScale, b.markScale, t);
    l.markRingAlpha = mix(a.markRingAlpha, b.markRingAlpha, t);
    l.markRingWidth = mix(a.markRingWidth, b.markRingWidth, t);
    l.markShadowAlpha = mix(a.markShadowAlpha, b.markShadowAlpha, t);
    l.markShadowRadius = mix(a.markShadowRadius, b.markShadowRadius, t);
    l.expandFill = mix(a.expandFill, b.expandFill, t);
    l.expandRing = mix(a.expandRing, b.expandRing, t);
    l.plusColor = mix(a.plusColor, b.plusColor, t);
    l.expandScale = mix(a.expandScale, b.expandScale, t);
    l.cardAlpha = mix(a.cardAlpha, b.cardAlpha, t);
    l.highlight = mix(a.highlight, b.highlight, t);
    l.border = mix(a.border, b.border, t);
    l.borderWidth = mix(a.borderWidth, b.borderWidth, t);
    l.shadow = mix(a.shadow, b.shadow, t);
    l.shadowRadius = mix(a.shadowRadius, b.shadowRadius, t);
    l.dropAlpha = mix(a.dropAlpha, b.dropAlpha, t);
    return l;
}

void CapsulePillCompact::paintEvent(QPaintEvent*)
{
    // Taking the live values at paint time catches the drop state, which no setter stores. The
    // state stays in m_shownState as the starting point of the next fade.
    m_shownState.drop = showsDropPrompt();
    m_shownState.busy = m_busy;
    m_shownState.zone = m_hoverZone;
    LookState from = m_fadeFrom;
    const Look look = blend(lookFor(from), lookFor(m_shownState), m_fade->value());
    const auto appearance = VeltoTheme::appearanceOf(this);
    const QRectF tab = tabRect();
    const QPainterPath shape = tabPath();
    // Asks the window and not this widget, whose own flag the constructor always sets.
    const bool translucent = window()->testAttribute(Qt::WA_TranslucentBackground);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(look.opacity);

    // The shadow falls outside the tab; a window without a compositor is shaped to the tab, so
    // the shadow only shows where the display can blend it.
    if (translucent) {
        // The image is sized in device pixels and tagged with the ratio, so the shadow stays sharp
        // on scaled displays while the drawing uses widget coordinates.
        const double scale = devicePixelRatioF();
        // Leaves twice the radius on every side for the blur to run out: 10 at the normal radius
        // of 5 and 14 during a drop.
        const int margin = int(std::ceil(look.shadowRadius * 2));
        QImage shapeImage(((size() + QSize(2 * margin, 2 * margin)) * scale), QImage::Format_ARGB32_Premultiplied);
        shapeImage.setDevicePixelRatio(scale);
        shapeImage.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is read for the shadow.
            QPainter s(&shapeImage);
            s.setRenderHint(QPainter::Antialiasing);
            s.translate(margin, margin);
            s.fillPath(shape, Qt::black);
        }
        // Starting at minus the margin cancels the translation inside the image, so the shadow
        // lies exactly under the tab before its offset is added.
        p.drawImage(QPointF(-margin, -margin) + shadowOffset(),
                    SoftShadowEffect::shadowOf(shapeImage, look.shadowRadius / 2, look.shadow));
    }

    // The clip keeps fills and content inside the tab. It is lifted again before the border, whose
    // stroke would otherwise lose the part that falls outside the shape.
    p.save();
    p.setClipPath(shape);
    // The material: opaque where nothing behind the window can show through.
    QColor material = VeltoTheme::canvas().resolve(appearance);
    if (translucent)
        material = withOpacity(material, 0.82);
    p.fillPath(shape, material);
    p.fillPath(shape, withOpacity(VeltoTheme::cardSurface().resolve(appearance), look.cardAlpha));
    p.fillPath(shape, VeltoTheme::heroWash().resolve(tab, appearance));
    if (look.highlight.alpha() > 0)
        p.fillPath(shape, look.highlight);
    // paintContent works in tab coordinates, with x from 0 to 50 on either edge.
    p.translate(tab.topLeft());
    paintContent(p, look, appearance);
    p.restore();

    QPen pen(look.border, look.borderWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    p.strokePath(EdgeDockBorderPath{dockEdge(), 18, 22, 22}.path(tab), pen);
}

void CapsulePillCompact::paintContent(QPainter& p, const Look& look, std::optional<VeltoTheme::Appearance> appearance)
{
    const auto c = [&](const VeltoTheme::DynamicColor& color) { return color.resolve(appearance); };
    const double d = contentOffset();
    const double cx = tabWidth / 2 + d;

    // The drop prompt and the rows cross-fade; the prompt grows from 0.92 as it comes in.
    if (look.dropAlpha > 0) {
        p.save();
        // setOpacity replaces the current value, so it is multiplied with the opacity of the whole
        // face to keep that in effect.
        p.setOpacity(p.opacity() * look.dropAlpha);
        scaledAbout(p, QPointF(tabWidth / 2, tabHeight / 2), 0.92 + 0.08 * look.dropAlpha, [&] {
            const QColor accent = c(VeltoTheme::accent());
            QFont font = this->font();
            font.setPixelSize(10);
            font.setWeight(QFont::DemiBold);
            const QFontMetricsF metrics(font);
            const QString text = L("Release to translate");
            // Measured with the same width, font and flags as the drawText below, so both wrap
            // alike and the height used for centring is right.
            const QRectF textBox = metrics.boundingRect(QRectF(0, 0, tabWidth, 200),
                                                        Qt::AlignHCenter | Qt::TextWordWrap, text);
            // An 18 high symbol, a gap of 5 and the text are centred as one block. With text 24
            // high the total is 47, the symbol starts at 56.5 and the text at 79.5, which is top +
            // 23.
            const double total = 18 + 5 + textBox.height();
            const double top = (tabHeight - total) / 2;
            VeltoSymbols::paint(p, QStringLiteral("arrow.down.doc.fill"), QRectF(cx - 9, top, 18, 18), accent,
                                QFont::DemiBold);
            p.setFont(font);
            p.setPen(accent);
            p.drawText(QRectF(d, top + 23, tabWidth, textBox.height()), Qt::AlignHCenter | Qt::TextWordWrap,
                       text);
        });
        p.restore();
    }
    // With the prompt fully in, the rows would be drawn at opacity 0, so they are skipped.
    if (look.dropAlpha >= 1)
        return;
    p.save();
    p.setOpacity(p.opacity() * (1 - look.dropAlpha));

    // Top grip.
    fillCapsule(p, QRectF(cx - 7, 22 + 11 - 1.5, 14, 3), withOpacity(c(VeltoTheme::textTertiary()), look.topGripAlpha));

    // The mark: the translate button.
    const QPointF markCenter(cx, 66);
    scaledAbout(p, markCenter, look.markScale, [&] {
        const QRectF box(markCenter.x() - 16, markCenter.y() - 16, 32, 32);
        const QColor accent = c(VeltoTheme::accent());
        {
            const double scale = p.device()->devicePixelRatioF();
            // Twice the largest markShadowRadius, which is 6, so the blur has room in both states.
            // A larger radius in lookFor needs a larger margin here.
            const double margin = 12;
            QImage shapeImage((QSizeF(32 + 2 * margin, 32 + 2 * margin) * scale).toSize(),
                              QImage::Format_ARGB32_Premultiplied);
            shapeImage.setDevicePixelRatio(scale);
            shapeImage.fill(Qt::transparent);
            QPainter s(&shapeImage);
            s.setRenderHint(QPainter::Antialiasing);
            s.fillPath(RoundedShape::continuous(QRectF(margin, margin, 32, 32), 7.2), Qt::black);
            // Ended by hand because the painter is still in scope when the image is read just
            // below.
            s.end();
            p.drawImage(box.topLeft() - QPointF(margin, margin) + QPointF(0, 1.5),
                        SoftShadowEffect::shadowOf(shapeImage, look.markShadowRadius / 2,
                                                   withOpacity(accent, look.markShadowAlpha)));
        }
        VeltoMark::paintMark(p, box, VeltoMarkAsset::image(), appearance);
        // Reads the live flag, so the veil and spinner appear at once and do not ease. The veil is
        // dark in both themes, hence the spinner takes the text colour of the dark appearance.
        if (m_busy) {
            p.fillPath(RoundedShape::continuous(box, 7.2), QColor::fromRgbF(0, 0, 0, 0.45f));
            ActivitySpinner::paint(p, QRectF(markCenter.x() - 8, markCenter.y() - 8, 16, 16),
                                   VeltoTheme::textPrimary().resolve(VeltoTheme::Appearance::Dark), m_spin->value());
        }
        RoundedShape::drawInsideStroke(p, box, 7.2, look.markRingWidth,
                                       QColor::fromRgbF(1, 1, 1, float(look.markRingAlpha)));
        if (const auto dot = statusDotColor()) {
            // Sticks out 2 past the lower right corner of the mark: with the box ending at x = 43,
            // the dot spans 37 to 45.
            const QRectF dotBox(box.right() - 8 + 2, box.bottom() - 8 + 2, 8, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(*dot);
            p.drawEllipse(dotBox);
            QPen ring(c(VeltoTheme::cardSurface()), 1.5);
            p.setPen(ring);
            p.setBrush(Qt::NoBrush);
            // Insetting by half the pen width keeps the 1.5 ring inside the 8 wide dot, leaving a
            // coloured core 5 across.
            p.drawEllipse(dotBox.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    });

    // The expand button.
    const QPointF expandCenter(cx, 107);
    scaledAbout(p, expandCenter, look.expandScale, [&] {
        const QRectF circle(expandCenter.x() - 14, expandCenter.y() - 14, 28, 28);
        p.setPen(Qt::NoPen);
        p.setBrush(look.expandFill);
        p.drawEllipse(circle);
        p.setPen(QPen(look.expandRing, 0.75));
        p.setBrush(Qt::NoBrush);
        // Half of the 0.75 pen, so the ring stays within the filled circle.
        p.drawEllipse(circle.adjusted(0.375, 0.375, -0.375, -0.375));
        VeltoSymbols::paintAt(p, QStringLiteral("plus"), expandCenter, 13, look.plusColor, QFont::DemiBold);
    });

    // Bottom grip, on hover of the body.
    if (look.bottomGripAlpha > 0)
        fillCapsule(p, QRectF(cx - 6, 143 - 11 - 1.25, 12, 2.5),
                    withOpacity(c(VeltoTheme::textTertiary()), look.bottomGripAlpha));
    p.restore();
}
#include "moc_CapsulePillCompact.cpp"
