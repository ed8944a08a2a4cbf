/*
 * Lays out, measures and paints the rows of the clipboard list, and decodes the pictures they
 * show. The delegate reads records straight from the model's items(), so sizeHint and paint both
 * start from the record at the index's row and take the selection from the UI state. Both ask
 * showsPreview first, which keeps a row's measured height and its drawing in step; a text row then
 * goes through rowLines to visibleLines. A missing picture is queued from paint, read on a worker
 * and stored back on the delegate's thread, after which the ready callback runs.
 */
#include "UI/Clipboard/ClipboardRecordList.h"

#include "App/Clipboard/ClipboardHistoryStore.h"
#include "UI/Clipboard/ClipboardHistoryUIState.h"
#include "UI/DesignSystem/RoundedShape.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "Util/Text/Graphemes.h"

#include <QAbstractItemView>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The vertical insets count twice in a row's height. The horizontal sizes enter both textWidth and
// paint, which must agree.
constexpr double horizontalInset = 10;
constexpr double textRowInset = 8;
constexpr double imageRowInset = 6;
constexpr double iconSide = 22;
constexpr double spacing = 10;
constexpr double pinSize = 10;
constexpr double textPoints = 14;
// Bytes of decoded previews kept; a preview is at most 260 × 110 points.
constexpr int previewCacheKilobytes = 16 * 1024;
// Rows whose lines are kept for painting: a few screens' worth.
constexpr int linesCacheRows = 400;

// The selected weight is heavier, so the same text may wrap differently; lines and heights are
// therefore kept apart by selection.
QFont rowFont(bool selected)
{
    return VeltoTypography::systemFont(textPoints, selected ? QFont::Medium : QFont::Normal);
}

// The application's ratio is the highest among the screens, so a preview decoded with it is sharp
// on each of them.
double devicePixelRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

} // namespace

namespace ClipboardRowLayout {

QSizeF previewSize(const QSizeF& size)
{
    // A record without a known size gets the full 260 × 110 box. A 1920 × 1080 picture is limited
    // by its height and becomes about 195.6 × 110.
    if (size.width() <= 0 || size.height() <= 0)
        return {previewMaxWidth, previewMaxHeight};
    return size.scaled(QSizeF(previewMaxWidth, previewMaxHeight), Qt::KeepAspectRatio);
}

QStringList visibleLines(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    // Never more characters than two lines of the narrowest glyphs hold: the rest of a long
    // text is neither measured nor laid out.
    const int reach = int(maximumLines * width / std::max(1.0, metrics.horizontalAdvance(QLatin1Char('i')))) + 2;
    // With a width of 316 and an "i" 4 wide, reach is 2 × 316 / 4 + 2 = 160 characters. A text cut
    // here is known to go on, even if the part kept fits in two lines.
    const bool cut = Graphemes::exceeds(text, reach);
    QString shown = cut ? Graphemes::prefix(text, reach) : text;
    // QTextLayout breaks at the Unicode line separator, not at a newline character. Dropping the
    // carriage return leaves a single break for a Windows line ending.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    shown.remove(QLatin1Char('\r'));

    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    // Lays out up to three lines, one more than is shown: a valid third line proves that text was
    // left over.
    while (lines.size() <= maximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();

    QStringList result;
    for (int i = 0; i < std::min<qsizetype>(lines.size(), maximumLines); ++i) {
        QString part = shown.mid(lines.at(i).textStart(), lines.at(i).textLength());
        part.remove(QChar::LineSeparator);
        result.append(part);
    }
    const bool more = cut || lines.size() > maximumLines;
    if (more && !result.isEmpty()) {
        // The last line gives up its end to the ellipsis, cut between characters.
        const QString& last = result.last();
        // The ellipsis is added before eliding: a short last line keeps its words and gains the
        // mark, a full one loses characters until the mark fits.
        result.last() = metrics.elidedText(last.trimmed() + QChar(0x2026), Qt::ElideRight, width);
    }
    // Blank lines at the end take no height, but one entry stays, so an empty text still gives its
    // row one line.
    while (!result.isEmpty() && result.last().isEmpty() && result.size() > 1)
        result.removeLast();
    if (result.isEmpty())
        result.append(QString());
    return result;
}

} // namespace ClipboardRowLayout

// ---- ClipboardRecordModel

void ClipboardRecordModel::setItems(const QList<ClipboardItem>& items)
{
    // The reset makes attached views drop their indexes and ask for the rows again, so the list
    // must change between these two calls.
    beginResetModel();
    m_items = items;
    endResetModel();
}

int ClipboardRecordModel::rowOf(const QString& id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

void ClipboardRecordModel::refresh(const QString& id)
{
    const int row = rowOf(id);
    // A record may have left the list while its preview was being decoded; it then has no row and
    // nothing is signalled.
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}

int ClipboardRecordModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant ClipboardRecordModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const ClipboardItem& item = m_items.at(index.row());
    // This role answers with the row number, not the record, which is read through items().
    if (role == itemRole)
        return QVariant::fromValue(index.row());
    // Text is cut to 200 characters so that a very long copy is not handed out whole; an image's
    // label is passed uncut.
    if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole)
        return item.kind == ClipboardItemKind::image ? item.text : Graphemes::prefix(item.text, 200);
    return {};
}

// ---- ClipboardRowDelegate

struct ClipboardRowDelegate::Decoded {
    // The id travels with the future because the record may be gone from the list when the result
    // is stored.
    QString id;
    QFuture<QImage> future;
};

ClipboardRowDelegate::ClipboardRowDelegate(ClipboardHistoryStore& store, ClipboardHistoryUIState& ui, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_store(store)
    , m_ui(ui)
{
    // Costs are in kilobytes, as in the inserts below. A full 260 × 110 preview at ratio 2 and 4
    // bytes a pixel costs 446, so about 36 of them fit.
    m_previews.setMaxCost(previewCacheKilobytes);
    m_lines.setMaxCost(linesCacheRows);
}

ClipboardRowDelegate::~ClipboardRowDelegate()
{
    // No worker outlives the delegate; the results still due are dropped.
    for (const auto& running : std::as_const(m_running))
        running->future.waitForFinished();
}

void ClipboardRowDelegate::setRowWidth(double width)
{
    if (qFuzzyCompare(width, m_rowWidth))
        return;
    m_rowWidth = width;
    // The keys do not contain the width, so both caches would go on returning values wrapped for
    // the old one. Previews stay, as their size does not depend on the row.
    m_lines.clear();
    m_textHeights.clear();
}

double ClipboardRowDelegate::textWidth(const ClipboardItem& item) const
{
    // At the default width this is 368 - 20 - 22 - 10 = 316, and 296 for a pinned record. The
    // floor of 20 keeps the layout working with a very narrow row.
    double width = m_rowWidth - 2 * horizontalInset - iconSide - spacing;
    if (item.isPinned)
        width -= pinSize + spacing;
    return std::max(20.0, width);
}

QString ClipboardRowDelegate::layoutKey(const ClipboardItem& item, bool selected)
{
    // Selection changes the font and the pin narrows the text, so each combination has its own
    // entry: id "a" gives "a/n" when plain and "a/sp" when selected and pinned.
    return item.id + (selected ? QLatin1String("/s") : QLatin1String("/n"))
        + (item.isPinned ? QLatin1String("p") : QLatin1String(""));
}

QStringList ClipboardRowDelegate::rowLines(const ClipboardItem& item, bool selected) const
{
    const QString key = layoutKey(item, selected);
    if (const QStringList* cached = m_lines.object(key))
        return *cached;
    const QStringList lines = ClipboardRowLayout::visibleLines(item.text, rowFont(selected), textWidth(item));
    // The cache owns the new list and may evict it later, so callers get a copy and not a
    // reference into the cache.
    m_lines.insert(key, new QStringList(lines));
    return lines;
}

bool ClipboardRowDelegate::showsPreview(const ClipboardItem& item) const
{
    // When this is false for an image, its row is measured and drawn as a text row with the
    // record's text. An id marked unreadable stays so for the delegate's life, which spares a
    // broken file from being read on every paint.
    return item.kind == ClipboardItemKind::image && item.imageFilename && !m_unreadable.contains(item.id)
        && m_store.imagePath(item).has_value();
}

std::optional<QImage> ClipboardRowDelegate::preview(const ClipboardItem& item) const
{
    if (const QImage* cached = m_previews.object(item.id))
        return *cached;
    // Also reached when the cache has evicted a picture, which is then read again.
    decode(item);
    return std::nullopt;
}

void ClipboardRowDelegate::decode(const ClipboardItem& item) const
{
    // A row repainted while its picture is being read must not queue a second job. The id is
    // marked only once a path is known, because only a finished job clears the mark.
    if (m_decoding.contains(item.id))
        return;
    const std::optional<QString> path = m_store.imagePath(item);
    if (!path)
        return;
    m_decoding.insert(item.id);
    // The ratio is read before the job starts, and the worker holds copies of it and the path, so
    // it touches nothing of the delegate.
    const double ratio = devicePixelRatio();
    auto job = std::make_shared<Decoded>();
    job->id = item.id;
    // Decoded at the preview's size: a screenshot of a large screen is never held whole.
    job->future = QtConcurrent::run([file = *path, ratio] {
        QImageReader reader(file);
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        if (full.isValid()) {
            // A 2560 × 1440 picture at ratio 2 is read at about 391 × 220. One of 4000 × 2 would
            // round to a height of 0, so each side is kept to at least one pixel.
            const QSizeF fitted = ClipboardRowLayout::previewSize(QSizeF(full)) * ratio;
            reader.setScaledSize(fitted.toSize().expandedTo(QSize(1, 1)));
        }
        QImage image = reader.read();
        if (!image.isNull())
            image.setDevicePixelRatio(ratio);
        return image;
    });
    m_running.append(job);
    auto* watcher = new QFutureWatcher<QImage>(const_cast<ClipboardRowDelegate*>(this));
    auto* self = const_cast<ClipboardRowDelegate*>(this);
    // Runs on the delegate's thread, so the caches need no lock. The result is stored before the
    // callback, so a row measured from there already gets its new height.
    connect(watcher, &QFutureWatcherBase::finished, self, [self, watcher, job] {
        watcher->deleteLater();
        if (!self->m_running.contains(job))
            return; // applied by waitForPreviews
        self->m_running.removeOne(job);
        self->m_decoding.remove(job->id);
        const QImage image = job->future.result();
        if (image.isNull()) {
            self->m_unreadable.insert(job->id);
        } else {
            self->m_previews.insert(job->id, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
        }
        if (self->m_previewReady)
            self->m_previewReady(job->id, image.isNull());
    });
    // Set after connecting, so that a job that ends quickly cannot finish unnoticed.
    watcher->setFuture(job->future);
}

void ClipboardRowDelegate::waitForPreviews()
{
    // Emptying m_running first means that a finished signal arriving later finds its job gone and
    // applies nothing twice.
    const QList<std::shared_ptr<Decoded>> running = std::exchange(m_running, {});
    for (const auto& job : running) {
        job->future.waitForFinished();
        m_decoding.remove(job->id);
        const QImage image = job->future.result();
        if (image.isNull())
            m_unreadable.insert(job->id);
        else
            m_previews.insert(job->id, new QImage(image), int(std::max<qsizetype>(1, image.sizeInBytes() / 1024)));
        if (m_previewReady)
            m_previewReady(job->id, image.isNull());
    }
}

QSize ClipboardRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const ClipboardRecordModel*>(index.model());
    if (!model || index.row() >= model->items().size())
        return {};
    const ClipboardItem& item = model->items().at(index.row());
    if (showsPreview(item)) {
        const QSizeF size = ClipboardRowLayout::previewSize(
            QSizeF(item.imageWidth.value_or(0), item.imageHeight.value_or(0)));
        // The icon starts 2 below the top, hence iconSide + 2. A preview 110 high gives 110 + 12 =
        // 122, and a very flat one still gives 24 + 12 = 36.
        const double height = std::max(std::ceil(size.height()), iconSide + 2) + 2 * imageRowInset;
        return QSize(int(m_rowWidth), int(height));
    }
    // A text row's height is kept per record and width: a list of thousands of records is laid
    // out again on every filter and selection, and only the first time shapes any text.
    const bool selected = m_ui.selectedItemID() == item.id;
    const QString key = layoutKey(item, selected);
    if (const auto known = m_textHeights.constFind(key); known != m_textHeights.cend())
        return QSize(int(m_rowWidth), *known);
    const qsizetype lines = rowLines(item, selected).size();
    const double lineHeight = QFontMetricsF(rowFont(selected)).lineSpacing();
    // With a line spacing of 17, one line gives 22 + 16 = 38, as the icon is taller, and two lines
    // give 34 + 16 = 50.
    const int height = int(std::ceil(std::max(lines * lineHeight, iconSide) + 2 * textRowInset));
    m_textHeights.insert(key, height);
    return QSize(int(m_rowWidth), height);
}

void ClipboardRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const ClipboardRecordModel*>(index.model());
    if (!model || index.row() >= model->items().size())
        return;
    const ClipboardItem& item = model->items().at(index.row());
    const QWidget* widget = option.widget;
    const bool selected = m_ui.selectedItemID() == item.id;
    const bool imageRow = item.kind == ClipboardItemKind::image;
    // Only a text row turns to solid accent with white text. An image row gets a faint tint, even
    // when it shows its label instead of a preview.
    const bool inverted = selected && !imageRow;
    const bool withPreview = showsPreview(item);
    const QColor accent = VeltoTheme::accent().resolve(widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(option.rect);
    if (inverted)
        painter->fillPath(RoundedShape::continuous(row, 10), accent);
    else if (selected)
        painter->fillPath(RoundedShape::continuous(row, 10), VeltoTheme::withOpacity(accent, 0.12));

    const double inset = imageRow ? imageRowInset : textRowInset;
    const QRectF content = row.adjusted(horizontalInset, inset, -horizontalInset, -inset);

    // The source application's icon.
    QRectF iconRect(content.left(), withPreview ? content.top() + 2 : content.center().y() - iconSide / 2, iconSide,
                    iconSide);
    // Records of no known application share one drawn icon; the store keeps the others.
    if (!item.sourceAppBundleID && m_anonymousIcon.isNull())
        m_anonymousIcon = m_store.appIcon(std::nullopt);
    const QImage icon = item.sourceAppBundleID ? m_store.appIcon(item.sourceAppBundleID) : m_anonymousIcon;
    if (!icon.isNull()) {
        // The inner save and restore confine the clip to the icon; otherwise the pin, text and
        // preview would be cut away.
        painter->save();
        painter->setClipPath(RoundedShape::continuous(iconRect, 5));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(iconRect, icon);
        painter->restore();
    }

    double right = content.right();
    if (item.isPinned) {
        const QPointF center(right - pinSize / 2, withPreview ? content.top() + pinSize / 2 + 2 : content.center().y());
        VeltoSymbols::paintAt(*painter, QStringLiteral("pin.fill"), center, pinSize,
                              inverted ? VeltoTheme::withOpacity(Qt::white, 0.9) : accent);
        right -= pinSize + spacing;
    }

    // What remains between left and right equals textWidth for a row of m_rowWidth, so the wrapped
    // lines fit: 42 to 358 at 368, or to 338 with a pin.
    const double left = iconRect.right() + spacing;
    if (withPreview) {
        // Taken from the recorded dimensions, as in sizeHint, so the frame has its final size
        // before the pixels arrive.
        const QSizeF size =
            ClipboardRowLayout::previewSize(QSizeF(item.imageWidth.value_or(0), item.imageHeight.value_or(0)));
        const QRectF target(left, content.top(), size.width(), size.height());
        const QPainterPath clip = RoundedShape::continuous(target, 8);
        // The shadow: black at 8 %, a point down.
        painter->fillPath(RoundedShape::continuous(target.translated(0, 1), 8), QColor(0, 0, 0, 20));
        if (const std::optional<QImage> image = preview(item)) {
            painter->save();
            painter->setClipPath(clip);
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(target, *image);
            painter->restore();
        } else {
            painter->fillPath(clip, VeltoTheme::surfaceMuted().resolve(widget));
        }
        if (selected) {
            painter->strokePath(RoundedShape::strokeInside(target, 8, 2), QPen(accent, 2));
        } else {
            painter->strokePath(RoundedShape::strokeInside(target, 8, 0.75),
                                QPen(VeltoTheme::withOpacity(VeltoTheme::textPrimary().resolve(widget), 0.12), 0.75));
        }
    } else {
        const QFont font = rowFont(selected);
        painter->setFont(font);
        painter->setPen(inverted ? QColor(Qt::white) : VeltoTheme::textPrimary().resolve(widget));
        const QStringList lines = rowLines(item, selected);
        const QFontMetricsF metrics(font);
        const double blockHeight = lines.size() * metrics.lineSpacing();
        // Two lines of spacing 17 make a block of 34 that starts 17 above the centre. Each is
        // drawn separately because the wrapping is already settled.
        double y = content.center().y() - blockHeight / 2;
        for (const QString& line : lines) {
            painter->drawText(QRectF(left, y, right - left, metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                              line);
            y += metrics.lineSpacing();
        }
    }
    painter->restore();
}
#include "moc_ClipboardRecordList.cpp"
