#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Platform {

// One installed application as its desktop file describes it.
struct DesktopEntry {
    QString id;   // "org.gnome.Evince" for .../applications/org.gnome.Evince.desktop
    QString path; // the desktop file
    QString name;
    QHash<QString, QString> localizedNames; // "Name[zh_CN]" -> localizedNames["zh_CN"]
    QString exec;
    QString icon;
    QString startupWMClass;

    // The name in the interface language ("zh-Hans", "ja", ...), else the plain name.
    QString displayName(const QString& languageCode) const;

    // The program and its arguments from Exec, with the field codes filled for a start without
    // files; none when Exec is missing or malformed. Never a shell command line.
    std::optional<QStringList> commandLine() const;
};

// The installed applications: the desktop files under the XDG applications folders, read on
// first use and again after a change in a folder: the folders are watched, so a lookup costs no
// file-system access while nothing changes. Changes are noticed by the event loop of the thread
// that created the list. An id found in several folders takes the first.
class DesktopEntries {
public:
    // `folders` in precedence order; empty means the XDG applications folders.
    explicit DesktopEntries(QStringList folders = {});
    ~DesktopEntries();
    DesktopEntries(const DesktopEntries&) = delete;
    DesktopEntries& operator=(const DesktopEntries&) = delete;

    // Reads the folders again if a change has been seen in them since the last read.
    void refresh();
    const QList<DesktopEntry>& all();
    // The entry with this desktop id ("org.gnome.Evince" or "org.gnome.Evince.desktop"); an
    // exact match wins over one that differs only in case.
    std::optional<DesktopEntry> find(const QString& id);
    // The entry whose StartupWMClass is this window class (ignoring case).
    std::optional<DesktopEntry> findByWindowClass(const QString& windowClass);

    // Reads one desktop file; none when it is not a visible application entry.
    static std::optional<DesktopEntry> read(const QString& path, const QString& id);
    // Splits an Exec value into arguments (quoting and escapes as desktop files define them) and
    // fills the field codes; none when the value is malformed.
    static std::optional<QStringList> splitExec(const QString& exec, const DesktopEntry& entry);

private:
    // Watches every folder read, and for a folder that does not exist yet the nearest one above
    // it that does, so its creation counts as a change.
    void watch(const QStringList& folders);

    QStringList m_folders;
    QList<DesktopEntry> m_entries;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    bool m_loaded = false;
    bool m_changed = false;
};

} // namespace Platform
