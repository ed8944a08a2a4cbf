/*
 * Opens a path with the desktop's default handler, or shows it in the file manager over the
 * session bus, falling back to opening its folder.
 */
#include "Platform/Desktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Platform {

namespace {

const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

bool LinuxDesktop::open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool LinuxDesktop::reveal(const QString& path)
{
    const QFileInfo info(path);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // This asks only whether the service has an owner now; one that could be started on demand but
    // isn't running takes the fallback.
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(fileManagerService)) {
        QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService, QStringLiteral("/org/freedesktop/FileManager1"),
                                                           fileManagerService, QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
        // Blocks the caller for up to five seconds; an error or a timeout falls through to opening
        // the parent folder, with nothing selected.
        if (bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

} // namespace Platform
