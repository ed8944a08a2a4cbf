#include "UI/DesignSystem/ImageBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ImageBlur {

void blurInPlace(QImage& image, double sigma)
{
    const int width = image.width();
    const int height = image.height();
    const int reach = std::max(1, int(std::ceil(3 * sigma)));
    std::vector<float> kernel(2 * reach + 1);
    double total = 0;
    for (int i = -reach; i <= reach; ++i) {
        kernel[i + reach] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        total += kernel[i + reach];
    }
    for (float& weight : kernel)
        weight = float(weight / total);

    auto channel = [](float value) { return std::clamp(int(std::lround(value)), 0, 255); };
    // Premultiplied: no colour above its alpha, whatever the rounding did.
    auto pixelOf = [&channel](float a, float r, float g, float b) {
        const int alpha = channel(a);
        return qRgba(std::min(channel(r), alpha), std::min(channel(g), alpha), std::min(channel(b), alpha), alpha);
    };
    // The pass across the rows goes into a second image of 8-bit channels: a buffer of floats
    // would take four times the memory of a whole-screen selection.
    QImage across(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (across.isNull())
        return;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(across.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int i = -reach; i <= reach; ++i) {
                const QRgb pixel = row[std::clamp(x + i, 0, width - 1)];
                const float weight = kernel[i + reach];
                a += weight * qAlpha(pixel);
                r += weight * qRed(pixel);
                g += weight * qGreen(pixel);
                b += weight * qBlue(pixel);
            }
            out[x] = pixelOf(a, r, g, b);
        }
    }
    std::vector<const QRgb*> rows(height);
    for (int y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<const QRgb*>(across.constScanLine(y));
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int i = -reach; i <= reach; ++i) {
                const QRgb pixel = rows[std::clamp(y + i, 0, height - 1)][x];
                const float weight = kernel[i + reach];
                a += weight * qAlpha(pixel);
                r += weight * qRed(pixel);
                g += weight * qGreen(pixel);
                b += weight * qBlue(pixel);
            }
            row[x] = pixelOf(a, r, g, b);
        }
    }
}

QImage gaussianBlurred(const QImage& source, double sigma)
{
    // Wide blurs run on a reduced copy at a sigma of 3 and are scaled back: the eye sees the same
    // blur, and the cost no longer grows with the radius (a 44-pixel radius over a whole screen
    // would take seconds at full size).
    const double factor = sigma > 3 ? sigma / 3 : 1;
    QImage work = source;
    if (factor > 1) {
        const QSize reduced(std::max(1, int(std::ceil(source.width() / factor))),
                            std::max(1, int(std::ceil(source.height() / factor))));
        work = source.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    work = work.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    blurInPlace(work, sigma / factor);
    if (factor > 1)
        work = work.scaled(source.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return work;
}

} // namespace ImageBlur
