#pragma once

#include "App/Checks/CheckFrame.h"
#include "Capture/Selection/WriteBackMode.h"

#include <QString>
#include <QStringList>

// `--selection-writeback-check`: proves against a real application that the guarded write of a
// result into another application's input is exact and safe. A person prepares the fixture by
// hand (the input holds exactly the fixture text, has the keyboard focus and, in an editor, has
// "Replace this selected sentence." selected); the check types and selects nothing itself.
//
// Outcomes, by the options: a full write (written, clipboard as before, a second write refused);
// a whole-input write of a browser draft holding an image refused before anything is pasted; a
// write refused after the person moved the focus away from the captured draft; or, after the
// person undid a full write with the host's own undo, the fixture is back.
namespace SelectionWritebackCheck {

struct Options {
    bool browser = false;
    bool native = false;
    bool gmail = false;
    bool rejectEmbeddedContent = false;
    bool rejectMovedFocus = false;
    bool verify = false;
    bool replaceInput = false;
    bool insert = false;

    static Options parse(const QStringList& arguments);

    // The fixture host, by the bundle identifiers to look for in this order: the browser (Chrome,
    // else Chromium, the one Debian ships), the editor, or the chat application.
    QStringList hostBundleIdentifiers() const;
    // The mode of the full write.
    WriteBackMode mode() const;
    // The input's value the fixture must hold, once normalised.
    QString expectedText() const;
    // Whether the value is compared under the image-fixture rule (only the embedded-content draft).
    bool normalizesImageFixture() const;
    // The refusal outcomes: the browser draft, with an image or with the focus moved.
    bool rejectsEmbeddedContent() const { return browser && rejectEmbeddedContent; }
    bool rejectsMovedFocus() const { return browser && !rejectEmbeddedContent && rejectMovedFocus; }
};

// The input's value as compared with the fixture: white space, line breaks, zero width spaces and
// byte order marks trimmed from both ends; under the image-fixture rule also each line trimmed of
// spaces, tabs and the object replacement character an inline image reads as, and blank lines
// dropped.
QString fixtureText(const QString& value, bool normalizesImageFixture);

// The name of a write mode as the PASS line gives it.
QString modeName(WriteBackMode mode);

// The check for the frame: 15 s, its steps reading `arguments`.
CheckFrame::Check check(const QStringList& arguments);

// The command-line mode; never returns.
int runCLI();

// Texts written by the check.
inline const QString testTranslation = QStringLiteral("这是测试译文。");
inline const QString repeatedText = QStringLiteral("Must not be written twice");
inline const QString refusedDraftText = QStringLiteral("Must not replace this draft");
inline const QString selectedSentence = QStringLiteral("Replace this selected sentence.");

// How long the person has to move the focus after the READY line, and how often it is looked at.
inline constexpr int movedFocusWaitMs = 9000;
inline constexpr int movedFocusPollMs = 80;

} // namespace SelectionWritebackCheck
