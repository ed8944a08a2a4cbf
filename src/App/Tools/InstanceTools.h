#pragma once

#include "App/SingleInstance.h"

#include <QCoro/QCoroTask>
#include <QString>

// The tools that act where the driven browser and the user's desktop view live: the running
// instance. `--relaunch-browser`, `--probe-browser` and `--probe-capture` each send one request
// over the single-instance socket; the instance does the work and answers with the report, which
// the tool process writes to its report file.
namespace InstanceTools {

// ---- In the running instance
// Runs one request: the relaunch (answers nothing), or a probe (answers its report). Installed
// on the application's SingleInstance.
QCoro::Task<QString> handle(SingleInstance::ToolRequest request);

// ---- In the tool's process (the launch hooks)
QCoro::Task<> relaunchBrowser(QString bundleID);
QCoro::Task<> probeCapture();
QCoro::Task<> probeBrowser();

// What the tool process does with a reply: the report text, and whether to say on standard error
// that no instance runs.
QString reportFor(const SingleInstance::ToolReply& reply);
// The line on standard error when no instance runs.
QString notRunningText();

// The report path: the value after the first "--out" when there is one, else `fallback`.
QString reportPath(const QStringList& arguments, const QString& fallback);
// Writes `text` to `path` as a new private file (mode 0600) put in place in one rename, so a
// symlink planted at the path is replaced and never followed. False when it cannot.
bool writeReport(const QString& path, const QString& text);

} // namespace InstanceTools
