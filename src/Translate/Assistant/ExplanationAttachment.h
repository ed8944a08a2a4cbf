#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QImage;
class QMimeData;
class QUrl;

// One image attached to a conversation turn. The conversation views make these records when the
// user adds an image (already encoded and scaled); requests send the bytes as they are, so an
// image is decoded and encoded only once, when it is attached.
struct ExplanationAttachment {
    QString id;       // UUID, upper case; new for every record, the pending list removes by it
    QString name;     // display name, e.g. the file's name or "Screenshot.jpg"
    QString mimeType; // media type of `data`, e.g. "image/jpeg"
    QByteArray data;  // the encoded image

    // A record with a fresh id.
    static ExplanationAttachment make(const QString& name, const QString& mimeType, const QByteArray& data);

    // The image as a chat request carries it: "data:<mimeType>;base64,<standard Base64, padded,
    // no line breaks>".
    QString dataURL() const;

    // Images from files and screen grabs (ExplanationAttachmentImage.cpp). Each throws
    // CaptureError::providerUnavailable with the reason for the user.

    // The one encoding path: the image at most 1600 pixels on its longer side, as JPEG of
    // quality 0.8, under `name` ("The image format cannot be read." for a null image, "Image
    // compression failed." when it cannot be encoded).
    static ExplanationAttachment prepared(const QImage& image, const QString& name);
    // The image file at `path`, turned upright, under `displayName` or else the file's name.
    static ExplanationAttachment imageAt(const QString& path, const std::optional<QString>& displayName = std::nullopt);
    // An image already in memory (a pasted image object, a grab), under `displayName`; a null
    // image is "Clipboard image cannot be read.".
    static ExplanationAttachment image(const QImage& image, const QString& displayName);
    // Encoded image bytes of any readable format, turned upright and decoded at most 1600 pixels
    // on the longer side.
    static ExplanationAttachment imageData(const QByteArray& data, const QString& displayName);
    static constexpr int maximumPixelSize = 1600;

    // Images on a clipboard (ExplanationAttachmentPasteboard.cpp).

    // The raw image types read from a clipboard, in order of preference.
    static const QStringList& supportedPasteboardImageTypes();
    // Whether a clipboard entry is a local file whose type, judged by its name, is an image.
    static bool isImageFileURL(const QUrl& url);
    // Whether the clipboard holds something to read images from: an image file, data of a
    // supported image type, or an image object. No clipboard holds nothing.
    static bool hasPasteableImage(const QMimeData* pasteboard);
    // At most `limit` images from a clipboard, from the first source that has any: the image
    // files it lists, else its image object, else the first supported raw type (in the order of
    // supportedPasteboardImageTypes()) whose bytes are an image. Empty when there is none; throws
    // with the reason when an image it found cannot be read.
    static QList<ExplanationAttachment> images(const QMimeData* pasteboard, int limit);
    // The name of a pasted image (a clipboard holds at most one image object).
    static QString pastedName();

    bool operator==(const ExplanationAttachment&) const = default;
};
