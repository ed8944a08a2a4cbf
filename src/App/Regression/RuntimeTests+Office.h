#pragma once

#include <QCoro/QCoroTask>

// The suite's test of the Office rewriter: translated copies leave their source alone, never
// replace each other, and keep run formatting and formulas.
namespace RuntimeTests {

// Throws when a fixture package cannot be built or the rewriter fails.
QCoro::Task<> testOfficeCopiesPreserveOriginalAndFormulas();

} // namespace RuntimeTests
