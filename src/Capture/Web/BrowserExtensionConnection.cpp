/*
 * Writes the manifest that lets a browser start this executable as a native-messaging host, and
 * later tells whether that manifest still matches. `connect` checks the install prefix before any
 * file work, then resolves the executable, creates the folder and writes through QSaveFile.
 * `isConnected` goes the other way: it reads the file, parses it with `fromJson` and compares path
 * and origins. Both take the location from `manifestPath` and the origin from the same constant,
 * so a change to either affects both. Failures leave `connect` as ConnectionError, while
 * `isConnected` turns them into false.
 */
#include "Capture/Web/BrowserExtensionConnection.h"

#include "Util/AppIdentity.h"
#include "Util/AppPaths.h"
#include "Util/Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// VELTORA_INSTALL_PREFIX: CMAKE_INSTALL_PREFIX of the build, set on this file alone.

namespace BrowserExtensionConnection {

// The switch has no default, so a compiler can warn when a browser is added without a folder; the
// empty string is reached only by a value outside the enum.
QString Browser::configFolder() const
{
    switch (Value(*this)) {
    case chrome:
        return QStringLiteral("google-chrome");
    case edge:
        return QStringLiteral("microsoft-edge");
    case chromium:
        return QStringLiteral("chromium");
    }
    return QString();
}

QString manifestPath(Browser browser)
{
    // The file name comes from the constant that `forExecutable` also stores as the name. The two
    // must agree, because a Chromium-family browser looks the file up by host name.
    return AppPaths::configHome() + QLatin1Char('/') + browser.configFolder() +
           QStringLiteral("/NativeMessagingHosts/") + hostName + QStringLiteral(".json");
}

Manifest Manifest::forExecutable(const QString& path)
{
    // The values follow the declaration order of the members. Four of them are strings in a row,
    // so a swapped pair would still compile. The path is stored as given; resolving links is left
    // to `connect`.
    return Manifest{hostName, hostDescription, path, QStringLiteral("stdio"),
                    QStringList{AppIdentity::browserExtensionOrigin}};
}

QByteArray Manifest::toJson() const
{
    const QJsonObject object{
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), description},
        {QStringLiteral("path"), path},
        {QStringLiteral("type"), type},
        {QStringLiteral("allowed_origins"), QJsonArray::fromStringList(allowedOrigins)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Manifest> Manifest::fromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // An empty file fails as a parse error; a valid array at the top level parses but is refused
    // here.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    Manifest manifest;
    // Pairs each key with the member it fills, so that one loop applies the same type check to all
    // four texts.
    const std::pair<const char*, QString*> texts[] = {
        {"name", &manifest.name}, {"description", &manifest.description}, {"path", &manifest.path}, {"type", &manifest.type}};
    for (const auto& [key, member] : texts) {
        const QJsonValue value = object.value(QLatin1String(key));
        // A missing key yields an undefined value, which is not a string either, so absent and
        // wrongly typed keys end the same way.
        if (!value.isString())
            return std::nullopt;
        *member = value.toString();
    }
    const QJsonValue origins = object.value(QLatin1String("allowed_origins"));
    if (!origins.isArray())
        return std::nullopt;
    // An empty array passes and leaves the list empty, which `isConnected` then refuses; a single
    // origin that is not a string rejects the whole manifest.
    for (const QJsonValue& origin : origins.toArray()) {
        if (!origin.isString())
            return std::nullopt;
        manifest.allowedOrigins.append(origin.toString());
    }
    return manifest;
}

Installation Installation::current()
{
    // The kernel's link names the file actually running, whatever name or link started it; it no
    // longer resolves once that file has been deleted or replaced.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    Installation installation;
    // An empty path leaves the optional unset, which `connect` reports as notInstalled and
    // `isConnected` as false.
    if (!executable.isEmpty())
        installation.executable = executable;
    installation.prefix = QStringLiteral(VELTORA_INSTALL_PREFIX);
    return installation;
}

bool isInsideInstallPrefix(const QString& executable, const QString& prefix)
{
    const QString file = QFileInfo(executable).canonicalFilePath();
    const QString folder = QFileInfo(prefix).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. Without this test an empty folder
    // would become "/" in the comparison below and match every absolute path.
    if (file.isEmpty() || folder.isEmpty())
        return false;
    // The root already ends in a slash: the general test would look for "//", which no canonical
    // path starts with.
    if (folder == QLatin1String("/"))
        return true;
    // "/opt/veltora-old" is not inside "/opt/veltora".
    return file.startsWith(folder + QLatin1Char('/'));
}

ConnectionError::ConnectionError(Kind kind, QString path, QString reason)
    : m_kind(kind)
    , m_path(std::move(path))
    , m_reason(std::move(reason))
{
    // The text is built once and kept as bytes, so `what` can hand out a pointer that lives as
    // long as the exception. It reads the members, since the parameters have been moved from.
    switch (m_kind) {
    case Kind::notInstalled:
        m_what = "the executable is not an installed copy under " + m_path.toUtf8();
        break;
    case Kind::folderNotCreated:
        m_what = "cannot create " + m_path.toUtf8();
        break;
    case Kind::manifestNotWritten:
        m_what = "cannot write " + m_path.toUtf8() + ": " + m_reason.toUtf8();
        break;
    }
}

ConnectionError ConnectionError::notInstalled(const QString& prefix)
{
    return ConnectionError(Kind::notInstalled, prefix);
}

ConnectionError ConnectionError::folderNotCreated(const QString& folder)
{
    return ConnectionError(Kind::folderNotCreated, folder);
}

ConnectionError ConnectionError::manifestNotWritten(const QString& file, const QString& reason)
{
    return ConnectionError(Kind::manifestNotWritten, file, reason);
}

QString ConnectionError::description() const
{
    switch (m_kind) {
    case Kind::notInstalled:
        return Lf("Only an installed copy of Veltora Pro can connect a browser. Install it under %1$@, then connect "
                  "again.",
                  m_path);
    case Kind::folderNotCreated:
        return Lf("The folder %1$@ could not be created.", m_path);
    case Kind::manifestNotWritten:
        return Lf("The file %1$@ could not be written: %2$@", m_path, m_reason);
    }
    return QString();
}

void connect(Browser to, const Installation& installation)
{
    // The optional is tested before it is dereferenced, and the whole check comes before mkpath,
    // so a refusal leaves no folder behind.
    if (!installation.executable || !isInsideInstallPrefix(*installation.executable, installation.prefix))
        throw ConnectionError::notInstalled(installation.prefix);
    // The browser starts whatever the manifest names, so it names the real file, not a link to it.
    const QString executable = QFileInfo(*installation.executable).canonicalFilePath();

    const QString file = manifestPath(to);
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw ConnectionError::folderNotCreated(folder);

    // QSaveFile writes to a temporary file and puts it in place at commit, so on any earlier exit
    // the previous manifest stays as it was.
    QSaveFile save(file);
    if (!save.open(QIODevice::WriteOnly))
        throw ConnectionError::manifestNotWritten(file, save.errorString());
    const QByteArray json = Manifest::forExecutable(executable).toJson();
    if (save.write(json) != json.size()) {
        // The reason is copied before cancelWriting, so that it describes the failed write.
        const QString reason = save.errorString();
        save.cancelWriting();
        throw ConnectionError::manifestNotWritten(file, reason);
    }
    if (!save.commit())
        throw ConnectionError::manifestNotWritten(file, save.errorString());
}

bool isConnected(Browser to, const Installation& installation)
{
    QFile file(manifestPath(to));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<Manifest> manifest = Manifest::fromJson(file.readAll());
    if (!manifest || !installation.executable)
        return false;
    // The same resolution as in `connect`, so a start through a symbolic link still matches the
    // stored path. The test for empty matters because a manifest with an empty path parses, and
    // would otherwise equal an executable that no longer resolves. The origins must match as a
    // whole list: one extra entry makes the answer false.
    const QString executable = QFileInfo(*installation.executable).canonicalFilePath();
    return !executable.isEmpty() && manifest->path == executable &&
           manifest->allowedOrigins == QStringList{AppIdentity::browserExtensionOrigin};
}

} // namespace BrowserExtensionConnection
