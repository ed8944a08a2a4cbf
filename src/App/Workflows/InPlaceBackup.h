#pragma once

#include "App/AppState.h"

#include <QString>

#include <optional>

// The way back from an in-place replacement that does not depend on the replaced texts still
// being found: a private copy (0600) of the document as it was right before the write, and the
// replacement's record, both in a private folder of the application's data, so they survive a
// quit or a crash. One record at a time, like the rollback it serves.
namespace InPlaceBackup {

QString folder();

// Copies `document` as it is now into a new private file of the folder and returns its path.
// Throws the file error naming the cause; no partial copy is left.
QString keepCopy(const QString& document);
// Removes a copy this folder holds; anything else is left alone.
void removeCopy(const QString& copy);

// Writes the record (none: removes it); false, with the reason logged, when it cannot.
bool save(const std::optional<AppState::InPlaceRecord>& record);
// The saved record, when there is one whose copy still exists.
std::optional<AppState::InPlaceRecord> load();
// Removes every copy but the one `kept` names: what a run that ended midway left behind.
void removeCopiesExcept(const std::optional<AppState::InPlaceRecord>& kept);

} // namespace InPlaceBackup
