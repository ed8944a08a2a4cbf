#pragma once

#include <QByteArray>
#include <QString>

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

    bool operator==(const ExplanationAttachment&) const = default;
};
