#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <utility>

class QHBoxLayout;
class QVariantAnimation;

// A segmented picker over a list of choices. The choice lives with the caller: the control
// shows the value it is given and reports every press (pressing the chosen segment reports the
// same value again). Segments share the width equally, or each takes its label's width.
class VeltoSegmentedControl : public QWidget {
    Q_OBJECT

public:
    using TitleFunction = std::function<QString(const QVariant&)>;

    static constexpr double minimumScaleFactor = 0.88;

    // `options` in display order, each identified by its value; `title` gives each its label,
    // shown as given (callers pass it already localised).
    VeltoSegmentedControl(QVariantList options, QVariant selection, TitleFunction title, bool compact = false,
                          bool equalWidth = false, QWidget* parent = nullptr);

    QVariantList options() const { return m_options; }
    QVariant selection() const { return m_selection; }
    // Shows another value as chosen (the caller's state changed); reports nothing.
    void setSelection(const QVariant& value);

    bool isCompact() const { return m_compact; }
    bool isEqualWidth() const { return m_equalWidth; }

    int count() const { return int(m_segments.size()); }
    QAbstractButton* segment(int index) const;
    QString titleOf(int index) const;

    // A label fitted to `room`: first the font shrinks, down to the minimum scale factor, then
    // the text is cut with an ellipsis.
    static std::pair<QFont, QString> fitLabel(const QFont& font, const QString& title, double room);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A segment was pressed: the caller stores `value` as its choice.
    void selectionChanged(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Segment;
    void press(int index);
    int indexOf(const QVariant& value) const;
    // How far segment `index` shows the chosen look, 0 to 1 (between while a press eases in).
    double chosenAmount(int index) const;

    QVariantList m_options;
    QVariant m_selection;
    TitleFunction m_title;
    bool m_compact;
    bool m_equalWidth;
    QList<Segment*> m_segments;
    QHBoxLayout* m_layout;
    int m_previous = -1;
    double m_progress = 1.0;
    QVariantAnimation* m_animation;
};
