#pragma once

// The one-line texts and labelled buttons under a view that are drawn cut short at their present
// size: what a screenshot would show ending in an ellipsis. Texts made to yield (cut in the
// middle or at the start, such as key texts, paths and model names) are left out; a title is cut
// at its end, so that is what this finds.

#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoText.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QWidget>

namespace ElidedTitles {

inline bool cut(const VeltoText* text)
{
    if (text->text().isEmpty() || text->wrapping() || text->elideMode() != Qt::ElideRight)
        return false;
    return QFontMetricsF(text->textFont()).horizontalAdvance(text->text()) > text->contentsRect().width() + 0.5;
}

inline bool cut(const VeltoButton* button)
{
    return !button->text().isEmpty() && button->width() < button->sizeHint().width();
}

// The cut titles among the widgets of `root` that show now, each as its text.
inline QStringList under(const QWidget* root)
{
    QStringList found;
    for (const VeltoText* text : root->findChildren<VeltoText*>()) {
        if (text->isVisibleTo(root) && cut(text))
            found << text->text();
    }
    for (const VeltoButton* button : root->findChildren<VeltoButton*>()) {
        if (button->isVisibleTo(root) && cut(button))
            found << button->text();
    }
    return found;
}

} // namespace ElidedTitles
