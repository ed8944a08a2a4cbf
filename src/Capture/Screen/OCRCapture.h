#pragma once

#include "Capture/CapturedPage.h"
#include "Translate/Assistant/ExplanationAttachment.h"
#include "Util/Async/RequestContext.h"

#include <QCoro/QCoroTask>

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The one text-recognition engine: it grabs screen rectangles, recognises the lines of an image
// (Platform::TextRecognizer, off the main thread) and packages them for page translation, the
// overlay and conversation pictures. It also owns reading order and the merging of recognised
// lines into paragraphs (OCRCapture+ReadingOrder.cpp). Stateless: every function is static.
//
// Three coordinate spaces meet here. Lines carry frames normalised to the recognised image (0…1,
// origin top-left, y down). Screen rectangles given to and returned by the grabbing functions are
// in the global top-left space: points, origin at the primary screen's top-left corner, y down.
class OCRCapture {
public:
    struct OCRLine {
        QRectF frame;     // normalised to the image, top-left origin
        QString text;     // trimmed, never empty
        float confidence = 0; // 0…1, never below 0.25 for recognised lines

        bool operator==(const OCRLine&) const = default;
    };

    // A recognised line placed on the screen: its text and its rectangle in the space of the
    // rectangle the caller passed.
    struct PositionedLine {
        QString text;
        QRectF rect;

        bool operator==(const PositionedLine&) const = default;
    };

    // --- Recognition and grabbing. Main thread; every failure is a CaptureError unless noted.

    // Recognises `region` (or, without one, the front window, else the screen under the pointer)
    // into a page of kind ocr with at most `maxBlocks` blocks.
    static QCoro::Task<CapturedPage> capture(int maxBlocks, std::optional<QRectF> region, bool smartUnwrap,
                                             RequestContext ctx = {});
    // The lines of a screen rectangle, in line order.
    static QCoro::Task<QList<OCRLine>> captureLines(QRectF region, RequestContext ctx = {});
    // The lines of an image, in line order; an image without text gives none. A cancelled token
    // throws CancellationError.
    static QCoro::Task<QList<OCRLine>> ocr(QImage image, RequestContext ctx = {});
    // The lines of a screen rectangle placed on the screen; an unreadable grab gives none, and a
    // missing permission fails without opening the settings (the overlay asks every 2 s).
    static QCoro::Task<QList<PositionedLine>> positionedLines(QRectF rect, RequestContext ctx = {});
    // The lines of an image that shows `rect`, mapped into it.
    static QCoro::Task<QList<PositionedLine>> positionedLines(QImage image, QRectF rect, RequestContext ctx = {});
    // A screen rectangle as a conversation picture named `name`.
    static QCoro::Task<ExplanationAttachment> conversationAttachment(QRectF rect, QString name, RequestContext ctx = {});

    // The region of the grab, rounded half away from zero (10.5 → 11, −10.5 → −11).
    static QRect roundedRegion(const QRectF& rect);

    // --- Reading order and paragraphs (pure).

    // Recognised lines as texts to translate: merged into paragraphs in reading order with
    // `smartUnwrap`, else one text per line in line order; texts shorter than `minimumLength`
    // characters are dropped.
    static QStringList mergeLines(const QList<OCRLine>& lines, bool smartUnwrap, int minimumLength);
    // Line order, with the left column before the right one when `detectColumns` finds two.
    static QList<OCRLine> sortReadingOrder(const QList<OCRLine>& lines, bool detectColumns);
    // Consecutive lines of one paragraph joined; `lines` must be in reading order.
    static QStringList mergeIntoParagraphs(const QList<OCRLine>& lines, int minimumLength);
    // `current` with the wrapped line `next` added: a hyphenated word healed, no space next to
    // CJK characters, one space otherwise.
    static QString appendWrappedLine(const QString& current, const QString& next);
    static bool startsWithListMarker(const QString& text);
    // Whether a character (one grapheme cluster) is CJK, by its first scalar.
    static bool isCJK(QStringView character);

    // Trimmed of whitespace and newlines: the Unicode separators, U+0009…U+000D and U+0085.
    static QString trimmedWhitespace(QStringView text);

    // Line order: by top edge when the tops differ by more than 0.004, else by left edge.
    static bool precedes(const OCRLine& a, const OCRLine& b);
    // Sorts stably in line order. The order is not transitive when tops chain within 0.004 of
    // each other, which std::sort and std::stable_sort do not allow; this bottom-up merge sort
    // only ever compares neighbours of two runs and stays within the list whatever it is given.
    static void sortInLineOrder(QList<OCRLine>& lines);
};
