/*
 * Lists the places a folder picker can start from and finds which of them holds a folder. Qt's
 * mounted volumes become plain records, which are then filtered by path. The filter and DriveOf
 * share isWithin, so both compare whole folder names.
 */
#include "PickerDrives.h"

#include <QDir>
#include <QStorageInfo>

namespace {

// folder equals base or lies inside it.
bool isWithin(const QString& folder, const QString& base)
{
    // Adding a slash to "/" would give "//", which no cleaned path begins with.
    if (base == QLatin1String("/"))
        return folder.startsWith(QLatin1Char('/'));
    // The added slash keeps "/mnt/usb2" from counting as inside "/mnt/usb".
    return folder == base || folder.startsWith(base + QLatin1Char('/'));
}

bool isUserVolume(const QString& path, const QString& home)
{
    for (const char* place : {"/media/", "/run/media/", "/mnt/"}) {
        if (path.startsWith(QLatin1String(place)))
            return true;
    }
    // With "/" as home every mount would lie inside it, so the home rule is then switched off.
    if (home.isEmpty() || home == QLatin1String("/") || !isWithin(path, home) || path == home)
        return false;
    // Inside the home folder, but not under one of its hidden folders
    // (where desktop services mount their own file systems).
    const QStringList below = path.mid(home.size() + 1).split(QLatin1Char('/'));
    // For home "/home/me", the path "/home/me/.cache/doc" splits into ".cache" and "doc" and is
    // refused; a hidden folder at any depth is enough.
    for (const QString& name : below) {
        if (name.startsWith(QLatin1Char('.')))
            return false;
    }
    return true;
}

} // namespace

std::vector<MountedVolume> CurrentVolumes()
{
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        volumes.push_back({storage.rootPath(), storage.isValid(), storage.isReady()});
    return volumes;
}

QStringList PickerDrives(const QString& home, const std::vector<MountedVolume>& volumes)
{
    QStringList drives{QStringLiteral("/")};
    const QString homeFolder = QDir::cleanPath(home);
    if (!home.isEmpty() && homeFolder != QLatin1String("/"))
        drives << homeFolder;
    for (const MountedVolume& volume : volumes) {
        // Cleaned so that a trailing slash cannot get the same place past the duplicate check.
        const QString path = QDir::cleanPath(volume.rootPath);
        if (volume.valid && volume.ready && !volume.rootPath.isEmpty() && isUserVolume(path, homeFolder) &&
            !drives.contains(path))
            drives << path;
    }
    return drives;
}

QStringList PickerDrives()
{
    return PickerDrives(QDir::homePath(), CurrentVolumes());
}

int DriveOf(const QStringList& drives, const QString& folder)
{
    int best = -1;
    for (int i = 0; i < drives.size(); ++i) {
        // For "/mnt/usb/a" both "/" and "/mnt/usb" match and the longer wins. Testing best < 0
        // first avoids indexing with -1.
        if (isWithin(folder, drives[i]) && (best < 0 || drives[i].size() > drives[best].size()))
            best = i;
    }
    return best;
}
