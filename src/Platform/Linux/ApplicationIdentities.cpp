/*
 * Maps Linux application names to bundle identifiers and back from one static list. Lookups by
 * name go through a hash built on first use, whose keys and queries are normalised by the same
 * function. The reverse lookup scans the list itself and so returns the names as they are written
 * there.
 */
#include "Platform/Linux/ApplicationIdentities.h"

#include <QHash>

namespace Platform::ApplicationIdentities {

namespace {

// The initializer_list only refers to its names and does not own them. They live as long as the
// static rows do; a copied Row would still point at the same storage.
struct Row {
    const char* bundleIdentifier;
    std::initializer_list<const char*> names;
};

// Desktop-file ids and WM_CLASS names (instance or class) of each application. Document
// applications are matched by role: the Linux office suites, viewers and plain-text editors
// stand where their counterparts stand in the document and Office features.
const Row rows[] = {
    {"com.brannic.VeltoraPro", {"com.brannic.VeltoraPro", "veltora-pro", "Veltora Pro"}},
    {"com.brannic.Veltora", {"com.brannic.Veltora", "veltora"}},
    {"com.brannic.Quillet", {"com.brannic.Quillet", "quillet"}},

    {"com.google.Chrome",
     {"google-chrome", "google-chrome-stable", "google-chrome-beta", "google-chrome-unstable", "com.google.Chrome"}},
    {"com.microsoft.edgemac",
     {"microsoft-edge", "microsoft-edge-stable", "microsoft-edge-beta", "microsoft-edge-dev", "com.microsoft.Edge"}},
    {"com.brave.Browser", {"brave-browser", "brave-browser-stable", "brave-browser-beta", "com.brave.Browser"}},
    {"com.vivaldi.Vivaldi", {"vivaldi", "vivaldi-stable", "vivaldi-snapshot", "com.vivaldi.Vivaldi"}},
    {"com.operasoftware.Opera", {"opera", "com.opera.Opera"}},
    {"org.mozilla.firefox", {"firefox", "firefox-esr", "org.mozilla.firefox", "org.mozilla.firefox_esr"}},
    {"org.chromium.Chromium", {"chromium", "chromium-browser", "org.chromium.Chromium"}},

    {"com.tencent.xinWeChat", {"wechat", "com.tencent.WeChat", "com.tencent.wechat", "wechat-universal"}},
    {"com.electron.lark", {"bytedance-lark", "bytedance-lark-stable", "lark"}},
    // LibreOffice stands where WPS stands: one process for every kind of document, whose
    // selections come whole only through the clipboard. Its Start Center shows no document and
    // stays unmapped.
    {"com.kingsoft.wpsoffice.mac",
     {"wps", "et", "wpp", "wpspdf", "wps-office-wps", "wps-office-et", "wps-office-wpp", "wps-office-pdf",
      "wps-office-prometheus", "com.wps.Office", "libreoffice-writer", "org.libreoffice.LibreOffice.writer",
      "libreoffice-calc", "org.libreoffice.LibreOffice.calc", "libreoffice-impress",
      "org.libreoffice.LibreOffice.impress"}},
    {"com.apple.TextEdit",
     {"org.gnome.TextEditor", "gnome-text-editor", "org.gnome.gedit", "gedit", "org.xfce.mousepad", "mousepad",
      "pluma", "xed", "org.kde.kwrite", "kwrite"}},
    {"com.apple.Preview",
     {"org.gnome.Evince", "evince", "org.gnome.Papers", "papers", "org.kde.okular", "okular", "atril", "xreader"}},
};

// Normalises a name for the hash: "Firefox.desktop" becomes "firefox". The 8 is the length of
// ".desktop". Table names and queries must both pass through here, or they would not meet.
QString key(QString name)
{
    if (name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))
        name.chop(8);
    return name.trimmed().toCaseFolded();
}

const QHash<QString, QString>& index()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> out;
        for (const Row& row : rows) {
            // Names that differ only in case, such as the two com.tencent spellings, fall onto one
            // key. If two rows shared a name, the later row would win, so a name belongs in one
            // row only.
            for (const char* name : row.names)
                out.insert(key(QString::fromUtf8(name)), QString::fromUtf8(row.bundleIdentifier));
        }
        return out;
    }();
    return table;
}

} // namespace

std::optional<QString> bundleIdentifier(const QString& linuxName)
{
    const QString k = key(linuxName);
    // A name that is blank, or nothing but ".desktop", ends up empty and denotes no application.
    if (k.isEmpty())
        return std::nullopt;
    const auto it = index().constFind(k);
    if (it == index().constEnd())
        return std::nullopt;
    return *it;
}

// The caller's order is the priority: for {"Navigator", "firefox"} the first name is unknown and
// the second decides. An empty list gives none.
std::optional<QString> resolve(const QStringList& linuxNames)
{
    for (const QString& name : linuxNames) {
        if (auto id = bundleIdentifier(name))
            return id;
    }
    return std::nullopt;
}

QStringList linuxNames(const QString& bundleIdentifier)
{
    QStringList out;
    for (const Row& row : rows) {
        // Compared exactly, case included, unlike the Linux names. Scanning on after a match would
        // also collect the names of a further row with the same identifier.
        if (QString::fromUtf8(row.bundleIdentifier) != bundleIdentifier)
            continue;
        for (const char* name : row.names)
            out.append(QString::fromUtf8(name));
    }
    return out;
}

} // namespace Platform::ApplicationIdentities
