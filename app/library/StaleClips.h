#pragma once

#include <QString>

#include <sys/types.h>

// The clips kelvara extracts carry the id of the process that made them in
// their names ("KLV4711_a1B2c3.Avi", see CreateTempFile), so that a later
// start can tell which of them nobody uses any more.

// True when the process with that id runs, belongs to this user and is a
// kelvara.
bool IsRunningKelvaraOfThisUser(pid_t pid);

// Removes from the folder this user's clips whose process is no longer a
// running kelvara of this user; returns how many went. Only regular files
// of this user are touched: links (never followed), folders, other users'
// files and names of another form stay.
int RemoveStaleClips(const QString& folder);

// Removes from the folder every clip this process made; for the end of the
// program, whatever it was doing when it was asked to end.
int RemoveOwnClips(const QString& folder);
