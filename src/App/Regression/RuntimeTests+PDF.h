#pragma once

#include <QCoro/QCoroTask>

// The suite's test of the bilingual PDF export: a one-page source drawn by the suite comes back as
// the source page followed by its translation page, both with real text.
namespace RuntimeTests {

// Throws when the fixture cannot be written or the export fails.
QCoro::Task<> testPDFWholeFileExportAndSummaryConversation();

} // namespace RuntimeTests
