// The AI pane's conversation card: the header, the message list and the composer.
#include "UI/Workbench/AIPane.h"

#include "App/AppSettings.h"
#include "Platform/ImageFiles.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "UI/DesignSystem/CopyActionButton.h"
#include "UI/DesignSystem/ImagePasteShortcut.h"
#include "UI/DesignSystem/VeltoButton.h"
#include "UI/DesignSystem/VeltoSymbols.h"
#include "UI/DesignSystem/VeltoText.h"
#include "UI/DesignSystem/VeltoTheme.h"
#include "UI/DesignSystem/VeltoTypography.h"
#include "UI/Selection/ExplanationConversationHistory.h"
#include "UI/Selection/SelectionCardParts.h"
#include "UI/Workbench/AIAssistantModel.h"
#include "Util/Localization.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The padding, side room, chip height and stack spacing are used by both MessageRow::arrange and
// AIConversationList::estimatedHeight. Changing one of those sums without the other makes
// estimates drift from built rows, and the list shifts as rows come into view.
constexpr int bubblePadding = 10;
constexpr int bubbleSideRoom = 36;
constexpr int stripSpacing = 6;
constexpr int chipHeight = 22;
constexpr int stackSpacing = 6;

// A message thumbnail whose context menu copies the picture.
class MessageThumbnail : public ConversationThumbnail {
public:
    using ConversationThumbnail::ConversationThumbnail;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        // exec blocks until the menu closes and returns null when it is dismissed, so leaving the
        // menu without a choice copies nothing.
        QMenu menu(this);
        QAction* copy = menu.addAction(L("Copy"));
        if (menu.exec(event->globalPos()) == copy)
            ExplanationConversationHistory::copyImage(fullImage());
    }
};

// One message: a bubble at the trailing side for the user, at the leading side for the assistant.
// It lays its pieces out itself, so its height for a width is known without a layout pass.
class MessageRow : public QWidget {
public:
    // The constructor creates the pieces and leaves all text, visibility and placement to
    // update(), which therefore has to come last. Some pieces are optional: m_strip stays null
    // without attachments and m_copy stays null for a user message, so later code tests both
    // before use.
    MessageRow(const ExplanationMessage& message, bool sending, QWidget* parent)
        : QWidget(parent)
        , m_user(message.role == ExplanationMessage::Role::user)
        , m_id(message.id)
    {
        setObjectName(QStringLiteral("aiMessage"));
        setProperty("messageID", message.id);
        if (!message.attachments.isEmpty()) {
            auto* strip = new QWidget;
            auto* row = new QHBoxLayout(strip);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(stripSpacing);
            for (const ExplanationAttachment& attachment : message.attachments)
                row->addWidget(new MessageThumbnail(attachment, AIPane::messageThumbnailSize, 8, strip));
            m_strip = conversationStrip(strip, AIPane::messageThumbnailSize.height());
            m_strip->setParent(this);
        }
        m_text = new CardParts::StreamingText(VeltoTypography::systemFont(13, QFont::Normal), VeltoTheme::textPrimary(),
                                              this);
        m_text->setObjectName(QStringLiteral("aiMessageText"));
        m_spinner = new CardParts::Spinner(14, this);
        if (!m_user) {
            const QString id = message.id;
            // The callback reads the text when it is invoked, not when the button is made, so a
            // reply that grew after the row was built is copied as it then stands.
            m_copy = new CopyActionButton(
                L("Copy"), L("Copied"), QStringLiteral("doc.on.doc"), CopyActionButton::Style::HoverChip,
                VeltoTypography::systemFont(11, QFont::Normal), [this] { return m_text->fullText(); }, this);
        }
        update(message.text, sending);
    }

    QString id() const { return m_id; }
    CardParts::StreamingText* text() const { return m_text; }

    // Shows the current text, or the spinner for an assistant message that is still empty while a
    // request runs. An empty reply with no request running gets neither spinner nor copy button.
    // Visibility is set before arrange(), which reads it to decide what takes up room. The name
    // hides QWidget::update, so the repaint has to be asked for with the qualified name.
    void update(const QString& text, bool sending)
    {
        m_text->setFullText(text);
        m_waiting = !m_user && text.isEmpty() && sending;
        m_text->setVisible(!m_waiting);
        m_spinner->setVisible(m_waiting);
        if (m_copy)
            m_copy->setVisible(!text.isEmpty());
        arrange(width(), true);
        QWidget::update();
    }

    // The row's height at `width`; with `apply` its pieces are placed too.
    int arrange(int width, bool apply)
    {
        // Example: a row 400 wide leaves 400 - 36 - 20 = 344 for content. A row 80 wide would
        // leave 24, so the floor of 40 applies and the bubble becomes 60 wide.
        const int available = std::max(40, width - bubbleSideRoom - 2 * bubblePadding);
        const int textWidth = std::min(AIPane::bubbleMaximumWidth, std::min(available, naturalTextWidth()));
        int contentWidth = textWidth;
        int y = bubblePadding;
        int stripHeight = 0;
        if (m_strip) {
            const int stripWidth = std::min(std::min(AIPane::bubbleMaximumWidth, available),
                                            m_strip->widget()->sizeHint().width());
            contentWidth = std::max(contentWidth, stripWidth);
            stripHeight = AIPane::messageThumbnailSize.height();
        }
        // isVisibleTo(this) asks whether the button would show once the row does. The list
        // measures a row before showing it, when isVisible() would still be false and the button's
        // height would be missed.
        if (m_copy && m_copy->isVisibleTo(this))
            contentWidth = std::max(contentWidth, m_copy->sizeHint().width());
        // The chip or the strip may have widened the content beyond the text, so the limit is
        // applied once more to the combined width.
        contentWidth = std::min(contentWidth, std::min(AIPane::bubbleMaximumWidth, available));
        // With only a spinner to show, the bubble shrinks around it: 14 + 20 = 34 wide and 10 + 18
        // + 10 = 38 high. estimatedHeight gives the same 38 for a message without text or
        // attachments.
        if (m_waiting && !m_strip)
            contentWidth = 14;
        const int bubbleWidth = contentWidth + 2 * bubblePadding;
        // A user bubble is pushed to the right edge. The lower bound keeps its left side inside
        // the row when the bubble is wider than the row.
        const int left = m_user ? std::max(0, width - bubbleWidth) : 0;

        // Positions are collected first and applied at the end, so measuring and placing run
        // through the same arithmetic and cannot disagree about the height.
        QList<QPair<QWidget*, QRect>> places;
        if (m_strip) {
            places.append({m_strip, QRect(left + bubblePadding, y, contentWidth, stripHeight)});
            y += stripHeight + stackSpacing;
        }
        if (m_waiting) {
            places.append({m_spinner, QRect(left + bubblePadding, y + 2, 14, 14)});
            y += 18;
        } else {
            // The text is measured at the final content width, not at textWidth, because a wide
            // strip or chip gives it more room and may save it a wrapped line.
            const int height = m_text->heightForWidth(contentWidth);
            places.append({m_text, QRect(left + bubblePadding, y, contentWidth, height)});
            y += height;
        }
        if (m_copy && m_copy->isVisibleTo(this)) {
            y += 4;
            const QSize chip = m_copy->sizeHint();
            places.append({m_copy, QRect(left + bubblePadding, y, chip.width(), std::max(chip.height(), chipHeight))});
            y += std::max(chip.height(), chipHeight);
        }
        y += bubblePadding;
        if (apply) {
            for (const auto& [widget, rect] : places)
                widget->setGeometry(rect);
            // paintEvent draws this rectangle, so it changes only together with the positions of
            // the pieces it surrounds.
            m_bubble = QRect(left, 0, bubbleWidth, y);
        }
        return y;
    }

    bool hasHeightForWidth() const override { return true; }
    // The cast is there because arrange() also serves placing. With apply false it moves no piece
    // and leaves m_bubble as it was.
    int heightForWidth(int width) const override { return const_cast<MessageRow*>(this)->arrange(width, false); }

protected:
    // The constructor arranges at whatever width the new widget happens to have. The real layout
    // comes from here, once the list gives the row its geometry.
    void resizeEvent(QResizeEvent*) override { arrange(width(), true); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(m_bubble), 12, 12);
        const QColor fill = m_user ? VeltoTheme::withOpacity(VeltoTheme::accent().resolve(this), 0.14)
                                   : VeltoTheme::withOpacity(VeltoTheme::textPrimary().resolve(this), 0.055);
        painter.fillPath(path, fill);
    }

private:
    // The width the text wants on one line per paragraph, capped: a long reply fills the bubble.
    int naturalTextWidth() const
    {
        const QString text = m_text->fullText();
        // Above 2000 characters the full width is taken without measuring, which spares a pass
        // over the font metrics on every arrange. The price is that a long text made of short
        // lines also gets a full-width bubble.
        if (text.size() > 2000)
            return AIPane::bubbleMaximumWidth;
        const QFontMetrics metrics(m_text->font());
        int widest = 0;
        for (QStringView line : QStringView(text).split(u'\n')) {
            // The scan stops at the first line that reaches the maximum, since wider lines cannot
            // change the result. arrange() does the actual capping.
            widest = std::max(widest, metrics.horizontalAdvance(line.toString()) + 8);
            if (widest >= AIPane::bubbleMaximumWidth)
                break;
        }
        // The lower bound keeps very short texts from making a sliver of a bubble. A line that
        // comes to 22 stays 22 for the user but becomes 60 for the assistant, whose bubble also
        // holds the copy button.
        return std::max(widest, m_copy ? 60 : 20);
    }

    // Decides the side, the fill colour, whether a copy button exists and whether the row can wait
    // with a spinner.
    bool m_user;
    QString m_id;
    QScrollArea* m_strip = nullptr;
    CardParts::StreamingText* m_text = nullptr;
    CardParts::Spinner* m_spinner = nullptr;
    CopyActionButton* m_copy = nullptr;
    // True while the spinner stands in for the text. arrange() then reserves 18 pixels of height
    // instead of measuring the text.
    bool m_waiting = false;
    // The painted bubble in the row's own coordinates. The row itself spans the full content
    // width, so this is usually narrower.
    QRect m_bubble;
};

QWidget* emptyState(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("aiEmptyState"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(6);
    auto* symbol = new CardParts::Symbol(QStringLiteral("bubble.left.and.bubble.right"),
                                         VeltoTypography::systemFont(26, QFont::Normal), VeltoTheme::accent(), box);
    symbol->setFixedSize(34, 34);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* first = new VeltoText(L("Choose an action above, or ask directly below."), VeltoTypography::Role::Body,
                                VeltoTheme::textPrimary(), box);
    auto* second = new VeltoText(
        L("Supports continuous questioning, picture selection, picture pasting and frame selection screenshots."),
        VeltoTypography::Role::Caption, VeltoTheme::textSecondary(), box);
    for (VeltoText* text : {first, second}) {
        text->setWrapping(false);
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    return box;
}

QWidget* sendingRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("aiSendingRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);
    layout->addWidget(new CardParts::Spinner(12, row));
    auto* label = new VeltoText(L("Answering in context..."), VeltoTypography::Role::Caption,
                                VeltoTheme::textSecondary(), row);
    label->setWrapping(false);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

// These two keys share m_keys, m_built and m_measured with the message ids, so no message may have
// the id "empty" or "sending". makeRow tests them first and messagesChanged strips them before
// comparing ids.
const QString emptyKey = QStringLiteral("empty");
const QString sendingKey = QStringLiteral("sending");

// A pending picture with its remove badge: the thumbnail, or only the badge when it does not decode.
class PendingThumbnail : public QWidget {
public:
    PendingThumbnail(const ExplanationAttachment& attachment, std::function<void()> remove, QWidget* parent)
        : QWidget(parent)
        , m_remove(std::move(remove))
    {
        setObjectName(QStringLiteral("aiPendingThumbnail"));
        setToolTip(attachment.name);
        const QSize size = AIPane::pendingThumbnailSize;
        m_image = Platform::readImageData(attachment.data, 2 * size.width());
        // The five extra pixels lie above and to the right of the picture, which is drawn from y =
        // 5. They give the badge room to overhang the corner, and the strip in buildComposer adds
        // the same 5 to its height.
        setFixedSize(size + QSize(5, 5));
    }

    // Painting and hit testing both use this rectangle, so the clickable area follows the badge if
    // it is moved.
    QRect badgeRect() const { return QRect(width() - 18, 0, 18, 18); }
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF frame(0, 5, AIPane::pendingThumbnailSize.width(), AIPane::pendingThumbnailSize.height());
        if (!m_image.isNull()) {
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(frame, 8, 8);
            painter.setClipPath(clip);
            // The larger of the two ratios makes the picture cover the frame, with the excess
            // clipped evenly on both sides. For a 50 x 50 frame and a 200 x 100 picture the ratios
            // are 0.25 and 0.5; 0.5 draws it 100 x 50 and cuts 25 from the left and right.
            const double scale = std::max(frame.width() / m_image.width(), frame.height() / m_image.height());
            const QSizeF drawn(m_image.width() * scale, m_image.height() * scale);
            painter.drawImage(QRectF(frame.center().x() - drawn.width() / 2, frame.center().y() - drawn.height() / 2,
                                     drawn.width(), drawn.height()),
                              m_image);
            // The clip has to be gone before the badge is drawn, because the badge reaches beyond
            // the picture's rounded frame.
            painter.restore();
        }
        const QRectF badge = QRectF(badgeRect()).adjusted(1, 1, -1, -1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(255 * 0.65)));
        painter.drawEllipse(badge);
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = badge.center();
        // The badge is 18 less 1 on each side, so 16 across; d is 3.2 and each stroke of the cross
        // spans 6.4 in both directions.
        const double d = badge.width() * 0.2;
        painter.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
        painter.drawLine(QPointF(c.x() + d, c.y() - d), QPointF(c.x() - d, c.y() + d));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a left-button release over the badge removes the picture; a release elsewhere on
        // the thumbnail does nothing.
        if (event->button() == Qt::LeftButton && badgeRect().contains(event->position().toPoint()) && m_remove)
            m_remove();
    }

private:
    QImage m_image;
    std::function<void()> m_remove;
};

} // namespace

// ---- The list ----

AIConversationList::AIConversationList(AIAssistantModel& model, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("aiConversationList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumHeight(80);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);

    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(250);
    m_scroll->setEasingCurve(QEasingCurve::InOutQuad);
    // The animation drives the scroll bar and not the rows. Each new value reaches placeRows()
    // through scrollContentsBy, so rows are built along the way just as with manual scrolling.
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(value.toInt()); });
    // Rows built on the way replace their estimated heights: the end is settled exactly.
    connect(m_scroll, &QVariantAnimation::finished, this, [this] {
        // The row is looked up again by key, because its position may have changed since the
        // animation was given its end value. If the row has gone meanwhile the view stays where it
        // is. An animation stopped early does not emit finished, so an interrupted scroll is not
        // pulled to its end.
        const QRect rect = rowRect(m_scrollKey);
        if (!rect.isNull())
            verticalScrollBar()->setValue(rect.bottom() + 1 + margin - viewport()->height());
    });
    // The user's own scrolling wins over a scroll still on its way.
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, m_scroll, &QVariantAnimation::stop);

    // The starting count, sending state and messages are recorded before the signals are
    // connected. Later handlers compare against them, so messages that were already there do not
    // set off a scroll or a rebuild.
    m_messageCount = int(m_model.messages().size());
    m_wasSending = m_model.sending();
    for (const ExplanationMessage& message : m_model.messages())
        m_shown.insert(message.id, message);
    connect(&m_model, &AIAssistantModel::messageTextChanged, this, &AIConversationList::textChanged);
    connect(&m_model, &AIAssistantModel::messagesChanged, this, &AIConversationList::messagesChanged);
    connect(&m_model, &AIAssistantModel::sendingChanged, this, &AIConversationList::sendingChanged);
    rebuildKeys();
}

int AIConversationList::contentWidth() const
{
    return std::max(0, viewport()->width() - 2 * margin);
}

QRect AIConversationList::rowRect(const QString& key) const
{
    // The result is in content coordinates, so the scroll offset still has to be subtracted to get
    // a viewport position. An unknown key gives a null rectangle, which callers test for. m_tops
    // and m_heights run parallel to m_keys, hence the shared index.
    const qsizetype index = m_keys.indexOf(key);
    if (index < 0)
        return QRect();
    return QRect(margin, m_tops.at(index), contentWidth(), m_heights.at(index));
}

int AIConversationList::scrollTarget() const
{
    // While an animated scroll is running this reports where it will end, otherwise where the view
    // is now.
    if (m_scroll->state() == QAbstractAnimation::Running)
        return m_scroll->endValue().toInt();
    return verticalScrollBar()->value();
}

void AIConversationList::rebuildKeys()
{
    // Key order is display order: the empty state or the messages, then the sending row last. With
    // no messages and a request running, both special rows appear.
    QStringList keys;
    if (m_model.messages().isEmpty())
        keys.append(emptyKey);
    for (const ExplanationMessage& message : m_model.messages())
        keys.append(message.id);
    if (m_model.sending())
        keys.append(sendingKey);
    // Rows that are gone, or whose content depends on the sending state, are built again.
    for (auto it = m_built.begin(); it != m_built.end();) {
        // A row goes when its key has left the list or when its widget was already destroyed,
        // which the stored pointer shows by being null. Rows that stay keep their widgets, and
        // relayout() below builds whatever is needed in view.
        if (!keys.contains(it.key()) || !it.value()) {
            delete it.value().data();
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    m_keys = keys;
    relayout();
}

void AIConversationList::messagesChanged()
{
    QStringList ids;
    for (const ExplanationMessage& message : m_model.messages())
        ids.append(message.id);
    QStringList shown = m_keys;
    shown.removeAll(emptyKey);
    shown.removeAll(sendingKey);
    // Only a difference in the ids or their order leads to a rebuild here. Growing text arrives
    // through textChanged, which touches a single row.
    if (ids != shown) {
        // A message that kept its id but changed otherwise (a replaced list) is built afresh;
        // the others keep their rows and heights.
        QHash<QString, ExplanationMessage> now;
        for (const ExplanationMessage& message : m_model.messages()) {
            now.insert(message.id, message);
            const auto before = m_shown.constFind(message.id);
            if (before != m_shown.constEnd() && *before == message)
                continue;
            // This also runs for ids not shown before, so a height left over from an earlier
            // message with the same id is not reused.
            m_measured.remove(message.id);
            if (QWidget* row = m_built.value(message.id)) {
                delete row;
                m_built.remove(message.id);
            }
        }
        m_shown = now;
        rebuildKeys();
    }
    const int count = int(m_model.messages().size());
    // This follows the rebuild because scrolling needs the new last row to have a position. A
    // changed count scrolls to the last message whether messages were added or removed; an equal
    // count leaves the view alone.
    if (count != m_messageCount) {
        m_messageCount = count;
        if (count > 0)
            scrollToBottomOf(m_model.messages().last().id);
    }
}

void AIConversationList::textChanged(const QString& id)
{
    const qsizetype index = m_keys.indexOf(id);
    if (index < 0)
        return;
    // The cached height belongs to the old text. A row in view is measured again in relayout(),
    // and one out of view falls back to an estimate.
    m_measured.remove(id);
    for (const ExplanationMessage& message : m_model.messages()) {
        if (message.id != id)
            continue;
        // The stored copy has to keep up with the text. Otherwise the next change of the list
        // would compare the message with its old text and build the row again for nothing.
        m_shown.insert(id, message);
        // The cast holds because makeRow creates a MessageRow for every key that is a message id.
        // The result is null when the row is outside the built range, and then there is nothing to
        // update.
        if (auto* row = static_cast<MessageRow*>(m_built.value(id).data()))
            row->update(message.text, m_model.sending());
        break;
    }
    // Only this row's height can change; the rows below move with it, and nothing scrolls.
    relayout();
}

void AIConversationList::sendingChanged()
{
    const bool sending = m_model.sending();
    // A reply's spinner depends on the sending state.
    for (const ExplanationMessage& message : m_model.messages()) {
        // A message with text looks the same whether or not a request is running. An empty one may
        // switch between spinner and blank text, which also changes its height, so its cached
        // height is dropped.
        if (!message.text.isEmpty())
            continue;
        m_measured.remove(message.id);
        if (auto* row = static_cast<MessageRow*>(m_built.value(message.id).data()))
            row->update(message.text, sending);
    }
    rebuildKeys();
    // Only the change from idle to sending scrolls, and only after rebuildKeys() has given the
    // sending row a position. When sending ends the row disappears and no scroll is started from
    // here.
    if (sending && !m_wasSending)
        scrollToBottomOf(sendingKey);
    m_wasSending = sending;
}

void AIConversationList::scrollToBottomOf(const QString& key)
{
    const QRect rect = rowRect(key);
    if (rect.isNull())
        return;
    // The target puts the row's lower edge, plus the margin, at the bottom of the viewport.
    // QRect::bottom() is top + height - 1, hence the + 1: a row at 500 with height 100 ends at
    // 600, and a viewport of 400 gives 200 plus the margin.
    const int target = std::clamp(rect.bottom() + 1 + margin - viewport()->height(), 0, verticalScrollBar()->maximum());
    // The first test says the row's lower edge is already visible, the second its upper edge. Both
    // are needed, since a row partly above the view passes the first alone.
    if (target <= verticalScrollBar()->value() && rect.top() >= verticalScrollBar()->value())
        return; // already in view
    m_scroll->stop();
    // The key is kept along with the end value, because heights can still change on the way and
    // the finished handler works out the exact end from the row itself.
    m_scrollKey = key;
    m_scroll->setStartValue(verticalScrollBar()->value());
    m_scroll->setEndValue(std::max(target, 0));
    m_scroll->start();
}

QWidget* AIConversationList::makeRow(const QString& key) const
{
    // Rows are children of the viewport, so they are clipped to it and positioned relative to it.
    // An id the model does not hold gives null, and placeRows() skips that key.
    if (key == emptyKey)
        return emptyState(viewport());
    if (key == sendingKey)
        return sendingRow(viewport());
    for (const ExplanationMessage& message : m_model.messages()) {
        if (message.id == key)
            return new MessageRow(message, m_model.sending(), viewport());
    }
    return nullptr;
}

int AIConversationList::estimatedHeight(const ExplanationMessage& message) const
{
    // The same arithmetic as a built row, with the font's own wrapping instead of the editor's.
    const int available = std::max(40, contentWidth() - bubbleSideRoom - 2 * bubblePadding);
    const int width = std::min(AIPane::bubbleMaximumWidth, available);
    int height = 2 * bubblePadding;
    if (!message.attachments.isEmpty())
        height += AIPane::messageThumbnailSize.height() + stackSpacing;
    // Without text there is no copy button, so only the 18 pixels of the spinner line are added.
    if (message.text.isEmpty())
        return height + 18;
    const QFontMetrics metrics(VeltoTypography::systemFont(13, QFont::Normal));
    // A very long text is estimated from its length alone: wrapping it would cost as much as building it.
    if (message.text.size() > 20000) {
        // Example: at width 400 and an average character width of 7, a line holds 57 characters. A
        // text of 28500 characters with 100 line breaks counts as 500 + 100 + 1 = 601 lines. Both
        // divisors are kept at 1 or more.
        const int perLine = std::max(1, width / std::max(1, metrics.averageCharWidth()));
        height += int(message.text.size() / perLine + message.text.count(u'\n') + 1) * metrics.lineSpacing();
    } else {
        // The rectangle's height of 1 << 24 is there only to be larger than the text, so wrapping
        // is limited by the width alone.
        height += metrics.boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, message.text).height() + 8;
    }
    if (message.role == ExplanationMessage::Role::assistant)
        height += chipHeight + 4;
    return height;
}

int AIConversationList::rowHeight(const QString& key, QWidget* built) const
{
    const int width = contentWidth();
    // There are three sources, best first: a built row is measured and the result remembered, then
    // a remembered height is used if it was taken at this same width, then a fixed or estimated
    // value. The width check makes remembered heights lapse by themselves after a resize.
    if (built) {
        const int height = built->hasHeightForWidth() ? built->heightForWidth(width) : built->sizeHint().height();
        m_measured.insert(key, {width, height});
        return height;
    }
    if (const auto measured = m_measured.constFind(key); measured != m_measured.constEnd() && measured->first == width)
        return measured->second;
    if (key == emptyKey)
        return 120;
    if (key == sendingKey)
        return 24;
    for (const ExplanationMessage& message : m_model.messages()) {
        if (message.id == key)
            return estimatedHeight(message);
    }
    return 0;
}

// Works out every row's position from scratch, building no widgets until placeRows() at the end.
// Rows out of view contribute a remembered or estimated height, so the scroll range is approximate
// until they have been built.
void AIConversationList::relayout()
{
    m_tops.clear();
    m_heights.clear();
    int y = margin;
    for (const QString& key : m_keys) {
        const int height = rowHeight(key, m_built.value(key));
        m_tops.append(y);
        m_heights.append(height);
        y += height + rowSpacing;
    }
    // The loop added a gap after the last row too, so it is taken off again and replaced by the
    // bottom margin.
    const int total = m_keys.isEmpty() ? 0 : y - rowSpacing + margin;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Shrinking the range can move the scroll value, which calls placeRows() at once through
    // scrollContentsBy. The positions and heights therefore have to be complete by this point.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    // Called explicitly as well, because a range change that leaves the value alone does not
    // trigger scrollContentsBy.
    placeRows();
}

void AIConversationList::placeRows()
{
    const int offset = verticalScrollBar()->value();
    // Rows are kept within the visible part plus an overscan band on both sides. Everything
    // outside is destroyed, so the number of live widgets depends on the viewport and not on the
    // length of the conversation.
    const int top = offset - overscan;
    const int bottom = offset + viewport()->height() + overscan;
    bool heightsMoved = false;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        const QString& key = m_keys.at(i);
        const bool near = m_tops.at(i) + m_heights.at(i) >= top && m_tops.at(i) <= bottom;
        QPointer<QWidget> row = m_built.value(key);
        // Destroying a row leaves its entry in m_heights and its remembered measurement, so
        // nothing shifts and scrolling back finds the same height.
        if (!near) {
            if (row) {
                delete row.data();
                m_built.remove(key);
            }
            continue;
        }
        if (!row) {
            row = makeRow(key);
            if (!row)
                continue;
            m_built.insert(key, row);
            // With the widget passed in, rowHeight() measures it and stores the result, which
            // replaces the estimate for this position.
            const int measured = rowHeight(key, row);
            if (measured != m_heights.at(i))
                heightsMoved = true;
            m_heights[i] = measured;
        }
        const int width = contentWidth();
        const int height = m_heights.at(i);
        // Rows keep their own widths; the empty state and the sending row fill the width.
        row->setGeometry(margin, m_tops.at(i) - offset, width, height);
        row->show();
    }
    if (heightsMoved) {
        // A built row replaced its estimate: the rows after it move, nothing is rebuilt.
        int y = margin;
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            m_tops[i] = y;
            if (QWidget* row = m_built.value(m_keys.at(i)))
                row->move(margin, y - offset);
            y += m_heights.at(i) + rowSpacing;
        }
        const int total = m_keys.isEmpty() ? 0 : y - rowSpacing + margin;
        // This comes last because it may move the scroll value and run placeRows() again, which
        // needs the corrected positions.
        verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    }
}

void AIConversationList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes how text wraps, and a new height changes the scroll range and which rows
    // are near, so a full layout is needed either way.
    relayout();
}

void AIConversationList::scrollContentsBy(int, int)
{
    // The deltas are not needed: rows are placed from the scroll bar's current value, so repeated
    // calls cannot accumulate an error.
    placeRows();
}

bool AIConversationList::isScrolling() const
{
    return m_scroll->state() == QAbstractAnimation::Running;
}

void AIConversationList::wheelEvent(QWheelEvent* event)
{
    // Without the stop, the animation's next step would overwrite the position the wheel has just
    // set.
    m_scroll->stop();
    QAbstractScrollArea::wheelEvent(event);
}

bool AIConversationList::viewportEvent(QEvent* event)
{
    // Rows paint themselves; the viewport has nothing of its own to draw.
    if (event->type() == QEvent::Paint)
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

// ---- The question field ----

AIComposerField::AIComposerField(AIAssistantModel& model, QWidget* parent)
    : QPlainTextEdit(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("aiComposerField"));
    setFrameShape(QFrame::NoFrame);
    setFont(VeltoTypography::systemFont(13, QFont::Normal));
    setPlaceholderText(L("Continue asking, or add a picture and ask..."));
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    document()->setDocumentMargin(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The field grows with its lines, from one to four.
    auto fit = [this] {
        int lines = 0;
        // Wrapped lines are counted, not just paragraphs. A block that has no layout yet, or
        // reports no lines, still counts as one. Six lines give the height of four, and the rest
        // is reached by scrolling.
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        setFixedHeight(heightForLines(std::clamp(lines, 1, 4)));
    };
    // The signal comes from the document's layout, so it covers rewrapping after a width change as
    // well as typing.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, fit);
    setFixedHeight(heightForLines(1));
}

int AIComposerField::heightForLines(int lines) const
{
    const QFontMetrics metrics(font());
    // Example with a line spacing of 16: the document margin adds 4 and the absent frame adds 0,
    // so one line is 16 + 4 + 0 + 6 = 26 high and four lines are 74.
    return lines * metrics.lineSpacing() + 2 * int(document()->documentMargin()) + 2 * frameWidth() + 6;
}

QSize AIComposerField::sizeHint() const
{
    return QSize(200, height());
}

QSize AIComposerField::minimumSizeHint() const
{
    return QSize(60, heightForLines(1));
}

void AIComposerField::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is not in the mask, so Enter on the keypad asks as well. The signal is
    // emitted even when nothing can be sent; the composer checks that before acting.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))) {
        // Return asks; with Shift (or another modifier) it breaks the line as usual.
        event->accept();
        Q_EMIT returnPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool AIComposerField::canInsertFromMimeData(const QMimeData* source) const
{
    // The plain text editor turns down a picture that comes without text. Accepting it here is
    // what lets it get as far as insertFromMimeData.
    return source && (source->hasImage() || source->hasUrls() || QPlainTextEdit::canInsertFromMimeData(source));
}

void AIComposerField::insertFromMimeData(const QMimeData* source)
{
    if (source && (source->hasImage() || source->hasUrls() || ExplanationAttachment::hasPasteableImage(source))) {
        // The clipboard's pictures or files go to the conversation; the items themselves are not read here.
        m_model.pasteImages();
        // Returning here keeps a copied file's address from also being inserted as text.
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

// ---- The card ----

QWidget* AIPane::buildConversationCard()
{
    // Besides the widgets, this sets the members that refreshHeader, refreshPending and
    // refreshComposer use without a null check, so it has to run before any of them.
    auto* card = new AIPaneSurface(VeltoTheme::cardSurface(), 12, {}, true, this);
    card->setObjectName(QStringLiteral("aiConversationCard"));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(card);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 10, 10, 10);
    headerRow->setSpacing(8);
    auto* title = new VeltoText(L("Continuous dialogue"), VeltoTypography::Role::CardTitle, VeltoTheme::textPrimary(),
                                header);
    title->setWrapping(false);
    headerRow->addWidget(title);
    m_count = new VeltoText(QString(), VeltoTypography::Role::Caption, VeltoTheme::textSecondary(), header);
    m_count->setObjectName(QStringLiteral("aiMessageCount"));
    m_count->setWrapping(false);
    headerRow->addWidget(m_count);
    headerRow->addStretch(1);
    m_clear = new VeltoButton(VeltoSecondaryButtonStyle{true}, L("Clear conversation"), header);
    m_clear->setObjectName(QStringLiteral("aiClearConversation"));
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_model.clearConversation(); });
    headerRow->addWidget(m_clear);
    column->addWidget(header);
    column->addWidget(new CardParts::Divider(card));

    m_list = new AIConversationList(m_model, card);
    // The stretch gives the list all spare height, while the header and the composer keep to what
    // they need.
    column->addWidget(m_list, 1);
    column->addWidget(new CardParts::Divider(card));
    column->addWidget(buildComposer());
    return card;
}

void AIPane::refreshHeader()
{
    const qsizetype count = m_model.messages().size();
    m_count->setVisible(count > 0);
    m_count->setText(count > 0 ? Lf("%1$@ messages", count) : QString());
    // Clearing is held back while a request runs, so the conversation cannot be emptied from this
    // button under a reply still being written.
    m_clear->setEnabled(count > 0 && !m_model.sending());
}

// ---- The composer ----

VeltoButton* AIPane::composerButton(const QString& title, const QString& icon, std::function<void()> action)
{
    HoverButtonStyle style;
    style.selected = false;
    style.cornerRadius = 7;
    style.tint = VeltoTheme::accent();
    // The button is made without a parent. It gets one when the toolbar layout holding it is added
    // to the composer's column.
    auto* button = new VeltoButton(style, title);
    button->setSymbol(icon);
    button->setLabelFont(VeltoTypography::systemFont(11, QFont::Medium));
    button->setLabelInsets(QMarginsF(8, 0, 8, 0));
    button->setFixedHeight(28);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(button, &QAbstractButton::clicked, this, [action] { action(); });
    return button;
}

QWidget* AIPane::buildComposer()
{
    auto* composer = new QWidget(this);
    composer->setObjectName(QStringLiteral("aiComposer"));
    auto* column = new QVBoxLayout(composer);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(6);

    m_pendingStrip = new QWidget;
    m_pendingRow = new QHBoxLayout(m_pendingStrip);
    m_pendingRow->setContentsMargins(0, 0, 0, 0);
    m_pendingRow->setSpacing(8);
    m_pendingScroll = conversationStrip(m_pendingStrip, pendingThumbnailSize.height() + 5);
    m_pendingScroll->setParent(composer);
    m_pendingScroll->setObjectName(QStringLiteral("aiPendingAttachments"));
    column->addWidget(m_pendingScroll);

    m_field = new AIComposerField(m_model, composer);
    connect(m_field, &QPlainTextEdit::textChanged, this, [this] {
        // One half of keeping field and draft in step; refreshComposer is the other. The
        // comparison stops a change that the model already has from being sent back to it.
        if (m_field->toPlainText() != m_model.draft())
            m_model.setDraft(m_field->toPlainText());
    });
    connect(m_field, &AIComposerField::returnPressed, this, [this] {
        // The Return key has no disabled state as the Send button has, so the check is made here.
        if (m_model.canSend())
            sendDraft();
    });
    column->addWidget(m_field);
    column->addWidget(new CardParts::Divider(composer));

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(4);
    // The order matters: refreshComposer pairs these buttons with its tooltips by index, and the
    // object names below are given by index too.
    m_imageButtons = {
        composerButton(L("Upload pictures"), QStringLiteral("photo"), [this] { m_model.chooseImages(); }),
        composerButton(L("Screenshot"), QStringLiteral("viewfinder"), [this] { m_model.captureScreenshot(); }),
        composerButton(L("Paste picture"), QStringLiteral("clipboard"), [this] { m_model.pasteImages(); }),
    };
    m_imageButtons.at(0)->setObjectName(QStringLiteral("aiUploadPictures"));
    m_imageButtons.at(1)->setObjectName(QStringLiteral("aiScreenshot"));
    m_imageButtons.at(2)->setObjectName(QStringLiteral("aiPastePicture"));
    for (VeltoButton* button : m_imageButtons)
        toolbar->addWidget(button);
    toolbar->addStretch(1);
    m_spinner = new CardParts::Spinner(14, composer);
    m_spinner->setObjectName(QStringLiteral("aiToolbarSpinner"));
    toolbar->addWidget(m_spinner);
    m_send = new VeltoButton(VeltoPrimaryButtonStyle{true}, L("Send"), composer);
    m_send->setObjectName(QStringLiteral("aiSend"));
    m_send->setSymbol(QStringLiteral("arrow.up"));
    connect(m_send, &QAbstractButton::clicked, this, &AIPane::sendDraft);
    toolbar->addWidget(m_send);
    column->addLayout(toolbar);

    m_status = new CardParts::Text(QString(), VeltoTypography::caption(), VeltoTheme::warning(), composer);
    m_status->setObjectName(QStringLiteral("aiStatusLine"));
    m_status->setMaximumLines(3);
    m_status->setSelectable(false);
    // Ignoring the width hint keeps a long error message from forcing the pane wider.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_status);

    m_shortcut = onImagePasteShortcut(composer, false, [this] { m_model.pasteImages(); });
    return composer;
}

void AIPane::sendDraft()
{
    // No question text is passed, because the typed text is already in the model as its draft.
    m_model.send(std::nullopt, m_settings);
}

void AIPane::refreshPending()
{
    // takeAt hands over the layout item, and deleting an item does not delete its widget, so both
    // are freed. The strip is then filled again from the model's current list.
    while (QLayoutItem* item = m_pendingRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const ExplanationAttachment& attachment : m_model.pendingAttachments()) {
        // The id is copied for the callback, which runs long after this loop's reference has
        // ended.
        const QString id = attachment.id;
        auto* thumbnail = new PendingThumbnail(
            attachment,
            [this, id] {
                // Thumbnails are not disabled during a request, so the check is made at the time
                // of the click.
                if (m_model.sending())
                    return;
                // The list is read again on each click, so pictures added or removed since the
                // thumbnail was made are respected.
                QList<ExplanationAttachment> pending = m_model.pendingAttachments();
                pending.removeIf([&](const ExplanationAttachment& candidate) { return candidate.id == id; });
                m_model.setPendingAttachments(pending);
            },
            m_pendingStrip);
        m_pendingRow->addWidget(thumbnail);
    }
    m_pendingStrip->adjustSize();
    m_pendingScroll->setVisible(!m_model.pendingAttachments().isEmpty());
}

void AIPane::refreshComposer()
{
    const bool sending = m_model.sending();
    const bool noVision = visionUnsupported();
    // The field is rewritten only when it differs from the draft. Doing so on every refresh would
    // throw the cursor to the end while the user types.
    if (m_field->toPlainText() != m_model.draft()) {
        // The blocker keeps setPlainText from reporting the text back to the model. It covers the
        // field's own signals and not those of the document's layout, so the height still follows
        // the new text.
        const QSignalBlocker blocker(m_field);
        m_field->setPlainText(m_model.draft());
        m_field->moveCursor(QTextCursor::End);
    }
    m_field->setEnabled(!sending);
    const QString unsupported = L("Current model fails visual ability test");
    const QStringList tooltips{L("Select pictures from this machine, up to 4 pictures"),
                               L("Select the screen area and join this question"),
                               L("Paste the clipboard image, or press Ctrl+V in the input box")};
    for (int i = 0; i < m_imageButtons.size(); ++i) {
        // A model without vision loses only the picture buttons and the paste shortcut. The text
        // field stays usable.
        m_imageButtons.at(i)->setEnabled(!sending && !noVision);
        m_imageButtons.at(i)->setToolTip(noVision ? unsupported : tooltips.at(i));
    }
    m_spinner->setVisible(sending);
    m_send->setEnabled(m_model.canSend());

    QString status;
    // An error from the model takes precedence over the standing notice about missing vision; with
    // neither, the line is hidden and takes no room.
    if (m_model.error())
        status = *m_model.error();
    else if (noVision)
        status = L("The current model has failed the visual understanding test, and pictures, pasted pictures, and "
                   "screenshots are temporarily unavailable.");
    m_status->setFullText(status);
    m_status->setVisible(!status.isEmpty());

    // The shortcut is also tied to the AI pane being the main one, so that pasting while another
    // pane is in front does not add pictures to this conversation.
    m_shortcut->setEnabled(!noVision && !sending && m_state.mainPane() == AppState::MainPane::ai);
}
