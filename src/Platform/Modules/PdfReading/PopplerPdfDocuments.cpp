/*
 * Reads PDF files with two libraries over the same bytes: Poppler extracts text and renders pages,
 * while qpdf supplies the page boxes and copies pages into new files. Opening loads both and
 * yields a document object that keeps the bytes alive for them. Text lines and pictures combine
 * Poppler's output with the boxes from geometry. Assembling builds a new PDF step by step from
 * source pages, drawn pages, or source pages with their text removed and a drawn page laid on top.
 */
#include "Platform/Modules/PdfReading/PopplerPdfDocuments.h"

#include "Platform/Modules/PdfReading/ToUnicodeMaps.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRectF>
#include <QSet>

#include <poppler-qt6.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Rendered pictures are held to this many pixels a side, whatever the page's size.
constexpr double maximumImageSide = 4096;

// A PDF rectangle may name any two opposite corners, so [612 792 0 0] becomes 0, 0, 612 × 792.
// PDF's y axis points up while QRectF's names assume down: in these boxes top() is the lower edge
// and bottom() the upper one. The arithmetic below depends on this.
QRectF normalised(QPDFObjectHandle::Rectangle r)
{
    return QRectF(QPointF(std::min(r.llx, r.urx), std::min(r.lly, r.ury)),
                  QPointF(std::max(r.llx, r.urx), std::max(r.lly, r.ury)));
}

std::optional<QRectF> boxOf(QPDFObjectHandle box)
{
    if (!box.isRectangle())
        return std::nullopt;
    return normalised(box.getArrayAsRectangle());
}

// Fixed notation, because PDF content streams do not accept exponents.
QString realText(double value)
{
    return QString::number(value, 'f', 4);
}

// Poppler and qpdf count pages separately, so geometry checks an index against both. A page that
// cannot be read gives an empty result rather than an exception.
class PopplerPdfDocument final : public PdfDocument {
public:
    PopplerPdfDocument(QByteArray bytes, std::unique_ptr<Poppler::Document> poppler, std::unique_ptr<QPDF> qpdf)
        : m_bytes(std::move(bytes))
        , m_poppler(std::move(poppler))
        , m_qpdf(std::move(qpdf))
    {
        m_poppler->setRenderHint(Poppler::Document::Antialiasing);
        m_poppler->setRenderHint(Poppler::Document::TextAntialiasing);
        QPDFPageDocumentHelper pages(*m_qpdf);
        // Boxes, resources and rotation inherited from the page tree move onto each page, so a
        // page copied into another file keeps them.
        pages.pushInheritedAttributesToPage();
        m_pages = pages.getAllPages();
    }

    int pageCount() const override { return m_poppler->numPages(); }

    // Boxes are in PDF points with y upward, and the rotation comes out as 0, 90, 180 or 270.
    // Returns nothing when the index is out of range, the media box is missing or empty, or qpdf
    // throws.
    std::optional<PdfPageGeometry> geometry(int index) const override
    {
        if (index < 0 || index >= pageCount() || index >= int(m_pages.size()))
            return std::nullopt;
        try {
            QPDFPageObjectHelper page = m_pages.at(size_t(index));
            const std::optional<QRectF> media = boxOf(page.getMediaBox());
            if (!media || media->isEmpty())
                return std::nullopt;
            std::optional<QRectF> crop = boxOf(page.getCropBox(false, false));
            // The crop box is cut to the media box. When the two do not overlap, the whole media
            // box counts as visible.
            QRectF visible = crop ? crop->intersected(*media) : *media;
            if (visible.isEmpty())
                visible = *media;
            QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
            int degrees = 0;
            if (rotate.isNumber())
                degrees = int(std::lround(rotate.getNumericValue() / 90.0)) * 90;
            // The remainder of a negative number is negative in C++, so 360 is added: -90 becomes
            // 270, and 450 becomes 90.
            degrees = ((degrees % 360) + 360) % 360;
            return PdfPageGeometry{*media, visible, degrees};
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // The null rectangle asks Poppler for the text of the whole page.
    QString text(int index) const override
    {
        const std::unique_ptr<Poppler::Page> page = popplerPage(index);
        return page ? page->text(QRectF()) : QString();
    }

    // Rebuilds lines from Poppler's words, which are linked through nextWord(). A word that no
    // other word points to starts a line, and the chain is followed from there. With A → B → C and
    // a lone D, B and C are continuations, so the result is two lines, "A B C" and "D" if spaces
    // follow A and B.
    QList<PdfTextLine> lines(int index) const override
    {
        const std::unique_ptr<Poppler::Page> page = popplerPage(index);
        const std::optional<PdfPageGeometry> box = geometry(index);
        if (!page || !box)
            return {};
        // Turned back by the page's own rotation, the words come in the page's unturned space,
        // measured in points from the crop box's top-left corner.
        const std::vector<std::unique_ptr<Poppler::TextBox>> words = page->textList(unturning(box->rotation));
        QSet<const Poppler::TextBox*> continuations;
        for (const auto& word : words)
            if (word->nextWord())
                continuations.insert(word->nextWord());
        QList<PdfTextLine> result;
        for (const auto& first : words) {
            if (continuations.contains(first.get()))
                continue;
            QString text;
            QRectF united;
            QSet<const Poppler::TextBox*> seen;
            // `seen` ends the walk if the links ever lead back to a word already taken.
            for (const Poppler::TextBox* word = first.get(); word && !seen.contains(word); word = word->nextWord()) {
                seen.insert(word);
                text += word->text();
                // The space is added only between words, so a line does not end with one.
                if (word->hasSpaceAfter() && word->nextWord())
                    text += QLatin1Char(' ');
                united = united.isNull() ? word->boundingBox() : united.united(word->boundingBox());
            }
            const QRectF& crop = box->cropBox;
            const QRectF upward(crop.left() + united.left(), crop.bottom() - united.bottom(), united.width(), united.height());
            result.append(PdfTextLine{text, upward});
        }
        return result;
    }

    // Shows the page as a reader sees it, turned by its rotation, fitted into `size` and centred
    // on white. The result has exactly the requested size.
    QImage thumbnail(int index, QSize size) const override
    {
        const std::unique_ptr<Poppler::Page> page = popplerPage(index);
        const std::optional<PdfPageGeometry> box = geometry(index);
        if (!page || !box || size.isEmpty())
            return {};
        QSizeF shown = box->cropBox.size();
        // The crop box is stored unturned, so a quarter turn swaps its sides before the scale is
        // worked out.
        if (box->rotation % 180 != 0)
            shown.transpose();
        // The smaller ratio makes both sides fit. A 612 × 792 page in 100 × 100 gives about 0.126,
        // so it is drawn about 77 × 100. At a scale of 1, a point is one pixel at 72 dpi.
        const double scale = std::min(size.width() / shown.width(), size.height() / shown.height());
        const QImage rendered = page->renderToImage(72.0 * scale, 72.0 * scale);
        if (rendered.isNull())
            return {};
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawImage(QPointF((size.width() - rendered.width()) / 2.0, (size.height() - rendered.height()) / 2.0),
                          rendered);
        return image;
    }

    // Draws the page unturned on a canvas that covers the whole media box, so pixel positions
    // match media box positions times the scale. What lies outside the crop box stays white.
    QImage mediaBoxImage(int index) const override
    {
        const std::unique_ptr<Poppler::Page> page = popplerPage(index);
        const std::optional<PdfPageGeometry> box = geometry(index);
        if (!page || !box)
            return {};
        const QRectF& media = box->mediaBox;
        const QRectF& crop = box->cropBox;
        // Only shrinks: a longer side of 8192 points gives 0.5, and smaller pages stay at one
        // pixel per point.
        const double scale = std::min(1.0, maximumImageSide / std::max(media.width(), media.height()));
        const QImage rendered = page->renderToImage(72.0 * scale, 72.0 * scale, -1, -1, -1, -1, unturning(box->rotation));
        if (rendered.isNull())
            return {};
        // A very narrow page could round to zero pixels, which would make a null image, so each
        // side is at least 1.
        QImage image(std::max(1, int(std::lround(media.width() * scale))), std::max(1, int(std::lround(media.height() * scale))),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The picture's y runs down, so the vertical offset is the gap between the upper edges.
        // With a media box up to 800 and a crop box up to 750, the rendering starts 50 points
        // down.
        painter.drawImage(QPointF((crop.left() - media.left()) * scale, (media.bottom() - crop.bottom()) * scale), rendered);
        return image;
    }

    // Adds one output page per step, in the order given. Cancellation is checked before each step
    // but not during the final write. Exceptions from qpdf are turned into a status, so none
    // derived from std::exception reaches the caller.
    PdfAssemblyResult assemble(const QByteArray& drawnPages, const QList<PdfAssemblyStep>& steps,
                               const std::function<bool()>& isCancelled) const override
    {
        // qpdf reads lazily: `drawnPages` (the caller's) and m_bytes stay alive until the writer
        // has returned, and so do both source QPDF objects.
        try {
            // Declared before `out` so that it is destroyed after it, as `out` may still refer to
            // its streams.
            QPDF drawn;
            drawn.setSuppressWarnings(true);
            // Caught separately so that unreadable drawn pages are told apart from a failure in
            // the rest of the work.
            try {
                drawn.processMemoryFile("drawn pages", drawnPages.constData(), size_t(drawnPages.size()));
            } catch (const std::exception& error) {
                return {PdfAssemblyResult::Status::badDrawnPages, {}, QString::fromUtf8(error.what())};
            }
            // Must come before any page is copied, so that the copies carry the changed maps.
            makeSearchable(drawn);
            const std::vector<QPDFPageObjectHelper> drawnList = QPDFPageDocumentHelper(drawn).getAllPages();

            QPDF out;
            out.emptyPDF();
            QPDFPageDocumentHelper outPages(out);
            int overlays = 0;
            for (const PdfAssemblyStep& step : steps) {
                if (isCancelled && isCancelled())
                    return {PdfAssemblyResult::Status::cancelled, {}, {}};
                // A layout page needs both a source page and a drawn page; the other two kinds
                // need one each, and only the index in use is checked.
                const bool needsSource = step.kind != PdfAssemblyStep::Kind::drawnPage;
                const bool needsDrawn = step.kind != PdfAssemblyStep::Kind::sourcePage;
                if (needsSource && (step.sourcePage < 0 || step.sourcePage >= int(m_pages.size())))
                    return {PdfAssemblyResult::Status::failed, {}, QStringLiteral("no source page %1").arg(step.sourcePage)};
                if (needsDrawn && (step.drawnPage < 0 || step.drawnPage >= int(drawnList.size())))
                    return {PdfAssemblyResult::Status::badDrawnPages, {}, QStringLiteral("no drawn page %1").arg(step.drawnPage)};
                switch (step.kind) {
                case PdfAssemblyStep::Kind::sourcePage:
                    outPages.addPage(m_pages.at(size_t(step.sourcePage)), false);
                    break;
                case PdfAssemblyStep::Kind::drawnPage:
                    outPages.addPage(drawnList.at(size_t(step.drawnPage)), false);
                    break;
                case PdfAssemblyStep::Kind::layoutPage:
                    // The serial starts at 1 and rises with each layout page, giving each overlay
                    // its own base name.
                    outPages.addPage(layoutPage(out, step, drawnList, ++overlays), false);
                    break;
                }
            }
            QPDFWriter writer(out);
            // The memory target must be set before write(), and the buffer can be fetched only
            // after it.
            writer.setOutputMemory();
            writer.setObjectStreamMode(qpdf_o_generate);
            writer.write();
            const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
            return {PdfAssemblyResult::Status::ok,
                    QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize())), {}};
        } catch (const std::exception& error) {
            return {PdfAssemblyResult::Status::failed, {}, QString::fromUtf8(error.what())};
        }
    }

private:
    // Returns null for an index out of range; callers must also expect null from Poppler itself.
    std::unique_ptr<Poppler::Page> popplerPage(int index) const
    {
        if (index < 0 || index >= pageCount())
            return nullptr;
        return m_poppler->page(index);
    }

    // Gives the extra turn that completes a full circle: a page rotated by 90 is turned a further
    // 270. Expects the degrees as geometry returns them.
    static Poppler::Page::Rotation unturning(int degrees)
    {
        switch ((360 - degrees) % 360) {
        case 90:
            return Poppler::Page::Rotate90;
        case 180:
            return Poppler::Page::Rotate180;
        case 270:
            return Poppler::Page::Rotate270;
        default:
            return Poppler::Page::Rotate0;
        }
    }

    // Passes the ToUnicode map of each font found among the document's objects through
    // ToUnicodeMaps and puts back what it returns. With no result the map stays as it was. A map
    // stream that cannot be decoded throws, which ends assemble with `failed`.
    static void makeSearchable(QPDF& drawn)
    {
        for (QPDFObjectHandle object : drawn.getAllObjects()) {
            QPDFObjectHandle dictionary = object.isStream() ? object.getDict() : object;
            if (!dictionary.isDictionary() || !dictionary.getKey("/Type").isNameAndEquals("/Font"))
                continue;
            QPDFObjectHandle map = dictionary.getKey("/ToUnicode");
            if (!map.isStream())
                continue;
            const std::shared_ptr<Buffer> data = map.getStreamData();
            const QByteArray cmap(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
            // The null filter and parameters mark the new data as uncompressed, replacing those of
            // the old stream.
            if (const std::optional<QByteArray> fixed = ToUnicodeMaps::searchable(cmap))
                map.replaceStreamData(fixed->toStdString(), QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }
    }

    // Leaves out the text-showing operators with their operands; positioning, state, images,
    // drawing and marked content pass unchanged.
    class TextShowingFilter final : public QPDFObjectHandle::TokenFilter {
    public:
        void handleToken(const QPDFTokenizer::Token& token) override
        {
            // In a content stream operands come before their operator, so they are held back until
            // the operator shows whether to keep them. Spaces and comments are held in the same
            // way. In "/F1 12 Tf (Hi) Tj" the font change is written out, while "(Hi) Tj" shrinks
            // to a space.
            if (token.getType() != QPDFTokenizer::tt_word) {
                m_operands.push_back(token);
                return;
            }
            const std::string& op = token.getValue();
            if (op == "Tj" || op == "TJ" || op == "'" || op == "\"") {
                // The operator and its operands go; a separator keeps the neighbours apart.
                write(" ");
            } else {
                flush();
                writeToken(token);
            }
            m_operands.clear();
        }
        // Tokens after the last operator are still held here and would otherwise be lost.
        void handleEOF() override { flush(); }

    private:
        void flush()
        {
            for (const QPDFTokenizer::Token& operand : m_operands)
                writeToken(operand);
            m_operands.clear();
        }
        std::vector<QPDFTokenizer::Token> m_operands;
    };

    // The filtered content goes to the buffer, and the page itself is not changed.
    static std::string withoutTextShowing(QPDFPageObjectHelper& page)
    {
        Pl_Buffer buffer("page contents without text");
        TextShowingFilter filter;
        page.filterContents(&filter, &buffer);
        const std::shared_ptr<Buffer> data = buffer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }

    // Another copy of the source page, without its annotations (a link or form widget on two
    // pages breaks forms), with the drawn page laid over it as a form in the page's unturned
    // space, so the overlay turns with the page.
    QPDFPageObjectHelper layoutPage(QPDF& out, const PdfAssemblyStep& step,
                                    const std::vector<QPDFPageObjectHelper>& drawnList, int serial) const
    {
        const std::optional<PdfPageGeometry> box = geometry(step.sourcePage);
        // If the geometry cannot be read, the overlay is placed as on a 612 × 792 page with its
        // origin at zero.
        const QRectF media = box ? box->mediaBox : QRectF(0, 0, 612, 792);
        // Copying the same source page again gives back the same object in `out`, which a plain
        // source step may also use. The edits below therefore go to a shallow copy, so that
        // removing the annotations here leaves the other page's alone.
        QPDFObjectHandle copied = out.copyForeignObject(m_pages.at(size_t(step.sourcePage)).getObjectHandle());
        QPDFPageObjectHelper layout = QPDFPageObjectHelper(copied).shallowCopyPage();
        QPDFObjectHandle page = layout.getObjectHandle();
        page.removeKey("/Annots");
        // The translation is drawn over the page; the original's own text stays out of it, so
        // copying or searching the translated page finds the translations alone.
        page.replaceKey("/Contents", out.newStream(withoutTextShowing(layout)));

        QPDFPageObjectHelper drawnPage = drawnList.at(size_t(step.drawnPage));
        QPDFObjectHandle form = drawnPage.getFormXObjectForPage(false);
        // The overlay is clipped to the size of the source's media box, measured from its own
        // origin; the shift to the media box's corner comes later, in the placing operators. These
        // edits are made before the form is copied into `out`.
        form.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, media.width(), media.height())));
        form.removeKey("/Matrix");
        QPDFObjectHandle overlay = out.copyForeignObject(form);

        QPDFObjectHandle resources = page.getKey("/Resources");
        // The shallow page copy still shares its resources with the original. Both this dictionary
        // and the XObject one inside it are copied before the overlay is added, or the name would
        // appear on other pages too.
        QPDFObjectHandle ownResources = resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
        QPDFObjectHandle xobjects = ownResources.getKey("/XObject");
        QPDFObjectHandle ownXObjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
        std::string name = "/VeltoOverlay" + std::to_string(serial);
        // The source may already use the name, so "x" is appended until it is free; replacing an
        // existing entry would lose one of the page's own pictures or forms.
        while (ownXObjects.hasKey(name))
            name += "x";
        ownXObjects.replaceKey(name, overlay);
        ownResources.replaceKey("/XObject", ownXObjects);
        page.replaceKey("/Resources", ownResources);

        // The source's content in its own save/restore pair, so a transformation it leaves behind
        // cannot move the overlay.
        layout.addPageContents(out.newStream("q\n"), true);
        // Closes the pair opened by the "q" put in front, then moves the origin to the media box's
        // lower left corner. For a media box of [10 20 622 812] the shift is 10.0000 20.0000.
        const QString place = QStringLiteral("\nQ\nq 1 0 0 1 %1 %2 cm %3 Do Q\n")
                                  .arg(realText(media.left()), realText(media.top()), QString::fromStdString(name));
        layout.addPageContents(out.newStream(place.toStdString()), false);
        return layout;
    }

    // qpdf reads these bytes in place. Moving the QByteArray keeps its data at the same address,
    // so the pointer given to qpdf in open stays valid. Members are destroyed in reverse order, so
    // the bytes must be declared before the libraries that use them.
    QByteArray m_bytes;
    std::unique_ptr<Poppler::Document> m_poppler;
    std::unique_ptr<QPDF> m_qpdf;
    std::vector<QPDFPageObjectHelper> m_pages;
};

} // namespace

// Calls `visit` for pages in order, up to `maxPages`, where a negative value counts as 0. A page
// that fails to load is passed as an empty text, so the number of calls still matches the page
// number. Returns false only if the document cannot be opened; a visitor that stops early still
// gives true.
bool PopplerPdfDocuments::pageTexts(const QString& path, int maxPages,
                                    const std::function<bool(const QString& text)>& visit) const
{
    if (!QFileInfo(path).isFile())
        return false;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    // A document that needs a user password stays locked; one with only an owner password opens.
    if (!document || document->isLocked())
        return false;
    const int pages = std::min(document->numPages(), std::max(0, maxPages));
    for (int i = 0; i < pages; ++i) {
        const std::unique_ptr<Poppler::Page> page = document->page(i);
        if (!visit(page ? page->text(QRectF()) : QString()))
            break;
    }
    return true;
}

std::unique_ptr<PdfDocument> PopplerPdfDocuments::open(const QString& path, OpenStatus& status) const
{
    // Set first, so that each early return reports `unreadable` unless it has a more exact status.
    status = OpenStatus::unreadable;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    // Both libraries read the same bytes, whatever happens to the file meanwhile.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return nullptr;
    std::unique_ptr<Poppler::Document> poppler = Poppler::Document::loadFromData(bytes);
    if (!poppler)
        return nullptr;
    // unlock() returns true while the document is still locked, so this branch means the attempt
    // failed.
    if (poppler->isLocked() && poppler->unlock(QByteArray(), QByteArray())) {
        status = OpenStatus::locked;
        return nullptr;
    }
    auto qpdf = std::make_unique<QPDF>();
    qpdf->setSuppressWarnings(true);
    try {
        // The path only names the input in qpdf's messages; the data comes from `bytes`.
        qpdf->processMemoryFile(path.toStdString().c_str(), bytes.constData(), size_t(bytes.size()), "");
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password)
            status = OpenStatus::locked;
        return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    // The constructor walks the page tree and can throw on a damaged one, so `ok` is set only once
    // it has finished.
    try {
        auto document = std::make_unique<PopplerPdfDocument>(std::move(bytes), std::move(poppler), std::move(qpdf));
        status = OpenStatus::ok;
        return document;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace Platform
