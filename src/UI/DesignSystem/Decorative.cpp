/*
 * Hides marked widgets from assistive technologies through a Qt accessibility factory. Marking
 * sets a dynamic property on the widget; when Qt asks for an accessible interface, the factory
 * reads that property and answers with one that reports no role, no text and an invisible state.
 */
#include "UI/DesignSystem/Decorative.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* decorativeProperty = "veltoDecorative";

class DecorativeAccessible final : public QAccessibleWidget {
public:
    explicit DecorativeAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }

    QString text(QAccessible::Text) const override { return QString(); }
};

QAccessibleInterface* decorativeFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && isDecorative(widget))
        return new DecorativeAccessible(widget);
    // Null means this factory has no answer, so Qt goes on to its other factories and unmarked
    // widgets keep their usual interface.
    return nullptr;
}

} // namespace

void markDecorative(QWidget* widget)
{
    // The static initialiser runs once, so the factory is installed with the first mark and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(decorativeFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(decorativeProperty, true);
}

bool isDecorative(const QWidget* widget)
{
    return widget && widget->property(decorativeProperty).toBool();
}
