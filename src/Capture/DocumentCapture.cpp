/*
 * Works out which document file the front window shows, from the window's title. The title comes
 * from a replaceable source function held in one static slot; with no source installed there is no
 * title. A title is then searched for a known extension, cut after it and stripped of an
 * application name in front. Both steps answer with no value instead of an empty title or a failed
 * match, so callers need only test for presence.
 */
#include "Capture/DocumentCapture.h"

namespace {

DocumentCapture::FocusedWindowTitleSource& focusedTitleSource()
{
    // Created on first use, so a source can be installed during start-up whatever the order of
    // static initialisation.
    static DocumentCapture::FocusedWindowTitleSource source;
    return source;
}

// Spaces of any width and tabs; line breaks stay.
bool isTrimmed(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

const QSet<QString>& DocumentCapture::officeBundleIDs()
{
    static const QSet<QString> ids{
        QStringLiteral("com.kingsoft.wpsoffice.mac"), QStringLiteral("com.microsoft.Word"),
        QStringLiteral("com.microsoft.Excel"),        QStringLiteral("com.microsoft.Powerpoint"),
        QStringLiteral("com.apple.iWork.Pages"),      QStringLiteral("com.apple.iWork.Numbers"),
        QStringLiteral("com.apple.iWork.Keynote"),    QStringLiteral("com.apple.TextEdit"),
        QStringLiteral("com.apple.Preview"),
    };
    return ids;
}

const QStringList& DocumentCapture::supportedExtensions()
{
    static const QStringList extensions{QStringLiteral("docx"), QStringLiteral("pptx"), QStringLiteral("xlsx"),
                                        QStringLiteral("pdf"),  QStringLiteral("txt"),  QStringLiteral("md"),
                                        QStringLiteral("rtf")};
    return extensions;
}

std::optional<QString> DocumentCapture::filenameFromTitle(const QString& title)
{
    for (const QString& extension : supportedExtensions()) {
        const QString dotted = QLatin1Char('.') + extension;
        // The order of the table decides, not the position in the title: "a.pdf - b.docx" matches
        // docx first, is kept whole up to ".docx", and the tail after " - " gives "b.docx".
        const qsizetype found = title.indexOf(dotted, 0, Qt::CaseInsensitive);
        if (found < 0)
            continue;
        QString candidate = title.left(found + dotted.size());
        // "Word - report.docx": the part after the last " - " is the file name, but only when it
        // still carries the extension as written in the table.
        const qsizetype separator = candidate.lastIndexOf(QLatin1String(" - "));
        // The separator is three characters long; the second test makes sure that something
        // follows it.
        if (separator > 0 && separator + 3 < candidate.size()) {
            const QString tail = candidate.mid(separator + 3);
            if (tail.contains(dotted))
                candidate = tail;
        }
        return trimSpaces(candidate);
    }
    return std::nullopt;
}

std::optional<QString> DocumentCapture::focusedWindowTitle(const QString& bundleID)
{
    const FocusedWindowTitleSource& source = focusedTitleSource();
    if (!source)
        return std::nullopt;
    std::optional<QString> title = source(bundleID);
    if (title && title->isEmpty())
        return std::nullopt;
    return title;
}

void DocumentCapture::setFocusedWindowTitleSource(FocusedWindowTitleSource source)
{
    focusedTitleSource() = std::move(source);
}
