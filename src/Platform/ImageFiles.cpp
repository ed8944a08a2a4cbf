#include "Platform/ImageFiles.h"

#include "Platform/BackendModules.h"
#include "Platform/Services.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace Platform {

namespace {

// A HEIC photo is a few megabytes; anything far beyond that is not one worth holding in memory.
constexpr qint64 maximumHeifFileBytes = 256 * 1024 * 1024;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QImage decodeHeif(const QByteArray& data, int maxPixelSize, QString* error)
{
    try {
        // Loads the module the first time a HEIC photo turns up.
        HeifDecoder* decoder = Services::get<HeifDecoder>();
        if (!decoder) {
            setError(error, QStringLiteral("no HEIF decoder is installed"));
            return {};
        }
        return decoder->decode(data, maxPixelSize, error);
    } catch (const BackendModuleError& failure) {
        setError(error, failure.detail().isEmpty() ? failure.description()
                                                   : failure.description() + QStringLiteral(": ") + failure.detail());
        return {};
    }
}

QImage readWith(QImageReader& reader, int maxPixelSize, QString* error)
{
    reader.setAutoTransform(true); // a rotated camera photo comes out upright
    if (maxPixelSize > 0) {
        // Asking for the smaller size up front lets formats that can (JPEG) decode scaled; the
        // others are scaled after reading.
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > maxPixelSize)
            reader.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        setError(error, reader.errorString());
        return {};
    }
    if (maxPixelSize > 0 && std::max(image.width(), image.height()) > maxPixelSize)
        image = image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

bool isHeifData(const QByteArray& head)
{
    // ISO base media file: a box size, then "ftyp" and the major brand.
    if (head.size() < 12 || head.mid(4, 4) != "ftyp")
        return false;
    static const QByteArrayList brands = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif"};
    return brands.contains(head.mid(8, 4));
}

QImage readImageFile(const QString& path, int maxPixelSize, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return {};
    }
    if (isHeifData(file.peek(12))) {
        if (file.size() > maximumHeifFileBytes) {
            setError(error, QStringLiteral("the file is too large to be a photo (%1 bytes)").arg(file.size()));
            return {};
        }
        const QByteArray data = file.readAll();
        return decodeHeif(data, maxPixelSize, error);
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return readWith(reader, maxPixelSize, error);
}

QImage readImageData(const QByteArray& data, int maxPixelSize, QString* error)
{
    if (data.isEmpty()) {
        setError(error, QStringLiteral("no image data"));
        return {};
    }
    if (isHeifData(data.left(12)))
        return decodeHeif(data, maxPixelSize, error);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return readWith(reader, maxPixelSize, error);
}

} // namespace Platform
