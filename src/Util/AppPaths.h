#pragma once

#include <QString>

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
    // $XDG_RUNTIME_DIR (per user and session, mode 0700), or a private folder under the cache.
    static QString runtimeDir();

    // Creates the folder (and its parents) when missing; returns false when it cannot.
    static bool ensureDir(const QString& path);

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
