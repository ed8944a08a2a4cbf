/*
 * Finds files by name in the desktop's list of recently used documents instead of scanning the
 * disk. The XML list is read and filtered at once, the matches are put in order of latest use, and
 * the callback gets the paths in a later turn of the event loop.
 */
#include "Platform/FileSearch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>

namespace Platform {

namespace {

struct Recent {
    QString path;
    QDateTime used;
};

// Dates that are absent or do not parse are skipped; if none is left the result is an invalid
// QDateTime.
QDateTime latestOf(const QXmlStreamAttributes& attributes)
{
    QDateTime latest;
    for (const char* name : {"added", "modified", "visited"}) {
        const QDateTime when = QDateTime::fromString(attributes.value(QLatin1String(name)).toString(), Qt::ISODateWithMs);
        if (when.isValid() && (!latest.isValid() || when > latest))
            latest = when;
    }
    return latest;
}

} // namespace

QString LinuxFileSearch::recentlyUsedFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/recently-used.xbel");
}

QStringList LinuxFileSearch::recentlyUsed(const QString& listFile, const QString& fileName)
{
    QFile file(listFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Recent> found;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("bookmark"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // The href is percent-encoded, so a%20b.txt has to become "a b.txt" before it can serve as
        // a path.
        const QUrl url = QUrl::fromEncoded(attributes.value(QLatin1String("href")).toUtf8());
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        // The whole name must match, ignoring case: report.pdf finds Report.PDF but not
        // report.pdf.bak. Entries whose file no longer exists are dropped too.
        if (QFileInfo(path).fileName().compare(fileName, Qt::CaseInsensitive) != 0 || !QFileInfo(path).isFile())
            continue;
        found.append({path, latestOf(attributes)});
    }
    // A list cut off or damaged halfway still gives what was read before.
    std::stable_sort(found.begin(), found.end(), [](const Recent& a, const Recent& b) { return a.used > b.used; });
    // The order is newest first, so keeping the first occurrence of a path keeps its latest use.
    QStringList paths;
    for (const Recent& recent : std::as_const(found))
        if (!paths.contains(recent.path))
            paths << recent.path;
    return paths;
}

bool LinuxFileSearch::start(const QString& fileName, Gathered gathered)
{
    QStringList paths = recentlyUsed(recentlyUsedFile(), fileName);
    // The zero timer lets start return before gathered runs, even when nothing was found.
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [gathered = std::move(gathered), paths = std::move(paths)] { gathered(paths); });
    return true;
}

} // namespace Platform
