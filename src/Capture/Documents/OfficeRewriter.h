#pragma once

#include "Capture/Documents/OfficePackage.h"
#include "Util/Async/RequestContext.h"

#include <QByteArray>
#include <QCoroTask>
#include <QException>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// The failures the Office rewriter raises itself; errors of the file system, of the package and
// of the caller's translator pass through unchanged.
class RewriteError : public QException {
public:
    enum class Kind { unsupported, zipFailed, locked };

    static RewriteError unsupported(const QString& ext);
    // `reason` is the archive library's text, or our own naming the refused entry.
    static RewriteError zipFailed(const QString& reason);
    // `fileName` is the document's file name, extension included.
    static RewriteError locked(const QString& fileName);

    Kind kind() const { return m_kind; }
    QString payload() const { return m_payload; }

    QString description() const;
    QString errorDescription() const { return description(); }
    const char* what() const noexcept override;
    void raise() const override { throw *this; }
    RewriteError* clone() const override { return new RewriteError(*this); }

private:
    RewriteError(Kind kind, QString payload);

    Kind m_kind;
    QString m_payload;
    mutable QByteArray m_what;
};

// What a scan of one rewritten member yields: the SHA-256 of each text it would collect, in
// order. A rollback replays its texts only onto a document that still yields exactly these, so a
// translation that stopped qualifying or an edit made since cannot shift texts into the wrong
// paragraphs.
struct OfficeMemberDigests {
    QString member;
    QList<QByteArray> digests;
    bool operator==(const OfficeMemberDigests&) const = default;
};
using OfficeWrittenRecord = QList<OfficeMemberDigests>;

struct OfficeRewriteResult {
    QUrl url;
    QStringList sources;        // every text handed to the translator, batch after batch
    OfficeWrittenRecord written; // per written member, in the run's member order
    QByteArray digest;           // SHA-256 of the file as written
};

// The texts a rollback writes back, with the record of the run that replaced them.
struct OfficeReplacement {
    QStringList texts;
    OfficeWrittenRecord written;
};

// Translates the texts of an Office package (docx, pptx, xlsx) and keeps everything else. XML
// members are never parsed: paragraphs and text elements are found by plain substring search and
// only the contents of text elements change, so no entity is ever resolved.
class OfficeRewriter {
public:
    using Translate = std::function<QCoro::Task<QStringList>(QStringList)>;
    // Called in place right before the document is overwritten, so the rollback record exists
    // before the user's file changes.
    using BeforeReplace = std::function<void(const QStringList& sources, const OfficeWrittenRecord& written)>;

    // Writes a translated copy beside `path` ("<base>.<languageSuffix>-<8 hex>.<ext>"), or in
    // place replaces `path` in one atomic write. With `replacement`, its texts are written back by
    // position instead of translating (a rollback), and `translate` is not called. Throws
    // RewriteError, OfficePackageError, the translator's error, TranslateError::badResponse for a
    // replacement that does not fit the document, or CancellationError. `translate` is called on
    // the calling thread; reading and writing files happens on worker threads. Await it as a named
    // task with named arguments: g++ 12 destroys temporaries of a co_await operand twice.
    static QCoro::Task<OfficeRewriteResult> translatedCopy(QString path, QString ext, QString languageSuffix,
                                                           bool inPlace, std::optional<OfficeReplacement> replacement,
                                                           bool openResult, Translate translate,
                                                           BeforeReplace beforeReplace, RequestContext ctx);

    // Puts the bytes of `copy` back over `path` in one atomic write, after the same lock check as
    // an in-place run; `beforeReplace` is called right before the write. Throws RewriteError
    // (locked) or the file error naming the cause.
    static QCoro::Task<QUrl> restoreCopy(QString copy, QString path, bool openResult,
                                         std::function<void()> beforeReplace);
    // SHA-256 of the file's bytes; none when it cannot be read.
    static std::optional<QByteArray> fileDigest(const QString& path);

    // The XML members of the package directly in the folder part of `prefix` whose names begin
    // with its name part, by the number in their names (ties keep package order). Throws
    // OfficePackageError::missingMember naming the folder when the package has no such folder.
    static QStringList xmlMembers(const QList<OfficePackage::Entry>& entries, const QString& prefix);
    // Whether Office's lock file (".~<name>") or LibreOffice's (".~lock.<name>#") lies beside it.
    // A LibreOffice lock written on this machine by a LibreOffice that no longer runs (killed, or
    // crashed) is stale and does not count.
    static bool isLocked(const QString& path);
    // Whether a LibreOffice lock with `content` is stale: written on `hostName` with a profile
    // that none of `runningProfiles` (profile URLs) is using.
    static bool isStaleLibreOfficeLock(const QByteArray& content, const QString& hostName,
                                       const QStringList& runningProfiles);
    // The profile URLs of the LibreOffice processes running on this machine.
    static QStringList runningLibreOfficeProfiles();

    // The building blocks, on a member's text.
    struct ParagraphSlot {
        qsizetype start = 0; // the inner content, from behind the start tag to the close tag
        qsizetype length = 0;
        QString inner;
    };
    struct ParagraphScan {
        QStringList texts;
        QList<ParagraphSlot> paragraphs;
    };
    // The paragraphs worth translating: joined text-element contents, trimmed of tabs and space
    // separators, at least two user-perceived characters.
    static ParagraphScan scanParagraphs(const QString& xml, const QString& openTag, const QString& closeTag,
                                        const QString& textTag);
    // `xml` with each scanned paragraph's answer (or its own text when there is none) written
    // into its first text element, later text elements emptied. Written from the end backwards.
    static QString writeParagraphs(QString xml, const ParagraphScan& scan, const QStringList& answers,
                                   const QString& textTag);
    static QString replaceRunTexts(const QString& inner, const QString& textTag, const QString& replacement);
    // The shared-string table with each non-empty <t> holding its answer (or its own text).
    static QString writeSharedStrings(const QString& xml, const QStringList& answers);
    // The five entities, after dropping what XML 1.0 cannot hold (tab, LF and CR stay).
    static QString escapeText(const QString& text);
};
