// The order of the regression suite: three phases, each test in its place. A family takes its
// rows here when it is built; one not built yet is simply absent. Row kinds:
//   RegressionItem::plain("RuntimeTests.testX", &RuntimeTests::testX)
//   RegressionItem::throwing(...)  RegressionItem::async(...)  RegressionItem::asyncThrowing(...)
#include "App/Regression/RuntimeRegression.h"

namespace RuntimeRegression {

RegressionOrder order() {
    RegressionOrder phases;

    phases.push_back({QStringLiteral("Account, window and capture behavior"), {}});

    phases.push_back({QStringLiteral("Model requests and document export"), {}});

    phases.push_back({QStringLiteral("WebKit translation and restoration"), {}});

    return phases;
}

} // namespace RuntimeRegression
