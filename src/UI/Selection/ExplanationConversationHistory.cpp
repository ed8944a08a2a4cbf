/*
 * Shows the turns of a card's conversation as bubbles, each with its pictures and text, and the
 * line shown while an answer is on its way. The model's signals lead to refresh(), which compares
 * turn ids: a changed list goes to syncRows(), which keeps the matching first rows, and an
 * unchanged one only has its texts updated. While a reply streams in, a single-shot timer gathers
 * its pieces so they are shown together. m_shown mirrors the rows on screen in conversation order,
 * and each row remembers how far its text was measured, so that a growing reply is not measured
 * from the start each time. The strip and thumbnail defined here serve the composer's pending
 * pictures as well.
 */
#include "UI/Selection/ExplanationConversationHistory.h"

#include "Platform/ImageFiles.h"
#include "Translate/Assistant/ExplanationMessage.h"
#include "UI/DesignSystem/SystemTextStyles.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/Selection/SelectionCardModel.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Selection/SelectionCardView.h"
#include "Util/Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace CardParts;

// Puts a row of fixed height into a scroll area without visible bars, so a row wider than the card
// is clipped instead of widening it. The scroll area takes ownership of the content; the caller
// must place the returned area.
QScrollArea* conversationStrip(QWidget* content, int height)
{
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(false);
    scroller->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    // With resizing off the content keeps its own size, so it is fitted to its children before it
    // goes in.
    content->adjustSize();
    scroller->setWidget(content);
    // setWidget() turns the fill on; the strip lies on what is behind it.
    content->setAutoFillBackground(false);
    scroller->setFixedHeight(height);
    scroller->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return scroller;
}

// ---- Thumbnails ----

ConversationThumbnail::ConversationThumbnail(const ExplanationAttachment& attachment, QSize size, double cornerRadius,
                                             QWidget* parent)
    : QWidget(parent)
    , m_data(attachment.data)
    , m_cornerRadius(cornerRadius)
{
    // Already small (the stored JPEG is at most 1600 pixels); scaled once more for the frame.
    m_image = Platform::readImageData(attachment.data, 2 * std::max(size.width(), size.height()));
    setToolTip(attachment.name);
    // Data that cannot be decoded leaves a hidden widget of no size. Callers can ask hasImage()
    // and drop it, as makeRow() does.
    if (m_image.isNull()) {
        setFixedSize(0, 0);
        hide();
    } else {
        setFixedSize(size);
    }
}

// Only the small picture is kept decoded. The full one is decoded from the stored data on each
// call, which costs time but no lasting memory.
QImage ConversationThumbnail::fullImage() const
{
    return Platform::readImageData(m_data);
}

// The check for a null image also keeps the scale below from dividing by zero.
void ConversationThumbnail::paintEvent(QPaintEvent*)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    // Fill the frame: scale until both sides cover it and cut the overflow evenly.
    const QSizeF frame = size();
    // The larger ratio wins. For a 132 by 66 image in a 66 by 50 frame the ratios are 0.5 and
    // about 0.76, so it is drawn 100 by 50 starting at x = -17, and 17 pixels are cut on each
    // side.
    const double scale = std::max(frame.width() / m_image.width(), frame.height() / m_image.height());
    const QSizeF drawn(m_image.width() * scale, m_image.height() * scale);
    const QRectF target((frame.width() - drawn.width()) / 2, (frame.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    painter.drawImage(target, m_image);
}

// ---- History ----

ExplanationConversationHistory::ExplanationConversationHistory(std::shared_ptr<SelectionCardModel> model,
                                                               QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
{
    // The heading, hint, rows and answering line are built once. Only the contents of m_rows come
    // and go later, and the closing refresh() fills in the hint and the first rows.
    setObjectName(QStringLiteral("conversationHistory"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new Divider);
    m_heading = new Text(L("Continue the conversation"),
                         SystemTextStyles::weighted(SystemTextStyles::caption(), QFont::Medium), VeltoTheme::accent());
    m_heading->setSelectable(false);
    column->addWidget(m_heading);
    m_hint = new Text(QString(), SystemTextStyles::caption(), secondary());
    m_hint->setObjectName(QStringLiteral("conversationHint"));
    m_hint->setSelectable(false);
    column->addWidget(m_hint);

    // The rows have a container of their own, so adding and removing turns does not disturb the
    // fixed parts above and below.
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    column->addWidget(rows);

    m_sendingRow = new QWidget;
    m_sendingRow->setObjectName(QStringLiteral("answeringInContext"));
    auto* sending = new QHBoxLayout(m_sendingRow);
    sending->setContentsMargins(0, 0, 0, 0);
    sending->setSpacing(7);
    sending->addWidget(new Spinner(12));
    auto* answering = new Text(L("Answering in context..."), SystemTextStyles::caption(), secondary());
    answering->setSelectable(false);
    sending->addWidget(answering, 1);
    column->addWidget(m_sendingRow);

    SelectionCardModel* m = m_model.get();
    // Limits how often a streaming reply is laid out. The timer is single-shot and refresh()
    // starts it only when idle, so a steady flow of pieces cannot keep putting the update off.
    m_streamRefresh = new QTimer(this);
    m_streamRefresh->setSingleShot(true);
    m_streamRefresh->setInterval(SelectionCardView::streamRefreshMs);
    connect(m_streamRefresh, &QTimer::timeout, this, &ExplanationConversationHistory::refreshTexts);
    for (auto signal : {&SelectionCardModel::conversationChanged, &SelectionCardModel::conversationSendingChanged})
        connect(m, signal, this, &ExplanationConversationHistory::refresh);
    refresh();
}

QList<QWidget*> ExplanationConversationHistory::bubbles() const
{
    QList<QWidget*> out;
    for (const Row& row : m_shown) {
        if (row.bubble)
            out.append(row.bubble);
    }
    return out;
}

CardParts::StreamingText* ExplanationConversationHistory::messageText(const QString& id) const
{
    for (const Row& row : m_shown) {
        if (row.id == id)
            return row.text;
    }
    return nullptr;
}

// The count rises with each fitBubble() call for the row, so a caller can tell whether a text was
// measured again. An unknown id gives 0.
int ExplanationConversationHistory::measurements(const QString& id) const
{
    for (const Row& row : m_shown) {
        if (row.id == id)
            return row.measurements;
    }
    return 0;
}

// Called from the thumbnail's menu handler, which captures only the thumbnail, so it must work
// without a history object.
void ExplanationConversationHistory::copyImage(const QImage& image)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
}

void ExplanationConversationHistory::refresh()
{
    const SelectionCardModel& m = *m_model;
    m_hint->setFullText(m.operation() == SelectionAction::summarize
                            ? L("You can continue to ask questions about this summary, or add screenshots or pictures "
                                "to add context.")
                            : L("You can continue to ask questions about this result, or add screenshots or pictures "
                                "to add context."));
    m_hint->setVisible(m.conversation().isEmpty());
    m_sendingRow->setVisible(m.conversationSending());

    const QList<ExplanationMessage>& conversation = m.conversation();
    // Turns are matched by id and position; texts are left out, since a changed text alone needs
    // no new row.
    bool sameTurns = conversation.size() == m_shown.size();
    for (qsizetype i = 0; sameTurns && i < conversation.size(); ++i)
        sameTurns = conversation[i].id == m_shown[i].id;
    if (!sameTurns) {
        // syncRows() ends by updating all texts, so a waiting timer run would have nothing left to
        // do.
        m_streamRefresh->stop();
        syncRows();
        return;
    }
    // The same turns: only a text can have changed (a reply streaming in). The reply's first
    // words show at once, later pieces together.
    const StreamingText* last = m_shown.isEmpty() ? nullptr : m_shown.last().text.data();
    // If the last row is still empty, the first piece is shown at once; with text already there,
    // later pieces wait for the timer. When sending ends, its signal brings control here with the
    // condition false, so the rest of the reply appears without waiting.
    if (m.conversationSending() && last && !last->fullText().isEmpty()) {
        if (!m_streamRefresh->isActive())
            m_streamRefresh->start();
        return;
    }
    refreshTexts();
}

// Reached from the timer, from refresh() and from syncRows(). Stopping the timer first drops a
// pending run that this one makes needless.
void ExplanationConversationHistory::refreshTexts()
{
    m_streamRefresh->stop();
    const QList<ExplanationMessage>& conversation = m_model->conversation();
    for (qsizetype i = 0; i < conversation.size() && i < m_shown.size(); ++i) {
        Row& row = m_shown[i];
        const QString& text = conversation[i].text;
        // Rows whose text is unchanged are skipped, so during streaming the finished turns are
        // neither laid out nor measured again.
        if (!row.text || row.text->fullText() == text)
            continue;
        row.text->setFullText(text);
        fitBubble(row, text);
    }
}

// Keeps the longest run of matching ids from the start and rebuilds what follows. With A, B, C
// shown and A, B, D in the model, kept is 2: the row of C goes and one for D is added. A different
// first id rebuilds every row.
void ExplanationConversationHistory::syncRows()
{
    const QList<ExplanationMessage>& conversation = m_model->conversation();
    qsizetype kept = 0;
    while (kept < m_shown.size() && kept < conversation.size() && m_shown[kept].id == conversation[kept].id)
        ++kept;
    // A turn taken back (a failed question) or a conversation started afresh: its rows go.
    while (m_shown.size() > kept) {
        const Row row = m_shown.takeLast();
        if (row.row) {
            // Taken out of the layout at once, so the new rows close up without waiting for the
            // deferred deletion.
            m_rows->removeWidget(row.row);
            row.row->deleteLater();
        }
    }
    for (qsizetype i = kept; i < conversation.size(); ++i) {
        Row row = makeRow(conversation[i]);
        m_rows->addWidget(row.row);
        m_shown.append(row);
    }
    // The kept turns may have changed their texts meanwhile.
    refreshTexts();
}

// Measures only what is new. After "ab\ncd", lastLineStart is 3 and the width of "ab" is stored;
// when the text grows to "ab\ncdef\ng", measuring resumes at "cdef" and ends with lastLineStart at
// 8. An empty text without pictures gives a maximum width of 1 + 22 + 4 = 27.
void ExplanationConversationHistory::fitBubble(Row& row, const QString& text)
{
    // A bubble is as wide as its longest line or its row of pictures, and never wider than its
    // row allows: the row's layout gives it the rest of the width up to this.
    ++row.measurements;
    // The stored progress holds only if the new text continues the measured one. Any other text is
    // measured from its beginning.
    if (row.measuredText.isEmpty() || !text.startsWith(row.measuredText)) {
        row.widestFinishedLine = 0;
        row.lastLineStart = 0;
    }
    // Must be the font makeRow() gives the text, or the measured widths would not fit what is
    // drawn.
    const QFontMetrics metrics(SystemTextStyles::callout());
    int widest = row.widestFinishedLine;
    qsizetype start = row.lastLineStart;
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const int width = metrics.horizontalAdvance(QStringView(text).mid(start, end < 0 ? -1 : end - start).toString());
        widest = std::max(widest, width);
        if (end < 0)
            break;
        // Reached only for lines closed by a line break. The last line may still grow, so its
        // width counts for this call but is not stored, and the next call measures it again in
        // full.
        row.widestFinishedLine = std::max(row.widestFinishedLine, width);
        start = end + 1;
    }
    row.lastLineStart = start;
    row.measuredText = text;
    // Three pictures need three widths and two gaps of 6. The gap must match the strip's spacing
    // in makeRow().
    if (row.thumbnails > 0) {
        const int strip = row.thumbnails * thumbnailSize.width() + (row.thumbnails - 1) * 6;
        widest = std::max(widest, strip);
    }
    // The padding, and a little room so the longest line does not wrap by a rounding.
    if (row.bubble)
        row.bubble->setMaximumWidth(std::max(widest, 1) + 2 * 11 + 4);
}

// Builds the widgets of one turn and returns them as a Row; the caller adds the row widget to the
// layout, which then owns it all.
ExplanationConversationHistory::Row ExplanationConversationHistory::makeRow(const ExplanationMessage& message)
{
    const bool user = message.role == ExplanationMessage::Role::user;
    auto* bubble = new Surface(user ? VeltoTheme::accent() : primary(), user ? 0.14 : 0.06, 10);
    bubble->setObjectName(user ? QStringLiteral("userBubble") : QStringLiteral("assistantBubble"));
    auto* content = new QVBoxLayout(bubble);
    // fitBubble() adds the side margins of 11 to the measured width, so the two must change
    // together.
    content->setContentsMargins(11, 8, 11, 8);
    content->setSpacing(7);

    if (!message.attachments.isEmpty()) {
        auto* strip = new QWidget;
        auto* thumbnails = new QHBoxLayout(strip);
        thumbnails->setContentsMargins(0, 0, 0, 0);
        thumbnails->setSpacing(6);
        for (const ExplanationAttachment& attachment : message.attachments) {
            auto* thumbnail = new ConversationThumbnail(attachment, thumbnailSize, 6);
            // An unreadable picture is left out altogether. The thumbnail has no parent yet, so it
            // is deleted on the spot.
            if (!thumbnail->hasImage()) {
                delete thumbnail;
                continue;
            }
            thumbnail->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(thumbnail, &QWidget::customContextMenuRequested, thumbnail, [thumbnail](const QPoint& at) {
                QMenu menu(thumbnail);
                QAction* copy = menu.addAction(L("Copy"));
                copy->setObjectName(QStringLiteral("copyImage"));
                // exec() waits for the choice and returns null when the menu is dismissed, so the
                // full picture is decoded only if Copy was chosen.
                if (menu.exec(thumbnail->mapToGlobal(at)) == copy)
                    copyImage(thumbnail->fullImage());
            });
            thumbnails->addWidget(thumbnail);
        }
        // If no picture could be read, the empty strip is thrown away, so it leaves no gap above
        // the text.
        if (thumbnails->count() > 0)
            content->addWidget(conversationStrip(strip, thumbnailSize.height()));
        else
            delete strip;
    }

    // A reply streaming in appends each piece to the text shown instead of laying the whole
    // reply out again.
    auto* text = new StreamingText(SystemTextStyles::callout(), primary());
    text->setFullText(message.text);
    text->setObjectName(QStringLiteral("messageText"));
    content->addWidget(text);
    Row shown;
    shown.id = message.id;
    shown.bubble = bubble;
    shown.text = text;
    // Counts the thumbnails really placed in the bubble, not the message's attachments, so skipped
    // pictures do not widen it. This must come before fitBubble(), which uses the count.
    shown.thumbnails = int(bubble->findChildren<ConversationThumbnail*>().size());
    fitBubble(shown, message.text);

    // The bubble takes the width first (up to its own), the gap what is left, at least 44.
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // The margin goes before a user's bubble and after a reply, which sets the two sides of the
    // conversation apart.
    if (user) {
        line->addSpacing(bubbleMargin);
        line->addStretch(0);
        line->addWidget(bubble, 1, Qt::AlignTop);
    } else {
        line->addWidget(bubble, 1, Qt::AlignTop);
        line->addStretch(0);
        line->addSpacing(bubbleMargin);
    }
    shown.row = row;
    return shown;
}
#include "moc_ExplanationConversationHistory.cpp"
