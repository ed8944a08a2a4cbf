#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string_view>

namespace Platform {

// Decoding of HEIC/HEIF stills, which Qt's image plugins do not read. The Linux backend (libheif)
// is a module loaded on first use: Services::require<HeifDecoder>() may throw BackendModuleError.
class HeifDecoder {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.HeifDecoder/1";

    virtual ~HeifDecoder() = default;

    // The primary image of the container in `data`, turned upright (the container's rotation and
    // mirroring applied), scaled down so its longer side is at most `maxPixelSize` when that is
    // above 0. A null image, with `*error` saying why, when it cannot be decoded. Safe from any
    // thread.
    virtual QImage decode(const QByteArray& data, int maxPixelSize, QString* error) = 0;
};

// The one way the application reads an image a user hands it (a file, clipboard bytes): Qt's
// readers, WebP and TIFF included, with the EXIF orientation applied, and HEIC/HEIF through
// HeifDecoder. With `maxPixelSize` above 0 the image comes back with its longer side at most that,
// decoded scaled where the format allows. An image larger than Qt's allocation limit, truncated or
// of no known format gives a null image and `*error` (plain text for the log, not for the user);
// nothing throws.
QImage readImageFile(const QString& path, int maxPixelSize = 0, QString* error = nullptr);
QImage readImageData(const QByteArray& data, int maxPixelSize = 0, QString* error = nullptr);

// Whether these bytes open a HEIF container ("ftyp" box with a HEIC/HEIF/AVIF-still brand).
bool isHeifData(const QByteArray& head);

} // namespace Platform
