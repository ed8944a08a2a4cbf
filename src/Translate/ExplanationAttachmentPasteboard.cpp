/*
 * Decides whether a clipboard or drop payload offers an image that could be attached, without
 * decoding anything. File URLs are judged by extension through the MIME database, and raw data by
 * the formats the payload announces.
 */
#include "Translate/ExplanationAttachment.h"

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
    // An extension the database does not know yields its default type, which says nothing about
    // the contents, so it counts as no image.
    if (!type.isValid() || type.isDefault())
        return false;
    auto isImage = [](const QString& name) { return name.startsWith(QLatin1String("image/")); };
    if (isImage(type.name()))
        return true;
    // A format may carry a name outside image/ and still inherit from an image type, so its whole
    // ancestry is searched. For "notes.txt" neither text/plain nor its ancestors match, and the
    // answer is false.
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
    // A URL that is not an image does not settle the matter: the payload may still carry image
    // data, which the checks below look for.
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
    // Catches an image offered in Qt's own form under none of the listed types.
    return pasteboard->hasImage();
}
