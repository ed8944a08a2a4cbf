#include "Translate/Assistant/ExplanationAttachment.h"

#include "Platform/ImageFiles.h"
#include "Util/Localization.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMimeType>
#include <QUrl>

const QStringList& ExplanationAttachment::supportedPasteboardImageTypes()
{
    static const QStringList types{
        QStringLiteral("image/png"),  QStringLiteral("image/tiff"), QStringLiteral("image/jpeg"),
        QStringLiteral("image/heic"), QStringLiteral("image/webp"),
    };
    return types;
}

bool ExplanationAttachment::isImageFileURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return false;
    // By the name alone, as for a file that may not be readable yet: the contents are read only
    // when the image is attached.
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return false;
    auto isImage = [](const QString& name) { return name.startsWith(QLatin1String("image/")); };
    if (isImage(type.name()))
        return true;
    for (const QString& ancestor : type.allAncestors()) {
        if (isImage(ancestor))
            return true;
    }
    return false;
}

bool ExplanationAttachment::hasPasteableImage(const QMimeData* pasteboard)
{
    if (!pasteboard)
        return false;
    if (pasteboard->hasUrls()) {
        for (const QUrl& url : pasteboard->urls()) {
            if (isImageFileURL(url))
                return true;
        }
    }
    for (const QString& type : supportedPasteboardImageTypes()) {
        if (pasteboard->hasFormat(type))
            return true;
    }
    return pasteboard->hasImage();
}

namespace {

// Qt's key for an image object put on a clipboard by this process (QMimeData::setImageData).
const QString imageObjectType = QStringLiteral("application/x-qt-image");

// Whether bytes are an image some reader knows, by their header alone: what is recognised but
// then cannot be decoded is an unreadable image, not a missing one.
bool opensAsImage(const QByteArray& data)
{
    if (data.isEmpty())
        return false;
    if (Platform::isHeifData(data.left(64)))
        return true;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return !QImageReader::imageFormat(&buffer).isEmpty();
}

} // namespace

QString ExplanationAttachment::pastedName()
{
    return L("Pasted picture.jpg");
}

QList<ExplanationAttachment> ExplanationAttachment::images(const QMimeData* pasteboard, int limit)
{
    QList<ExplanationAttachment> records;
    if (limit < 1 || !pasteboard)
        return records;

    // 1. Image files, in the clipboard's order.
    QStringList files;
    if (pasteboard->hasUrls()) {
        for (const QUrl& url : pasteboard->urls()) {
            if (isImageFileURL(url))
                files.append(url.toLocalFile());
        }
    }
    if (!files.isEmpty()) {
        for (const QString& path : files.mid(0, limit))
            records.append(imageAt(path));
        return records;
    }

    // 2. An image object of this process. Qt keeps one per clipboard. Another program's data
    // (Qt's internal kind) lists an image object too, which Qt decodes from the bytes by itself,
    // ignoring the orientation a photo carries; those bytes are read below instead, so that every
    // format (HEIC too) goes through the one reader with its limits.
    const bool ofThisProcess = !pasteboard->inherits("QInternalMimeData");
    if (ofThisProcess && pasteboard->formats().contains(imageObjectType)) {
        const QImage image = qvariant_cast<QImage>(pasteboard->imageData());
        records.append(ExplanationAttachment::image(image, pastedName()));
        return records;
    }

    // 3. Raw image bytes, by the preferred type first.
    for (const QString& type : supportedPasteboardImageTypes()) {
        if (!pasteboard->hasFormat(type))
            continue;
        const QByteArray data = pasteboard->data(type);
        if (!opensAsImage(data))
            continue;
        records.append(imageData(data, pastedName()));
        return records;
    }
    return records;
}
