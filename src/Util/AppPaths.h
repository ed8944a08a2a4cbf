#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMutex;

class QFileDevice;

// The one owner of every location the application reads or writes. Everything follows the XDG
// base directories so tests can point the whole application at temporary folders.
class AppPaths {
public:
    // $XDG_DATA_HOME/com.brannic.VeltoraPro (default ~/.local/share/...): caches, histories, archives.
    static QString applicationSupportDir();
    static QString applicationSupportFile(const QString& name);
    // $XDG_CONFIG_HOME/com.brannic.VeltoraPro: one <domain>.json per user-defaults domain.
    static QString configDir();
    static QString userDefaultsFile(const QString& domain);
    // $XDG_CACHE_HOME/com.brannic.VeltoraPro
    static QString cacheDir();
    // $XDG_CONFIG_HOME itself (default ~/.config), where other programs keep their settings: the
    // browsers' native-messaging host folders.
    static QString configHome();
    // $XDG_RUNTIME_DIR (per user and session, mode 0700), or a private folder under the cache.
    static QString runtimeDir();

    // This process's own scratch folder (0700) under the cache, for the transient copies a run
    // makes of the user's documents; made on first use. Each process has its own, named by its
    // id, so a start-up sweep can tell what a process that is gone left behind.
    static QString scratchDir();
    // Removes the scratch folders of processes that no longer run (a crash or `kill -9` during a
    // rewrite leaves the document's text and a whole copy of it there).
    static void removeStaleScratch();

    // Creates the folder (and its parents) when missing; returns false when it cannot.
    static bool ensureDir(const QString& path);

    // Files that hold the user's texts and settings are for the user alone: folders 0700,
    // files 0600.
    //
    // Creates the folder and any missing parents with mode 0700, and narrows the folder itself
    // to 0700 when it exists with a wider mode. False when it cannot be created or narrowed.
    static bool ensurePrivateDir(const QString& path);
    // Narrows an open file (a QSaveFile's temporary file included) to 0600 before anything is
    // written into it; QSaveFile would otherwise keep the old file's mode or the umask's.
    static bool restrictToOwner(QFileDevice& file);
    // Writes all of `bytes` to the open `file` past Qt's buffer; the system's reason when it
    // cannot ("No space left on device"). Qt reports a write that stopped part-way, the usual
    // way a disk fills, as "Unknown error".
    static std::optional<QString> writeAll(QFileDevice& file, QByteArrayView bytes);
    // Writes `data` to `path` atomically as a private file in a private folder; the reason on
    // failure, with the old file untouched. When `stillWanted` is given it is asked, with `lock`
    // held, right before the new file takes the old one's place: a write that a newer one has
    // superseded meanwhile is dropped, which is no failure.
    static std::optional<QString> writePrivateFile(const QString& path, const QByteArray& data,
                                                   const std::function<bool()>& stillWanted = {},
                                                   QMutex* lock = nullptr);
    // Keeps a damaged file for the user under "<path>.damaged-<UTC time>" (made private), so the
    // next write cannot overwrite it. The new path, or none when the file could not be moved.
    static std::optional<QString> keepDamagedCopy(const QString& path);
    // The copies keepDamagedCopy made of `path`, newest first.
    static QStringList damagedCopies(const QString& path);

    // Sets the application's organisation and application names once, before anything reads them.
    static void applyApplicationNames();

    // With a private root (the regression run) every location above lies inside it and no XDG
    // variable is read, so the user's own files are never seen. Set before anything asks for a
    // location; an empty root returns to the XDG locations.
    static void setPrivateRoot(const QString& root);
    static QString privateRoot();

private:
    static QString xdgBase(const char* variable, const char* fallbackUnderHome);
};
