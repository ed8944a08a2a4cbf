#pragma once

#include <QScrollArea>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class VeltoCard;
class VeltoText;

// The scrolling page of a settings tab: a column of sections at most 760 wide with 24 around
// it, centred in a wider window, on the canvas colour.
class VeltoSettingsPage : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int maximumColumnWidth = 760;
    static constexpr int inset = 24;
    static constexpr int sectionSpacing = 20;

    explicit VeltoSettingsPage(QWidget* parent = nullptr);

    // Adds a section (or any view: a banner, a heading) below the others.
    void addSection(QWidget* section);
    // The column that holds the sections.
    QWidget* column() const { return m_column; }

private:
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
};

// A group of rows on a card, under a title when it has one.
class VeltoSettingsSection : public QWidget {
    Q_OBJECT

public:
    // An empty title shows no title line: the card starts at the top.
    explicit VeltoSettingsSection(const QString& title = QString(), QWidget* parent = nullptr);

    void addRow(QWidget* row);

    QString title() const { return m_title; }
    // The title line, or nullptr when there is none.
    VeltoText* titleView() const { return m_titleView; }
    VeltoCard* card() const { return m_card; }

private:
    QString m_title;
    VeltoText* m_titleView = nullptr;
    VeltoCard* m_card;
    QVBoxLayout* m_rows;
};

// One setting: a title, an optional explanation below it, and the control at the trailing edge.
// With an explanation (even an empty one) the control lines up with the top of the title;
// without one it is centred beside the title. Long titles wrap; the control keeps its width.
class VeltoSettingsRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumRowHeight = 28;

    VeltoSettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* trailing,
                     QWidget* parent = nullptr);

    VeltoText* titleView() const { return m_titleView; }
    // The explanation line, or nullptr when there is none (absent or empty).
    VeltoText* subtitleView() const { return m_subtitleView; }
    QWidget* trailing() const { return m_trailing; }
    // Qt::AlignTop with an explanation, Qt::AlignVCenter without.
    Qt::Alignment controlAlignment() const { return m_alignment; }

private:
    VeltoText* m_titleView;
    VeltoText* m_subtitleView = nullptr;
    QWidget* m_trailing;
    Qt::Alignment m_alignment;
};
