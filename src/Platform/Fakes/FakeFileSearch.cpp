/*
 * Records each file name asked for, keeps the callback when starting succeeds, and delivers a
 * preset answer from the event loop, after start() has returned.
 */
#include "Platform/FileSearch.h"

#include <QCoreApplication>
#include <QTimer>

namespace Platform {

bool FakeFileSearch::start(const QString& fileName, Gathered gathered)
{
    queries << fileName;
    if (!startSucceeds)
        return false;
    pending = gathered;
    if (answer)
        QTimer::singleShot(0, QCoreApplication::instance(), [gathered, paths = *answer] { gathered(paths); });
    return true;
}

} // namespace Platform
