#pragma once

#include "App/Checks/CheckFrame.h"
#include "Platform/RunningApplication.h"
#include "Util/Async/Async.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// `--office-integration-check`: proves against a real office window that the selection of a
// document is edited without scripting the suite. It reads the document's identity and its
// selection, replaces it and inserts after it through the Office edit session, lets the suite's
// own undo restore the document, refuses a write into a selection that has changed, and edits a
// partial selection without touching the rest. Options add a look at the recognised page with a
// hit test on one line, and a translation of the fixture by the configured engine; another runs
// the unified selection panel instead of the write-back run.
//
// The person prepares the fixture: the office suite in front, showing the document
// "Veltora-Office-check.docx" that holds exactly the fixture text, all of it selected. Every edit
// is undone with the suite's undo, so a passing run leaves the document as it found it.
namespace OfficeIntegrationCheck {

struct Options {
    bool unified = false;
    bool hover = false;
    bool translate = false;

    static Options parse(const QStringList& arguments);
    // 55 s; 120 s for the unified panel.
    std::chrono::seconds deadline() const;
};

// How the check waits and tells the time; tests drive both.
struct Environment {
    CheckFrame::Clock clock = CheckFrame::steadyClock();
    Sleeper sleeper = sleepFor;
};

// What the unified panel check has changed and the frame puts back when the deadline passes
// while it runs: the target language the user had before it.
struct UnifiedRestore {
    std::optional<QString> keptTargetLanguage;

    // Stops the reading bar and puts the kept target language back (its change handling runs);
    // nothing when no unified check runs.
    void restore();
};

// Whether a window title names the fixture document: its file name (the part the title shows
// before the suite's name) is exactly the fixture's.
bool isFixtureTitle(const QString& windowTitle);

// The selection expected after pressing Shift+Right once per character of `partial` from the
// start of the fixture: a partial text longer than the first sentence takes the whole first
// paragraph with its paragraph end.
QString expectedPartialSelection(const QString& partial);
// The whole document expected after the partial selection was replaced.
QString expectedPartialDocument(const QString& partial);

// The unified selection panel: a document selection handed to the selection toolbar enters the
// reading bar's panel, is translated there, and an edited translation is written from it (first
// replacing the selection, then inserted after it) with the panel staying in place; the suite's
// undo restores the fixture after each write. Stops the reading bar and puts the target language
// back on every way out; `restore` holds what the frame needs to do the same at its deadline.
QCoro::Task<> checkUnifiedPanel(Platform::RunningApplication app, std::shared_ptr<UnifiedRestore> restore,
                                Environment environment, CheckOutput out);

// The check for the frame, reading `arguments`.
CheckFrame::Check check(const QStringList& arguments, Environment environment = {});

// The command-line mode; never returns.
int runCLI();

// ---- Fixed texts ----
inline const QString fixtureTitle = QStringLiteral("Veltora-Office-check.docx");
inline const QString fixtureText =
    QStringLiteral("Hello world. The project is going well.\nSecond paragraph stays unchanged.");
inline const QString replacementText = QStringLiteral("你好世界。\n项目进展顺利。");
inline const QString insertionText = QStringLiteral("这是插入译文。");
inline const QString staleText = QStringLiteral("Must not be inserted");
inline const QString shortPartial = QStringLiteral("Hello world.");
inline const QString longPartial = QStringLiteral("Hello world. The project is going well.");
inline const QString partialReplacement = QStringLiteral("你好，项目进展顺利。");
inline const QString pageProbe = QStringLiteral("Hello world");
inline const QString unifiedInsertion = QStringLiteral("这是确认插入的译文。");

inline const QString deadlineText = QStringLiteral("Office integration check timed out");
inline const QString fixtureOnlyText = QStringLiteral("Only the Veltora-Office-check.docx fixture may be edited.");
inline const QString hoverPass = QStringLiteral("real WPS hover region capture and line hit");
inline const QString translatePass = QStringLiteral("configured provider translated the public WPS fixture");
inline const QString writebackPass =
    QStringLiteral("real WPS selection capture, replacement readback, insertion readback, native undo, "
                   "stale-selection rejection, unselected paragraph preserved and original text restored");
inline const QString unifiedPass =
    QStringLiteral("real WPS selection enters unified panel, translation expands inline, edited preview "
                   "replaces/inserts with readback, confirmation stays inline and native undo restores the fixture");
inline const QString panelMissingText = QStringLiteral(
    "Unified selection panel missing; make sure the Mac is unlocked and the fixture remains in front");

// The windows the unified check looks for, by their Simplified Chinese titles.
inline const QString unifiedPanelTitle = QStringLiteral("Veltora Pro 文档阅读");
inline const QString toolbarTitle = QStringLiteral("Veltora Pro 划词工具条");
inline const QString cardTitle = QStringLiteral("Veltora Pro 划词翻译");

// The unified check's waits.
inline constexpr int translationWaitMs = 40000;
inline constexpr int writeWaitMs = 12000;
inline constexpr int pollMs = 100;

} // namespace OfficeIntegrationCheck
