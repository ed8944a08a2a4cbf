#pragma once

#include "Util/RawValueEnum.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

// Connects the companion browser extension to this copy of the program: writes the
// native-messaging host manifest through which a Chromium-family browser finds the host
// executable and learns which extension may start it, and tells whether a manifest for this copy
// is in place. No state between calls; synchronous file work on the caller's thread.
namespace BrowserExtensionConnection {

// The browsers that can be connected, in the order the settings list them.
class Browser : public RawValueEnum<Browser> {
public:
    enum Value { chrome, edge, chromium };
    static constexpr const char* rawValues[] = {"Google Chrome", "Microsoft Edge", "Chromium"};

    constexpr Browser(Value value)
        : RawValueEnum(value)
    {
    }
    constexpr operator Value() const { return static_cast<Value>(index()); }

    // The browser's folder under the XDG configuration home ("google-chrome").
    QString configFolder() const;
};

inline const QString hostName = QStringLiteral("com.veltora.pro.browser");
inline const QString hostDescription = QStringLiteral("Veltora Pro for Linux");

// The manifest file the browser reads:
// $XDG_CONFIG_HOME/<folder>/NativeMessagingHosts/com.veltora.pro.browser.json.
QString manifestPath(Browser browser);

// The content of a manifest file. Reading one back needs all five keys with their types.
struct Manifest {
    QString name;
    QString description;
    QString path;
    QString type;
    QStringList allowedOrigins;

    // Ours for the executable at `path`.
    static Manifest forExecutable(const QString& path);

    QByteArray toJson() const; // compact
    static std::optional<Manifest> fromJson(const QByteArray& json);

    bool operator==(const Manifest&) const = default;
};

// Where this copy runs from, and where a copy counts as installed.
struct Installation {
    // The running executable's canonical path; none when it cannot be located.
    std::optional<QString> executable;
    // The install prefix the build was configured with.
    QString prefix;

    // The running process and the build's own prefix.
    static Installation current();
};

// Whether `executable` lies under `prefix` once both are made canonical (symbolic links
// resolved). Only an installed copy may register itself: a copy run from a download or a build
// folder would leave the browser pointing at a file that may move or vanish. False when either
// path does not exist.
bool isInsideInstallPrefix(const QString& executable, const QString& prefix);

// Why a browser could not be connected.
class ConnectionError : public std::exception {
public:
    enum class Kind {
        notInstalled,       // the executable is unknown or not under the install prefix
        folderNotCreated,   // the NativeMessagingHosts folder
        manifestNotWritten, // the manifest file
    };

    static ConnectionError notInstalled(const QString& prefix);
    static ConnectionError folderNotCreated(const QString& folder);
    static ConnectionError manifestNotWritten(const QString& file, const QString& reason);

    Kind kind() const { return m_kind; }
    // The user-facing message, in the interface language.
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }

private:
    ConnectionError(Kind kind, QString path, QString reason = {});

    Kind m_kind;
    QString m_path;
    QString m_reason;
    QByteArray m_what;
};

// Writes the browser's manifest for this copy, creating its folder when missing and replacing an
// earlier manifest atomically. Throws ConnectionError; nothing is written when the copy is not
// installed.
void connect(Browser to, const Installation& installation = Installation::current());

// Whether the browser's manifest exists, reads as a manifest, names this executable as its
// `path` and allows exactly the companion extension's origin. Its name, description and type do
// not matter. False on any failure, a missing or unreadable file included.
bool isConnected(Browser to, const Installation& installation = Installation::current());

} // namespace BrowserExtensionConnection
