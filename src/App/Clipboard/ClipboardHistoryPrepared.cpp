/*
 * Turns one clipboard capture into a Prepared record for the history, or into a default one when
 * there is nothing to keep. prepareCapture picks one form of the content, and the text or image
 * path then checks its limits, fills in the item and hashes it. The image path also writes the
 * picture to disk, so writtenFile tells the caller whether a new file now exists.
 */
#include "App/Clipboard/ClipboardHistoryPrepared.h"

#include "Platform/ImageFiles.h"
#include "Util/AppPaths.h"
#include "Util/Log.h"
#include "Util/Text/Graphemes.h"
#include "Util/Text/Uuid.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

using Prepared = ClipboardHistoryStore::Prepared;

namespace {

Prepared prepareText(const QString& text, const ClipboardCapture& capture)
{
    Prepared prepared;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || Graphemes::exceeds(trimmed, ClipboardHistoryStore::textCharacterLimit))
        return prepared;
    prepared.kind = Prepared::Kind::text;
    prepared.item.id = Uuid::create();
    prepared.item.kind =
        ClipboardHistoryStore::looksLikeWebURL(trimmed) ? ClipboardItemKind::link : ClipboardItemKind::text;
    prepared.item.text = trimmed;
    prepared.item.sourceAppBundleID = capture.sourceBundleID;
    prepared.item.sourceAppName = capture.sourceAppName;
    // The prefix keeps a text apart from an image with the same bytes. Hashing the trimmed form
    // makes “ hi ” and “hi” the same entry.
    prepared.item.contentHash = ClipboardHistoryStore::sha256Hex(QByteArray("text:") + trimmed.toUtf8());
    return prepared;
}

// Checked on the header, before a picture of any size is decoded.
bool pastPixelBound(const QByteArray& data)
{
    QBuffer header;
    header.setData(data);
    const QSize size = QImageReader(&header).size();
    // A header that gives no size is let through and left to the decoder. The product is taken in
    // 64 bits because 50000 × 50000 is 2.5 billion, more than an int holds.
    return size.isValid() && qint64(size.width()) * size.height() > ClipboardHistoryStore::imagePixelLimit;
}

std::optional<QByteArray> pngFromTiff(const QByteArray& tiff)
{
    if (pastPixelBound(tiff))
        return std::nullopt;
    const QImage image = Platform::readImageData(tiff);
    if (image.isNull())
        return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return png;
}

Prepared prepareImage(const QByteArray& data, const ClipboardCapture& capture)
{
    Prepared prepared;
    if (data.isEmpty() || data.size() > ClipboardHistoryStore::imageByteLimit)
        return prepared;
    if (pastPixelBound(data))
        return prepared;
    const QImage image = Platform::readImageData(data);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return prepared;
    prepared.kind = Prepared::Kind::image;
    prepared.item.id = Uuid::create();
    prepared.item.kind = ClipboardItemKind::image;
    prepared.item.imageWidth = image.width();
    prepared.item.imageHeight = image.height();
    prepared.item.sourceAppBundleID = capture.sourceBundleID;
    prepared.item.sourceAppName = capture.sourceAppName;
    prepared.item.contentHash = ClipboardHistoryStore::sha256Hex(data);
    // A known picture comes back with its kind and hash but no file name, and writtenFile stays
    // unset. The hash covers the encoded bytes, so the same picture encoded differently counts as
    // new.
    if (capture.knownHashes.contains(prepared.item.contentHash))
        return prepared;
    const QString fileName = prepared.item.id + QStringLiteral(".png");
    AppPaths::ensurePrivateDir(capture.imagesDirectory);
    if (const std::optional<QString> error =
            AppPaths::writePrivateFile(QDir(capture.imagesDirectory).filePath(fileName), data)) {
        Log::warn(QStringLiteral("Failed to write clipboard image: ") + *error);
        // A fresh record is returned, so no item names a file that was not written.
        return {};
    }
    prepared.item.imageFilename = fileName;
    prepared.writtenFile = true;
    return prepared;
}

} // namespace

// PNG comes first, then TIFF, then text. A PNG that is refused ends the matter, even if text is
// present, while a TIFF that cannot be converted falls through to the text.
Prepared prepareCapture(const ClipboardCapture& capture)
{
    if (capture.png)
        return prepareImage(*capture.png, capture);
    if (capture.tiff) {
        if (const std::optional<QByteArray> png = pngFromTiff(*capture.tiff))
            return prepareImage(*png, capture);
    }
    if (capture.text)
        return prepareText(*capture.text, capture);
    return {};
}

QString ClipboardHistoryStore::sha256Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

bool ClipboardHistoryStore::looksLikeWebURL(const QString& text)
{
    if (text.contains(QLatin1Char('\n')))
        return false;
    // Strict parsing rejects text with spaces, so a sentence that starts with a link stays plain
    // text.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    return !url.host().isEmpty();
}
