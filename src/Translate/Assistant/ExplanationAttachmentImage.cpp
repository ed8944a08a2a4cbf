/*
 * Turns an image file, encoded bytes or an image in memory into a JPEG attachment. The three ways
 * in reject a null image themselves, then hand over to prepared(), which scales, flattens and
 * encodes in that order. Failures leave as exceptions; for files and encoded bytes the reader's
 * own reason goes to the log, while the user gets a general message.
 */
#include "Translate/Assistant/ExplanationAttachment.h"

#include "Platform/ImageFiles.h"
#include "Translate/CaptureError.h"
#include "Util/Localization.h"
#include "Util/Log.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace {

[[noreturn]] void unreadable(const QString& what, const QString& why)
{
    Log::info(QStringLiteral("attachment: %1 cannot be read: %2").arg(what, why));
    throw CaptureError::providerUnavailable(L("The image format cannot be read."));
}

} // namespace

ExplanationAttachment ExplanationAttachment::prepared(const QImage& image, const QString& name)
{
    if (image.isNull())
        throw CaptureError::providerUnavailable(L("The image format cannot be read."));
    // A 4000×3000 image becomes 1600×1200; one already within the limit keeps its size and is
    // never enlarged.
    QImage scaled = image;
    if (std::max(image.width(), image.height()) > maximumPixelSize)
        scaled = image.scaled(maximumPixelSize, maximumPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no transparency: flatten onto white rather than let transparent pixels turn black.
    if (scaled.hasAlphaChannel()) {
        QImage flat(scaled.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setDevicePixelRatio(1);
        // With a device pixel ratio of 2 the image would be drawn at half its pixel size, leaving
        // the rest of `flat` white; a ratio of 1 on both sides maps pixel to pixel.
        QImage source = scaled;
        source.setDevicePixelRatio(1);
        // The temporary painter is destroyed at the end of this statement, so painting on `flat`
        // has ended before it is assigned.
        QPainter(&flat).drawImage(0, 0, source);
        scaled = flat;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    if (!writer.write(scaled) || bytes.isEmpty())
        throw CaptureError::providerUnavailable(L("Image compression failed."));
    return make(name, QStringLiteral("image/jpeg"), bytes);
}

ExplanationAttachment ExplanationAttachment::imageAt(const QString& path, const std::optional<QString>& displayName)
{
    // Decoded at the stored size already where the format allows, so a camera photo of tens of
    // megapixels never has to fit in memory whole; the orientation is applied on the way.
    QString error;
    const QImage image = Platform::readImageFile(path, maximumPixelSize, &error);
    if (image.isNull())
        unreadable(path, error);
    // Only an absent display name falls back to the file's name; an empty one is kept as given.
    return prepared(image, displayName.value_or(QFileInfo(path).fileName()));
}

ExplanationAttachment ExplanationAttachment::image(const QImage& image, const QString& displayName)
{
    // Checked ahead of prepared(), whose message for a null image speaks of the format and not of
    // the clipboard.
    if (image.isNull())
        throw CaptureError::providerUnavailable(L("Clipboard image cannot be read."));
    return prepared(image, displayName);
}

ExplanationAttachment ExplanationAttachment::imageData(const QByteArray& data, const QString& displayName)
{
    QString error;
    const QImage image = Platform::readImageData(data, maximumPixelSize, &error);
    if (image.isNull())
        unreadable(displayName, error);
    return prepared(image, displayName);
}
