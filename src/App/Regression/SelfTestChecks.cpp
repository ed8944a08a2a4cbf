/*
 * Runs three SelfTest checks in turn and asserts only the ok flag that each result carries.
 */
#include "App/Regression/SelfTestChecks.h"

#include "App/Checks/SelfTest.h"
#include "App/Regression/RegressionAssert.h"

namespace RuntimeRegression {

void selfTestChecks()
{
    XCTAssertTrue(SelfTest::chunkerCheck().ok);
    XCTAssertTrue(SelfTest::languageDetectionCheck().ok);
    XCTAssertTrue(SelfTest::numberedParserCheck().ok);
}

} // namespace RuntimeRegression
