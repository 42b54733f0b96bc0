/*
 * Derives default lists and brings stored positions into range for the settings record. The counts
 * that size the default sequences must be set before the fill functions run, and SoundDirectory
 * before the sound list is filled. Each fill clears its whole list first, so a shorter new list
 * keeps no old entries at its end.
 */
#include "SettingsRules.h"

#include "MessageImages.h"
#include "ProgramFolder.h"

#include <QDir>

#include <algorithm>

void FillDefaultSequence(Settings& settings, StretchNumbers stretchNumbers)
{
    settings.Sequence.fill(0);
    // The smallest of the three limits wins: 300 stretches on disk with 280 numbers given yield
    // 256, and a negative count yields 0. The size less 1 allows for the unused element 0.
    const auto count = std::min<qsizetype>({std::max<qsizetype>(settings.NumStretchesOnDisk, 0),
                                            static_cast<qsizetype>(stretchNumbers.size()),
                                            static_cast<qsizetype>(settings.Sequence.size() - 1)});
    for (qsizetype i = 1; i <= count; ++i)
        settings.Sequence[i] = stretchNumbers[i - 1];
    settings.SequenceCount = static_cast<int16_t>(count);
}

void FillDefaultSplashSequence(Settings& settings)
{
    settings.SplashSequence.fill(0);
    const int count = std::clamp<int>(settings.NumSplashImagesOnDisk, 0,
                                      static_cast<int>(settings.SplashSequence.size()) - 1);
    for (int i = 1; i <= count; ++i)
        settings.SplashSequence[i] = static_cast<int16_t>(i);
    settings.SplashSequenceCount = static_cast<int16_t>(count);
}

namespace {

template <typename Array> void keepWithin(int16_t& position, const Array& list)
{
    // The last valid index is the size less 1: with the 65 elements of SoundList, 70 becomes 64
    // and -3 becomes 0.
    position = static_cast<int16_t>(std::clamp<int>(position, 0, static_cast<int>(list.size()) - 1));
}

} // namespace

void KeepPositionsInLists(Settings& settings)
{
    keepWithin(settings.CurrentSeq, settings.Sequence);
    keepWithin(settings.SequenceCount, settings.Sequence);
    keepWithin(settings.CurrentImageSeq, settings.SplashSequence);
    keepWithin(settings.SplashSequenceCount, settings.SplashSequence);
    keepWithin(settings.CurrentSound, settings.SoundList);
}

void FillSoundListFromFolder(Settings& settings)
{
    settings.SoundList.fill(SoundEntry{});
    // QDir takes an empty path as the current directory, whose files would otherwise be listed.
    if (settings.SoundDirectory.isEmpty())
        return;
    // Name filters ignore case unless QDir::CaseSensitive is given, so "A.WAV" matches too.
    const QStringList names =
        QDir(settings.SoundDirectory).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    const qsizetype count = std::min<qsizetype>(names.size(), settings.SoundList.size() - 1);
    for (qsizetype n = 1; n <= count; ++n)
        settings.SoundList[n] = {InFolder(settings.SoundDirectory, names[n - 1]), true};
}

int CountMessageImages(const QString& programFolder, const QString& birdSongsDirectory)
{
    QStringList names;
    // The call needs a list to fill; only the returned number is used here.
    return ListMessageImages(programFolder, birdSongsDirectory, names);
}

QString DefaultSubfolder(const QString& programFolder, const char* name)
{
    return InFolder(programFolder, QString::fromLatin1(name));
}

void CreateFolder(const QString& path)
{
    if (!path.isEmpty())
        QDir().mkdir(path);
}
