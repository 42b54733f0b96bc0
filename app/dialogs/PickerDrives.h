#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The drive box of the folder picker. This platform has no drive letters;
// the box offers the places a desktop's file manager shows on its side:
// the file system root, the home folder, and the mounted volumes meant for
// the user (removable media and disks under /media, /run/media and /mnt,
// and volumes mounted inside the home folder other than its hidden
// folders). System mounts (/boot, /proc, /run/user, ...) are left out, as
// are volumes that are not ready.

// A mounted volume as the drive list judges it.
struct MountedVolume
{
    QString rootPath;
    bool valid = true;
    bool ready = true;
};

// The volumes mounted now (QStorageInfo::mountedVolumes).
std::vector<MountedVolume> CurrentVolumes();

// The drives to offer: "/", then the home folder (unless it is "/"), then
// every user volume in the order given, without repeats.
QStringList PickerDrives(const QString& home, const std::vector<MountedVolume>& volumes);
// The drives of this machine now.
QStringList PickerDrives();

// The drive that holds the folder: the one whose path is the longest
// leading part of it (whole folder names only); -1 when none does.
int DriveOf(const QStringList& drives, const QString& folder);
