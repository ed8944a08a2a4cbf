/*
 * Assembles a floating panel for fixed lines of text: a header with drag strip, pin and close
 * button, then the list, then a footer with the copy button. The lines are handed over once, in
 * the constructor, to both the list and the copy button. Dragging and the pin button both go
 * through setPinned(), which updates the button and then tells the host.
 */
#include "UI/Screen/RegionResultView.h"

#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Screen/RegionResultParts.h"
#include "Util/Localization.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>



QFont RegionResultView::lineFont()
{
    return RegionResultParts::lineFont();
}

RegionResultView::RegionResultView(const QStringList& lines, const QString& title, const QString& icon,
                                   const QString& copyTitle, std::function<void()> onClose, bool isPinned,
                                   QWidget* parent)
    : QWidget(parent)
    , m_lines(lines)
    , m_title(title)
    , m_icon(icon)
    , m_pinned(isPinned)
    , m_onClose(std::move(onClose))
{
    QVBoxLayout* column = RegionResultParts::makePanelColumn(this, cornerRadius);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 8, 14, 8);
    header->setSpacing(8);
    // The strip can only pin, while the button below toggles. Repeated calls cost nothing, as
    // setPinned() returns early when the state is already set.
    m_dragArea = new FloatingPanelDragArea(title, icon, [this] { setPinned(true); });
    header->addWidget(m_dragArea, 1);
    m_pinButton = RegionResultParts::makeIconButton(false, QStringLiteral("pin"), QFont::Medium);
    connect(m_pinButton, &QAbstractButton::clicked, this, [this] { setPinned(!m_pinned); });
    header->addWidget(m_pinButton);
    // The wrapper is itself never empty, so makeCloseButton()'s own check always passes and the
    // test for a missing host callback has to be made here.
    m_closeButton = RegionResultParts::makeCloseButton([this] {
        if (m_onClose)
            m_onClose();
    });
    header->addWidget(m_closeButton);
    column->addLayout(header);
    column->addWidget(RegionResultParts::makeDivider());

    m_text = RegionResultParts::makeListView();
    RegionResultParts::fillRows(m_text, RegionResultParts::lineRows(lines));
    column->addWidget(m_text, 1);
    column->addWidget(RegionResultParts::makeDivider());

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 10, 14, 10);
    footer->addStretch(1);
    // The closure keeps its own copy of the lines, so producing the text does not depend on this
    // view.
    const QStringList copied = lines;
    m_copyButton = new CopyActionButton(copyTitle, L("Copied"), QStringLiteral("doc.on.doc"),
                                        CopyActionButton::Style::Bordered, VeltoTypography::systemFont(12, QFont::Normal),
                                        [copied] { return copied.join(QLatin1Char('\n')); });
    // With no lines there is nothing to copy, and the button stays visible but disabled.
    m_copyButton->setEnabled(!lines.isEmpty());
    footer->addWidget(m_copyButton);
    column->addLayout(footer);

    // The button was created with the unpinned look. This brings it in line with `isPinned`
    // without emitting pinnedChanged, as the starting state is not a change.
    updatePinButton();
}

void RegionResultView::setPinned(bool pinned)
{
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    // Done before the signal, so a listener finds the button and isPinned() in agreement.
    updatePinButton();
    Q_EMIT pinnedChanged(pinned);
}

void RegionResultView::updatePinButton()
{
    // The active state is part of the style value, so the whole style is set again, with the same
    // 26 and 6 that makeIconButton() uses.
    m_pinButton->setButtonStyle(IconButtonStyle{m_pinned, 26, 6});
    m_pinButton->setSymbol(m_pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    m_pinButton->setToolTip(m_pinned ? L("Pinned") : L("Pin floating panel"));
}
#include "moc_RegionResultView.cpp"
