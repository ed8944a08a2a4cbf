/*
 * Encodes an image to PNG in memory first and opens the target through QSaveFile only afterwards,
 * so an encoding failure leaves an existing file at the path alone.
 */
#include "App/Render/RenderOutput.h"

#include "Util/AppIdentity.h"
#include "Util/Localization.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSaveFile>

#include <cstdio>

namespace RenderOutput {

void reportFailure(const QString& path, const QString& reason)
{
    const QString line = AppIdentity::executableName + QStringLiteral(": ")
                         + Lf("Could not write %1$@: %2$@", QDir::toNativeSeparators(path), reason) + QLatin1Char('\n');
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

bool writePNG(const QImage& image, const QString& path)
{
    if (image.isNull()) {
        reportFailure(path, L("Nothing was drawn."));
        return false;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || data.isEmpty()) {
        reportFailure(path, L("The image could not be encoded as PNG."));
        return false;
    }
    QSaveFile file(path);
    // The chain stops at the first step that fails, so errorString() describes that step. A short
    // write skips commit(), and without it QSaveFile does not replace the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        reportFailure(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace RenderOutput
