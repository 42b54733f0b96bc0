/*
 * Picks the .jpg names out of a list and turns them into list entries.
 */
#include "BirdSongList.h"

#include "MessageFiles.h"

std::vector<OrderEntry> BirdListEntries(const QStringList& birdNames)
{
    std::vector<OrderEntry> lines;
    for (qsizetype i = 0; i < birdNames.size(); ++i) {
        // Skipped names still count: from "a.bmp", "b.jpg" comes the one entry "b " with 2.
        if (IsJpgName(birdNames.at(i)))
            lines.push_back({StripExtension(birdNames.at(i)) + QLatin1Char(' '), static_cast<int>(i) + 1});
    }
    return lines;
}
