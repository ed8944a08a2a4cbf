// What the clipboard panel and the community import do with the store.
#include "App/Clipboard/ClipboardHistoryStore.h"

#include "Platform/ImageFiles.h"
#include "Platform/Linux/DesktopEntries.h"
#include "Platform/Pasteboard.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Util/AppPaths.h"
#include "Util/Localization.h"
#include "Util/OutsideFile.h"
#include "Util/Text/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>

// A record of a program without an icon shows the clipboard symbol of the design resources.
// They live in the static library; the initialiser must be referenced for the linker to keep
// them, and Q_INIT_RESOURCE only works outside a namespace.
static void initClipboardSymbolResources()
{
    // A function-local static runs its lambda on the first call only, so the resources are
    // registered once however many fallback icons are asked for.
    static const bool done = [] {
        Q_INIT_RESOURCE(designsystem);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

constexpr int appIconSize = 22;

// Gives a null image for a null icon, which callers take as the sign to fall back. A pixmap may
// come back smaller than asked, or larger on a high-density screen, so it is scaled again to fit
// the square with its proportions kept: 16×16 becomes 22×22, 44×22 becomes 22×11.
QImage iconImage(const QIcon& icon)
{
    if (icon.isNull())
        return {};
    return icon.pixmap(appIconSize, appIconSize).toImage().scaled(appIconSize, appIconSize, Qt::KeepAspectRatio,
                                                                  Qt::SmoothTransformation);
}

// Registers the resources before the ":/" path is opened, since the lookup finds nothing until
// then. If the symbol yields no image, a transparent square of the same size stands in, so the
// result is not null and appIcon can cache and return it as it is.
QImage fallbackIcon()
{
    initClipboardSymbolResources();
    QImage image = iconImage(QIcon(QStringLiteral(":/designsystem/symbols/doc.on.clipboard.svg")));
    if (image.isNull()) {
        image = QImage(appIconSize, appIconSize, QImage::Format_ARGB32_Premultiplied);
        // A QImage made from a size has uninitialised pixels, so it must be filled before anyone
        // draws it.
        image.fill(Qt::transparent);
    }
    return image;
}

} // namespace

ClipboardImportError::ClipboardImportError(Kind kind, QString detail)
    : m_kind(kind)
    , m_detail(std::move(detail))
{
    // Indexed by the numeric value of kind, so the order here must match the order in which the
    // enumerators are declared, and a new kind needs its own entry. The text is built from
    // m_detail because detail has already been moved from.
    static const char* const names[] = {"unreadable", "undecodable", "corruptImageReference", "copyFailed"};
    m_what = QByteArray("ClipboardImportError.") + names[int(kind)] + ": " + m_detail.toUtf8();
}

// The localised text, as opposed to the fixed English string kept in m_what.
QString ClipboardImportError::description() const
{
    switch (m_kind) {
    case Kind::unreadable:
        return Lf("The clipboard history cannot be read: %1$@", m_detail);
    case Kind::undecodable:
        return Lf("The clipboard history is not in the expected format: %1$@", m_detail);
    case Kind::corruptImageReference:
        return Lf("The clipboard history is damaged: %1$@", m_detail);
    case Kind::copyFailed:
        return Lf("A clipboard image could not be copied: %1$@", m_detail);
    }
    return m_detail;
}

// The numbers go in as plain digits made by QString::number. 800 and 600 give "Image 800×600"
// before translation; commit stores this label as the text of a new image record.
QString ClipboardHistoryStore::imageLabel(int width, int height)
{
    return Lf("Image %1$@×%2$@", QString::number(width), QString::number(height));
}

QList<ClipboardItem> ClipboardHistoryStore::filteredItems(const QString& categoryID, ClipboardTypeFilter typeFilter,
                                                          const QString& query)
{
    waitForLoad();
    return filter(m_items, categoryID, typeFilter, query);
}

// Works on its arguments alone and keeps the order of the list it is given. A record must pass all
// three tests: category, type and query.
QList<ClipboardItem> ClipboardHistoryStore::filter(const QList<ClipboardItem>& items, const QString& categoryID,
                                                   ClipboardTypeFilter typeFilter, const QString& query)
{
    // The comparisons below are case-sensitive, so they count on searchText and searchSource being
    // in lower case already. "  Foo " searches for "foo", and a query of nothing but spaces
    // becomes empty and filters nothing out.
    const QString needle = query.trimmed().toLower();
    QList<ClipboardItem> result;
    for (const ClipboardItem& item : items) {
        if (categoryID != ClipboardCategory::allID && item.categoryID != categoryID)
            continue;
        if (!ClipboardTypeFilters::admits(typeFilter, item.kind))
            continue;
        if (!needle.isEmpty() && !item.searchText.contains(needle) && !item.searchSource.contains(needle))
            continue;
        result.append(item);
    }
    return result;
}

// Returns the group that carries the name afterwards, whether new or already there: with "Work"
// present, asking for " work " returns "Work" and neither saves nor signals. A blank name gives
// nullopt.
std::optional<ClipboardCategory> ClipboardHistoryStore::addCategory(const QString& name)
{
    waitForLoad();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const ClipboardCategory& group : std::as_const(m_categories)) {
        if (group.name.compare(trimmed, Qt::CaseInsensitive) == 0)
            return group;
    }
    ClipboardCategory group{QStringLiteral("cat-") + Uuid::create().left(8), trimmed, false};
    m_categories.append(group);
    save();
    emit changed();
    return group;
}

// Unknown and built-in categories are left alone. The records of a removed category are kept and
// go to the clipboard category, so none is left naming a category that is gone.
void ClipboardHistoryStore::removeCategory(const QString& id)
{
    waitForLoad();
    const auto found = std::find_if(m_categories.cbegin(), m_categories.cend(),
                                    [&](const ClipboardCategory& group) { return group.id == id; });
    if (found == m_categories.cend() || found->isSystem)
        return;
    m_categories.removeIf([&](const ClipboardCategory& group) { return group.id == id; });
    for (ClipboardItem& item : m_items) {
        if (item.categoryID == id)
            item.categoryID = ClipboardCategory::clipboardID;
    }
    save();
    emit changed();
}

void ClipboardHistoryStore::moveItem(const QString& itemID, const QString& categoryID)
{
    waitForLoad();
    const qsizetype index = indexOf(itemID);
    if (index < 0)
        return;
    // The "all" category and unknown ids are turned into the clipboard category here. The record
    // keeps its place in the list and its time.
    m_items[index].categoryID = normalizedCategoryID(categoryID);
    save();
    emit changed();
}

void ClipboardHistoryStore::togglePin(const QString& itemID)
{
    waitForLoad();
    const qsizetype index = indexOf(itemID);
    if (index < 0)
        return;
    // The record is taken out and inserted again because the list keeps pinned records ahead of
    // the others. From pinned A, B and unpinned C, D, pinning D gives D, A, B, C; unpinning A then
    // gives D, B, A, C. The creation time does not change, so the next load sorts by it again
    // within each group.
    ClipboardItem item = m_items.takeAt(index);
    item.isPinned = !item.isPinned;
    insertSorted(std::move(item));
    save();
    emit changed();
}

void ClipboardHistoryStore::deleteItem(const QString& itemID)
{
    waitForLoad();
    const qsizetype index = indexOf(itemID);
    if (index < 0)
        return;
    // A copy is taken out of the list because removeImageFile still needs its id and file name, to
    // drop the cached picture and the file.
    const ClipboardItem item = m_items.takeAt(index);
    removeImageFile(item);
    save();
    emit changed();
}

// Pinned records keep their order; each other record loses its cached picture and image file along
// with its entry.
void ClipboardHistoryStore::clearUnpinned()
{
    waitForLoad();
    QList<ClipboardItem> kept;
    for (const ClipboardItem& item : std::as_const(m_items)) {
        if (item.isPinned)
            kept.append(item);
        else
            removeImageFile(item);
    }
    m_items = std::move(kept);
    save();
    emit changed();
}

void ClipboardHistoryStore::copyToPasteboard(const ClipboardItem& item)
{
    auto* pasteboard = Platform::Services::get<Platform::Pasteboard>();
    if (!pasteboard)
        return;
    pasteboard->clearContents();
    if (item.kind != ClipboardItemKind::image) {
        pasteboard->setString(item.text);
    } else if (const std::optional<QString> path = imagePath(item)) {
        // The stored PNG as it is, in its own type only: nothing is decoded or encoded again, and
        // no other program is offered a dozen conversions made on this thread.
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            pasteboard->writeContents({{QString::fromLatin1(Platform::Pasteboard::pngType), file.readAll()}});
    }
    // Our own write: the next poll sees no new content.
    m_ignoredChangeCount = pasteboard->changeCount();
    // Both counts are read after the writes, so that they include them. While the count stays at
    // this value, pollPasteboard returns at its first comparison.
    m_lastObservedChangeCount = pasteboard->changeCount();
}

// Null for a record that is not an image, names no usable file or cannot be read. A failure is not
// cached, so the next call tries the file again.
QImage ClipboardHistoryStore::image(const ClipboardItem& item)
{
    if (item.kind != ClipboardItemKind::image || !item.imageFilename)
        return {};
    if (const QImage* cached = m_imageCache.object(item.id))
        return *cached;
    const std::optional<QString> path = imagePath(item);
    if (!path)
        return {};
    const QImage loaded = Platform::readImageFile(*path);
    if (loaded.isNull())
        return {};
    // The cost is in KiB, the unit of the limit set in the constructor: 800×600 at four bytes a
    // pixel is 1,920,000 bytes, a cost of 1875. At least 1 is charged, so tiny images still count.
    // The cache owns the new object and may delete it at once if it exceeds the limit, hence the
    // return of the local image.
    m_imageCache.insert(item.id, new QImage(loaded), int(std::max<qsizetype>(1, loaded.sizeInBytes() / 1024)));
    return loaded;
}

QImage ClipboardHistoryStore::appIcon(const std::optional<QString>& bundleID)
{
    if (bundleID) {
        if (const auto cached = m_appIconCache.constFind(*bundleID); cached != m_appIconCache.cend())
            return *cached;
    }
    QImage icon;
    if (bundleID) {
        if (auto* workspace = Platform::Services::get<Platform::Workspace>()) {
            if (const std::optional<QString> location = workspace->applicationLocation(*bundleID)) {
                const auto entry = Platform::DesktopEntries::read(*location, QFileInfo(*location).fileName());
                if (entry && !entry->icon.isEmpty()) {
                    // An icon entry is either an absolute file path or a name to look up in the
                    // icon theme; a name the theme lacks ends in the fallback.
                    icon = iconImage(QDir::isAbsolutePath(entry->icon) ? QIcon(entry->icon)
                                                                       : QIcon::fromTheme(entry->icon));
                }
            }
        }
    }
    if (icon.isNull())
        icon = fallbackIcon();
    // The fallback is cached too, so a program without an icon is not looked up on every call.
    if (bundleID)
        m_appIconCache.insert(*bundleID, icon);
    return icon;
}

// Throws ClipboardImportError on failure. The stored lists are not touched until every record has
// been checked and every picture copied, so a failed import leaves the history as it was.
void ClipboardHistoryStore::importCommunityArchive(const QString& folder)
{
    waitForLoad();
    const QDir source(folder);
    QString reason;
    const std::optional<QByteArray> data = OutsideFile::read(source.filePath(archiveName), folder, maxArchiveBytes, &reason);
    if (!data)
        throw ClipboardImportError(ClipboardImportError::Kind::unreadable, reason);
    std::optional<ClipboardArchive::Contents> archive = ClipboardArchive::decode(*data, &reason);
    if (!archive)
        throw ClipboardImportError(ClipboardImportError::Kind::undecodable, reason);

    const QDir sourceImages(source.filePath(imagesFolderName));
    // Checks all image references before the first copy is made. A text record that names a file
    // is checked as well, because the copying loop below goes by the file name and not by the
    // kind.
    for (const ClipboardItem& item : std::as_const(archive->items)) {
        if (item.kind != ClipboardItemKind::image && !item.imageFilename)
            continue;
        if (!item.imageFilename)
            throw ClipboardImportError(ClipboardImportError::Kind::corruptImageReference,
                                       QStringLiteral("an image record names no file"));
        // A name with a path in it, such as "../x.png", would lead out of the images folder.
        if (!ClipboardArchive::isBareFileName(*item.imageFilename))
            throw ClipboardImportError(ClipboardImportError::Kind::corruptImageReference,
                                       QStringLiteral("\"%1\" is not a file name").arg(*item.imageFilename));
        const QFileInfo image(sourceImages.filePath(*item.imageFilename));
        // Must come before isFile, which follows links and would accept one that points to a
        // regular file.
        if (image.isSymLink())
            throw ClipboardImportError(ClipboardImportError::Kind::corruptImageReference,
                                       QStringLiteral("\"%1\" is a symbolic link").arg(*item.imageFilename));
        if (!image.isFile())
            throw ClipboardImportError(ClipboardImportError::Kind::corruptImageReference,
                                       QStringLiteral("\"%1\" is missing").arg(*item.imageFilename));
    }

    ensureDirectories();
    QSet<QString> hashes = contentHashes();
    QList<ClipboardItem> merged = m_items;
    QStringList copied;
    for (ClipboardItem& item : archive->items) {
        // Skips content the store already has and, since each hash is added at once, repeats
        // within the archive too.
        if (hashes.contains(item.contentHash))
            continue;
        hashes.insert(item.contentHash);
        if (item.imageFilename) {
            // A fresh name keeps an imported picture from overwriting a file that a stored record
            // uses.
            const QString newName = Uuid::create() + QStringLiteral(".png");
            const QString target = QDir(m_imagesDirectory).filePath(newName);
            // Read through the same checks as the archive: a crafted folder must not bring in
            // any other file of the user's as a picture.
            QString why;
            const std::optional<QByteArray> bytes = OutsideFile::read(
                sourceImages.filePath(*item.imageFilename), folder, maxImageBytes, &why);
            if (bytes) {
                if (const std::optional<QString> failed = AppPaths::writePrivateFile(target, *bytes))
                    why = *failed;
            }
            // A failed write also fills why, so this one test covers both reading and writing.
            if (!bytes || !why.isEmpty()) {
                // Nothing of a failed import stays behind, its copies included.
                for (const QString& path : std::as_const(copied))
                    QFile::remove(path);
                throw ClipboardImportError(ClipboardImportError::Kind::copyFailed,
                                           QStringLiteral("%1: %2").arg(*item.imageFilename, why));
            }
            copied.append(target);
            item.imageFilename = newName;
        }
        merged.append(std::move(item));
    }
    QList<ClipboardCategory> groups = m_categories;
    for (const ClipboardCategory& group : std::as_const(archive->categories)) {
        if (group.isSystem)
            continue;
        // Categories are matched by id; where an id is already present, the store's own name for
        // it stays.
        const bool known = std::any_of(groups.cbegin(), groups.cend(),
                                       [&](const ClipboardCategory& other) { return other.id == group.id; });
        if (!known)
            groups.append({group.id, group.name, false});
    }
    // Newest first regardless of pins, because trimUnpinnedIfNeeded walks from the end and so
    // drops the oldest unpinned records. On equal times the stable sort keeps stored records ahead
    // of imported ones.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const ClipboardItem& a, const ClipboardItem& b) { return a.createdAt > b.createdAt; });
    m_categories = groups;
    m_items = std::move(merged);
    // Works on m_items, so it has to follow the assignment, and it may delete pictures copied just
    // above. It comes before save so that the archive does not name them.
    trimUnpinnedIfNeeded();
    save();
    // Pictures are cached by record id and the list has just been replaced, so they are dropped
    // before applyLoaded signals the change and views ask for images again.
    m_imageCache.clear();
    // What a fresh read of the archive just written gives: pinned first, built-in names re-localised.
    applyLoaded(m_categories, m_items);
}
