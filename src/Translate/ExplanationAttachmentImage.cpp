/*
 * Turns a picture, from memory or from a file, into the JPEG attachment record that a conversation
 * turn carries. Files are read and turned upright first, then take the same path as in-memory
 * images: shrink, flatten, encode, and wrap with make(). Each failure is thrown as a CaptureError,
 * so a returned record has non-empty data.
 */
#include "Translate/ExplanationAttachment.h"

#include "Capture/CaptureError.h"
#include "Util/Localization.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

ExplanationAttachment ExplanationAttachment::prepared(const QImage& image, const QString& name)
{
    if (image.isNull())
        throw CaptureError::providerUnavailable(L("The image format cannot be read."));
    QImage scaled = image;
    // Only the longer side is compared, and smaller images keep their size; nothing is enlarged.
    if (std::max(image.width(), image.height()) > maximumPixelSize)
        scaled = image.scaled(maximumPixelSize, maximumPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: flatten onto white rather than let transparent pixels turn black.
    if (scaled.hasAlphaChannel()) {
        QImage flat(scaled.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setDevicePixelRatio(1);
        QImage source = scaled;
        // With a pixel ratio of 2 the painter would draw the image at half its pixel size and
        // leave the rest of the canvas white. At ratio 1 each source pixel lands on one pixel of
        // the canvas.
        source.setDevicePixelRatio(1);
        // The painter is a temporary, so painting has ended by the time flat is assigned below.
        QPainter(&flat).drawImage(0, 0, source);
        scaled = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "JPEG", 80) || bytes.isEmpty())
        throw CaptureError::providerUnavailable(L("Image compression failed."));
    return make(name, QStringLiteral("image/jpeg"), bytes);
}

ExplanationAttachment ExplanationAttachment::imageAt(const QString& path, const std::optional<QString>& displayName)
{
    QImageReader reader(path);
    reader.setAutoTransform(true); // a rotated camera photo is stored upright
    const QImage image = reader.read();
    // A missing file and an undecodable one both end here as a null image.
    if (image.isNull())
        throw CaptureError::providerUnavailable(L("The image format cannot be read."));
    return prepared(image, displayName.value_or(QFileInfo(path).fileName()));
}
