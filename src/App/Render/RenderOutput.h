#pragma once

#include <QString>

class QImage;

namespace RenderOutput {

// Writes `image` as a PNG at `path` in one step: the file appears whole or not at all. A failure
// writes one line on standard error naming the path and the reason. True when the file is there.
bool writePNG(const QImage& image, const QString& path);

// The standard-error line for a render that made no image.
void reportFailure(const QString& path, const QString& reason);

} // namespace RenderOutput
