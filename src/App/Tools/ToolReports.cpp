/*
 * Formats the finished results of the probes as text, with no capturing of its own. In an Outcome
 * the string alternative means failure, so the formatters test for it first and read the Capture
 * only afterwards. The character counts and the shortened previews both rest on grapheme
 * boundaries, which keeps them in the same unit.
 */
#include "App/Tools/ToolReports.h"

#include <QTextBoundaryFinder>

namespace ToolReports {

namespace {

QString orDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Only an absent value prints as "nil"; one that is present but empty leaves nothing after the
// equals sign, so the two can be told apart.
QString orNil(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("nil");
}

// Nothing is added for the gaps between blocks: "ab" and "c" give 3.
int summedCharacters(const QStringList& texts)
{
    int sum = 0;
    for (const QString& text : texts)
        sum += characters(text);
    return sum;
}

// The dash stands for no blocks at all; a first block that is empty gives an empty preview.
QString first(const QStringList& texts)
{
    return texts.isEmpty() ? QStringLiteral("-") : cut(texts.first(), 40);
}

// "<label>: OK blocks=… chars=… first=…" or "<label>: FAIL <reason cut to `limit`>".
QString captureLine(const QString& label, const Outcome& outcome, int limit)
{
    if (const auto* failure = std::get_if<QString>(&outcome))
        return label + QStringLiteral(": FAIL ") + cut(*failure, limit);
    // std::get throws on the wrong alternative; the return above has already dealt with failures.
    const Capture& capture = std::get<Capture>(outcome);
    return label + QStringLiteral(": OK blocks=") + QString::number(capture.texts.size()) + QStringLiteral(" chars=")
        + QString::number(summedCharacters(capture.texts)) + QStringLiteral(" first=") + first(capture.texts);
}

} // namespace

int characters(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder starts at 0 and returns -1 past the end. For "ab" it gives 1, 2, then -1, so the
    // count is 2; an empty text gives 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString cut(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out before `count` characters, so it is returned whole: cutting "ab" to 5
        // meets 1, 2, then -1. Cutting "abc" to 2 stops with `end` at 2 and gives "ab". No
        // ellipsis marks a cut.
        if (next < 0)
            return text;
        end = next;
    }
    return text.left(end);
}

QString captureProbe(const CaptureProbe& probe)
{
    QStringList lines;
    const CaptureProbe::Front none;
    const CaptureProbe::Front& front = probe.front ? *probe.front : none;
    lines.append(QStringLiteral("front=") + orDash(front.name) + QStringLiteral(" (") + orDash(front.bundleID)
                 + QLatin1Char(')'));
    if (probe.front) {
        lines.append(QStringLiteral("winTitle=") + orNil(front.windowTitle));
        lines.append(QStringLiteral("fileName=") + orNil(front.fileName));
        lines.append(QStringLiteral("docPath=") + orNil(front.documentPath));
        lines.append(QStringLiteral("mdfindDebug=") + front.mdfindDebug);
        // Without an attempt at parsing there is no docParse line at all, which differs from a
        // failed one. The failure reason is given uncut here.
        if (front.documentBlocks) {
            if (const auto* failure = std::get_if<QString>(&*front.documentBlocks))
                lines.append(QStringLiteral("docParse: FAIL ") + *failure);
            else
                lines.append(QStringLiteral("docParse: OK blocks=")
                             + QString::number(std::get<Capture>(*front.documentBlocks).texts.size())
                             + QStringLiteral(" first=") + first(std::get<Capture>(*front.documentBlocks).texts));
        }
    }
    lines.append(captureLine(QStringLiteral("AX"), probe.accessibility, 120));
    lines.append(captureLine(QStringLiteral("OCR"), probe.ocr, 120));
    // Written apart from captureLine() because it names the kind, shows no preview and allows a
    // longer reason, 160 characters instead of 120.
    if (const auto* failure = std::get_if<QString>(&probe.automatic)) {
        lines.append(QStringLiteral("AUTO: FAIL ") + cut(*failure, 160));
    } else {
        const Capture& capture = std::get<Capture>(probe.automatic);
        lines.append(QStringLiteral("AUTO: OK kind=") + capture.kind + QStringLiteral(" blocks=")
                     + QString::number(capture.texts.size()) + QStringLiteral(" chars=")
                     + QString::number(summedCharacters(capture.texts)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString browserProbe(const QString& displayName, const Outcome& outcome, const QString& title)
{
    // A failure drops the browser's name and the title, leaving the reason in full.
    if (const auto* failure = std::get_if<QString>(&outcome))
        return QStringLiteral("FAIL ") + *failure;
    const Capture& capture = std::get<Capture>(outcome);
    return QStringLiteral("OK ") + displayName + QStringLiteral(" blocks=") + QString::number(capture.texts.size())
        + QStringLiteral(" chars=") + QString::number(summedCharacters(capture.texts)) + QStringLiteral(" title=")
        + title;
}

// Starts with the same "FAIL " as a failed browserProbe(), so the first word tells the outcome in
// both cases.
QString noScriptableBrowser()
{
    return QStringLiteral("FAIL 前台不是可脚本化的浏览器");
}

} // namespace ToolReports
