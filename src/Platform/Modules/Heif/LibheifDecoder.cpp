/*
 * Turns HEIF bytes held in memory into a QImage through libheif. Data goes from context to primary
 * image handle to decoded RGBA plane, and is then copied into a QImage that owns its pixels. Each
 * libheif object is put in a owning pointer as soon as it exists, so the early returns release it.
 */
#include "LibheifDecoder.h"

#include <QImageReader>

#include <libheif/heif.h>

#include <algorithm>
#include <memory>

namespace Platform {

namespace {

struct Freer {
    void operator()(heif_context* context) const { heif_context_free(context); }
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image* image) const { heif_image_release(image); }
};
using Context = std::unique_ptr<heif_context, Freer>;
using Handle = std::unique_ptr<heif_image_handle, Freer>;
using Image = std::unique_ptr<heif_image, Freer>;

// Returns true on failure, so callers can return at once. `error` may be null; libheif's message
// may be too, hence the fallback text.
bool failed(const heif_error& result, QString* error)
{
    if (result.code == heif_error_Ok)
        return false;
    if (error)
        *error = QString::fromUtf8(result.message ? result.message : "HEIF decoding failed");
    return true;
}

} // namespace

QImage LibheifDecoder::decode(const QByteArray& data, int maxPixelSize, QString* error)
{
    Context context(heif_context_alloc());
    if (!context) {
        if (error)
            *error = QStringLiteral("out of memory");
        return {};
    }
    // libheif reads the bytes in place; `data` outlives the context.
    if (failed(heif_context_read_from_memory_without_copy(context.get(), data.constData(), size_t(data.size()), nullptr), error))
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (failed(heif_context_get_primary_image_handle(context.get(), &rawHandle), error))
        return {};
    Handle handle(rawHandle);

    // The same ceiling Qt puts on its own readers, checked before anything is decoded: a header
    // announcing a huge image must not allocate it.
    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // Four bytes are counted per pixel. A limit of 256 gives 268435456 bytes, so 8192 × 8192
    // passes exactly and 8193 × 8192 is refused. A limit of 0 turns only the size test off.
    if (width <= 0 || height <= 0 || (limitBytes > 0 && width * height * 4 > limitBytes)) {
        if (error)
            *error = QStringLiteral("the image is %1 × %2 pixels, beyond the decoding limit").arg(width).arg(height);
        return {};
    }

    // Decoding applies the container's rotation and mirroring unless told not to.
    heif_image* rawImage = nullptr;
    if (failed(heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr), error))
        return {};
    Image image(rawImage);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    // Sizes are read again from the decoded image, since a quarter turn swaps width and height.
    const int decodedWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!plane || decodedWidth <= 0 || decodedHeight <= 0) {
        if (error)
            *error = QStringLiteral("the decoded image has no pixels");
        return {};
    }
    // The inner QImage only borrows libheif's plane, which goes away with `image`; copy() makes
    // the pixels our own. Rows may be padded, so the stride is passed.
    QImage result = QImage(plane, decodedWidth, decodedHeight, stride, QImage::Format_RGBA8888).copy();
    if (result.isNull()) {
        if (error)
            *error = QStringLiteral("out of memory");
        return {};
    }
    // Only ever shrinks: 4000 × 3000 with a maximum of 1000 becomes 1000 × 750. Zero or less means
    // no maximum.
    if (maxPixelSize > 0 && std::max(result.width(), result.height()) > maxPixelSize)
        result = result.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return result;
}

} // namespace Platform
