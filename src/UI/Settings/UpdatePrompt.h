#pragma once

#include "App/Account/AutomaticUpdateChecker.h"

#include <QCoroTask>

class QMessageBox;

// The alert that offers a newer release: "Download" (the default), "Later" and "Skip This
// Version", with the release notes as its informative text. It is opened without a nested event
// loop and its answer awaited, so the application goes on while it waits.
namespace UpdatePrompt {

// Makes this alert the automatic update checker's prompt.
void install();

// The alert for `info`, not yet shown; the caller owns it.
QMessageBox* make(const AppUpdateInfo& info);
// Opens the alert with the application raised and finishes with the user's answer. Closing it
// otherwise counts as "Later".
QCoro::Task<AutomaticUpdateChecker::PromptChoice> ask(AppUpdateInfo info);

} // namespace UpdatePrompt
