#pragma once

#include "Capture/Office/OfficeDocumentIdentity.h"
#include "Capture/Office/OfficePage.h"
#include "Capture/Screen/OCRCapture.h"
#include "Util/Async/RequestContext.h"

#include <QCoroTask>
#include <QImage>
#include <QSize>

#include <chrono>
#include <functional>

// Reads what the user sees of an Office document: one image of the document window alone, the
// white paper area inside it (ribbons, rulers, side panes and the status bar left out), the text
// recognised there, and the lines grouped into paragraph-like blocks in reading order. Never
// scripts the application. Stateless.
class OfficePageCapture {
public:
    // The whole capture. Starts on the main thread; the paper search and the cut run on the
    // worker pool and the recognition in the recogniser. Fails with CaptureError (the three
    // messages below), the grabber's or the recogniser's error, or CancellationError when the
    // caller was cancelled or the document changed while the image was taken.
    static QCoro::Task<OfficePageSnapshot> capture(OfficeDocumentIdentity identity, RequestContext ctx = {});

    // The paper area of a window image, in window points from its top-left corner: the widest
    // white run of the sampled rows and its white column, else a default rectangle. `size` is the
    // window's size in points; the image may have any density. Pure.
    static QRectF paperRect(const QImage& image, const QSizeF& size);
    // The same with the image given as a function that draws it into a bitmap of the asked size
    // (one pixel per point), called at most once.
    static QRectF paperRect(const QSizeF& size, const std::function<QImage(const QSize& bitmapSize)>& draw);
    // The rectangle paperRect falls back to.
    static QRectF defaultPaperRect(const QSizeF& size);

    // Recognised lines (text and screen rectangle) as blocks in reading order: lines that were not
    // read as text dropped (see isReadText; with three lines or more, also a line more than
    // tallLineFactor times as high as the median line), at most maxLines lines used, a line
    // joining the block above when it continues it closely, at the same height and left edge, and
    // the block stays under maxBlockCharacters.
    static QList<OfficeReadBlock> group(const QList<OCRCapture::PositionedLine>& lines);
    // Whether a recognised line reads as text: not blank, and at least half of what is not white
    // space letters or digits.
    static bool isReadText(const QString& text);
    static constexpr double tallLineFactor = 3;

    static constexpr int maxLines = 180;
    static constexpr int maxBlockCharacters = 1599;
    // The listed window's frame must lie within this of the document window's (each edge, points).
    static constexpr double frameTolerance = 3;
    // How long a window taken cold is held before its image is read: the application repaints
    // what was covered into the window's own contents meanwhile.
    static constexpr std::chrono::milliseconds coldWindowSettle{300};

    static QString unreadableMessage();
    static QString windowChangedMessage();
    static QString pageAreaMessage();
};
