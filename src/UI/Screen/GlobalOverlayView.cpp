#include "UI/Screen/GlobalOverlayView.h"

#include "Platform/Compositor.h"
#include "Platform/ScreenGeometry.h"
#include "Platform/Screens.h"
#include "Platform/Services.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Screen/CoveringWindow.h"
#include "UI/Screen/GlobalOverlayController.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTextLayout>
#include <QTextOption>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <optional>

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

// `text` laid out in `font`, wrapped at word boundaries to `width` when one is given, lines spaced
// as QPainter::drawText spaces them: its glyphs and its size (the widest line's width).
struct LaidOut {
    QList<QGlyphRun> glyphs;
    QSizeF size;
};

// Draws `glyphs` where nothing shows: each glyph is rendered into the process's glyph cache once,
// here, as its label is measured, and not all at once in the labels' first paint.
void warmGlyphs(const QList<QGlyphRun>& glyphs)
{
    static QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    for (const QGlyphRun& run : glyphs)
        painter.drawGlyphRun(QPointF(0, 0), run);
}

LaidOut laidOut(const QFont& font, const QString& text, std::optional<double> width)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(width ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    const double leading = QFontMetricsF(font).leading();
    double y = -leading;
    double widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (width)
            line.setLineWidth(*width);
        y = std::ceil(y + leading);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return LaidOut{layout.glyphRuns(), QSizeF(widest, std::max(y, 0.0))};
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
    } else {
        // Shaped to its labels, the window shows nothing else: what lies outside them is not
        // filled, and the labels clear what they cover themselves.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    connect(&controller, &GlobalOverlayController::labelsChanged, this, &GlobalOverlayView::labelsChanged);
    // The first text laid out in the labels' fonts looks them up and loads them, some 15 ms:
    // done on a worker (the font data is the process's, text layout works on any thread) while
    // the first walk and its translation run, not on this thread when the first labels appear.
    QThreadPool::globalInstance()->start([] {
        QFontMetricsF(translationFont()).boundingRect(QStringLiteral("Ag"));
        QFontMetricsF(sourceFont()).boundingRect(QStringLiteral("Ag"));
    });
    m_step.setSingleShot(true);
    m_step.setTimerType(Qt::PreciseTimer);
    m_step.setInterval(1);
    connect(&m_step, &QTimer::timeout, this, &GlobalOverlayView::step);
    // The native window and the image it is painted into are made before the first labels
    // arrive, while the first walk runs: made when the labels first show, they held the event
    // loop for longer than a frame on top of the first paint.
    m_step.start();
}

bool GlobalOverlayView::prepared()
{
    if (!testAttribute(Qt::WA_WState_Created)) {
        create();
        return false;
    }
    QBackingStore* store = backingStore();
    if (!store || m_touchedRows >= height())
        return true;
    // The image's memory is touched band by band now, not page by page in the first paint.
    if (m_touchedRows == 0)
        store->resize(size());
    QElapsedTimer clock;
    clock.start();
    constexpr int bandRows = 32;
    while (m_touchedRows < height() && clock.elapsed() < measureBudgetMs / 2) {
        const QRect band(0, m_touchedRows, width(), std::min(bandRows, height() - m_touchedRows));
        store->beginPaint(band);
        if (QPaintDevice* device = store->paintDevice()) {
            QPainter painter(device);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(band, Qt::transparent);
        }
        store->endPaint();
        m_touchedRows = band.bottom() + 1;
    }
    return false;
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
    const QRect covered = ScreenGeometry::fromYUp(m_union, ScreenGeometry::primaryGeometry()).toAlignedRect();
    if (covered.size() != size())
        m_touchedRows = 0;
    setGeometry(covered);
    // The labels are placed and the window shaped anew for the new screens.
    m_shown.clear();
    m_shape = QRegion();
    if (m_wanted)
        labelsChanged();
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

bool GlobalOverlayView::measureLabels(QList<Measured>& measured, int budgetMs) const
{
    const auto& labels = m_controller.labels();
    // What was measured of the same texts stays.
    qsizetype kept = 0;
    while (kept < measured.size() && kept < labels.size() && measured.at(kept).translation == labels.at(kept).translation
           && measured.at(kept).source == labels.at(kept).source)
        ++kept;
    measured.resize(kept);
    if (measured.size() == labels.size())
        return true;
    QElapsedTimer clock;
    clock.start();
    const double inner = maxLabelWidth - 2 * horizontalPadding;
    const QFont translation = translationFont();
    const double mostTranslation = maxTranslationLines * QFontMetricsF(translation).lineSpacing();
    const QFont source = sourceFont();
    const QFontMetricsF sourceMetrics(source);
    while (measured.size() < labels.size()) {
        if (budgetMs >= 0 && measured.size() > kept && clock.elapsed() >= budgetMs)
            return false;
        const auto& label = labels.at(measured.size());
        const LaidOut wrapped = laidOut(translation, label.translation, inner);
        const double translationHeight = std::min(wrapped.size.height(), mostTranslation);
        const double width = std::min(inner, std::ceil(wrapped.size.width()));
        const double height = translationHeight + lineSpacing + sourceMetrics.height();
        warmGlyphs(wrapped.glyphs);
        measured.append(Measured{label.translation, label.source,
                                 QSizeF(width + 2 * horizontalPadding, std::ceil(height) + 2 * verticalPadding),
                                 translationHeight, wrapped.glyphs,
                                 laidOut(source, sourceMetrics.elidedText(label.source, Qt::ElideRight, width),
                                         std::nullopt)
                                     .glyphs});
    }
    return true;
}

QRectF GlobalOverlayView::placed(const QRectF& textRect, const QSizeF& size) const
{
    const QPointF centre = GlobalOverlayController::labelCenter(textRect, m_union, m_first);
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

QList<QRectF> GlobalOverlayView::labelRects() const
{
    QList<Measured> measured = m_measured;
    measureLabels(measured, -1);
    QList<QRectF> rects;
    const auto& labels = m_controller.labels();
    for (qsizetype i = 0; i < labels.size(); ++i)
        rects.append(placed(labels.at(i).rect, measured.at(i).size));
    return rects;
}

void GlobalOverlayView::labelsChanged()
{
    if (!m_step.isActive())
        m_step.start();
}

void GlobalOverlayView::step()
{
    // A label takes a moment to lay out, and many labels or text in a font not loaded yet take
    // longer than a frame lasts: measuring goes on over the next steps, and the labels change on
    // the screen once all are. Mapping the window takes a few milliseconds of its own, and its
    // first paint follows: it is shown in a step after the one that placed the labels.
    if (!prepared()) {
        m_step.start();
        return;
    }
    const qsizetype measuredBefore = m_measured.size();
    const bool allMeasured = measureLabels(m_measured, measureBudgetMs);
    if (!allMeasured || (m_wanted && !isVisible() && m_measured.size() != measuredBefore)) {
        m_step.start();
        return;
    }
    const auto& labels = m_controller.labels();
    QList<Shown> shown;
    shown.reserve(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        shown.append(Shown{placed(labels.at(i).rect, m_measured.at(i).size), m_measured.at(i)});
    // A refresh that finds the same labels changes nothing on the screen.
    const bool changed = shown != m_shown;
    bool reshaped = false;
    if (!m_composited && (changed || m_shape.isEmpty() != shown.isEmpty())) {
        QRegion shape;
        for (const Shown& label : std::as_const(shown)) {
            QPainterPath path;
            path.addRoundedRect(label.box, cornerRadius, cornerRadius);
            shape += QRegion(path.toFillPolygon().toPolygon());
        }
        if (shape != m_shape) {
            setMask(shape);
            reshaped = true;
        }
        m_shape = shape;
    }
    if (changed) {
        // Where the labels were and where they are now; the rest of the window stays as it is.
        QRegion dirty;
        for (const Shown& label : std::as_const(m_shown))
            dirty += label.box.toAlignedRect().adjusted(-1, -1, 1, 2);
        for (const Shown& label : std::as_const(shown))
            dirty += label.box.toAlignedRect().adjusted(-1, -1, 1, 2);
        m_shown = std::move(shown);
        update(dirty);
    }
    // Without a compositor an empty window would be a black screen: it shows only with labels.
    // A covering window (the studio) stays on top: the labels come back when it has gone.
    const bool visible = m_wanted && (m_composited || !m_shown.isEmpty()) && !CoveringWindow::isCovering();
    if (visible && !isVisible()) {
        if (reshaped) {
            m_step.start();
            return;
        }
        show();
        raise();
    } else if (!visible && isVisible()) {
        hide();
    }
}

void GlobalOverlayView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_justShown = true;
    // Without labels an uncomposited window would be a black screen: settle it once shown.
    labelsChanged();
}

bool GlobalOverlayView::event(QEvent* event)
{
    // Showing a window posts a repaint of all of it, while the exposure that follows the show
    // paints it already (showing marks all of it out of date): the labels would be painted twice.
    if (event->type() == QEvent::UpdateLater && m_justShown) {
        m_justShown = false;
        return true;
    }
    return QWidget::event(event);
}

void GlobalOverlayView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_composited) {
        for (const QRect& exposed : event->region())
            painter.fillRect(exposed, Qt::transparent);
    } else {
        // Only the labels' pixels show.
        for (const Shown& label : std::as_const(m_shown)) {
            for (const QRect& exposed : event->region().intersected(label.box.toAlignedRect()))
                painter.fillRect(exposed, Qt::transparent);
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QColor surface = VeltoTheme::cardSurface().resolve(this);
    const QColor separator = VeltoTheme::withOpacity(VeltoTheme::hairline().resolve(this), 0.55);
    const QColor accent = VeltoTheme::accent().resolve(this);
    const QColor secondary = VeltoTheme::textSecondary().resolve(this);
    const QRect exposed = event->rect();
    for (const Shown& label : std::as_const(m_shown)) {
        const QRectF box = label.box;
        if (!exposed.intersects(box.toAlignedRect().adjusted(-1, -1, 1, 2)))
            continue;
        QPainterPath path;
        path.addRoundedRect(box, cornerRadius, cornerRadius);
        // A shaped window has no pixels outside its labels, so the shadow is drawn only with a
        // compositor.
        if (m_composited)
            painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, int(0.14 * 255)));
        painter.fillPath(path, surface);
        // The hairline outline (half a pixel's weight) filled as a ring a pixel wide at half the
        // colour's strength: stroking it took about as long as the rest of a label.
        QPainterPath ring = path;
        ring.addRoundedRect(box.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, VeltoTheme::withOpacity(separator, separator.alphaF() * 0.5));

        const QRectF inner = box.adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding);
        painter.setPen(accent);
        painter.save();
        const QRectF translationRect(inner.left(), inner.top(), inner.width(), label.measured.translationHeight);
        painter.setClipRect(translationRect);
        for (const QGlyphRun& glyphs : label.measured.translationGlyphs)
            painter.drawGlyphRun(translationRect.topLeft(), glyphs);
        painter.restore();

        painter.setPen(secondary);
        const QPointF sourceAt(inner.left(), translationRect.bottom() + lineSpacing);
        for (const QGlyphRun& glyphs : label.measured.sourceGlyphs)
            painter.drawGlyphRun(sourceAt, glyphs);
    }
}
#include "moc_GlobalOverlayView.cpp"
