#include "Util/NetworkSession.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>

namespace NetworkSession {

QNetworkAccessManager* shared()
{
    // Kept until the process ends: engines hold it for their whole life.
    static QNetworkAccessManager* session = [] {
        auto* manager = new QNetworkAccessManager();
        if (QCoreApplication* application = QCoreApplication::instance())
            manager->moveToThread(application->thread());
        return manager;
    }();
    return session;
}

} // namespace NetworkSession
