#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QTextEdit;
class QVBoxLayout;
class VeltoButton;

// The pieces the region result views share: the rules between their parts, the header's icon
// buttons and the scrolling list, which holds every row in one document so a selection can run
// across rows.
namespace RegionResultParts {

// One entry of a result list. `secondary` is drawn small and dimmed above `primary`; either may
// be absent (a bilingual row whose other side has no line at that index).
struct Row {
    std::optional<QString> secondary;
    std::optional<QString> primary;
    // The primary text with the extra line spacing of a line row (payload rows have none).
    bool spaced = true;
    bool dividerAfter = false;

    bool operator==(const Row&) const = default;
};

// A one-point rule between the header, the list and the footer.
QWidget* makeDivider(QWidget* parent = nullptr);
// A 26-point square symbol button of the header.
VeltoButton* makeIconButton(bool active, const QString& symbol, QFont::Weight weight);
// The header's close button ("Close results overlay"), calling `onClose` when clicked.
VeltoButton* makeCloseButton(std::function<void()> onClose);
// Fills `view` with the rounded panel shell and returns the empty column inside it, where the
// header, the list and the footer go.
QVBoxLayout* makePanelColumn(QWidget* view, int cornerRadius);
// The read-only, selectable list area.
QTextEdit* makeListView();
// Replaces the list's contents with `rows`, each as given: a line that looks like markup stays
// text. The list keeps them and draws them again when the appearance changes.
void fillRows(QTextEdit* view, const QList<Row>& rows);
// Plain lines as rows of the given kind.
QList<Row> lineRows(const QStringList& lines);
QList<Row> payloadRows(const QStringList& payloads);

// The text of a row's primary line, and of its secondary line.
QFont lineFont();
QFont calloutFont();

} // namespace RegionResultParts
