#include "App/Regression/KeyCapablePanelCheck.h"

#include "App/Regression/RegressionAssert.h"
#include "UI/DesignSystem/VeltoFocusablePanel.h"
#include "Util/Async/Async.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>

using namespace std::chrono_literals;

namespace RuntimeRegression {

namespace {

// How long the window manager gets to activate the panel, and how often it is asked again: a
// window manager may pass over the first request for a window it has only just mapped.
constexpr auto activationWait = 3000ms;
constexpr auto activationRetry = 500ms;
constexpr auto pollInterval = 20ms;

} // namespace

QCoro::Task<> keyCapablePanelCheck(std::function<void(VeltoFocusablePanel&)> bringToFront) {
    if (!bringToFront)
        bringToFront = [](VeltoFocusablePanel& panel) { panel.makeKeyAndOrderFront(); };

    VeltoFocusablePanel panel;
    panel.setGeometry(100, 100, 420, 220);
    auto* field = new QLineEdit(&panel);
    field->setGeometry(20, 20, 320, 32);

    bringToFront(panel);
    QElapsedTimer waited;
    waited.start();
    auto nextRequest = activationRetry;
    while (!panel.isActiveWindow() && std::chrono::milliseconds(waited.elapsed()) < activationWait) {
        // Each call is named before its await: g++ 12 destroys the temporaries of an awaited
        // coroutine call twice (its request context or cancel token here).
        {
            QCoro::Task<> awaited = sleepFor(pollInterval, CancelToken());
            co_await awaited;
        }
        if (!panel.isActiveWindow() && std::chrono::milliseconds(waited.elapsed()) >= nextRequest) {
            bringToFront(panel);
            nextRequest += activationRetry;
        }
    }

    field->setFocus(Qt::ActiveWindowFocusReason);
    XCTAssertTrue(field->hasFocus());

    // What an input method sends when the user commits a composed text.
    if (QGuiApplication::focusObject() == field) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("可以输入"));
        QCoreApplication::sendEvent(field, &commit);
    }
    XCTAssertEqual(field->text(), QStringLiteral("可以输入"));

    panel.hide();
}

} // namespace RuntimeRegression
