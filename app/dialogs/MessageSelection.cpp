/*
 * Converts between the stored message order and the entries a dialog edits, and finds the files
 * belonging to a picture. Image numbers start at 1 and a 0 ends the stored order, whose element 0
 * is not used. An order is only meaningful together with the name list it was numbered against.
 */
#include "MessageSelection.h"

#include "MessageFiles.h"
#include "ProgramFolder.h"
#include "Settings.h"

#include <algorithm>

int FilterOptionFor(int storedFilter)
{
    return storedFilter >= kShowAll && storedFilter <= kShowBirds ? storedFilter : -1;
}

QString MessageEntryText(const QString& name)
{
    return StripExtension(name) + QLatin1Char(' ');
}

std::vector<OrderEntry> AvailableImages(const QStringList& names, int filter)
{
    std::vector<OrderEntry> shown;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const bool bird = IsJpgName(names.at(i));
        if ((filter == kShowHints && bird) || (filter == kShowBirds && !bird))
            continue;
        // The number is the place in the full list, not among the shown rows: for "a.bmp", "b.jpg"
        // the bird filter gives one entry, numbered 2.
        shown.push_back({MessageEntryText(names.at(i)), static_cast<int>(i) + 1});
    }
    return shown;
}

QString ImageName(const QStringList& names, int number)
{
    return number >= 1 && number <= names.size() ? names.at(number - 1) : QString();
}

std::vector<OrderEntry> OrderFromSplashSequence(const Settings& settings, const QStringList& names)
{
    std::vector<OrderEntry> order;
    // A 0 ends the order, but a number without a picture is only skipped: with three names, 2, 9,
    // 1, 0, 3 gives 2 and 1.
    for (std::size_t i = 1; i < settings.SplashSequence.size() && settings.SplashSequence[i] != 0; ++i) {
        const int number = settings.SplashSequence[i];
        const QString name = ImageName(names, number);
        if (!name.isEmpty())
            order.push_back({MessageEntryText(name), number});
    }
    return order;
}

QString MessagePreviewFile(const QString& programFolder, const QString& birdSongsDirectory,
                           const QString& name)
{
    if (IsJpgName(name))
        return PreviewFileFor(InFolder(birdSongsDirectory, name));
    return InFolder(programFolder, name);
}

QString MessageSongFile(const QString& birdSongsDirectory, const QString& name)
{
    if (!IsJpgName(name))
        return {};
    return SoundFileFor(InFolder(birdSongsDirectory, name));
}

void StoreMessageSelection(Settings& settings, const std::vector<int>& order, int filterOption,
                           int imageCount)
{
    // Cleared first, so a shorter order leaves none of the old numbers behind its end.
    std::fill(settings.SplashSequence.begin(), settings.SplashSequence.end(), int16_t{0});
    // The last usable index, as element 0 is left out; numbers beyond it are dropped.
    const std::size_t last = std::min<std::size_t>(kMaxMessageOrder, settings.SplashSequence.size() - 1);
    std::size_t count = 0;
    for (int number : order) {
        if (count == last)
            break;
        // Incremented before use, so the order 5, 3 fills elements 1 and 2 and the count ends at
        // 2.
        settings.SplashSequence[++count] = static_cast<int16_t>(number);
    }
    settings.SplashSequenceCount = static_cast<int16_t>(count);
    // No selected option, -1, is stored as 0, which is kShowAll.
    settings.ShowMessagesFilter = static_cast<int16_t>(std::max(filterOption, 0));
    settings.NumSplashImagesOnDisk = static_cast<int16_t>(imageCount);
}
