#pragma once

#include <QString>

// Whether a folder can be chosen for listing: it must exist, be a folder,
// and be open to the user for reading and entering.
enum class FolderProblem
{
    None,
    Missing,    // nothing there (removed, renamed, a volume unmounted)
    NotAFolder, // a file or something else by that name
    Unreadable, // no permission, or a volume without a medium
};

FolderProblem CheckFolder(const QString& path);

// The folder itself when it exists, else its nearest existing parent
// folder; a relative path counts from the current folder. "/" at worst.
QString NearestExistingFolder(const QString& path);
