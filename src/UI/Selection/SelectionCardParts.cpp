/*
 * Supplies the small widgets a card is composed of: text, growing text, lines, filled shapes, a
 * busy indicator and icons. Colours are kept unresolved and resolved against the widget itself, at
 * paint time for the drawn widgets and through the palette for the two text widgets. The text
 * widgets hold the full text beside what Qt displays, so an unchanged text is recognised early and
 * costs no new layout. Changes of text, width or palette lead back to a few refresh methods that
 * bring the display in line with those fields.
 */
#include "UI/Selection/SelectionCardParts.h"

#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoSymbols.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextLayout>
#include <QWheelEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace CardParts {

const VeltoTheme::DynamicColor& secondary()
{
    return SystemColors::secondaryLabel();
}

const VeltoTheme::DynamicColor& primary()
{
    return SystemColors::label();
}

const VeltoTheme::DynamicColor& orange()
{
    static const VeltoTheme::DynamicColor color({1.0, 0.584, 0.0, 1}, {1.0, 0.624, 0.039, 1});
    return color;
}

// ---- Text ----

Text::Text(const QString& text, const QFont& font, const VeltoTheme::DynamicColor& color, QWidget* parent)
    : QLabel(parent)
    , m_color(color)
    , m_text(text)
{
    setFont(font);
    // Texts from the model and from engines are shown as they are, never as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The vertical Minimum policy makes the size hint the floor, so a layout does not squeeze the
    // label below the height of its text.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setSelectable(true);
    // The colour is not applied here. showEvent and changeEvent do that, once the widget has the
    // surroundings its colour is resolved against.
    refreshText();
}

// Without interaction QLabel ignores mouse presses, so they reach the parent widget.
void Text::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
}

void Text::setColor(const VeltoTheme::DynamicColor& color)
{
    m_color = color;
    refreshColor();
}

// Compares with the full text, since text() may return the shortened one.
void Text::setFullText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    refreshText();
}

void Text::setMaximumLines(int lines)
{
    if (lines == m_maximumLines)
        return;
    m_maximumLines = lines;
    refreshText();
}

// A limit of zero or less means no limit. Without a width the lines cannot be broken, so the full
// text stands until resizeEvent calls this again. Otherwise the text is laid out off screen with
// the label's font and width, and just as far as the last permitted line.
void Text::refreshText()
{
    if (m_maximumLines <= 0 || width() <= 0) {
        setText(m_text);
        return;
    }
    // Cut to the lines that fit, the last one ending in an ellipsis.
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int shownEnd = int(m_text.size());
    int lines = 0;
    bool cut = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width());
        if (++lines == m_maximumLines) {
            shownEnd = line.textStart() + line.textLength();
            // Text that ends exactly on the last permitted line is not cut and gets no ellipsis.
            cut = shownEnd < m_text.size();
            break;
        }
    }
    layout.endLayout();
    if (!cut) {
        setText(m_text);
        return;
    }
    const QString head = m_text.left(shownEnd).trimmed();
    // One character gives way to the ellipsis: with a limit of two lines, "alpha beta gamma"
    // broken after each word becomes "alpha bet…". The lower bound of zero covers a head that was
    // nothing but spaces.
    setText(head.left(std::max<qsizetype>(0, head.size() - 1)) + QChar(0x2026));
}

// setPalette sends a PaletteChange, which changeEvent turns into another call of this method. The
// flag ends that loop, and the comparison avoids a palette write that would change nothing.
void Text::refreshColor()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const QColor color = m_color.resolve(this);
    if (palette().color(QPalette::WindowText) != color) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color);
        p.setColor(QPalette::Text, color);
        setPalette(p);
    }
    m_refreshing = false;
}

void Text::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        refreshColor();
}

void Text::showEvent(QShowEvent* event)
{
    // Done before the first paint, so the label does not appear in a stale colour.
    refreshColor();
    QLabel::showEvent(event);
}

void Text::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Just the shortened text depends on the width; QLabel wraps an unlimited one by itself.
    if (m_maximumLines > 0)
        refreshText();
}

// ---- StreamingText ----

StreamingText::StreamingText(const QFont& font, const VeltoTheme::DynamicColor& color, QWidget* parent)
    : QTextEdit(parent)
    , m_color(color)
{
    setFont(font);
    document()->setDefaultFont(font);
    // Without a margin the document's height is the height of the text alone, which is what
    // heightForWidth reports.
    document()->setDocumentMargin(0);
    // Every appended piece would otherwise be recorded as an undo step for a text the user cannot
    // edit.
    document()->setUndoRedoEnabled(false);
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Asks the parent layout for space when the height in whole pixels changes. Text added within
    // the last line leaves the height alone, so most small pieces of a stream cause no layout
    // outside this widget.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, [this](const QSizeF& size) {
        const int height = int(std::ceil(size.height()));
        if (height != m_height) {
            m_height = height;
            updateGeometry();
        }
    });
    refreshColor();
}

void StreamingText::setFullText(const QString& text)
{
    if (text == m_text)
        return;
    // A text that continues the old one is appended: going from "Hel" to "Hello" inserts "lo".
    // This spares the earlier paragraphs a new layout, and the separate cursor does not clear a
    // selection made while text arrives. A text that differs earlier, or is shorter, replaces
    // everything.
    if (!m_text.isEmpty() && text.startsWith(m_text)) {
        QTextCursor end(document());
        end.movePosition(QTextCursor::End);
        end.insertText(text.mid(m_text.size()));
    } else {
        setPlainText(text);
    }
    m_text = text;
}

int StreamingText::heightForWidth(int width) const
{
    if (width <= 0)
        return m_height;
    if (qFuzzyCompare(document()->textWidth(), qreal(width)))
        return int(std::ceil(document()->size().height()));
    // Asked for another width than the one shown (a layout trying sizes, as it does for every
    // change): laying the whole text out again at that width is what this widget avoids, so the
    // height is estimated from the shown one. Once shown at that width the height is exact.
    const qreal shownWidth = document()->textWidth();
    if (shownWidth > 0) {
        const qreal lineHeight = QFontMetricsF(font()).lineSpacing();
        // Assumes that the text's area stays the same and adds a line for less favourable
        // wrapping. A text 100 high at width 300, asked for width 200 with a line spacing of 20,
        // gives 150 + 20 = 170.
        return int(std::ceil(document()->size().height() * shownWidth / width + lineHeight));
    }
    // The document has no width yet, so there is nothing to scale from. A copy is measured because
    // setting a width on the shown document would change its layout. The copy has no parent and is
    // freed on return.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(width);
    return int(std::ceil(copy->size().height()));
}

QSize StreamingText::sizeHint() const
{
    return QSize(QTextEdit::sizeHint().width(), heightForWidth(width()));
}

// Lets a layout narrow the widget freely. The height is still held by the size hint, because the
// vertical policy is Minimum.
QSize StreamingText::minimumSizeHint() const
{
    return QSize(0, 0);
}

void StreamingText::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    // The size hint's height depends on the width. By now the base class has laid the text out at
    // the new one, so the parent layout gets the exact height in place of the estimate.
    updateGeometry();
}

void StreamingText::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event goes on to the parent, so a scroll area around the card scrolls even
    // with the pointer over this text.
    event->ignore();
}

void StreamingText::refreshColor()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const QColor color = m_color.resolve(this);
    QPalette p = palette();
    // The base colour is checked too, since a palette set from outside could bring back an opaque
    // background and hide what lies behind the text.
    if (p.color(QPalette::Text) != color || p.color(QPalette::Base) != Qt::transparent) {
        p.setColor(QPalette::Text, color);
        p.setColor(QPalette::WindowText, color);
        p.setColor(QPalette::Base, Qt::transparent);
        setPalette(p);
    }
    m_refreshing = false;
}

void StreamingText::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        refreshColor();
}

// ---- Divider ----

Divider::Divider(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), VeltoTheme::hairline().resolve(this));
}

// ---- Surface ----

Surface::Surface(const VeltoTheme::DynamicColor& fill, double opacity, double cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_opacity(opacity)
    , m_cornerRadius(cornerRadius)
{
}

void Surface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    // Limits the radius to half the height, which gives round ends: a surface 20 high with a
    // radius of 16 is drawn with 10.
    const double radius = std::min(m_cornerRadius, area.height() / 2.0);
    QPainterPath path;
    path.addRoundedRect(area, radius, radius);
    painter.fillPath(path, VeltoTheme::withOpacity(m_fill.resolve(this), m_opacity));
}

// The label starts without a parent and is adopted by the surface when the layout takes it. With
// wrapping off and a fixed policy, the tag stays one line high and as wide as its text plus 6 on
// either side.
QWidget* tag(const QString& text, const QFont& font, const VeltoTheme::DynamicColor& textColor,
             const VeltoTheme::DynamicColor& fill, double opacity, double cornerRadius, QWidget* parent)
{
    auto* surface = new Surface(fill, opacity, cornerRadius, parent);
    auto* layout = new QHBoxLayout(surface);
    layout->setContentsMargins(6, 2, 6, 2);
    auto* label = new Text(text, font, textColor);
    label->setWordWrap(false);
    label->setSelectable(false);
    layout->addWidget(label);
    surface->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return surface;
}

// ---- Spinner ----

Spinner::Spinner(int side, QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setFixedSize(side, side);
    // Twelve steps of 80 ms make one turn in just under a second.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const double outer = width() / 2.0 - 1;
    const double inner = outer * 0.5;
    const QColor ink = secondary().resolve(this);
    for (int i = 0; i < 12; ++i) {
        QColor color = ink;
        // Opacity runs from 0.25 at the spoke numbered m_step up to 1.0 at the one before it: at
        // step 3, spoke 3 is faintest and spoke 2 strongest. Adding 12 keeps the remainder from
        // going negative when i is below m_step.
        color.setAlphaF(float(0.25 + 0.75 * ((i + 12 - m_step) % 12) / 11.0));
        QPen pen(color, std::max(1.5, width() / 10.0), Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        // Qt's y axis points down, so the negative angle numbers the spokes counterclockwise, and
        // the strong spoke travels that way as m_step grows.
        const double angle = -i * M_PI / 6.0;
        painter.drawLine(centre + QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                         centre + QPointF(std::cos(angle) * outer, std::sin(angle) * outer));
    }
}

// The timer runs just while the spinner is shown, so a hidden one causes no wakeups. The step is
// kept, and the turn resumes where it stopped.
void Spinner::showEvent(QShowEvent*)
{
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

// ---- Symbol ----

Symbol::Symbol(const QString& name, const QFont& font, const VeltoTheme::DynamicColor& color, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_font(font)
    , m_color(color)
{
    // The square takes the font's line height, rounded up, so a symbol lines up with text in the
    // same font.
    const int side = int(std::ceil(QFontMetricsF(font).height()));
    setFixedSize(side, side);
}

void Symbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // pixelSize() is -1 for a font sized in points, in which case the point size is used.
    VeltoSymbols::paintAt(painter, m_name, QRectF(rect()).center(), m_font.pixelSize() > 0 ? m_font.pixelSize() : m_font.pointSizeF(),
                          m_color.resolve(this), QFont::Weight(m_font.weight()));
}

} // namespace CardParts
#include "moc_SelectionCardParts.cpp"
