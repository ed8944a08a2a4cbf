#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

namespace Platform {

// Zip archives as Office packages use them, read without a child process and without writing
// anything to disk. The backend reports what it finds; which entries are acceptable and how much
// may be inflated is decided by OfficePackage (src/Capture), so every caller applies one policy.
class OfficeArchives {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.OfficeArchives/1";

    // One entry as the archive's central directory describes it.
    struct Entry {
        QString name;             // exactly as stored (UTF-8, or CP437 turned into UTF-8)
        qint64 declaredSize = 0;  // the uncompressed size the headers claim
        bool folder = false;      // a name ending in "/" or a folder's Unix mode
        bool link = false;        // a symbolic link's Unix mode
        bool special = false;     // a Unix mode that is neither file, folder nor link (device, pipe, ...)
        bool encrypted = false;
    };

    // Why an archive or a member could not be read; `reason` is the backend's own text.
    struct Failure {
        enum class Kind { notAnArchive, readFailed, overLimit };
        Kind kind = Kind::readFailed;
        QString reason;
    };

    class Archive {
    public:
        virtual ~Archive() = default;
        // Every entry, in the archive's own order.
        virtual const QList<Entry>& entries() const = 0;
        // The inflated bytes of entry `index`, counted as they come: more than `limit` bytes ends
        // the read with Kind::overLimit after at most about `limit` bytes were held in memory,
        // whatever size the headers declare.
        virtual std::variant<QByteArray, Failure> read(qsizetype index, qint64 limit) = 0;
    };

    virtual ~OfficeArchives() = default;

    // The archive at `path`, or why it cannot be opened (a missing, damaged or non-zip file).
    virtual std::variant<std::unique_ptr<Archive>, Failure> open(const QString& path) const = 0;

    // Writes a new archive at `destination` (which must not exist; created with mode 0600): the
    // archive at `source` with the named members' data replaced by the given bytes, deflated.
    // Every other entry keeps its stored bytes, and every entry keeps its position. Nothing is
    // left at `destination` on failure, which says why (Kind::readFailed).
    virtual std::optional<Failure> writeReplaced(const QString& source, const QString& destination,
                                                 const QList<std::pair<QString, QByteArray>>& members) const = 0;
};

} // namespace Platform
