#pragma once

#include "App/Clipboard/ClipboardItem.h"
#include "Platform/Pasteboard.h"

#include <QCache>
#include <QException>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>

// Why an import of another installation's clipboard history failed; nothing was changed.
class ClipboardImportError : public QException {
public:
    enum class Kind { unreadable, undecodable, corruptImageReference, copyFailed };
    ClipboardImportError(Kind kind, QString detail);
    Kind kind() const { return m_kind; }
    QString detail() const { return m_detail; }
    // For the user, in the interface language.
    QString description() const;
    const char* what() const noexcept override { return m_what.constData(); }
    void raise() const override { throw *this; }
    ClipboardImportError* clone() const override { return new ClipboardImportError(*this); }

private:
    Kind m_kind;
    QString m_detail;
    QByteArray m_what;
};

// What the user copied: texts, links and images as records in groups, kept in "history.json" and
// an "images" folder of PNG files under the base folder. Main thread only.
//
// The archive can reach tens of megabytes at the limits below, so the heavy steps stay off the
// main thread: the shared store reads its archive on a worker (operations wait for it, polls
// before it are not consumed), every save hands a snapshot to one writer thread (the latest
// snapshot wins; waitForWrites() and the destructor wait for the last), and a poll's decoding,
// hashing and PNG writing run on one preparation thread whose results are applied in poll order.
class ClipboardHistoryStore : public QObject {
    Q_OBJECT

public:
    static constexpr int unpinnedLimit = 150;
    static constexpr int textCharacterLimit = 200000;
    // Image records are bounded: PNG data (or the PNG a TIFF becomes) past either bound is not
    // recorded, and its transfer is given up once the bytes pass it. The clipboard keeps it.
    static constexpr qsizetype imageByteLimit = 32 * 1024 * 1024;
    static constexpr qint64 imagePixelLimit = 40'000'000;
    static constexpr int pollIntervalMs = 400;
    static inline const QString archiveName = QStringLiteral("history.json");
    static inline const QString imagesFolderName = QStringLiteral("images");
    // The largest archive and picture that are read; anything larger is refused unread.
    static constexpr qint64 maxArchiveBytes = 64 * 1024 * 1024;
    static constexpr qint64 maxImageBytes = 64 * 1024 * 1024;
    // The byte budget of full-size images kept in memory.
    static constexpr qsizetype imageCacheBytes = 64 * 1024 * 1024;

    // The application's store in its data folder, loading in the background from first use.
    static ClipboardHistoryStore& shared();

    enum class Loading { now, inBackground };
    // A store on `baseDirectory` (the application's "ClipboardHistory" folder when absent).
    explicit ClipboardHistoryStore(const std::optional<QString>& baseDirectory = std::nullopt,
                                   Loading loading = Loading::now, QObject* parent = nullptr);
    ~ClipboardHistoryStore() override;

    QString baseDirectory() const { return m_baseDirectory; }
    QString imagesDirectory() const { return m_imagesDirectory; }
    QString archivePath() const { return m_archivePath; }

    // The published lists (pinned records first); both wait for the archive to be read.
    const QList<ClipboardCategory>& categories();
    const QList<ClipboardItem>& items();
    bool isLoaded() const { return m_loaded; }
    void waitForLoad();
    // Blocks until every save asked for so far is on disk (or has failed and been logged).
    void waitForWrites();
    // Blocks until every poll's content has been prepared and applied.
    void waitForRecordings();

    // The poll of the clipboard: not with "--regression" on the command line, and only once. The
    // poll timer runs only after the clipboard changed, once, pollIntervalMs later: the
    // pasteboard announces every change, so a clipboard left alone costs no wake-ups, and a burst
    // of changes within the interval is still looked at once, as a repeating poll would see it.
    void startMonitoring();
    void stopMonitoring();
    QTimer* pollTimer() const { return m_pollTimer; }
    // One poll step, as the timer runs it.
    void pollPasteboard();

    std::optional<ClipboardItem> recordText(const QString& text, const std::optional<QString>& sourceBundleID,
                                            const std::optional<QString>& sourceAppName, const QString& categoryID);
    std::optional<ClipboardItem> recordImage(const QByteArray& data, const std::optional<QString>& sourceBundleID,
                                             const std::optional<QString>& sourceAppName, const QString& categoryID);

    QList<ClipboardItem> filteredItems(const QString& categoryID, ClipboardTypeFilter typeFilter, const QString& query);
    // The same over a snapshot of the items, safe on any thread: the panel filters a large history
    // on a worker and applies the result only while its query is still current.
    static QList<ClipboardItem> filter(const QList<ClipboardItem>& items, const QString& categoryID,
                                       ClipboardTypeFilter typeFilter, const QString& query);
    std::optional<ClipboardCategory> addCategory(const QString& name);
    void removeCategory(const QString& id);
    void moveItem(const QString& itemID, const QString& categoryID);
    void togglePin(const QString& itemID);
    void deleteItem(const QString& itemID);
    void clearUnpinned();
    void copyToPasteboard(const ClipboardItem& item);
    QImage image(const ClipboardItem& item);
    QImage appIcon(const std::optional<QString>& bundleID);
    // Merges another installation's "ClipboardHistory" folder. Throws ClipboardImportError;
    // nothing changes when it does.
    void importCommunityArchive(const QString& folder);

    // The image file of a record, only when its stored name is a bare file name.
    std::optional<QString> imagePath(const ClipboardItem& item) const;

    // What a poll lets through of a transfer: images within the bound, texts within the limit.
    static Platform::PasteboardFetchGuard imageFetchGuard();
    static Platform::PasteboardFetchGuard textFetchGuard();

    static QString sha256Hex(const QByteArray& data);
    static bool looksLikeWebURL(const QString& text);
    // "Image 640×480", plain digits.
    static QString imageLabel(int width, int height);

    // What a poll or a direct recording turns its content into, off the main thread.
    struct Prepared;
    struct FileState;

Q_SIGNALS:
    // The lists changed.
    void changed();

private:
    struct Source {
        std::optional<QString> bundleID;
        std::optional<QString> name;
    };

    void ensureDirectories();
    void applyLoaded(QList<ClipboardCategory> storedCategories, QList<ClipboardItem> storedItems);
    void finishBackgroundLoad();
    void applyLoadResult(struct LoadResult result);
    void save();
    void insertSorted(ClipboardItem item);
    QString normalizedCategoryID(const QString& id) const;
    void trimUnpinnedIfNeeded();
    void removeImageFile(const ClipboardItem& item);
    qsizetype indexOf(const QString& itemID) const;
    QSet<QString> contentHashes() const;

    std::optional<ClipboardItem> commit(Prepared prepared, const QString& categoryID);
    void applyFinishedRecordings();

    QString m_baseDirectory;
    QString m_imagesDirectory;
    QString m_archivePath;

    QList<ClipboardCategory> m_categories;
    QList<ClipboardItem> m_items;
    bool m_loaded = false;
    QFuture<void> m_loading;
    std::shared_ptr<struct LoadResult> m_loadResult;

    QPointer<QTimer> m_pollTimer;
    QMetaObject::Connection m_changeObserver;
    qint64 m_lastObservedChangeCount = -1;
    std::optional<qint64> m_ignoredChangeCount;

    QCache<QString, QImage> m_imageCache;
    QHash<QString, QImage> m_appIconCache;

    std::shared_ptr<FileState> m_file;
    QThreadPool m_writer;
    QThreadPool m_preparer;
    std::deque<QFuture<Prepared>> m_recordings;
};
