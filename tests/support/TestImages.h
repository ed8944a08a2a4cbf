#pragma once

// Images a test makes for itself, as pixels or as the bytes of a file format.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>

namespace TestImages {

inline QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The image encoded as `format` ("png", "jpeg", "webp", ...); fails the process when Qt cannot
// write that format, which means a plugin is missing.
inline QByteArray encoded(const QImage& image, const char* format = "png")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        qFatal("cannot write %s: %s", format, qPrintable(writer.errorString()));
    return bytes;
}

inline QByteArray png(QSize size, QColor color = Qt::darkCyan)
{
    return encoded(filled(size, color), "png");
}

} // namespace TestImages
