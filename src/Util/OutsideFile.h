#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading a file that another program left (an earlier edition's data folder, a model folder),
// which may be crafted: a symbolic link to the user's secrets, a path that leads out of its
// folder, or a file far larger than what it should hold. Everything is checked on the opened file
// itself, before a byte of it is read.
namespace OutsideFile {

// The bytes of `path`, which must be a regular file of at most `maxBytes`, not a symbolic link,
// and, once every link above it is resolved, inside `folder`. Otherwise none, with the reason in
// `error`.
std::optional<QByteArray> read(const QString& path, const QString& folder, qint64 maxBytes, QString* error);

// The bytes of `path` (links followed), a regular file of at most `maxBytes`: for a file of our
// own that must still never be read whole when something made it huge.
std::optional<QByteArray> readAtMost(const QString& path, qint64 maxBytes, QString* error);

} // namespace OutsideFile
