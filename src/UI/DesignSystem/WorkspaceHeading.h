#pragma once

#include <QWidget>

// The lead paragraph of a workbench pane: a short gradient accent bar beside the subtitle, which
// wraps onto as many lines as it needs across the full width. The eyebrow and the title travel
// with the heading for its callers but are not drawn.
class WorkspaceHeading : public QWidget {
    Q_OBJECT

public:
    WorkspaceHeading(const QString& eyebrow, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    QString eyebrow() const { return m_eyebrow; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

    // Extra space between the subtitle's lines: 3 for Chinese, Japanese and Korean, else 2.
    static double lineSpacing(const QString& languageCode);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the subtitle out in `width` (the text column); returns its height.
    double layoutText(double width, class QTextLayout& layout) const;

    QString m_eyebrow;
    QString m_title;
    QString m_subtitle;
};
