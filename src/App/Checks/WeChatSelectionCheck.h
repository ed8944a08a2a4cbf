#pragma once

#include "App/Checks/CheckFrame.h"
#include "Util/Async/Async.h"

#include <QString>
#include <QStringList>

// `--wechat-selection-check`: proves the selection path of a chat application that does not show
// its selected text to accessibility. A person selects ordinary text in the host's front window;
// the check prints what the host offers, shows the selection toolbar for the deferred selection
// without touching the clipboard, reads the selection through the host's own Copy item with the
// clipboard put back, and, against the editor fixture, runs the translate action through the
// configured engine into the result card. The toolbar and the card are hidden on every way out.
namespace WeChatSelectionCheck {

// How the check waits and tells the time; tests drive both.
struct Environment {
    CheckFrame::Clock clock = CheckFrame::steadyClock();
    Sleeper sleeper = sleepFor;
};

// The check for the frame: 45 s, its steps reading `arguments`.
CheckFrame::Check check(const QStringList& arguments, Environment environment = {});

// The command-line mode; never returns.
int runCLI();

// The public text the editor fixture's input holds and selects.
inline const QString publicTextFixture = QStringLiteral("The project is going well.");

// How long the translate action may run, and how often its status is looked at.
inline constexpr int translationWaitMs = 40000;
inline constexpr int translationPollMs = 100;

} // namespace WeChatSelectionCheck
