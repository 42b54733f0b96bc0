/*
 * Derives the picture, preview and song names that belong together by swapping the last four
 * characters of a path. Most of the rules work on the text alone; only the song lookup and the
 * pair check touch the disk. The pair check builds on the other rules, so a change to one of them
 * alters which birds count as complete.
 */
#include "MessageFiles.h"

#include "TrimSpaces.h"
#include "qpro32.h"

namespace {

bool hasThreeLetterExtension(const QString& name)
{
    // The size test comes first because at() needs a valid index. "robin.jpeg" does not qualify,
    // so its picture name becomes "robin.jpeg.jpg".
    return name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.');
}

QString lastFourLower(const QString& name)
{
    return name.right(4).toLower();
}

} // namespace

bool IsMessageImageFile(const QString& name)
{
    const QString n = TrimSpaces(name).toLower();
    return n != QLatin1String("splash.dat") && n != QLatin1String("splashl.dat") &&
           n != QLatin1String("splashr.dat");
}

bool IsJpgName(const QString& name)
{
    return lastFourLower(name) == QLatin1String(".jpg");
}

QString StripExtension(const QString& name)
{
    if (!hasThreeLetterExtension(name))
        return name;
    return name.left(name.size() - 4);
}

QString PictureFileFor(const QString& path)
{
    // A picture path keeps the spelling of its own extension: on a file
    // system that tells cases apart, "ROBIN.JPG" and "ROBIN.jpg" differ.
    if (IsJpgName(path))
        return path;
    return StripExtension(path) + QLatin1String(".jpg");
}

QString PreviewFileFor(const QString& picturePath)
{
    return StripExtension(picturePath) + QLatin1String(".bmp");
}

QString SoundFileFor(const QString& path)
{
    const QString ext = lastFourLower(path);
    if (ext == QLatin1String(".mp3") || ext == QLatin1String(".wav") || ext == QLatin1String(".wma"))
        return path;
    if (!hasThreeLetterExtension(path))
        return path + QLatin1String(".wav");
    const QString base = StripExtension(path);
    // The order matters: with both files present, .wma wins over .mp3.
    for (const char* candidate : {".wma", ".mp3"}) {
        const QString song = base + QLatin1String(candidate);
        if (Exist(song))
            return song;
    }
    // This name is returned without a check that the file exists, so callers must test it
    // themselves.
    return base + QLatin1String(".wav");
}

bool HasPictureAndSong(const QString& path)
{
    return Exist(PictureFileFor(path)) && Exist(SoundFileFor(path));
}
