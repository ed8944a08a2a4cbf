#pragma once

#include <QList>
#include <QWidget>

// Shows the first of several arrangements of the same content whose ideal width fits the width
// it is given, and hides the others; when none fits, the last one. Only widths are compared:
// the height follows the arrangement shown. A pane gives it its arrangements from the widest to
// the narrowest, so a narrow window gets a narrower layout instead of a wider window.
class FirstFitLayout : public QWidget {
    Q_OBJECT

public:
    explicit FirstFitLayout(QWidget* parent = nullptr);

    // Takes the arrangement as a child, after the ones added before.
    void addArrangement(QWidget* arrangement);
    QList<QWidget*> arrangements() const { return m_arrangements; }

    // The arrangement chosen at `width`; none without arrangements.
    QWidget* arrangementFor(int width) const;
    // The one shown now.
    QWidget* current() const { return m_current; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The first arrangement's ideal size: the width at which nothing has to give.
    QSize sizeHint() const override;
    // As narrow as the last arrangement allows.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Another arrangement was shown.
    void arrangementChanged(QWidget* arrangement);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // An arrangement whose ideal size changed asks for the choice to be made again.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();

    QList<QWidget*> m_arrangements;
    QWidget* m_current = nullptr;
};
