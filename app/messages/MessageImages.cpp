#include "MessageImages.h"

#include "MessageFiles.h"
#include "ProgramFolder.h"

#include <QDir>

#include <algorithm>

namespace {

// Name filters match regardless of case, as file-name patterns do where the
// pictures come from.
QStringList filesMatching(const QString& folder, const QString& pattern)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
}

// Plain code-unit order, so that the numbering is the same whatever the
// locale says about letters.
void sortByCharacterCode(QStringList& names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
}

} // namespace

QStringList ListBirdNames(const QString& birdSongsDirectory)
{
    QStringList kept;
    for (const QString& name : filesMatching(birdSongsDirectory, QStringLiteral("*.jpg"))) {
        if (HasPictureAndSong(InFolder(birdSongsDirectory, name)))
            kept.append(name);
    }
    sortByCharacterCode(kept);
    return kept;
}

int ListMessageImages(const QString& programFolder, const QString& birdSongsDirectory, QStringList& names)
{
    names.clear();
    for (const QString& name : filesMatching(programFolder, QStringLiteral("SPLASH*.DAT"))) {
        if (IsMessageImageFile(name))
            names.append(name);
    }
    names.append(ListBirdNames(birdSongsDirectory));
    sortByCharacterCode(names);
    return static_cast<int>(names.size());
}

bool BirdSongsPresent(const QString& birdSongsDirectory)
{
    return !ListBirdNames(birdSongsDirectory).isEmpty();
}
