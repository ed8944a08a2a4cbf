#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Platform {

// The desktop's file index: files of the user's home looked up by name, without walking folders.
class FileSearch {
public:
    virtual ~FileSearch() = default;

    using Gathered = std::function<void(const QStringList& paths)>;
    // Starts looking for files under the user's home whose name equals `fileName`, ignoring case.
    // `gathered` is called at most once, on the main thread and after start() has returned, with
    // their paths in the index's order. False when the search cannot start; `gathered` is then
    // never called. An index may also never answer: callers bound their wait.
    virtual bool start(const QString& fileName, Gathered gathered) = 0;
};

// The desktop's recently-used list ($XDG_DATA_HOME/recently-used.xbel) stands in for the index:
// LibreOffice and the GTK applications write every file they open there with its full path, on
// any disk. A Tracker miner is missing from most desktops and, where it runs, indexes too little
// of a fresh home to be trusted. Answers the listed files of that name that still exist, newest
// first; an empty answer lets callers look through the folders themselves.
class LinuxFileSearch final : public FileSearch {
public:
    bool start(const QString& fileName, Gathered gathered) override;

    static QString recentlyUsedFile();
    // The files named `fileName` (ignoring case) in the list at `listFile` that exist, newest use first.
    static QStringList recentlyUsed(const QString& listFile, const QString& fileName);
};

// Answers what the test tells it, or nothing until the test answers.
class FakeFileSearch final : public FileSearch {
public:
    bool start(const QString& fileName, Gathered gathered) override;

    // The paths each search answers right after it starts; none leaves it silent.
    std::optional<QStringList> answer;
    bool startSucceeds = true;
    QStringList queries;
    // The callback of the last search, for a test that answers late.
    Gathered pending;
};

} // namespace Platform
