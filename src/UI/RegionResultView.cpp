/*
 * Builds the card that lists result lines: a header with drag area, pin and close buttons, a
 * selectable read-only text, and a footer with the copy button. The lines are fixed at
 * construction and feed both the text and the copy button. Pinning, whether from the drag area or
 * the pin button, goes through one setter that updates the button and then signals the change.
 * Closing is left to the callback the owner supplies.
 */
#include "UI/RegionResultView.h"

#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/FloatingPanelDragArea.h"
#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// A one-point rule between the header, the list and the footer.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The colour is resolved at each paint instead of being kept, so a repaint picks up the
        // current theme.
        painter.fillRect(rect(), VeltoTheme::hairline().resolve(this));
    }
};

VeltoButton* iconButton(bool active, const QString& symbol, QFont::Weight weight)
{
    auto* button = new VeltoButton(MacIconButtonStyle{active, 26, 6});
    button->setSymbol(symbol);
    button->setLabelFont(VeltoTypography::systemFont(11, weight));
    // Without this, clicking a button would take the keyboard focus away from the text and its
    // selection.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The lines as paragraphs of one document, so a selection can run across them.
void fillDocument(QTextEdit* view, const QStringList& lines)
{
    QTextDocument* document = view->document();
    document->clear();
    document->setDefaultFont(RegionResultView::lineFont());
    document->setDocumentMargin(RegionResultView::contentPadding);
    QTextCursor cursor(document);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QTextBlockFormat format;
        // This distance applies between the wrapped rows inside one entry, while the bottom margin
        // below separates one entry from the next.
        format.setLineHeight(RegionResultView::lineSpacing, QTextBlockFormat::LineDistanceHeight);
        // The last entry gets no gap: with three lines, the first two carry the margin and the
        // third has 0, so nothing is added above the document's own margin.
        format.setBottomMargin(i + 1 < lines.size() ? RegionResultView::lineGap : 0);
        // A cleared document still holds one empty block. The first line reuses it; inserting a
        // block there would leave a blank paragraph at the top.
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        // Shown as given: a line that looks like markup stays text.
        cursor.insertText(lines.at(i));
    }
    // Puts the view's own cursor at the start, so a long result opens at its first line.
    view->moveCursor(QTextCursor::Start);
}

} // namespace

QFont RegionResultView::lineFont()
{
    return VeltoTypography::systemFont(textPointSize, QFont::Medium);
}

RegionResultView::RegionResultView(const QStringList& lines, const QString& title, const QString& icon,
                                   const QString& copyTitle, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_lines(lines)
    , m_title(title)
    , m_icon(icon)
    , m_onClose(std::move(onClose))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* shell = new FloatingPanelShell(cornerRadius);
    outer->addWidget(shell);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(14, 8, 14, 8);
    header->setSpacing(8);
    // The drag area's callback can only pin, and repeating it on a pinned panel has no effect. The
    // pin button next to it toggles.
    m_dragArea = new FloatingPanelDragArea(title, icon, [this] { setPinned(true); });
    header->addWidget(m_dragArea, 1);
    m_pinButton = iconButton(false, QStringLiteral("pin"), QFont::Medium);
    connect(m_pinButton, &QAbstractButton::clicked, this, [this] { setPinned(!m_pinned); });
    header->addWidget(m_pinButton);
    m_closeButton = iconButton(false, QStringLiteral("xmark"), QFont::DemiBold);
    m_closeButton->setToolTip(L("Close results overlay"));
    // The view neither hides nor deletes itself here; with an empty callback the click does
    // nothing.
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    header->addWidget(m_closeButton);
    column->addLayout(header);
    column->addWidget(new Divider);

    m_text = new QTextEdit;
    m_text->setObjectName(QStringLiteral("resultText"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // There is no horizontal scroll bar, so a long unbroken string such as a URL has to wrap
    // inside the word to stay readable.
    m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    m_text->setAutoFillBackground(false);
    // The viewport paints its own background, separate from the edit's; both stay unfilled and the
    // base colour is transparent, so the shell behind shows through.
    m_text->viewport()->setAutoFillBackground(false);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, VeltoTheme::textPrimary().resolve(this));
    m_text->setPalette(palette);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    fillDocument(m_text, lines);
    column->addWidget(m_text, 1);
    column->addWidget(new Divider);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(14, 10, 14, 10);
    footer->addStretch(1);
    // Captured by value, so the copy callback does not depend on this view. It joins every line
    // whatever is selected, without the breaks of on-screen wrapping: "a" and "b" become "a\nb".
    const QStringList copied = lines;
    m_copyButton = new CopyActionButton(copyTitle, L("Copied"), QStringLiteral("doc.on.doc"),
                                        CopyActionButton::Style::Bordered, VeltoTypography::systemFont(12, QFont::Normal),
                                        [copied] { return copied.join(QLatin1Char('\n')); });
    m_copyButton->setEnabled(!lines.isEmpty());
    footer->addWidget(m_copyButton);
    column->addLayout(footer);

    shell->setContent(content);
    // Gives the pin button its first tooltip, which it was created without.
    updatePinButton();
}

void RegionResultView::setPinned(bool pinned)
{
    // Only a real change passes, so a listener that answers the signal by setting the same value
    // again does not loop.
    if (m_pinned == pinned)
        return;
    m_pinned = pinned;
    // The button is brought up to date before the signal, so listeners find the state and its
    // display in agreement.
    updatePinButton();
    Q_EMIT pinnedChanged(pinned);
}

void RegionResultView::updatePinButton()
{
    m_pinButton->setButtonStyle(MacIconButtonStyle{m_pinned, 26, 6});
    m_pinButton->setSymbol(m_pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    m_pinButton->setToolTip(m_pinned ? L("pinned") : L("Pin floating panel"));
}
