#pragma once

#include <QString>

// The note inside each staging folder of who owns it: the owning process's id and start time
// (so a later process with the same id is not taken for the owner). A folder whose owner is
// gone was left by a run that crashed or was killed, and the next run in that output folder
// removes it with whatever half-written result it holds.
namespace StagingMarker {
// The marker's file name inside a staging folder; hidden, so the folder still looks empty.
QString fileName();
// Writes this process's marker into `folder`; false when it could not.
bool write(const QString& folder);
// Removes the staging folders in `outputFolder` whose marker names a process that has ended.
// Folders without a marker, or whose owner still runs, are left alone.
void removeAbandoned(const QString& outputFolder);
} // namespace StagingMarker
