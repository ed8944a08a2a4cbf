/*
 * Answers each search with an empty result, delivered later through the application's event loop,
 * never inside start().
 */
#include "Platform/FileSearch.h"

#include <QCoreApplication>
#include <QTimer>

namespace Platform {

bool LinuxFileSearch::start(const QString& fileName, Gathered gathered)
{
    Q_UNUSED(fileName);
    QTimer::singleShot(0, QCoreApplication::instance(), [gathered = std::move(gathered)] { gathered({}); });
    return true;
}

} // namespace Platform
