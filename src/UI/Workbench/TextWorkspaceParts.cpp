/*
 * Builds the small pieces a workbench pane is put together from: painted icons, icon-and-text
 * pairs, a tinted button, rows, columns and a scrolling page. row() and column() pass their widget
 * list through box() to fill(), which adds the widgets in order and turns each marker from
 * stretch() into layout space. Widgets from text(), row(), column() and stretch() start without a
 * parent, so the caller owns them until a layout takes them in.
 */
#include "UI/Workbench/TextWorkspaceParts.h"

#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace WorkbenchParts {

namespace {

// The marker widget stretch() hands out; row() and column() turn it into a stretch.
class Stretch final : public QWidget {
public:
    explicit Stretch(int minimum)
        : minimum(minimum)
    {
    }
    int minimum;
};

void fill(QBoxLayout* layout, std::initializer_list<QWidget*> children)
{
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* child : children) {
        // A null entry is skipped, so a caller can leave an optional widget out of the list in
        // place.
        if (!child)
            continue;
        if (auto* gap = dynamic_cast<Stretch*>(child)) {
            // With a minimum of 12 this adds 12 fixed pixels and then a stretch, so the gap can
            // grow but not fall below 12.
            if (gap->minimum > 0)
                layout->addSpacing(gap->minimum);
            layout->addStretch(1);
            // The marker never enters the layout and has no parent, so it is freed here; its
            // pointer must not be used after the call.
            delete gap;
            continue;
        }
        layout->addWidget(child);
    }
}

} // namespace

SymbolIcon::SymbolIcon(const QString& symbol, const VeltoTheme::DynamicColor& color, int side, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_color(color)
{
    setFixedSize(side, side);
}

void SymbolIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved at each paint, not stored. The one-pixel inset turns a side of 16
    // into a 14-pixel drawing area.
    VeltoSymbols::paint(painter, m_symbol, QRectF(rect()).adjusted(1, 1, -1, -1), m_color.resolve(this));
}

SymbolText::SymbolText(const QString& symbol, VeltoText* text, const VeltoTheme::DynamicColor& color, int spacing,
                       QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_text(text)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    // Rounding up makes a line height of 15.2 a 16-pixel icon; top alignment keeps it beside the
    // first line when the text wraps.
    layout->addWidget(new SymbolIcon(symbol, color, int(std::ceil(text->firstLineHeight()))), 0, Qt::AlignTop);
    layout->addWidget(text, 1);
}

TintedTextButton::TintedTextButton(const QString& title, const VeltoTheme::DynamicColor& color, QWidget* parent)
    : VeltoButton(HoverButtonStyle{}, QString(), parent)
    , m_caption(WorkbenchParts::text(title, VeltoTypography::Role::Caption, color, false))
    , m_color(color)
{
    setAccessibleName(title);
    setLabelInsets(QMarginsF(6, 3, 6, 3));
    setContent(m_caption);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TintedTextButton::changeEvent(QEvent* event)
{
    VeltoButton::changeEvent(event);
    // m_color keeps the original tint, so enabling the button again restores it.
    if (event->type() == QEvent::EnabledChange)
        m_caption->setColor(isEnabled() ? m_color : VeltoTheme::textTertiary());
}

VeltoText* text(const QString& value, VeltoTypography::Role role, const VeltoTheme::DynamicColor& color, bool wrapping)
{
    auto* label = new VeltoText(value, role, color);
    label->setWrapping(wrapping);
    return label;
}

template <typename Box>
QWidget* box(int spacing, std::initializer_list<QWidget*> children)
{
    auto* widget = new QWidget;
    auto* layout = new Box(widget);
    layout->setSpacing(spacing);
    fill(layout, children);
    return widget;
}

QWidget* row(int spacing, std::initializer_list<QWidget*> children)
{
    return box<QHBoxLayout>(spacing, children);
}

QWidget* column(int spacing, std::initializer_list<QWidget*> children)
{
    return box<QVBoxLayout>(spacing, children);
}

QWidget* stretch(int minimum)
{
    return new Stretch(minimum);
}

// The pane must not have a layout yet, as this installs one. The scroll area takes ownership of
// the page.
void fillWithScrollingPage(QWidget* pane, QWidget* page)
{
    auto* scroll = new QScrollArea(pane);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An always-present bar keeps the page's width steady when its height changes.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(pane);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

double cardTitleTracking(const QString& languageCode)
{
    // Chinese codes match by prefix, as in zh-Hans, while ja and ko must match exactly.
    const bool cjk = languageCode.startsWith(QLatin1String("zh-")) || languageCode == QLatin1String("ja")
                     || languageCode == QLatin1String("ko");
    return cjk ? 0 : -0.15;
}

} // namespace WorkbenchParts
#include "moc_TextWorkspaceParts.cpp"
