/*
 * Keeps a list of installed applications parsed from desktop files, looks entries up in it and
 * turns their Exec values into argument lists. Each lookup goes through all() to refresh(), which
 * does nothing unless this is the first use or the watcher has set m_changed. When it does run,
 * refresh() first renews the watches through watch(), then rebuilds m_entries by giving each file
 * to read(). splitExec() needs only an Exec string and an entry, so it works apart from the list.
 */
#include "Platform/Linux/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

namespace Platform {

namespace {

// The escapes of desktop-file string values (\s, \n, \t, \r, \\).
QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            out.append(c);
            continue;
        }
        // Taking both characters at once keeps an escaped backslash from starting another escape:
        // `\\n` gives a backslash and an n, not a line break.
        const QChar n = value.at(++i);
        switch (n.unicode()) {
        case 's': out.append(QLatin1Char(' ')); break;
        case 'n': out.append(QLatin1Char('\n')); break;
        case 't': out.append(QLatin1Char('\t')); break;
        case 'r': out.append(QLatin1Char('\r')); break;
        case '\\': out.append(QLatin1Char('\\')); break;
        // Unknown escapes keep their backslash, because Exec has a second layer of quoting: `\"`
        // must reach splitExec() unchanged. A lone backslash at the end of the value is kept too.
        default:
            out.append(QLatin1Char('\\'));
            out.append(n);
        }
    }
    return out;
}

// Gives the Name[...] locales to try for an interface language, most specific first. An empty list
// means that the plain Name is used, which is the case for English.
QStringList localeKeys(const QString& languageCode)
{
    // Interface codes name the Chinese script, while desktop files name a region, so each script
    // is mapped to regions that write it.
    if (languageCode == QLatin1String("zh-Hans"))
        return {QStringLiteral("zh_CN"), QStringLiteral("zh_SG"), QStringLiteral("zh")};
    if (languageCode == QLatin1String("zh-Hant"))
        return {QStringLiteral("zh_TW"), QStringLiteral("zh_HK"), QStringLiteral("zh")};
    if (languageCode.isEmpty() || languageCode == QLatin1String("en"))
        return {};
    QString code = languageCode;
    // For example "pt-BR" gives "pt_BR" and then "pt", while "ja" gives only "ja".
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    QStringList out{code};
    const qsizetype cut = code.indexOf(QLatin1Char('_'));
    if (cut > 0)
        out.append(code.left(cut));
    return out;
}

// Lets ids with and without the suffix compare equal; 8 is the length of ".desktop". The bare
// suffix becomes an empty id, which find() turns away.
QString normalizedId(QString id)
{
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    return id;
}

} // namespace

QString DesktopEntry::displayName(const QString& languageCode) const
{
    // An empty translation counts as missing, so the next key or the plain name is used.
    for (const QString& key : localeKeys(languageCode)) {
        const QString value = localizedNames.value(key);
        if (!value.isEmpty())
            return value;
    }
    return name;
}

std::optional<QStringList> DesktopEntry::commandLine() const
{
    return DesktopEntries::splitExec(exec, *this);
}

DesktopEntries::DesktopEntries(QStringList folders)
    : m_folders(std::move(folders))
    , m_watcher(std::make_unique<QFileSystemWatcher>())
{
    if (m_folders.isEmpty())
        m_folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The handler only sets a flag, so a burst of changes costs one reading at the next lookup. It
    // captures this, which is sound because the watcher belongs to this object and copying is
    // disabled.
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     [this] { m_changed = true; });
}

DesktopEntries::~DesktopEntries() = default;

// With an entry named "My App", `viewer --name=%c "a b" %U` gives three arguments: `viewer`,
// `--name=My App` and `a b`. The space in the name does not split its argument, and %U disappears.
std::optional<QStringList> DesktopEntries::splitExec(const QString& exec, const DesktopEntry& entry)
{
    // First the arguments, with their quoting; field codes are filled afterwards, per argument,
    // so a code never introduces new arguments by itself.
    struct Piece {
        QString text;
        // Set for the whole argument once any part of it was in quotes. It keeps an empty argument
        // alive and turns off field codes throughout that argument.
        bool quoted = false;
    };
    QList<Piece> pieces;
    Piece current;
    // Tracked apart from the text, since `""` is an argument although it has no characters.
    bool inArgument = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A closing quote does not end the argument: `a"b c"d` is the single argument `ab
                // cd`.
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                const QChar n = exec.at(i + 1);
                // Only these four characters can be escaped inside quotes; before any other the
                // backslash stays as text.
                if (n == QLatin1Char('"') || n == QLatin1Char('`') || n == QLatin1Char('$') || n == QLatin1Char('\\')) {
                    current.text.append(n);
                    ++i;
                } else {
                    current.text.append(c);
                }
            } else {
                current.text.append(c);
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArgument) {
                pieces.append(current);
                current = Piece{};
                inArgument = false;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            inArgument = true;
            current.quoted = true;
            continue;
        }
        current.text.append(c);
        inArgument = true;
    }
    // An unclosed quote makes the whole value malformed.
    if (inQuotes)
        return std::nullopt;
    if (inArgument)
        pieces.append(current);

    QStringList args;
    for (const Piece& piece : std::as_const(pieces)) {
        const QString& t = piece.text;
        // An argument that is nothing but a field code is handled apart, as it may become two
        // arguments or none. Each `continue` in the switch moves on to the next piece.
        if (!piece.quoted && t.size() == 2 && t.at(0) == QLatin1Char('%')) {
            switch (t.at(1).unicode()) {
            case 'i':
                if (!entry.icon.isEmpty())
                    args << QStringLiteral("--icon") << entry.icon;
                continue;
            case 'c': args << entry.name; continue;
            case 'k': args << entry.path; continue;
            case '%': args << QStringLiteral("%"); continue;
            default: continue; // files, addresses and deprecated codes: nothing to pass
            }
        }
        QString filled;
        for (qsizetype i = 0; i < t.size(); ++i) {
            // A percent sign at the very end has no code after it and is kept as text.
            if (t.at(i) != QLatin1Char('%') || i + 1 >= t.size()) {
                filled.append(t.at(i));
                continue;
            }
            // A literal percent is doubled everywhere in Exec, inside quotes too; field codes are
            // not filled inside quotes.
            if (piece.quoted && t.at(i + 1) != QLatin1Char('%')) {
                filled.append(t.at(i));
                continue;
            }
            // Other codes inside a longer argument vanish and leave the rest: `--file=%f` becomes
            // `--file=`.
            const QChar code = t.at(++i);
            if (code == QLatin1Char('%'))
                filled.append(QLatin1Char('%'));
            else if (code == QLatin1Char('c'))
                filled.append(entry.name);
            else if (code == QLatin1Char('k'))
                filled.append(entry.path);
        }
        // An unquoted argument made only of dropped codes, such as `%f%u`, is left out instead of
        // being passed as an empty string.
        if (!filled.isEmpty() || piece.quoted)
            args << filled;
    }
    // The first argument is the program, so a command without one is malformed.
    if (args.isEmpty() || args.first().isEmpty())
        return std::nullopt;
    return args;
}

// The id comes from the caller because it depends on the file's place below its applications
// folder, which the path alone does not tell. When a key is repeated, the last line wins.
std::optional<DesktopEntry> DesktopEntries::read(const QString& path, const QString& id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    DesktopEntry entry;
    entry.id = normalizedId(id);
    entry.path = path;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    QString type;
    bool hidden = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Groups before the main one are skipped, and the first header after it ends the
            // reading.
            if (sawMainGroup && inMainGroup)
                break; // later groups are actions; the main group is complete
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign or without a key before it.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Only the first equals sign separates, so `Exec=env A=1 app` keeps `env A=1 app` as its
        // value. Trimming comes before unescaping, so a space written as `\s` at either end
        // survives.
        const QString value = unescapeValue(line.mid(eq + 1).trimmed());
        // In the localized case 6 counts "Name[" and "]": "Name[zh_CN]" has 11 characters, and the
        // 5 from position 5 are "zh_CN".
        if (key == QLatin1String("Type"))
            type = value;
        else if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key.startsWith(QLatin1String("Name[")) && key.endsWith(QLatin1Char(']')))
            entry.localizedNames.insert(key.mid(5, key.size() - 6), value);
        else if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWMClass = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    // A hidden entry counts as deleted. NoDisplay entries are installed applications that only
    // stay out of menus, so they are kept.
    if (!sawMainGroup || hidden || type != QLatin1String("Application") || entry.name.isEmpty())
        return std::nullopt;
    return entry;
}

void DesktopEntries::refresh()
{
    if (m_loaded && !m_changed)
        return;
    m_loaded = true;
    // The flag is cleared before the folders are read, so a change reported later sets it again
    // for the next call.
    m_changed = false;

    // Watched before they are listed, so a file added while the list is being read is not missed.
    QStringList folders;
    for (const QString& folder : std::as_const(m_folders)) {
        if (QFileInfo(folder).isDir())
            folders.append(QDir(folder).absolutePath());
        // A watched directory reports only changes directly inside it, so each subdirectory needs
        // its own watch.
        QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext())
            folders.append(dirs.next());
    }
    watch(folders);

    m_entries.clear();
    QSet<QString> seen;
    for (const QString& folder : std::as_const(m_folders)) {
        const QDir base(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files.append(it.next());
        // The iterator promises no order. Sorting settles which file wins when two in one folder
        // give the same id: `a-b.desktop` sorts before `a/b.desktop`, and both are "a-b".
        files.sort();
        for (const QString& path : std::as_const(files)) {
            // The id is the path below the folder with dashes for slashes: `kde/foo.desktop`
            // becomes "kde-foo".
            QString id = base.relativeFilePath(path);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            id = normalizedId(id);
            if (seen.contains(id))
                continue;
            // Marked before the file is read, so an entry that read() rejects, such as a hidden
            // one, still masks the same id in later folders.
            seen.insert(id);
            if (auto entry = read(path, id))
                m_entries.append(*entry);
        }
    }
}

void DesktopEntries::watch(const QStringList& folders)
{
    QStringList wanted = folders;
    for (const QString& folder : std::as_const(m_folders)) {
        QFileInfo info(folder);
        // If only /a exists of /a/b/applications, /a is watched. Creating b then causes a refresh,
        // which moves the watch down to /a/b.
        while (!info.exists() && !info.isRoot() && !info.absolutePath().isEmpty()) {
            const QString parent = info.absolutePath();
            if (parent == info.absoluteFilePath())
                break;
            info = QFileInfo(parent);
        }
        if (info.exists() && info.isDir())
            wanted.append(info.absoluteFilePath());
    }
    // An existing folder is already in the list from refresh(), and two absent ones may share a
    // nearest parent.
    wanted.removeDuplicates();
    // Only the differences are applied, so watches still wanted stay in place without a gap. The
    // watcher drops directories that were deleted, so one created again counts as new here.
    const QStringList watched = m_watcher->directories();
    QStringList gone;
    for (const QString& dir : watched) {
        if (!wanted.contains(dir))
            gone.append(dir);
    }
    // Qt prints a warning when given an empty list, hence the checks here and below.
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    QStringList added;
    for (const QString& dir : std::as_const(wanted)) {
        if (!watched.contains(dir))
            added.append(dir);
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

// The reference is to the live list: a later call that reads the folders again replaces its
// entries, so copy what must last.
const QList<DesktopEntry>& DesktopEntries::all()
{
    refresh();
    return m_entries;
}

std::optional<DesktopEntry> DesktopEntries::find(const QString& id)
{
    const QString wanted = normalizedId(id);
    if (wanted.isEmpty())
        return std::nullopt;
    // The first match that differs only in case is remembered while the search goes on, since an
    // exact one may come later.
    std::optional<DesktopEntry> caseless;
    for (const DesktopEntry& entry : all()) {
        if (entry.id == wanted)
            return entry;
        if (!caseless && entry.id.compare(wanted, Qt::CaseInsensitive) == 0)
            caseless = entry;
    }
    return caseless;
}

std::optional<DesktopEntry> DesktopEntries::findByWindowClass(const QString& windowClass)
{
    if (windowClass.isEmpty())
        return std::nullopt;
    // Entries are in folder precedence order, so the first match comes from the folder that ranks
    // highest.
    for (const DesktopEntry& entry : all()) {
        if (!entry.startupWMClass.isEmpty() && entry.startupWMClass.compare(windowClass, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

} // namespace Platform
