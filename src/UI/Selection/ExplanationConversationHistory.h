#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QScrollArea;
class QTimer;
class QVBoxLayout;
class SelectionCardModel;
struct ExplanationAttachment;

namespace CardParts {
class StreamingText;
class Text;
}

// A horizontal strip of pictures that scrolls without showing scroll bars, `height` tall, over
// whatever lies behind it.
QScrollArea* conversationStrip(QWidget* content, int height);

// An attachment's picture, filling its frame (cut to the frame's shape) with rounded corners; the
// attachment's name is its tooltip. The image is the attachment's own bytes, decoded for display
// only; bytes that are no image leave it empty and it takes no room.
class ConversationThumbnail : public QWidget {
    Q_OBJECT

public:
    ConversationThumbnail(const ExplanationAttachment& attachment, QSize size, double cornerRadius,
                          QWidget* parent = nullptr);

    bool hasImage() const { return !m_image.isNull(); }
    // The picture as shown, and the attachment's whole picture.
    const QImage& image() const { return m_image; }
    QImage fullImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray m_data;
    QImage m_image;
    double m_cornerRadius;
};

// The follow-up messages under a card's answer, as chat bubbles: the user's at the trailing side
// on an accent tint, the assistant's at the leading side on a neutral one, the pictures of a
// question above its text. Holds no state of its own; it follows the card model.
class ExplanationConversationHistory : public QWidget {
    Q_OBJECT

public:
    static constexpr int bubbleMargin = 44;
    static constexpr QSize thumbnailSize{64, 48};

    explicit ExplanationConversationHistory(std::shared_ptr<SelectionCardModel> model, QWidget* parent = nullptr);

    CardParts::Text* heading() const { return m_heading; }
    CardParts::Text* hint() const { return m_hint; }
    QWidget* sendingRow() const { return m_sendingRow; }
    // One bubble per message, in order, named after the message's role.
    QList<QWidget*> bubbles() const;
    // The text of the message with `id`, while it is shown.
    CardParts::StreamingText* messageText(const QString& id) const;

    // How often the bubble of the message with `id` has been measured for its width since its
    // row was built (a new row counts one).
    int measurements(const QString& id) const;

    // What the "Copy" item of a thumbnail does: the clipboard holds that image alone.
    static void copyImage(const QImage& image);

private:
    // One message's row as shown.
    struct Row {
        QString id;
        QPointer<QWidget> row;
        QPointer<QWidget> bubble;
        QPointer<CardParts::StreamingText> text;
        int thumbnails = 0;
        // The widest of the text's finished lines (those before its last line break), and where
        // its last line starts: a reply that grows is measured from there on only.
        int widestFinishedLine = 0;
        qsizetype lastLineStart = 0;
        QString measuredText;
        int measurements = 0;
    };

    void refresh();
    // The texts of the turns shown, for a reply streaming in.
    void refreshTexts();
    // Keeps the rows of the turns still shown in the same order, drops the others and builds rows
    // for the turns after them: a new turn adds one row, and the pictures of the earlier turns
    // are not decoded again.
    void syncRows();
    Row makeRow(const struct ExplanationMessage& message);
    void fitBubble(Row& row, const QString& text);

    std::shared_ptr<SelectionCardModel> m_model;
    CardParts::Text* m_heading = nullptr;
    CardParts::Text* m_hint = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_sendingRow = nullptr;
    // The rows shown, in the order of the turns; text changes alone (a streaming reply) update in
    // place.
    QList<Row> m_shown;
    // A streaming reply's pieces are applied at most once per interval, as the card's result.
    QTimer* m_streamRefresh = nullptr;
};
