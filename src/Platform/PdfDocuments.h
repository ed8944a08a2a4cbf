#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Platform {

// Where a page lies in its own space: PDF points, the default user space of the page before its
// /Rotate is applied, origin at the bottom left and y growing upwards. A QRectF here has its
// x() and y() at the minimum corner, so y() is the lower edge.
struct PdfPageGeometry {
    QRectF mediaBox;
    QRectF cropBox;  // within the media box
    int rotation = 0; // clockwise quarter turns of /Rotate, in degrees: 0, 90, 180 or 270

    bool operator==(const PdfPageGeometry&) const = default;
};

// One line of selectable text: the words of a chain, joined with a space where the file puts one,
// and their united box in the page's own space (PdfPageGeometry), not clipped.
struct PdfTextLine {
    QString text;
    QRectF bounds;

    bool operator==(const PdfTextLine&) const = default;
};

// One page of an assembled file.
struct PdfAssemblyStep {
    enum class Kind {
        sourcePage, // the source page `sourcePage`, unchanged
        layoutPage, // another copy of `sourcePage`, without annotations, under drawn page `drawnPage`
        drawnPage,  // drawn page `drawnPage`, as it is
    };
    Kind kind = Kind::sourcePage;
    int sourcePage = -1;
    int drawnPage = -1;

    bool operator==(const PdfAssemblyStep&) const = default;
};

struct PdfAssemblyResult {
    enum class Status {
        ok,
        cancelled,
        // The drawn pages did not read as a PDF, or lack a page a step names.
        badDrawnPages,
        // The PDF library failed; `detail` says how.
        failed,
    };
    Status status = Status::ok;
    QByteArray pdf;
    QString detail;
};

// One opened PDF file: its text, its pages as pictures, and new files made from its pages. Used
// from one thread at a time.
class PdfDocument {
public:
    virtual ~PdfDocument() = default;

    virtual int pageCount() const = 0;
    // None for an index the file cannot give a page for.
    virtual std::optional<PdfPageGeometry> geometry(int page) const = 0;
    // The page's plain text, lines separated by line feeds; empty without text.
    virtual QString text(int page) const = 0;
    // The lines of selectable text, in the file's reading order.
    virtual QList<PdfTextLine> lines(int page) const = 0;
    // The page as a reader shows it (turned by its /Rotate), its crop box scaled to fit `size`
    // pixels and centred on white; null when it cannot be rendered.
    virtual QImage thumbnail(int page, QSize size) const = 0;
    // The page's media box unturned, one pixel a point (pixel rows from the top), white where the
    // crop box hides it; null when it cannot be rendered.
    virtual QImage mediaBoxImage(int page) const = 0;

    // A new file of pages taken from this one and from `drawnPages`, a PDF whose pages were drawn
    // for it, in the order of `steps`. A drawn page under a layout page has the size of the
    // source's media box, rounded up, with the media box's lower-left corner at its own
    // lower-left corner. The fonts of the drawn pages get text maps that searching understands
    // (compatibility ideographs and ligatures map to their ordinary characters); the source's
    // pages are copied as they are. `isCancelled` is asked before each step.
    virtual PdfAssemblyResult assemble(const QByteArray& drawnPages, const QList<PdfAssemblyStep>& steps,
                                       const std::function<bool()>& isCancelled) const = 0;
};

// Reading the text of PDF files, and bilingual files made from them. The Linux backend (Poppler
// for reading and rendering, qpdf for assembling) lives in a module loaded on first use.
class PdfDocuments {
public:
    static constexpr std::string_view moduleInterface = "com.brannic.VeltoraPro.PdfDocuments/2";

    enum class OpenStatus { ok, unreadable, locked };

    virtual ~PdfDocuments() = default;

    // Calls `visit` with the plain text of each of the first `maxPages` pages in order (lines
    // separated by line feeds; empty for a page without text) until it returns false. False when
    // the file cannot be opened as a PDF or needs a password to be read.
    virtual bool pageTexts(const QString& path, int maxPages,
                           const std::function<bool(const QString& text)>& visit) const = 0;

    // Opens `path`, unlocked with the empty password where it has one; null with `status` saying
    // why when it cannot be read.
    virtual std::unique_ptr<PdfDocument> open(const QString& path, OpenStatus& status) const = 0;
};

} // namespace Platform
