/*
 * Builds a scrolling settings page out of nested layouts: the page holds a canvas, the canvas a
 * centred column, the column sections, and a section a card with rows. The scroll area stretches
 * the canvas to its viewport, and CenteredColumnLayout then works out the column's width and, from
 * that, its height, so wrapped text makes the page taller instead of wider. Sections and rows are
 * appended through addSection() and addRow() and appear in call order. Within a row the title
 * gives way while the control keeps its width.
 */
#include "UI/DesignSystem/VeltoSettings.h"

#include "UI/DesignSystem/VeltoCard.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Holds the page's column: at most the maximum width, inset on every side, centred across the
// width it is given, as tall as the column's content at that width.
class CenteredColumnLayout final : public QLayout {
public:
    explicit CenteredColumnLayout(QWidget* parent)
        : QLayout(parent)
    {
        // The inset is added by the calculations below, so the layout's own margins stay at zero
        // and are not counted as well.
        setContentsMargins(0, 0, 0, 0);
    }
    ~CenteredColumnLayout() override { delete m_item; }

    // Holds a single item and owns it: adding another deletes the former item object, though not
    // the widget it stood for.
    void addItem(QLayoutItem* item) override
    {
        delete m_item;
        m_item = item;
    }
    int count() const override { return m_item ? 1 : 0; }
    QLayoutItem* itemAt(int index) const override { return index == 0 ? m_item : nullptr; }
    QLayoutItem* takeAt(int index) override
    {
        if (index != 0 || !m_item)
            return nullptr;
        // Ownership passes to the caller, so the member is cleared and the destructor will not
        // delete the item too.
        QLayoutItem* item = m_item;
        m_item = nullptr;
        return item;
    }

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return columnHeight(columnWidth(width)) + 2 * inset; }

    QSize sizeHint() const override
    {
        if (!m_item)
            return QSize(2 * inset, 2 * inset);
        // A column that would like 900 is held to 760, which makes the hint 760 + 2 * 24 = 808
        // wide.
        const int width = std::min(VeltoSettingsPage::maximumColumnWidth, m_item->sizeHint().width());
        return QSize(width + 2 * inset, columnHeight(width) + 2 * inset);
    }

    QSize minimumSize() const override
    {
        if (!m_item)
            return QSize(2 * inset, 2 * inset);
        const QSize min = m_item->minimumSize();
        return QSize(min.width() + 2 * inset, min.height() + 2 * inset);
    }

    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        if (!m_item)
            return;
        // A width of 1000 gives a column of 760 at x = 120, and a width of 600 gives 552 at x =
        // 24.
        const int width = columnWidth(rect.width());
        const int x = rect.x() + (rect.width() - width) / 2;
        m_item->setGeometry(QRect(x, rect.y() + inset, width, columnHeight(width)));
    }

private:
    static constexpr int inset = VeltoSettingsPage::inset;

    int columnWidth(int total) const
    {
        int width = std::min(VeltoSettingsPage::maximumColumnWidth, total - 2 * inset);
        // The content's minimum wins over both the maximum and the inset: with a minimum of 580 in
        // a width of 600 the column is 580 wide and only 10 remain on either side.
        if (m_item)
            width = std::max(width, m_item->minimumSize().width());
        return std::max(0, width);
    }

    int columnHeight(int width) const
    {
        if (!m_item)
            return 0;
        // -1 marks content whose height does not depend on its width; its size hint is used then.
        // Either way the height never falls below the content's minimum.
        const int hfw = m_item->hasHeightForWidth() ? m_item->heightForWidth(width) : -1;
        return std::max(hfw >= 0 ? hfw : m_item->sizeHint().height(), m_item->minimumSize().height());
    }

    QLayoutItem* m_item = nullptr;
};

// The scrolled surface of a page, painted in the canvas colour wherever the column is not.
class PageCanvas final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), VeltoTheme::canvas().resolve(this)); }
};

// Keeps a row's control at its own width however little room the row has; the title gives way.
class KeepWidthItem final : public QWidgetItem {
public:
    using QWidgetItem::QWidgetItem;
    QSize minimumSize() const override
    {
        QSize size = QWidgetItem::minimumSize();
        // A hidden control counts as empty and must not reserve its width.
        if (!isEmpty())
            size.setWidth(std::max(size.width(), sizeHint().width()));
        return size;
    }
};

} // namespace

VeltoSettingsPage::VeltoSettingsPage(QWidget* parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_columnLayout(new QVBoxLayout(m_column))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the canvas follow the viewport's width; at a fixed size the column could not be centred
    // or wrap again when the window is resized.
    setWidgetResizable(true);

    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(sectionSpacing);

    auto* canvas = new PageCanvas;
    auto* layout = new CenteredColumnLayout(canvas);
    // Column and canvas are created without a parent: addWidget() puts the column under the
    // canvas, and setWidget() hands the canvas to the scroll area, which then owns both.
    layout->addWidget(m_column);
    setWidget(canvas);
    viewport()->setAutoFillBackground(false);
}

void VeltoSettingsPage::addSection(QWidget* section)
{
    m_columnLayout->addWidget(section);
}

VeltoSettingsSection::VeltoSettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!title.isEmpty()) {
        m_titleView = new VeltoText(title, VeltoTypography::Role::SectionTitle, VeltoTheme::textSecondary());
        m_titleView->setContentsMargins(2, 0, 2, 0);
        column->addWidget(m_titleView);
    }
    auto* body = new QWidget;
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);
    // m_rows remains the layout of `body`, so rows added after the card is built still land inside
    // it.
    m_card = veltoCard(body, 16, 12);
    column->addWidget(m_card);
}

void VeltoSettingsSection::addRow(QWidget* row)
{
    m_rows->addWidget(row);
}

VeltoSettingsRow::VeltoSettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* trailing,
                                   QWidget* parent)
    : QWidget(parent)
    , m_titleView(new VeltoText(title, VeltoTypography::Role::Body, VeltoTheme::textPrimary()))
    , m_trailing(trailing)
    , m_alignment(subtitle ? Qt::AlignTop : Qt::AlignVCenter)
{
    auto* content = new QWidget(this);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    auto* texts = new QWidget(content);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(3);
    textColumn->addWidget(m_titleView);
    if (subtitle && !subtitle->isEmpty()) {
        m_subtitleView = new VeltoText(*subtitle, VeltoTypography::Role::Caption, VeltoTheme::textSecondary());
        m_subtitleView->setLineSpacing(3);
        textColumn->addWidget(m_subtitleView);
    }
    // The texts take the room they want first; the control keeps its width after a gap of 12.
    row->addWidget(texts, 1, m_alignment);
    row->addSpacerItem(new QSpacerItem(12, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (trailing) {
        // addWidget() is called for its side effect of making the control a child of the row's
        // content, which addItem() does not do. Its plain layout item is then removed, leaving the
        // widget in place, and replaced by one that holds the control's width.
        row->addWidget(trailing);
        delete row->takeAt(row->count() - 1);
        auto* item = new KeepWidthItem(trailing);
        item->setAlignment(m_alignment);
        row->addItem(item);
    }

    // The row is at least 28 high, its content centred within that height.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Content 20 high in a row of 28 gets 4 above and 4 below; taller content makes the row grow.
    outer->addWidget(content, 0, Qt::AlignVCenter);
    setMinimumHeight(minimumRowHeight);
}
#include "moc_VeltoSettings.cpp"
