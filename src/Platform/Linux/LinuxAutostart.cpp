/*
 * Starts the application at login through one desktop entry in the user's autostart folder. The
 * file on disk is the whole state: registerApp writes the text entryContents builds, status reads
 * it back and compares its program with this one, and unregisterApp deletes it. Both sides pass
 * the program path through canonical, so they compare like with like.
 */
#include "Platform/Autostart.h"

#include "Platform/Linux/DesktopEntries.h"
#include "Util/AppPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Platform {

namespace {

// Both the file name and the id given to the reader. With another value, status and unregisterApp
// would no longer find entries already written.
const QString entryId = QStringLiteral("com.brannic.VeltoraPro");

QString canonical(const QString& path)
{
    // canonicalFilePath resolves symbolic links but is empty for a path that does not exist; the
    // absolute path then stands in.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

// The escapes of a desktop-file string value; applied after the Exec quoting.
QString escapeStringValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

LinuxAutostart::LinuxAutostart(QString executable)
    : m_executable(std::move(executable))
{
}

QString LinuxAutostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + entryId + QStringLiteral(".desktop");
}

QString LinuxAutostart::executable() const
{
    return canonical(m_executable.isEmpty() ? QCoreApplication::applicationFilePath() : m_executable);
}

// Two layers of escaping, quoting first. For /opt/a$b the loop gives "/opt/a\$b", and
// escapeStringValue doubles the backslash: "/opt/a\\$b". A percent sign is doubled because a
// single one starts a field code in Exec.
QString LinuxAutostart::execArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return escapeStringValue(quoted);
}

QByteArray LinuxAutostart::entryContents(const QString& executable)
{
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Version=1.4\n");
    text += QStringLiteral("Name=Veltora Pro\n");
    text += QStringLiteral("Comment=Starts Veltora Pro when you log in\n");
    text += QStringLiteral("Exec=") + execArgument(executable) + QLatin1Char('\n');
    text += QStringLiteral("Icon=veltora-pro\n");
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("StartupNotify=false\n");
    return text.toUtf8();
}

Autostart::Status LinuxAutostart::status() const
{
    // A hidden entry reads as none: the desktop treats it as deleted.
    const std::optional<DesktopEntry> entry = DesktopEntries::read(entryPath(), entryId);
    if (!entry)
        return Status::notRegistered;
    const std::optional<QStringList> command = entry->commandLine();
    if (!command || command->isEmpty())
        return Status::notRegistered;
    // An entry that starts another copy of the program counts as not registered; registerApp then
    // overwrites it.
    return canonical(command->first()) == executable() ? Status::enabled : Status::notRegistered;
}

std::optional<QString> LinuxAutostart::registerApp()
{
    // Atomic: the desktop never reads half an entry, and a failed write leaves the old one.
    return AppPaths::writePrivateFile(entryPath(), entryContents(executable()));
}

std::optional<QString> LinuxAutostart::unregisterApp()
{
    QFile file(entryPath());
    // A missing file is already the wanted result, so it counts as success.
    if (!file.exists() || file.remove())
        return std::nullopt;
    return file.errorString();
}

} // namespace Platform
