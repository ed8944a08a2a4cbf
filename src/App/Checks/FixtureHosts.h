#pragma once

#include "Platform/Pasteboard.h"
#include "Platform/RunningApplication.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the selection checks share: the application a person prepared the fixture in, and the
// clipboard they must leave as they found it.
namespace FixtureHosts {

// The first running application of the first bundle identifier (in the order given) that has one;
// none when none runs.
std::optional<Platform::RunningApplication> firstRunning(const QStringList& bundleIdentifiers);

// The application's name for the check's lines: its localised name, else `fallback`.
QString displayName(const Platform::RunningApplication& app, const QString& fallback);

// Every target of the clipboard with its bytes, in our own copy. Two snapshots are equal only when
// their targets and bytes are.
Platform::PasteboardContents clipboardSnapshot();

// Fails the check with `text`: thrown as the capture error whose description is the text itself.
[[noreturn]] void fail(const QString& text);

// "Fixture host is not running".
QString hostNotRunningText();

} // namespace FixtureHosts
