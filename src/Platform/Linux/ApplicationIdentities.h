#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// Other applications are named by the bundle identifiers the rest of the program compares
// against (browsers, document applications, this product's family). This is the one table that
// maps what Linux knows of an application, its desktop-file id or the names of its WM_CLASS, to
// those identifiers.
namespace ApplicationIdentities {

// The bundle identifier for one Linux name (a desktop-file id, with or without ".desktop", or
// either part of WM_CLASS), compared ignoring case; none for a name the table does not know.
std::optional<QString> bundleIdentifier(const QString& linuxName);

// The first of the names (in the order given) that the table knows.
std::optional<QString> resolve(const QStringList& linuxNames);

// The Linux names that denote the bundle identifier, in table order (empty when it has none).
QStringList linuxNames(const QString& bundleIdentifier);

} // namespace ApplicationIdentities

} // namespace Platform
