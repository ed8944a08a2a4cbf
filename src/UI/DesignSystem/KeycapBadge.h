#pragma once

#include <QWidget>

// A key-cap label that shows a shortcut ("⌃⇧V"), in the small fixed-width caption type on a
// muted rounded plate with a hairline edge.
class KeycapBadge : public QWidget {
    Q_OBJECT

public:
    explicit KeycapBadge(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
