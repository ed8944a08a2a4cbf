#pragma once

#include "App/Clipboard/ClipboardItem.h"

#include <QAbstractListModel>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class ClipboardHistoryStore;
class ClipboardHistoryUIState;

// How a record's row is laid out. A row builds only what it shows: the text is cut to what its
// two lines hold (a copied text may run to 200,000 characters), and a picture is decoded at the
// size of its preview.
namespace ClipboardRowLayout {

constexpr double previewMaxWidth = 260;
constexpr double previewMaxHeight = 110;
constexpr int maximumLines = 2;

// A picture of `size` fitted into the preview's bounds (scaled up or down, aspect kept).
QSizeF previewSize(const QSizeF& size);
// The lines a text shows in `width` with `font`: at most two, the last one ending in "…" when
// more follows; cut only between characters.
QStringList visibleLines(const QString& text, const QFont& font, double width);

} // namespace ClipboardRowLayout

// The listed records as a model of one column; the selection lives in the UI state.
class ClipboardRecordModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { itemRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;
    void setItems(const QList<ClipboardItem>& items);
    const QList<ClipboardItem>& items() const { return m_items; }
    int rowOf(const QString& id) const;
    // Redraws the row of a record (its preview arrived).
    void refresh(const QString& id);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<ClipboardItem> m_items;
};

// Paints the rows: the source application's icon, the text or the picture's preview, the pin
// mark, and the selection. Previews are decoded on a worker at their drawn size and kept in a
// cache bounded by bytes; until one arrives its place is left free.
class ClipboardRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    ClipboardRowDelegate(ClipboardHistoryStore& store, ClipboardHistoryUIState& ui, QObject* parent = nullptr);
    ~ClipboardRowDelegate() override;

    // The width of a row; the panel never changes it.
    void setRowWidth(double width);
    // Called when a preview arrived or turned out unreadable (the row's height may change).
    void setPreviewReady(std::function<void(const QString& id, bool heightChanged)> ready)
    {
        m_previewReady = std::move(ready);
    }
    // Blocks until every preview asked for so far is decoded (tests, renders).
    void waitForPreviews();
    // Whether an image record shows its preview (false: its file cannot be read, the label shows).
    bool showsPreview(const ClipboardItem& item) const;
    // The text lines a row shows.
    QStringList rowLines(const ClipboardItem& item, bool selected) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Decoded;
    double textWidth(const ClipboardItem& item) const;
    // The preview if decoded; starts decoding it otherwise.
    std::optional<QImage> preview(const ClipboardItem& item) const;
    void decode(const ClipboardItem& item) const;

    ClipboardHistoryStore& m_store;
    ClipboardHistoryUIState& m_ui;
    double m_rowWidth = 368;
    mutable QCache<QString, QImage> m_previews;
    mutable QSet<QString> m_unreadable;
    mutable QSet<QString> m_decoding;
    mutable QList<std::shared_ptr<Decoded>> m_running;
    static QString layoutKey(const ClipboardItem& item, bool selected);
    // The lines of the rows drawn lately, and the height of every text row measured, by record,
    // selection and pin; both go when the width changes.
    mutable QCache<QString, QStringList> m_lines;
    mutable QHash<QString, int> m_textHeights;
    mutable QImage m_anonymousIcon;
    std::function<void(const QString& id, bool heightChanged)> m_previewReady;
};
