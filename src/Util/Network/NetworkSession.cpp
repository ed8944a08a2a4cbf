/*
 * Holds one network manager for the process, created on first use or supplied beforehand; the
 * mutex guards the pointer, and once set it is never replaced.
 */
#include "Util/Network/NetworkSession.h"

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QThread>

namespace NetworkSession {

namespace {

// Kept until the process ends: engines hold it for their whole life.
QMutex lock;
QNetworkAccessManager* session = nullptr;

// A new object belongs to the thread that creates it, which may be a worker. Without an
// application object the manager stays there.
void moveToMainThread(QNetworkAccessManager* manager) {
    if (QCoreApplication* application = QCoreApplication::instance())
        manager->moveToThread(application->thread());
}

} // namespace

QNetworkAccessManager* shared()
{
    QMutexLocker locker(&lock);
    if (!session) {
        session = new QNetworkAccessManager();
        moveToMainThread(session);
    }
    return session;
}

bool install(QNetworkAccessManager* replacement)
{
    QMutexLocker locker(&lock);
    if (session || !replacement)
        return false;
    session = replacement;
    moveToMainThread(session);
    return true;
}

} // namespace NetworkSession
