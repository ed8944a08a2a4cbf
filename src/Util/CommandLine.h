#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The process's command line, argument 0 included. Flags are whole arguments compared exactly
// and case-sensitively; nothing is split at "=", and unknown arguments are ignored.
namespace CommandLine {

// The arguments main() was started with. Until main() (or a test) sets them, they are read from
// the kernel's record of the process, so code that runs before main() sees the same list.
QStringList arguments();
void setArguments(const QStringList& arguments);

// Whether any argument equals `flag`.
bool contains(const QString& flag);
bool contains(const QStringList& arguments, const QString& flag);

// The argument right after the first one equal to `flag`; none when the flag is missing or
// stands last.
std::optional<QString> value(const QStringList& arguments, const QString& flag);

} // namespace CommandLine
