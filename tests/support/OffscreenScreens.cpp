/*
 * Saves a screen layout to disk and hands its path to Qt through an environment variable.
 */
#include "support/OffscreenScreens.h"

#include <QFile>

namespace TestSupport {

bool useOffscreenScreens(const QTemporaryDir& folder, const QByteArray& screensJson)
{
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(screensJson) != screensJson.size())
        return false;
    // Closing flushes the buffered text, so Qt finds the whole file.
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    return true;
}

} // namespace TestSupport
