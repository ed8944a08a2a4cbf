/*
 * Calls the factory twice, so each button exists once per arrangement and the copies not shown
 * stay alive. buttons() reads only the arrangement shown, and button() searches that list. A
 * resize can switch arrangements, so look a button up again rather than keep its pointer: state
 * set on one copy does not reach the other.
 */
#include "UI/Settings/SettingsActionLine.h"

#include <QAbstractButton>
#include <QBoxLayout>

namespace {

QWidget* arrangement(const QList<QAbstractButton*>& buttons, bool horizontal)
{
    auto* box = new QWidget;
    auto* layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(horizontal ? 10 : 8);
    for (QAbstractButton* button : buttons) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(button, 0, horizontal ? Qt::AlignVCenter : Qt::AlignLeft);
    }
    // Takes the spare width, which keeps the buttons together at the leading edge.
    if (horizontal)
        layout->addStretch(1);
    return box;
}

} // namespace

SettingsActionLine::SettingsActionLine(const std::function<QList<QAbstractButton*>()>& build, QWidget* parent)
    : FirstFitLayout(parent)
{
    addArrangement(arrangement(build(), true));
    addArrangement(arrangement(build(), false));
}

QList<QAbstractButton*> SettingsActionLine::buttons() const
{
    // With no arrangement current yet, the first one added, the horizontal, answers instead.
    QWidget* shown = current() ? current() : (arrangements().isEmpty() ? nullptr : arrangements().first());
    if (!shown)
        return {};
    return shown->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

QAbstractButton* SettingsActionLine::button(const QString& objectName) const
{
    for (QAbstractButton* button : buttons()) {
        if (button->objectName() == objectName)
            return button;
    }
    return nullptr;
}
#include "moc_SettingsActionLine.cpp"
