/*
 * Draws a row of segment buttons whose chosen one sits on a raised plate, and eases that plate
 * from one segment to another after a press. The control keeps the options and the current value,
 * and a segment reads its title and its share of the chosen look back from the control when it
 * paints. A click runs press(), which changes the value, starts the animation and then emits the
 * signal, while setSelection() shows a value at once and emits nothing. Plate and label both
 * follow chosenAmount(), so they stay in step during the ease.
 */
#include "UI/DesignSystem/VeltoSegmentedControl.h"

#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/SoftShadow.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int outerInset = 3;
constexpr int segmentSpacing = 3;
constexpr double outerRadius = 10;
constexpr double segmentRadius = 8;

// Blends two colours channel by channel, alpha included: t = 0 gives `a`, t = 1 gives `b`, and
// alpha 1.0 towards 0.5 at t = 0.5 gives 0.75.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

// One segment: a plain button that draws only its label; the control draws the chosen
// segment's plate behind it, since the plate's shadow reaches past the segment.
class VeltoSegmentedControl::Segment final : public QAbstractButton {
public:
    Segment(VeltoSegmentedControl* control, int index)
        : QAbstractButton(control)
        , m_control(control)
        , m_index(index)
    {
        setCheckable(true);
        // Reached with the Tab key only, so a click does not move the keyboard focus here.
        setFocusPolicy(Qt::TabFocus);
    }

    double horizontalInset() const { return m_control->m_compact ? 10 : 13; }
    double verticalInset() const { return m_control->m_compact ? 4.5 : 6; }

    QFont labelFont(bool chosen) const
    {
        QFont font = VeltoTypography::control();
        if (chosen)
            font.setWeight(QFont::DemiBold);
        return font;
    }

    QSize sizeHint() const override
    {
        // Sized for the heavier (chosen) weight so choosing a segment never moves the others.
        const QFontMetricsF fm(labelFont(true));
        const QString title = m_control->titleOf(m_index);
        return QSize(int(std::ceil(fm.horizontalAdvance(title) + 2 * horizontalInset())),
                     int(std::ceil(fm.height() + 2 * verticalInset())));
    }

    // With equal widths a segment may shrink to its insets plus one line height, because
    // fitLabel() can shorten the text. Otherwise its full width is also its minimum.
    QSize minimumSizeHint() const override
    {
        if (!m_control->m_equalWidth)
            return sizeHint();
        const QFontMetricsF fm(labelFont(true));
        return QSize(int(std::ceil(2 * horizontalInset() + fm.height())), sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour follows the amount smoothly, but the weight switches at the halfway point: at
        // 0.3 the label is still in the regular control font with a little accent colour mixed in.
        const double amount = m_control->chosenAmount(m_index);
        const bool chosen = amount >= 0.5;
        const QRectF area = QRectF(rect()).adjusted(horizontalInset(), 0, -horizontalInset(), 0);
        const auto [font, text] = fitLabel(labelFont(chosen), m_control->titleOf(m_index), area.width());
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(mix(VeltoTheme::textSecondary().resolve(this), VeltoTheme::accent().resolve(this), amount));
        p.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
        // The window attribute is set when focus last moved by keyboard, so the ring stays away
        // when focus came by other means.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            p.setRenderHint(QPainter::Antialiasing);
            RoundedShape::drawInsideStroke(p, rect(), segmentRadius, 2,
                                           VeltoTheme::withOpacity(VeltoTheme::accent().resolve(this), 0.6));
        }
    }

private:
    VeltoSegmentedControl* m_control;
    int m_index;
};

// The segments, the layout and the animation are children of the control and are deleted with it.
// Segments are made in option order, so a segment's index is also its option's index.
VeltoSegmentedControl::VeltoSegmentedControl(QVariantList options, QVariant selection, TitleFunction title,
                                             bool compact, bool equalWidth, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_selection(std::move(selection))
    , m_title(std::move(title))
    , m_compact(compact)
    , m_equalWidth(equalWidth)
    , m_layout(new QHBoxLayout(this))
    , m_animation(new QVariantAnimation(this))
{
    m_layout->setContentsMargins(outerInset, outerInset, outerInset, outerInset);
    m_layout->setSpacing(segmentSpacing);
    for (int i = 0; i < m_options.size(); ++i) {
        auto* segment = new Segment(this, i);
        // Text and accessible name are set once here, while the painted label is asked from
        // titleOf() at each paint.
        segment->setText(titleOf(i));
        segment->setAccessibleName(titleOf(i));
        segment->setChecked(i == indexOf(m_selection));
        if (m_equalWidth) {
            // Every segment gets the same share, whatever its label.
            segment->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            m_layout->addWidget(segment, 1, Qt::AlignVCenter);
        } else {
            segment->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            m_layout->addWidget(segment, 0, Qt::AlignVCenter);
        }
        connect(segment, &QAbstractButton::clicked, this, [this, i] { press(i); });
        m_segments.append(segment);
    }
    // Takes up any spare width, so that the fixed segments stay packed together at the leading
    // side.
    if (!m_equalWidth)
        m_layout->addStretch(0);
    setSizePolicy(m_equalWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step moves m_progress and repaints both layers: the control for the plates,
    // the segments for their label colour and weight.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
        for (Segment* s : m_segments)
            s->update();
    });
}

// The base font needs its size in points, since it is scaled through pointSizeF(). An empty title
// has no width and returns early, which also avoids dividing by zero below.
std::pair<QFont, QString> VeltoSegmentedControl::fitLabel(const QFont& base, const QString& title, double room)
{
    QFont font = base;
    const double natural = QFontMetricsF(font).horizontalAdvance(title);
    if (natural <= room + 0.01 || natural <= 0)
        return {font, title};
    // A title 100 wide in a room of 90 is scaled by 0.90 and fits. In a room of 80 the ratio 0.80
    // is raised to 0.88, the text stays about 88 wide and is cut with an ellipsis.
    const double scale = std::max(minimumScaleFactor, room / natural);
    font.setPointSizeF(font.pointSizeF() * scale);
    const QFontMetricsF fm(font);
    // Hinting can leave the shrunk text a hair wider than the exact ratio promises.
    if (fm.horizontalAdvance(title) <= room + 0.5)
        return {font, title};
    return {font, fm.elidedText(title, Qt::ElideRight, room)};
}

QAbstractButton* VeltoSegmentedControl::segment(int index) const
{
    return index >= 0 && index < m_segments.size() ? m_segments[index] : nullptr;
}

QString VeltoSegmentedControl::titleOf(int index) const
{
    if (index < 0 || index >= m_options.size() || !m_title)
        return QString();
    return m_title(m_options[index]);
}

// Returns the first option equal to `value`, or -1 when there is none, in which case no segment
// shows as chosen. Option values should differ, since a later duplicate is never found.
int VeltoSegmentedControl::indexOf(const QVariant& value) const
{
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_options[i] == value)
            return i;
    }
    return -1;
}

void VeltoSegmentedControl::setSelection(const QVariant& value)
{
    // Ends a running ease first; otherwise its next step would overwrite the m_progress set here.
    m_animation->stop();
    m_progress = 1.0;
    m_previous = -1;
    m_selection = value;
    const int chosen = indexOf(value);
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(i == chosen);
    update();
    for (Segment* s : m_segments)
        s->update();
}

void VeltoSegmentedControl::press(int index)
{
    // Must be read before m_selection changes, as it names the segment the plate fades out from.
    const int before = indexOf(m_selection);
    m_selection = m_options[index];
    // A click has already toggled the checkable button, so pressing the chosen segment would leave
    // it unchecked without this loop.
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(i == index);
    m_animation->stop();
    // Eases only when the choice moves and the control can be seen. If nothing was chosen before,
    // m_previous is -1 and the new segment shows in full at once, although the animation runs.
    if (before != index && isVisible()) {
        m_previous = before;
        m_progress = 0.0;
        m_animation->start();
    } else {
        m_previous = -1;
        m_progress = 1.0;
    }
    update();
    for (Segment* s : m_segments)
        s->update();
    // Emitted last, when the state is complete, so a slot may read selection() or call
    // setSelection(). The latter ends the ease at once.
    Q_EMIT selectionChanged(m_selection);
}

// During an ease the two amounts add up to 1: at progress 0.25 the new segment has 0.25 and the
// former one 0.75. After it, progress stays at 1, so the former segment has 0 even though
// m_previous still names it.
double VeltoSegmentedControl::chosenAmount(int index) const
{
    const int chosen = indexOf(m_selection);
    if (index == chosen)
        return m_previous >= 0 ? m_progress : 1.0;
    if (index == m_previous)
        return 1.0 - m_progress;
    return 0.0;
}

// For segments 40, 60 and 50 wide, own widths give 150 + 2 * 3 + 2 * 3 = 162. Equal widths give
// three times the widest, 180 + 12 = 192.
QSize VeltoSegmentedControl::sizeHint() const
{
    int width = 0;
    int height = 0;
    int widest = 0;
    for (const Segment* s : m_segments) {
        const QSize hint = s->sizeHint();
        width += hint.width();
        widest = std::max(widest, hint.width());
        height = std::max(height, hint.height());
    }
    if (m_equalWidth)
        width = widest * int(m_segments.size());
    width += segmentSpacing * std::max(0, int(m_segments.size()) - 1) + 2 * outerInset;
    return QSize(width, height + 2 * outerInset);
}

QSize VeltoSegmentedControl::minimumSizeHint() const
{
    if (!m_equalWidth)
        return sizeHint();
    int width = 0;
    for (const Segment* s : m_segments)
        width = std::max(width, s->minimumSizeHint().width());
    width = width * int(m_segments.size()) + segmentSpacing * std::max(0, int(m_segments.size()) - 1) + 2 * outerInset;
    return QSize(width, sizeHint().height());
}

void VeltoSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    p.fillPath(RoundedShape::continuous(box, outerRadius), VeltoTheme::surfaceMuted().resolve(this));
    RoundedShape::drawInsideStroke(p, box, outerRadius, 0.75,
                                   VeltoTheme::withOpacity(VeltoTheme::hairline().resolve(this), 0.85));

    for (int i = 0; i < m_segments.size(); ++i) {
        const double amount = chosenAmount(i);
        if (amount <= 0)
            continue;
        const QRectF plate = m_segments[i]->geometry();
        // Opacity covers shadow, fill and outline together, so two plates cross-fade during an
        // ease. The restore below keeps it from carrying over to the next plate.
        p.save();
        p.setOpacity(amount);
        // A blur of radius 3 in the design's terms, a deviation of half that, which keeps the
        // shadow within the control's 3-point inset.
        SoftShadowEffect::Spec spec;
        spec.cornerRadius = segmentRadius;
        spec.blurRadius = 1.5;
        spec.offset = QPointF(0, 1);
        spec.color = VeltoTheme::subtleShadow().resolve(this);
        const double scale = devicePixelRatioF();
        const QImage shadow = SoftShadowEffect::render(plate.size(), spec, scale);
        // ceil(1.5 * 3) = 5, so the image is placed 5 left of the plate and, with the offset of 1,
        // 4 above it. This counts on render() leaving that margin around the shape; a change to
        // one needs the same change to the other.
        const double margin = std::ceil(spec.blurRadius * 3.0);
        p.drawImage(plate.topLeft() + spec.offset - QPointF(margin, margin), shadow);
        p.fillPath(RoundedShape::continuous(plate, segmentRadius), VeltoTheme::cardSurface().resolve(this));
        RoundedShape::drawInsideStroke(p, plate, segmentRadius, 0.75, VeltoTheme::hairline().resolve(this));
        p.restore();
    }
}
#include "moc_VeltoSegmentedControl.cpp"
