/*
 * Places a small icon widget before a text and paints the symbol into it through an event filter.
 */
#include "UI/DesignSystem/VeltoSymbolLabel.h"

#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

VeltoSymbolLabel::VeltoSymbolLabel(const QString& symbol, VeltoText* text, const VeltoTheme::DynamicColor& color,
                                   QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_text(text)
    , m_color(color)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The text must not be null, and its line height is read only here. A height of 16.2 gives an
    // icon of 17, with 15 left for the symbol after the margin of 1.
    const int side = int(std::ceil(text->firstLineHeight()));
    m_icon = new QWidget(this);
    m_icon->setFixedSize(side, side);
    m_icon->installEventFilter(this);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
}

bool VeltoSymbolLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_icon && event->type() == QEvent::Paint) {
        QPainter painter(m_icon);
        painter.setRenderHint(QPainter::Antialiasing);
        VeltoSymbols::paint(painter, m_symbol, QRectF(m_icon->rect()).adjusted(1, 1, -1, -1), m_color.resolve(this));
        // Stops the event here, as the icon widget has nothing of its own to paint.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
#include "moc_VeltoSymbolLabel.cpp"
