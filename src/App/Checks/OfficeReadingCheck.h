#pragma once

#include "App/Checks/CheckFrame.h"
#include "Util/Async/Async.h"

#include <QString>
#include <QStringList>

#include <chrono>

// `--office-reading-check`: proves Office live reading end to end on the fixture document open in
// the office application's front window. The shared reading controller prepares the visible page
// in page mode, answers 2,000 hover look-ups from it, switches modes without reading again,
// changes language by translating the recognised text again, refreshes into a new viewport, and
// takes a selection into its own panel, translating it there. The saved target language is
// changed while the check runs and put back on every way out, the deadline's included, and the
// controller is left stopped.
//
// `--inspect-fixture` prints each prepared block as a FIXTURE line; `--render-page PATH` writes a
// picture of the translated page overlay to PATH.
namespace OfficeReadingCheck {

// How the steps wait and tell the time; tests drive both.
struct Environment {
    CheckFrame::Clock clock = CheckFrame::steadyClock();
    Sleeper sleeper = sleepFor;
};

// The document the check may read, as its window names it, and the words its page must show.
inline const QString fixtureTitle = QStringLiteral("Veltora-Office-check.docx");
inline const QString fixtureMarker = QStringLiteral("Hello world");
// The selection the check presents, as if made in the document.
inline const QString fixtureSelection = QStringLiteral("The project is going well.");

inline constexpr std::chrono::seconds deadline{165};
inline constexpr int hoverLookups = 2000;

inline const QString deadlineText = QStringLiteral("Reading check timed out");
inline const QString fixtureText = QStringLiteral("Only the public Veltora-Office-check.docx fixture may be used");
inline const QString pageTimedOutText = QStringLiteral("Reading fixture timed out");
inline const QString hoverText = QStringLiteral("Warm hover lost its result");
inline const QString modeText = QStringLiteral("Mode switching re-captured or re-requested translation");
inline const QString languageInvalidateText
    = QStringLiteral("Language switch failed to invalidate old results or reused OCR incorrectly");
inline const QString languageTimedOutText = QStringLiteral("Language change timed out");
inline const QString languageReuseText = QStringLiteral("Language change did not reuse prepared source text");
inline const QString staleText = QStringLiteral("Page refresh kept stale hover targets");
inline const QString refreshTimedOutText = QStringLiteral("Page refresh timed out");
inline const QString refreshText = QStringLiteral("Page refresh did not prepare a fresh viewport");
inline const QString panelMissingText = QStringLiteral("Document panel missing");
inline const QString selectionMovedText = QStringLiteral("Selection moved to a different panel");
inline const QString overlapText = QStringLiteral("Old floating UI overlaps the unified panel");
inline const QString resultTimedOutText = QStringLiteral("Inline selection result timed out");
inline const QString resultText = QStringLiteral("Result lost language, header position or reused the page pipeline");
inline const QString standaloneText = QStringLiteral("Standalone result appeared");
inline const QString returnText = QStringLiteral("Returning to page did not collapse the same panel");
inline const QString directText = QStringLiteral("Direct selection did not join the unified panel");

inline const QString languageProof = QStringLiteral("changing target language clears old results and reuses existing OCR");
inline const QString refreshProof
    = QStringLiteral("refreshing removes old coordinates immediately and prepares the new viewport");
inline const QString panelProof = QStringLiteral("page, selection and translated result share one panel, one language "
                                                 "and a fixed header; returning to page restores the compact frame");
inline const QString directProof = QStringLiteral(
    "direct selection works before page reading, without a separate toolbar or automatic translation");

// The check for the frame: 165 s, its steps reading `arguments`. The saved target language is read
// when the frame starts the check and written back at its deadline.
CheckFrame::Check check(const QStringList& arguments, Environment environment = {});

// Gives the shared reading controller, selection toolbar and result card their windows, as the
// application does.
void installPanels();

// The command-line mode; never returns.
int runCLI();

} // namespace OfficeReadingCheck
