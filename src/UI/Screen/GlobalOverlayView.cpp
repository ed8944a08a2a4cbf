#include "UI/Screen/GlobalOverlayView.h"

#include "Platform/Compositor.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/CoveringWindow.h"
#include "UI/Screen/GlobalOverlayController.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTextOption>

#include <cmath>

namespace {

QFont translationFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont sourceFont()
{
    QFont font = QGuiApplication::font();
    font.setPointSizeF(10.5 * 72.0 / 96.0);
    return font;
}

QRectF wrappedBounds(const QFont& font, double width, const QString& text)
{
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
}

} // namespace

GlobalOverlayView::GlobalOverlayView(GlobalOverlayController& controller, QWidget* parent)
    // Out of the window manager's hands: a managed window sits in a frame of the manager's, and
    // the frame takes the clicks the window itself lets through. Unmanaged, it also shows on
    // every desktop.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                          | Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("globalOverlay"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Decided before the native window exists: the visual is chosen when it is created.
    const auto* compositor = Platform::Services::get<Platform::Compositor>();
    m_composited = compositor && compositor->isActive();
    if (m_composited) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    connect(&controller, &GlobalOverlayController::labelsChanged, this, &GlobalOverlayView::labelsChanged);
}

void GlobalOverlayView::coverScreens()
{
    QList<Platform::Screens::Screen> screens;
    if (auto* service = Platform::Services::get<Platform::Screens>())
        screens = service->screens();
    m_union = QRectF();
    for (const auto& screen : std::as_const(screens))
        m_union = m_union.united(screen.frame);
    m_first = screens.isEmpty() ? QRectF() : screens.first().frame;
    setGeometry(ScreenGeometry::fromYUp(m_union, ScreenGeometry::primaryGeometry()).toAlignedRect());
}

void GlobalOverlayView::showWithoutActivating()
{
    m_wanted = true;
    labelsChanged();
}

void GlobalOverlayView::hideLabels()
{
    m_wanted = false;
    hide();
}

QSizeF GlobalOverlayView::labelSize(const QString& translation) const
{
    const double inner = maxLabelWidth - 2 * horizontalPadding;
    const QFontMetricsF translationMetrics(translationFont());
    const QRectF wrapped = wrappedBounds(translationFont(), inner, translation);
    const double translationHeight
        = std::min(wrapped.height(), maxTranslationLines * translationMetrics.lineSpacing());
    const double width = std::min(inner, std::ceil(wrapped.width()));
    const double height = translationHeight + lineSpacing + QFontMetricsF(sourceFont()).height();
    return QSizeF(width + 2 * horizontalPadding, std::ceil(height) + 2 * verticalPadding);
}

QList<QRectF> GlobalOverlayView::labelRects() const
{
    QList<QRectF> rects;
    for (const auto& label : m_controller.labels()) {
        const QSizeF size = labelSize(label.translation);
        const QPointF centre = GlobalOverlayController::labelCenter(label.rect, m_union, m_first);
        rects.append(QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
    }
    return rects;
}

void GlobalOverlayView::labelsChanged()
{
    const QList<QRectF> rects = labelRects();
    if (!m_composited) {
        QRegion shape;
        for (const QRectF& rect : rects) {
            QPainterPath path;
            path.addRoundedRect(rect, cornerRadius, cornerRadius);
            shape += QRegion(path.toFillPolygon().toPolygon());
        }
        setMask(shape);
    }
    // Without a compositor an empty window would be a black screen: it shows only with labels.
    // A covering window (the studio) stays on top: the labels come back when it has gone.
    const bool visible = m_wanted && (m_composited || !rects.isEmpty()) && !CoveringWindow::isCovering();
    if (visible && !isVisible()) {
        show();
        raise();
    } else if (!visible && isVisible()) {
        hide();
    }
    update();
}

void GlobalOverlayView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without labels an uncomposited window would be a black screen: settle it once shown.
    QMetaObject::invokeMethod(this, &GlobalOverlayView::labelsChanged, Qt::QueuedConnection);
}

void GlobalOverlayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QColor surface = VeltoTheme::cardSurface().resolve(this);
    const QColor separator = VeltoTheme::withOpacity(VeltoTheme::hairline().resolve(this), 0.55);
    const QColor accent = VeltoTheme::accent().resolve(this);
    const QColor secondary = VeltoTheme::textSecondary().resolve(this);
    const QList<QRectF> rects = labelRects();
    const auto& labels = m_controller.labels();
    for (int i = 0; i < rects.size() && i < labels.size(); ++i) {
        const QRectF box = rects.at(i);
        QPainterPath path;
        path.addRoundedRect(box.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius, cornerRadius);
        // A shaped window has no pixels outside its labels, so the shadow is drawn only with a
        // compositor.
        if (m_composited)
            painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, int(0.14 * 255)));
        painter.fillPath(path, surface);
        painter.setPen(QPen(separator, 0.5));
        painter.drawPath(path);

        const QRectF inner = box.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
        const QFontMetricsF translationMetrics(translationFont());
        const double translationHeight = std::min(wrappedBounds(translationFont(), inner.width(), labels.at(i).translation).height(),
                                                  maxTranslationLines * translationMetrics.lineSpacing());
        painter.setPen(accent);
        painter.setFont(translationFont());
        painter.save();
        const QRectF translationRect(inner.left(), inner.top(), inner.width(), translationHeight);
        painter.setClipRect(translationRect);
        painter.drawText(translationRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, labels.at(i).translation);
        painter.restore();

        painter.setPen(secondary);
        painter.setFont(sourceFont());
        const QFontMetricsF sourceMetrics(sourceFont());
        const QRectF sourceRect(inner.left(), translationRect.bottom() + lineSpacing, inner.width(), sourceMetrics.height());
        painter.drawText(sourceRect, Qt::AlignLeft | Qt::AlignTop,
                         sourceMetrics.elidedText(labels.at(i).source, Qt::ElideRight, inner.width()));
    }
}
#include "moc_GlobalOverlayView.cpp"
