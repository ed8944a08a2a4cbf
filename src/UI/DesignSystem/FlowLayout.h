#pragma once

#include <QLayout>
#include <QList>

// Children left to right at their own size, each moving to a new row when it no longer fits the
// width; rows are `spacing` apart both ways. Where a row of buttons would otherwise cut its
// titles, it takes a second row instead. Each row is aligned as a whole: left, centred, right,
// or justified (the free width shared out between its children, a lone child at the left).
class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 8,
                        Qt::Alignment rowAlignment = Qt::AlignLeft);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    // One row when there is room for it.
    QSize sizeHint() const override;
    // As wide as the widest child: every child keeps its whole size.
    QSize minimumSize() const override;

private:
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
    Qt::Alignment m_rowAlignment;
};
