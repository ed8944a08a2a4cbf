#pragma once

// A word processor behind the synthetic-key stand-in: it copies its selection as plain text and
// RTF, pastes, moves its caret with the arrow keys and extends its selection with Shift+Left, so a test sees
// the document a read or write of the Office edit session leaves.
#include "Capture/Office/OfficeEditSession.h"
#include "Capture/Selection/OfficeClipboardBridge.h"
#include "Platform/Fakes/FakePasteboard.h"
#include "Platform/Fakes/FakeSyntheticKeys.h"

#include <QString>

#include <algorithm>
#include <functional>

namespace TestSupport {

// The text with a selection from `anchor` to `caret` (UTF-16 offsets: the keys move one code unit,
// so texts that keys walk over keep to one unit per character).
struct FakeOfficeEditor {
    QString text;
    int anchor = 0;
    int caret = 0;
    bool offersRtf = true;
    // Left and Right with a selection move the caret on from where it is, as LibreOffice does;
    // off, they collapse the selection to its edge, as WPS Office does.
    bool movesFromCaret = true;
    // A pasted plain text loses its final line break, as in LibreOffice; off, it lands whole.
    bool dropsFinalLineBreak = true;
    // What the editor makes of the text it pastes.
    std::function<QString(const QString&)> pasteFilter;

    int start() const { return std::min(anchor, caret); }
    int end() const { return std::max(anchor, caret); }
    QString selected() const { return text.mid(start(), end() - start()); }
    // Selects the first `part` at or after `from`; false when there is none.
    bool select(const QString& part, int from = 0)
    {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return false;
        anchor = int(at);
        caret = anchor + int(part.size());
        return true;
    }

    static QByteArray rtf(const QString& plain)
    {
        QByteArray body;
        for (const QChar c : plain) {
            if (c == QLatin1Char('\n'))
                body += "\\par ";
            else if (c.unicode() > 127)
                body += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
            else
                body += char(c.unicode());
        }
        return "{\\rtf1\\ansi\\uc1{\\fonttbl{\\f0 Liberation Serif;}}\\f0 " + body + "}";
    }

    void press(const Platform::FakeSyntheticKeys::Press& key, Platform::FakePasteboard& board)
    {
        using Bridge = OfficeClipboardBridge;
        using Session = OfficeEditSession;
        if (key.keyCode == Bridge::copyKeyCode && key.modifierFlags == Bridge::commandFlag) {
            if (start() == end())
                return;
            Platform::PasteboardContents contents{Platform::PasteboardEntry{QStringLiteral("text/plain"), selected().toUtf8()}};
            if (offersRtf)
                contents.append(Platform::PasteboardEntry{QStringLiteral("text/rtf"), rtf(selected())});
            board.writeFromOtherProgram(contents);
        } else if (key.keyCode == Session::pasteKeyCode && key.modifierFlags == Bridge::commandFlag) {
            QString pasted = board.string().value_or(QString());
            if (pasteFilter)
                pasted = pasteFilter(pasted);
            if (dropsFinalLineBreak && pasted.endsWith(QLatin1Char('\n')))
                pasted.chop(1);
            text.replace(start(), end() - start(), pasted);
            anchor = caret = start() + int(pasted.size());
        } else if (key.keyCode == Session::rightArrowKeyCode && key.modifierFlags == 0) {
            if (anchor == caret || movesFromCaret)
                caret = std::min(int(text.size()), caret + 1);
            else
                caret = end();
            anchor = caret;
        } else if (key.keyCode == Session::leftArrowKeyCode && key.modifierFlags == 0) {
            if (anchor == caret || movesFromCaret)
                caret = std::max(0, caret - 1);
            else
                caret = start();
            anchor = caret;
        } else if (key.keyCode == Session::leftArrowKeyCode && key.modifierFlags == Session::shiftFlag) {
            caret = std::max(0, caret - 1);
        }
    }
};

} // namespace TestSupport
