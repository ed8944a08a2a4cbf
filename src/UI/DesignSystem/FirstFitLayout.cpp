/*
 * Chooses among child widgets by comparing their ideal widths with the width available, then sizes
 * the chosen one to the whole area. Resizes and layout requests lead to arrange(), which applies
 * the choice of arrangementFor(); the height queries use the same function, so the reported height
 * belongs to the arrangement that would be shown. The order of adding is the order of preference.
 */
#include "UI/DesignSystem/FirstFitLayout.h"

#include <QEvent>
#include <QResizeEvent>

namespace {

// What an arrangement asks for; a widget without a layout has no size hint, only its minimum.
QSize idealSize(const QWidget* arrangement)
{
    return arrangement->sizeHint().expandedTo(arrangement->minimumSize());
}

} // namespace

FirstFitLayout::FirstFitLayout(QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Parent layouts consult heightForWidth() only when the size policy announces it.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FirstFitLayout::addArrangement(QWidget* arrangement)
{
    // Null and repeated widgets are ignored; a second entry would also install the filter again.
    if (!arrangement || m_arrangements.contains(arrangement))
        return;
    arrangement->setParent(this);
    arrangement->hide();
    // A hidden arrangement tells no one that its ideal size changed; its layout's request does.
    arrangement->installEventFilter(this);
    m_arrangements.append(arrangement);
    arrange();
    updateGeometry();
}

QWidget* FirstFitLayout::arrangementFor(int width) const
{
    for (QWidget* arrangement : m_arrangements) {
        // With ideal widths 600, 400 and 250, a width of 450 picks the second; a width of 200 fits
        // none and falls through to the last.
        if (idealSize(arrangement).width() <= width)
            return arrangement;
    }
    return m_arrangements.isEmpty() ? nullptr : m_arrangements.last();
}

int FirstFitLayout::heightForWidth(int width) const
{
    const QWidget* chosen = arrangementFor(width);
    if (!chosen)
        return 0;
    return chosen->hasHeightForWidth() ? chosen->heightForWidth(width) : idealSize(chosen).height();
}

QSize FirstFitLayout::sizeHint() const
{
    if (m_arrangements.isEmpty())
        return {0, 0};
    const QSize ideal = idealSize(m_arrangements.first());
    return {ideal.width(), heightForWidth(ideal.width())};
}

QSize FirstFitLayout::minimumSizeHint() const
{
    if (m_arrangements.isEmpty())
        return {0, 0};
    const QWidget* last = m_arrangements.last();
    const int width = last->minimumSizeHint().expandedTo(last->minimumSize()).width();
    // The height is taken at the present width when that is larger than the minimum, so a wide
    // widget reports the height of the arrangement it shows there, not that of the narrowest one.
    return {width, heightForWidth(std::max(width, this->width()))};
}

void FirstFitLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

bool FirstFitLayout::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        arrange();
        updateGeometry();
    }
    return QWidget::event(event);
}

bool FirstFitLayout::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the request before the arrangement does, so the new choice is queued until
    // the arrangement has handled it. Using this as the context object drops the queued call if
    // the widget is destroyed first.
    if (event->type() == QEvent::LayoutRequest && m_arrangements.contains(static_cast<QWidget*>(watched)))
        QMetaObject::invokeMethod(this, [this] {
            arrange();
            updateGeometry();
        }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void FirstFitLayout::arrange()
{
    QWidget* chosen = arrangementFor(width());
    // The others are hidden before the chosen one is shown, so two arrangements are not visible
    // together.
    for (QWidget* arrangement : m_arrangements) {
        if (arrangement != chosen)
            arrangement->hide();
    }
    if (chosen) {
        chosen->setGeometry(0, 0, width(), height());
        chosen->show();
    }
    // Geometry is refreshed on each call, but the signal goes out only when the choice differs
    // from the last one.
    if (chosen != m_current) {
        m_current = chosen;
        updateGeometry();
        Q_EMIT arrangementChanged(chosen);
    }
}
#include "moc_FirstFitLayout.cpp"
