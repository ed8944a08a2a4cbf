/*
 * Opens an Office zip package through the archive backend and hands out its members as bytes,
 * under size limits shared by the whole process. open() is the way in: it fetches the backend,
 * opens the archive and runs entryProblem over the listing, so an OfficePackage exists only once
 * its listing has passed. read() then finds the member by name, works out how much it may still
 * inflate and adds what came out to a running total kept in the object. Failures leave as
 * OfficePackageError, whose kind is for callers and whose description is for the user.
 */
#include "Capture/Documents/OfficePackage.h"

#include "Platform/BackendModules.h"
#include "Platform/Services.h"
#include "Util/Localization.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Guards currentLimits(). Both hold function-local statics, so each object is built on first use,
// and C++ lets only one thread build it.
QMutex& limitsMutex()
{
    static QMutex mutex;
    return mutex;
}

OfficePackage::Limits& currentLimits()
{
    static OfficePackage::Limits limits;
    return limits;
}

// True for names that could lead outside a folder they are joined to, and for an empty name. ".."
// counts only as a whole path component: "word/../x" is refused, "a..b.xml" passes.
bool isUnsafeName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return true;
    // "C:/..." is absolute to the tools that unpack Office packages on other systems.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return true;
    for (QStringView component : QStringView(name).split(QLatin1Char('/')))
        if (component == QLatin1String(".."))
            return true;
    return false;
}

} // namespace

OfficePackageError::OfficePackageError(Kind kind, QString entry, QString reason)
    : m_kind(kind)
    , m_entry(std::move(entry))
    , m_reason(std::move(reason))
{
}

QString OfficePackageError::description() const
{
    switch (m_kind) {
    case Kind::notAPackage:
        return Lf("The file is not a readable Office package (%1$@).", m_reason);
    case Kind::unsafeName:
        return Lf("The package entry \"%1$@\" has a name that points outside the package.", m_entry);
    case Kind::link:
        return Lf("The package entry \"%1$@\" is a symbolic link.", m_entry);
    case Kind::notAFile:
        return Lf("The package entry \"%1$@\" is neither a file nor a folder.", m_entry);
    case Kind::encrypted:
        return Lf("The package entry \"%1$@\" is encrypted.", m_entry);
    case Kind::missingMember:
        return Lf("The package has no member \"%1$@\".", m_entry);
    case Kind::overLimit:
        return Lf("The package member \"%1$@\" is too large to read.", m_entry);
    case Kind::readFailed:
        return Lf("The package member \"%1$@\" is damaged (%2$@).", m_entry, m_reason);
    case Kind::unavailable:
        return m_reason;
    }
    return {};
}

// The text is built on the first call and kept in m_what, because the returned pointer must
// outlive this call; it therefore stays in the interface language of that first call.
const char* OfficePackageError::what() const noexcept
{
    if (m_what.isEmpty())
        m_what = description().toUtf8();
    return m_what.constData();
}

OfficePackage::Limits OfficePackage::limits()
{
    // Hands back a copy, so read() works with one consistent pair of limits even if setLimits()
    // runs meanwhile.
    QMutexLocker lock(&limitsMutex());
    return currentLimits();
}

void OfficePackage::setLimits(Limits limits)
{
    QMutexLocker lock(&limitsMutex());
    currentLimits() = limits;
}

// The first rule that fits decides: an encrypted entry with an unsafe name is reported as
// unsafeName.
std::optional<OfficePackageError::Kind> OfficePackage::entryProblem(const Entry& entry)
{
    using Kind = OfficePackageError::Kind;
    if (isUnsafeName(entry.name))
        return Kind::unsafeName;
    if (entry.link)
        return Kind::link;
    if (entry.special)
        return Kind::notAFile;
    if (entry.encrypted)
        return Kind::encrypted;
    return std::nullopt;
}

OfficePackage OfficePackage::open(const QString& path)
{
    Platform::OfficeArchives* archives = nullptr;
    // A backend that cannot be loaded throws and an absent one gives null; both become
    // unavailable, so callers handle one kind.
    try {
        archives = Platform::Services::get<Platform::OfficeArchives>();
    } catch (const Platform::BackendModuleError& error) {
        throw OfficePackageError(OfficePackageError::Kind::unavailable, QString(), error.description());
    }
    if (!archives)
        throw OfficePackageError(OfficePackageError::Kind::unavailable, QString(),
                                 L("Reading Office documents is not installed"));
    auto opened = archives->open(path);
    if (auto* failure = std::get_if<Platform::OfficeArchives::Failure>(&opened))
        throw OfficePackageError(OfficePackageError::Kind::notAPackage, QString(), failure->reason);
    OfficePackage package(std::move(std::get<std::unique_ptr<Platform::OfficeArchives::Archive>>(opened)));
    for (const Entry& entry : package.entries())
        if (const auto problem = entryProblem(entry))
            throw OfficePackageError(*problem, entry.name);
    return package;
}

OfficePackage::OfficePackage(std::unique_ptr<Platform::OfficeArchives::Archive> archive)
    : m_archive(std::move(archive))
{
}

// The running total moves along with the archive. The source is left with a null archive, so its
// entries(), contains() and read() must not be called afterwards.
OfficePackage::OfficePackage(OfficePackage&&) noexcept = default;
OfficePackage& OfficePackage::operator=(OfficePackage&&) noexcept = default;
OfficePackage::~OfficePackage() = default;

const QList<OfficePackage::Entry>& OfficePackage::entries() const
{
    return m_archive->entries();
}

qsizetype OfficePackage::indexOf(const QString& name) const
{
    const QList<Entry>& all = entries();
    // Folder entries are passed over and the first file entry of the name wins, so the index fits
    // the backend's own listing order.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!all.at(i).folder && all.at(i).name == name)
            return i;
    return -1;
}

bool OfficePackage::contains(const QString& name) const
{
    return indexOf(name) >= 0;
}

QByteArray OfficePackage::read(const QString& name)
{
    using Kind = OfficePackageError::Kind;
    const qsizetype index = indexOf(name);
    if (index < 0)
        throw OfficePackageError(Kind::missingMember, name);
    const Limits caps = limits();
    // The smaller of the two allowances counts. With the default limits and 900 MiB already
    // inflated, 124 MiB of the run are left, so a member declaring 200 MiB is refused although one
    // member may have 256.
    const qint64 cap = std::min(caps.member, std::max<qint64>(0, caps.run - m_inflated));
    // A declared size past the limit is refused before anything is inflated; a smaller one is
    // not trusted, the backend counts what really comes out, and stops as soon as that passes
    // the declared size: a member whose header lies is refused without inflating it to the cap.
    const qint64 declared = entries().at(index).declaredSize;
    if (declared > cap)
        throw OfficePackageError(Kind::overLimit, name);
    const qint64 limit = std::max<qint64>(0, declared);
    auto result = m_archive->read(index, limit);
    if (auto* failure = std::get_if<Platform::OfficeArchives::Failure>(&result)) {
        if (failure->kind == Platform::OfficeArchives::Failure::Kind::overLimit) {
            // The refused bytes were inflated all the same, so they count against the run and
            // repeated attempts use it up.
            m_inflated += limit;
            throw OfficePackageError(Kind::overLimit, name);
        }
        throw OfficePackageError(Kind::readFailed, name, failure->reason);
    }
    QByteArray bytes = std::get<QByteArray>(std::move(result));
    m_inflated += bytes.size();
    return bytes;
}
