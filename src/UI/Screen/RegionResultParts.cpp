/*
 * Builds the pieces that the result views assemble: dividers, header buttons, the panel column and
 * the text list. The factories return widgets for the caller to place in a layout, which then
 * gives them their parent. The list is a text edit that stores its rows and writes them into one
 * document as formatted blocks. Some colours are written into those blocks and others come from
 * the palette, so new rows and a palette change take the same route: colours first, then a full
 * rewrite of the document.
 */
#include "UI/Screen/RegionResultParts.h"

#include "UI/DesignSystem/FloatingPanelShell.h"
#include "UI/DesignSystem/SystemColors.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Localization.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace RegionResultParts {

namespace {

// Extra distance between the wrapped lines within one row; rowGap and bilingualGap below separate
// blocks instead.
constexpr double lineSpacing = 3;
constexpr int contentPadding = 14;
constexpr int rowGap = 10;
constexpr int bilingualGap = 4;

// A one-pixel strip that stretches across its layout. The colour is resolved at each paint rather
// than stored, so a repaint after an appearance change picks up the new one.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), VeltoTheme::hairline().resolve(this));
    }
};

} // namespace

QFont lineFont()
{
    return VeltoTypography::systemFont(14, QFont::Medium);
}

QFont calloutFont()
{
    return VeltoTypography::systemFont(12, QFont::Normal);
}

QWidget* makeDivider(QWidget* parent)
{
    return new Divider(parent);
}

VeltoButton* makeIconButton(bool active, const QString& symbol, QFont::Weight weight)
{
    auto* button = new VeltoButton(IconButtonStyle{active, 26, 6});
    button->setSymbol(symbol);
    button->setLabelFont(VeltoTypography::systemFont(11, weight));
    // Without focus on click, pressing a header button leaves the keyboard focus where it was, for
    // instance in the list with its selection.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

VeltoButton* makeCloseButton(std::function<void()> onClose)
{
    VeltoButton* button = makeIconButton(false, QStringLiteral("xmark"), QFont::DemiBold);
    button->setToolTip(L("Close results overlay"));
    // The callback moves into the connection and lives as long as the button does. An empty
    // function is accepted and makes the click do nothing.
    QObject::connect(button, &QAbstractButton::clicked, button, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    return button;
}

// `view` must not have a layout yet, since a widget takes only one. The nesting runs from view to
// shell to content to column; margins and spacing are zero throughout, so each part added to the
// column sets its own.
QVBoxLayout* makePanelColumn(QWidget* view, int cornerRadius)
{
    auto* outer = new QVBoxLayout(view);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* shell = new FloatingPanelShell(cornerRadius);
    outer->addWidget(shell);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    shell->setContent(content);
    return column;
}

namespace {

// The list keeps its rows so it can draw them again in the colours of a new appearance.
class ResultListView : public QTextEdit {
public:
    void showRows(const QList<Row>& rows)
    {
        m_rows = rows;
        // Must come before fill(), which resolves the secondary text colour for the same
        // appearance.
        applyColours();
        fill();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QTextEdit::changeEvent(event);
        // setPalette() in applyColours() sends a PaletteChange back here before it returns. The
        // flag makes that nested event stop at the base class; otherwise it would apply the
        // colours again and again.
        if (event->type() == QEvent::PaletteChange && !m_applying) {
            applyColours();
            fill();
        }
    }

private:
    void applyColours()
    {
        m_applying = true;
        QPalette colours = palette();
        // A transparent base lets the panel shell show through behind the text.
        colours.setColor(QPalette::Base, Qt::transparent);
        colours.setColor(QPalette::Text, VeltoTheme::textPrimary().resolve(this));
        // The rule between rows is drawn in the palette's dark colour.
        colours.setColor(QPalette::Dark, VeltoTheme::hairline().resolve(this));
        setPalette(colours);
        m_applying = false;
    }

    void fill();

    // Kept because the dimmed colour is fixed in the document's character formats when they are
    // written, so a new palette alone would not change it.
    QList<Row> m_rows;
    bool m_applying = false;
};

} // namespace

QTextEdit* makeListView()
{
    auto* view = new ResultListView;
    view->setObjectName(QStringLiteral("resultText"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setAutoFillBackground(false);
    // The viewport is a widget of its own and paints the area behind the text, so it needs the
    // setting as well as the view.
    view->viewport()->setAutoFillBackground(false);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    view->showRows({});
    return view;
}

void fillRows(QTextEdit* view, const QList<Row>& rows)
{
    // A text edit that did not come from makeListView() is left unchanged, as is a null `view`.
    if (auto* list = dynamic_cast<ResultListView*>(view))
        list->showRows(rows);
}

void ResultListView::fill()
{
    const QList<Row>& rows = m_rows;
    QTextEdit* view = this;
    QTextDocument* document = view->document();
    document->clear();
    document->setDefaultFont(lineFont());
    document->setDocumentMargin(contentPadding);
    const QColor secondary = VeltoTheme::textSecondary().resolve(view);
    QTextCursor cursor(document);
    bool first = true;
    // A cleared document still holds one empty block. The first call formats that block and later
    // calls insert new ones; inserting from the start would leave a blank line on top.
    auto startBlock = [&](const QTextBlockFormat& format, const QTextCharFormat& chars) {
        if (first) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(chars);
            cursor.setCharFormat(chars);
            first = false;
        } else {
            cursor.insertBlock(format, chars);
        }
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const Row& row = rows.at(i);
        const bool last = i + 1 == rows.size();
        // The gap below a row: the list's spacing, split around a divider when there is one.
        const double gapAfter = last ? 0 : (row.dividerAfter ? rowGap / 2.0 : rowGap);
        if (row.secondary) {
            QTextBlockFormat format;
            // With a primary line to follow, only the small gap of 4 separates the two halves;
            // without one, this block ends the row and takes the full gap.
            format.setBottomMargin(row.primary ? bilingualGap : gapAfter);
            QTextCharFormat chars;
            chars.setFont(calloutFont());
            chars.setForeground(secondary);
            startBlock(format, chars);
            cursor.insertText(*row.secondary, chars);
        }
        if (row.primary) {
            QTextBlockFormat format;
            if (row.spaced)
                format.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
            format.setBottomMargin(gapAfter);
            QTextCharFormat chars;
            // No foreground is set here, so the text takes the palette's Text colour from
            // applyColours().
            chars.setFont(lineFont());
            startBlock(format, chars);
            cursor.insertText(*row.primary, chars);
        }
        // The rule is an empty block of its own. With a rowGap of 10, the row above leaves 5 below
        // itself and this block leaves 5 more, so a divided pair is spaced about like an undivided
        // one. The last row gets no rule, even if it asks for one.
        if (row.dividerAfter && !last) {
            QTextBlockFormat rule;
            rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
            rule.setBottomMargin(rowGap / 2.0);
            QTextCharFormat tiny;
            // An empty block is still as high as its font, so a one-point font keeps the rule from
            // adding a whole line of height.
            tiny.setFontPointSize(1);
            startBlock(rule, tiny);
        }
    }
    // Scrolls back to the top and drops any selection, also when the rewrite came from a palette
    // change.
    view->moveCursor(QTextCursor::Start);
}

QList<Row> lineRows(const QStringList& lines)
{
    QList<Row> rows;
    for (const QString& line : lines)
        rows.append(Row{std::nullopt, line, true, false});
    return rows;
}

QList<Row> payloadRows(const QStringList& payloads)
{
    QList<Row> rows;
    // Three payloads get dividers after the first and the second; the last has nothing to be
    // separated from.
    for (qsizetype i = 0; i < payloads.size(); ++i)
        rows.append(Row{std::nullopt, payloads.at(i), false, i + 1 < payloads.size()});
    return rows;
}

} // namespace RegionResultParts
