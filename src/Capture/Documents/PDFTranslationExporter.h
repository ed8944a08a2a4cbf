#pragma once

#include "Capture/Documents/PDFTranslatedLayoutView.h"
#include "Util/Async/RequestContext.h"

#include <QByteArray>
#include <QCoroTask>
#include <QException>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

// Turns a PDF into a bilingual PDF beside it: every source page, unchanged, followed by its
// translation. A page whose lines can be selected gets one layout page (the page again with each
// line covered by its translation); any other page gets text pages. Scanned pages are read by
// text recognition first. The caller's operation translates; the exporter feeds it the strings in
// chunks of 12, checks every answer and writes the file.
class PDFTranslationExporter {
public:
    // Translates a chunk: one answer per string, in order.
    using Translate = std::function<QCoro::Task<QStringList>(QStringList)>;
    // (strings translated so far, total), on the main thread after each chunk.
    using Progress = std::function<void(int done, int total)>;

    class ExportError : public QException {
    public:
        enum class Kind { unreadable, locked, empty, writeFailed };

        explicit ExportError(Kind kind)
            : m_kind(kind)
        {
        }

        Kind kind() const { return m_kind; }
        bool operator==(const ExportError& other) const { return m_kind == other.m_kind; }

        QString description() const;
        QString errorDescription() const { return description(); }
        const char* what() const noexcept override;
        void raise() const override { throw *this; }
        ExportError* clone() const override { return new ExportError(*this); }

    private:
        Kind m_kind;
        mutable QByteArray m_what;
    };

    using LayoutBlock = PDFLayoutBlock;

    struct PageSource {
        int pageIndex = 0;
        QStringList blocks;
        QList<LayoutBlock> layoutBlocks;
    };

    // Writes "<base>.<languageSuffix>.pdf" beside `path` (or "-2", "-3"… before ".pdf" when that
    // name is taken; an existing file is never replaced) and returns its URL. Throws ExportError,
    // TranslateError::badResponse for a chunk answered with another number of strings, whatever
    // `translate` or text recognition throws, Platform::BackendModuleError when PDF support is not
    // installed, or CancellationError (checked before each page is read, each chunk and each page
    // is assembled). `translate` is called on the calling thread, with up to `concurrency` chunks
    // in flight (the engine's limit, TranslateRouter::batchConcurrency); progress counts the chunks
    // answered in page order. (`export` itself is a keyword.) Await it as a named task with named
    // arguments: g++ 12 destroys temporaries of a co_await operand twice.
    static QCoro::Task<QUrl> exportPDF(QString path, QString languageSuffix, Translate translate, bool openResult,
                                       Progress progress, int concurrency, RequestContext ctx);

    // Which chunks have been answered, and how many in a row from the first.
    struct ChunkOrder {
        std::vector<bool> answered;
        size_t leading = 0;
    };
    static QCoro::Task<QStringList> translateChunk(Translate translate, QStringList chunk, int start, int total,
                                                   Progress progress, std::shared_ptr<ChunkOrder> order,
                                                   RequestContext ctx);

    // The chunk size of translate requests.
    static constexpr int chunkSize = 12;

    // The lines of a page's text worth translating: white space runs made one space, trimmed, at
    // least two characters.
    static QStringList cleanLines(const QString& text);
    // One line's text cleaned the same way.
    static QString cleaned(const QString& text);
    // The size of the text pages that follow a page: at least 520 × 700.
    static QSizeF textPageSize(const QSizeF& mediaSize);
    // The title of text page `piece` of `pieces` for a source page.
    static QString textPageTitle(int pageNumber, int pageCount, int piece, int pieces);

    // Writes `bytes` to a new file in `folder` named "<stem>.pdf", else "<stem>-2.pdf",
    // "<stem>-3.pdf"…: a temporary file in the folder renamed without replacing, so a file that
    // appears at a name meanwhile survives and the next name is taken. `beforeRename` is called
    // with each name just before it is tried. Returns the path written; throws ExportError
    // writeFailed, leaving no temporary file behind.
    static QString writeBeside(const QString& folder, const QString& stem, const QByteArray& bytes,
                               const std::function<void(const QString&)>& beforeRename = {});
};
