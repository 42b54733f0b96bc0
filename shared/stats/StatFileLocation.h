#pragma once

#include <QString>

// Where KELVARA.STT lives when no setting names another file. A program
// folder that the user may write to (a build folder, a copy in the home
// folder) keeps it, as always; an installed suite, whose folder belongs to
// the system, keeps it in the user's data folder instead. kelvara writes and
// tallyvue reads the file this names, so both find the same one.
QString DefaultStatFilePath(const QString& programFolder);

// The decision itself, for a folder known to be writable or not.
QString DefaultStatFilePath(const QString& programFolder, bool programFolderWritable,
                            const QString& userDataFolder);

// The suite's folder among the user's data ($XDG_DATA_HOME/Veltrix/Kelvara,
// by default ~/.local/share/Veltrix/Kelvara); it may not exist yet.
QString UserDataFolder();

// True when files can be created in the folder by this user.
bool IsWritableFolder(const QString& folder);
