#pragma once

#include <QImage>

// Gaussian blurs of whole images, for the studio's privacy marks and text shadows and for text
// drawn blurred.
namespace ImageBlur {

// A separable Gaussian of standard deviation `sigma` pixels over a premultiplied ARGB32 image;
// pixels beyond the edges repeat the edge pixels, so the edges do not darken.
void blurInPlace(QImage& image, double sigma);

// A blurred premultiplied copy of `source`; wide blurs are computed on a reduced copy.
QImage gaussianBlurred(const QImage& source, double sigma);

} // namespace ImageBlur
