#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {

// One representation of the clipboard's contents: a type (a MIME type such as "text/plain") and
// its bytes.
struct PasteboardEntry {
    QString type;
    QByteArray data;
    bool operator==(const PasteboardEntry&) const = default;
};

// What is selected now in some window (X11's PRIMARY selection), and the process of the window
// that owns it (0 when it does not say).
struct SelectedText {
    QString text;
    qint64 ownerProcessIdentifier = 0;
    bool operator==(const SelectedText&) const = default;
};

// What a fetch of one type brought: its bytes, or none when the type is not offered or its owner
// does not hand it over. When the guard gave the transfer up (`abandoned`), the bytes that had
// arrived by then, a part of the whole.
struct PasteboardFetch {
    std::optional<QByteArray> data;
    bool abandoned = false;
};

// Decides, on the fetching thread, whether a transfer goes on: called with the bytes that have
// arrived so far and the size the owner announced before sending (-1 when it announced none),
// first before any byte arrives and then after each piece. False gives the transfer up.
using PasteboardFetchGuard = std::function<bool(const QByteArray& soFar, qint64 announcedSize)>;

// A guard for text (UTF-8): gives the transfer up once more than `characterLimit` user-perceived
// characters, not counting white space at either end, have arrived. Looks again only as the text
// grows by a quarter, so a long transfer is not counted over and over.
PasteboardFetchGuard textLimitGuard(int characterLimit);

// Everything the clipboard offered, in the order it offered it. An empty list is an empty clipboard.
using PasteboardContents = QList<PasteboardEntry>;

// The general pasteboard, the desktop's clipboard. Main thread only.
//
// The change count is this process's own: it moves by one for every change that another program
// makes, and by exactly one, before the call returns, for each clearContents() or write of ours.
// A guard that compares it with the count after its own last change therefore learns whether
// anybody else wrote in between.
class Pasteboard : public QObject {
    Q_OBJECT

public:
    // The type names the original pasteboard uses, as MIME types.
    static constexpr const char* plainTextType = "text/plain";
    static constexpr const char* pngType = "image/png";
    static constexpr const char* tiffType = "image/tiff";
    static constexpr const char* fileURLType = "text/uri-list";
    // Rich text, in the order to try: the registered type first, then the one some programs use.
    static QStringList rtfTypes() { return {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")}; }

    using QObject::QObject;

    virtual qint64 changeCount() = 0;
    // The types the clipboard offers now, without the protocol's meta targets.
    virtual QStringList types() = 0;
    // The bytes of one type, or none when the clipboard does not offer it (or its owner does not answer).
    virtual std::optional<QByteArray> data(const QString& type) = 0;
    // The plain text, or none when the clipboard holds no text.
    virtual std::optional<QString> string() = 0;
    // The bytes of one type (for "text/plain", UTF-8 text with LF line breaks), fetched without
    // holding up the interface thread, in pieces that `guard` sees as they arrive. Started on the
    // main thread; the future finishes on another. This one reads through data() at once.
    virtual QFuture<PasteboardFetch> fetch(const QString& type, const PasteboardFetchGuard& guard)
    {
        PasteboardFetch result;
        if (guard && !guard({}, -1)) {
            result.abandoned = true;
        } else if (type == QLatin1String(plainTextType)) {
            if (const std::optional<QString> text = string())
                result.data = text->toUtf8();
        } else {
            result.data = data(type);
        }
        if (result.data && guard && !guard(*result.data, result.data->size()))
            result.abandoned = true;
        return QtFuture::makeReadyFuture(std::move(result));
    }
    // Every type with its bytes, read into memory of our own: another program's data is fetched
    // from it on request and is gone once the clipboard changes hands.
    virtual PasteboardContents saveContents() = 0;
    // Empties the clipboard (one change of ours).
    virtual void clearContents() = 0;
    // Replaces the clipboard with `contents` (one change of ours); an empty list leaves it empty.
    virtual void writeContents(const PasteboardContents& contents) = 0;
    // Replaces the clipboard with a plain text (one change of ours).
    virtual void setString(const QString& text) = 0;
    // Replaces the clipboard with an image (one change of ours): the encoded representations in
    // `contents`, and the image itself, which is offered in the image types programs ask for.
    virtual void writeImage(const QImage& image, const PasteboardContents& contents) = 0;

    // The text selected now, as its owner hands it out within a few hundred milliseconds; none
    // when nothing is selected, the owner does not answer in time or gives no text. Waits
    // without blocking the event loop; reading it changes neither the clipboard nor its count.
    virtual QCoro::Task<std::optional<SelectedText>> primarySelection() = 0;

Q_SIGNALS:
    // The change count moved, for a change of ours or another program's.
    void changed();
};

} // namespace Platform
