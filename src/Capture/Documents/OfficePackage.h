#pragma once

#include "Platform/OfficeArchives.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

// Why an Office package, or one of its members, cannot be read.
class OfficePackageError : public std::exception {
public:
    enum class Kind {
        notAPackage,    // missing, damaged or not a zip file; reason() is the archive library's text
        unsafeName,     // an absolute name, a ".." component or a backslash
        link,           // a symbolic-link entry
        notAFile,       // an entry that is neither a file nor a folder
        encrypted,      // an encrypted entry
        missingMember,  // no file entry of that name
        overLimit,      // a member, or the members of one run, inflate past the limits
        readFailed,     // the member's data is damaged; reason() is the archive library's text
        unavailable,    // the backend module is missing; reason() is its user-facing message
    };

    OfficePackageError(Kind kind, QString entry, QString reason = {});

    Kind kind() const { return m_kind; }
    // The entry the failure concerns: the refused entry, or the member that was asked for.
    QString entry() const { return m_entry; }
    QString reason() const { return m_reason; }

    // The user-facing text, in the interface language, naming the entry.
    QString description() const;
    const char* what() const noexcept override;

private:
    Kind m_kind;
    QString m_entry;
    QString m_reason;
    mutable QByteArray m_what;
};

// A zip package (docx, pptx, xlsx) opened for reading. Opening checks every entry before any
// member is read, and refuses the whole package for one bad entry, so a hostile package never
// reaches the readers or the rewriter. Members are read whole into memory, never onto disk, and
// inflated bytes are counted as they come, whatever size the headers declare.
class OfficePackage {
public:
    using Entry = Platform::OfficeArchives::Entry;

    // The most one member, and all members read through one opened package, may inflate to.
    struct Limits {
        qint64 member = qint64(256) << 20;
        qint64 run = qint64(1) << 30;
    };
    static Limits limits();
    // Tests lower the limits to exercise them with small packages.
    static void setLimits(Limits limits);

    // Throws OfficePackageError: notAPackage, unavailable, or the kind of the first refused entry.
    static OfficePackage open(const QString& path);

    // Why this entry makes a package unacceptable (unsafeName, link, notAFile or encrypted), or
    // none for an acceptable entry.
    static std::optional<OfficePackageError::Kind> entryProblem(const Entry& entry);

    // Every entry, in the package's own order ("listing order").
    const QList<Entry>& entries() const;
    // Whether a file entry of exactly that name exists.
    bool contains(const QString& name) const;
    // The member's bytes. Throws OfficePackageError: missingMember, overLimit or readFailed.
    QByteArray read(const QString& name);

    OfficePackage(OfficePackage&&) noexcept;
    OfficePackage& operator=(OfficePackage&&) noexcept;
    ~OfficePackage();

private:
    explicit OfficePackage(std::unique_ptr<Platform::OfficeArchives::Archive> archive);
    qsizetype indexOf(const QString& name) const;

    std::unique_ptr<Platform::OfficeArchives::Archive> m_archive;
    qint64 m_inflated = 0;
};
