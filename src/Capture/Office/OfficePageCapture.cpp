#include "Capture/Office/OfficePageCapture.h"

#include "Platform/PrivacyAccess.h"
#include "Platform/ScreenGrabber.h"
#include "Platform/Services.h"
#include "Platform/Workspace.h"
#include "Translate/CaptureError.h"
#include "Util/Async/Async.h"
#include "Util/Localization.h"

#include <QCoroFuture>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {

// User-perceived characters, as the block bound counts them.
qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

bool sameFrame(const QRectF& a, const QRectF& b)
{
    const double t = OfficePageCapture::frameTolerance;
    return std::abs(a.x() - b.x()) < t && std::abs(a.y() - b.y()) < t && std::abs(a.width() - b.width()) < t
           && std::abs(a.height() - b.height()) < t;
}

// Holds a window's contents for the one image when nobody holds it yet.
class WindowHold {
public:
    WindowHold(Platform::ScreenGrabber& grabber, quint32 window)
        : m_grabber(grabber)
        , m_window(window)
        , m_cold(!grabber.holdsWindow(window))
    {
        if (m_cold)
            m_grabber.retainWindow(m_window);
    }
    ~WindowHold()
    {
        if (m_cold)
            m_grabber.releaseWindow(m_window);
    }
    WindowHold(const WindowHold&) = delete;
    WindowHold& operator=(const WindowHold&) = delete;
    bool cold() const { return m_cold; }

private:
    Platform::ScreenGrabber& m_grabber;
    quint32 m_window;
    bool m_cold;
};

// The paper cut out of the window image, with the screen rectangle it shows.
struct PaperCut {
    QImage image;
    QRectF viewport;
};

std::optional<PaperCut> cutPaper(const QImage& image, const QRectF& frame)
{
    if (image.isNull() || frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    const QRectF paper = OfficePageCapture::paperRect(image, frame.size());
    const double sx = image.width() / frame.width();
    const double sy = image.height() / frame.height();
    // Outwards to whole pixels, and never beyond the image.
    const QRect crop = QRectF(paper.x() * sx, paper.y() * sy, paper.width() * sx, paper.height() * sy)
                           .toAlignedRect()
                           .intersected(image.rect());
    if (crop.isEmpty())
        return std::nullopt;
    PaperCut cut{image.copy(crop), QRectF(frame.x() + crop.x() / sx, frame.y() + crop.y() / sy, crop.width() / sx,
                                          crop.height() / sy)};
    if (cut.image.isNull())
        return std::nullopt;
    return cut;
}

} // namespace

QString OfficePageCapture::unreadableMessage()
{
    return L("The current document cannot be read. Please check the screen recording permission or reopen the "
             "document translation.");
}

QString OfficePageCapture::windowChangedMessage()
{
    return L("The document window has changed, please try again.");
}

QString OfficePageCapture::pageAreaMessage()
{
    return L("The current page area cannot be read.");
}

QCoro::Task<OfficePageSnapshot> OfficePageCapture::capture(OfficeDocumentIdentity identity, RequestContext ctx)
{
    auto* access = Platform::Services::get<Platform::PrivacyAccess>();
    const bool granted = !access || access->screenCaptureGranted();
    std::optional<QRectF> frame;
    if (granted && identity.matchesCurrent())
        frame = AccessibleText::frame(identity.window);
    if (!frame)
        throw CaptureError::providerUnavailable(unreadableMessage());

    // The document's window among the windows on screen: its process's, at its frame.
    auto& workspace = Platform::Services::require<Platform::Workspace>();
    QList<quint32> matching;
    for (const Platform::Workspace::WindowInfo& info : workspace.onScreenWindows()) {
        if (info.processIdentifier == identity.app.processIdentifier && sameFrame(info.frame, *frame))
            matching.append(info.windowId);
    }
    // One process shows every LibreOffice document, and a second document window often opens at
    // the same place and size; X names the document's own window, so that one is taken.
    if (matching.size() > 1 && matching.count(identity.window) == 1)
        matching = {identity.window};
    if (matching.size() != 1 || !identity.matchesCurrent())
        throw CaptureError::providerUnavailable(windowChangedMessage());

    const quint32 window = matching.first();
    const QSize pixels(int(frame->width() * 2), int(frame->height() * 2));
    auto& grabber = Platform::Services::require<Platform::ScreenGrabber>();
    Platform::ScreenGrabber::ScreenImage shot;
    {
        const WindowHold hold(grabber, window);
        if (hold.cold()) {
            QCoro::Task<> settling = sleepFor(coldWindowSettle, ctx.token);
            co_await settling;
        }
        shot = grabber.windowImage(window, pixels);
    }
    if (shot.image.isNull())
        throw CaptureError::providerUnavailable(shot.error);

    ctx.throwIfCancelled();
    // The document changed while the image was taken: not a failure, the next change reads again.
    if (!identity.matchesCurrent())
        throw CancellationError();

    const OfficePageLayout layout = identity.isSpreadsheet() ? OfficePageLayout::spreadsheet : OfficePageLayout::document;
    const QImage image = shot.image;
    const QRectF windowFrame = *frame;
    // Awaited as named values: g++ 12 destroys the temporaries of an awaited expression twice.
    QFuture<std::optional<PaperCut>> cutting
        = QtConcurrent::run([image, windowFrame] { return cutPaper(image, windowFrame); });
    const std::optional<PaperCut> cut = co_await cutting;
    if (!cut)
        throw CaptureError::providerUnavailable(pageAreaMessage());

    QCoro::Task<QList<OCRCapture::PositionedLine>> recognizing
        = OCRCapture::positionedLines(cut->image, cut->viewport, ctx);
    const QList<OCRCapture::PositionedLine> lines = co_await recognizing;
    co_return OfficePageSnapshot{cut->viewport, group(lines), layout};
}

QRectF OfficePageCapture::defaultPaperRect(const QSizeF& size)
{
    const double top = std::min(0.28 * size.height(), 140.0);
    return QRectF(16, top, std::max(size.width() - 40, 40.0), std::max(size.height() - top - 28, 40.0));
}

QRectF OfficePageCapture::paperRect(const QImage& image, const QSizeF& size)
{
    return paperRect(size, [&image](const QSize& bitmapSize) {
        QImage bitmap(bitmapSize, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(Qt::transparent);
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), bitmapSize), image);
        painter.end();
        return bitmap;
    });
}

QRectF OfficePageCapture::paperRect(const QSizeF& size, const std::function<QImage(const QSize& bitmapSize)>& draw)
{
    const QRectF fallback = defaultPaperRect(size);
    const int W = std::max(1, int(size.width()));
    const int H = std::max(1, int(size.height()));
    if (int(size.height()) <= 240 || int(size.width()) <= 300)
        return fallback;
    QImage bitmap = draw(QSize(W, H));
    if (bitmap.isNull() || bitmap.width() != W || bitmap.height() != H)
        return fallback;
    if (bitmap.format() != QImage::Format_RGBA8888_Premultiplied)
        bitmap = bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Red, green and blue bytes each 247 or more; alpha does not count.
    const auto whiteAt = [](const uchar* rgba) { return rgba[0] >= 247 && rgba[1] >= 247 && rgba[2] >= 247; };
    const auto white = [&](int x, int y) { return whiteAt(bitmap.constScanLine(y) + 4 * x); };

    // The widest white run that starts in the left two thirds, over every 19th row from 166.
    int bestStart = 0;
    int bestLength = 0;
    const int startLimit = (2 * W) / 3;
    for (int y = 166; y < H - 30; y += 19) {
        const uchar* row = bitmap.constScanLine(y);
        int runStart = 0;
        const auto consider = [&](int start, int length) {
            if (start < startLimit && length > bestLength) {
                bestStart = start;
                bestLength = length;
            }
        };
        for (int x = 0; x < W; ++x) {
            if (whiteAt(row + 4 * x))
                continue;
            consider(runStart, x - runStart);
            runStart = x + 1;
        }
        consider(runStart, W - runStart);
    }
    if (bestLength <= W / 3)
        return fallback;

    // Its vertical extent down one column just inside the run.
    const int column = std::min(bestStart + 7, W - 1);
    int top = -1;
    for (int y = 140; y <= H - 29; ++y) {
        if (white(column, y)) {
            top = y;
            break;
        }
    }
    if (top < 0)
        return fallback;
    int bottom = top + 1;
    for (int y = H - 29; y >= top; --y) {
        if (white(column, y)) {
            bottom = std::max(y + 1, top + 1);
            break;
        }
    }
    if (bottom - top <= 100)
        return fallback;
    return QRectF(bestStart + 3, top + 3, bestLength - 6, bottom - top - 6);
}

bool OfficePageCapture::isReadText(const QString& text)
{
    qsizetype visible = 0;
    qsizetype words = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        ++visible;
        words += c.isLetterOrNumber() ? 1 : 0;
    }
    return visible > 0 && 2 * words >= visible;
}

QList<OfficeReadBlock> OfficePageCapture::group(const QList<OCRCapture::PositionedLine>& lines)
{
    // What the recogniser made of a fill, a rule or a picture: marks without letters or digits,
    // or one "line" far taller than the page's lines. Painted over the page they would hide what
    // is there, and translated they are noise.
    QList<double> heights;
    for (const OCRCapture::PositionedLine& line : lines) {
        if (isReadText(line.text))
            heights.append(line.rect.height());
    }
    std::sort(heights.begin(), heights.end());
    const double tallest = heights.size() >= 3 ? tallLineFactor * heights.at(heights.size() / 2) : 0;
    QList<OCRCapture::PositionedLine> kept;
    for (const OCRCapture::PositionedLine& line : lines) {
        if (isReadText(line.text) && (tallest <= 0 || line.rect.height() <= tallest))
            kept.append(line);
    }
    // Reading order: rows by their tops (5 points of drift is one row), left to right within a
    // row. The order is not transitive across a drifting row, so a plain insertion sort keeps
    // it stable and safe whatever the comparison says.
    const auto before = [](const OCRCapture::PositionedLine& a, const OCRCapture::PositionedLine& b) {
        if (std::abs(a.rect.top() - b.rect.top()) > 5)
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    };
    for (qsizetype i = 1; i < kept.size(); ++i) {
        OCRCapture::PositionedLine line = kept.at(i);
        qsizetype j = i;
        while (j > 0 && before(line, kept.at(j - 1))) {
            kept[j] = kept.at(j - 1);
            --j;
        }
        kept[j] = std::move(line);
    }
    if (kept.size() > maxLines)
        kept.resize(maxLines);

    QList<OfficeReadBlock> blocks;
    QList<qsizetype> counts; // characters of each block's source, joining spaces included
    for (const OCRCapture::PositionedLine& line : std::as_const(kept)) {
        const QRectF& r = line.rect;
        const qsizetype lineCount = characterCount(line.text);
        if (!blocks.isEmpty()) {
            OfficeReadBlock& last = blocks.last();
            const QRectF& prev = last.lines.last();
            const bool below = r.top() >= prev.top() + 0.5 * prev.height();
            const bool close = r.top() - prev.bottom() < std::max(8.0, 0.9 * prev.height());
            const bool alike = std::abs(prev.height() - r.height()) < std::max(4.0, 0.3 * prev.height());
            const bool aligned = std::abs(last.rect.left() - r.left()) < std::max(24.0, 1.6 * r.height());
            const bool bounded = counts.last() + lineCount <= maxBlockCharacters;
            if (below && close && alike && aligned && bounded) {
                last.source += QLatin1Char(' ') + line.text;
                last.rect = last.rect.united(r);
                last.lines.append(r);
                counts.last() += 1 + lineCount;
                continue;
            }
        }
        blocks.append(OfficeReadBlock{int(blocks.size()), line.text, r, {r}, std::nullopt});
        counts.append(lineCount);
    }
    return blocks;
}
