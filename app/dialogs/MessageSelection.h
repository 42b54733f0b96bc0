#pragma once

#include "OrderRules.h"

#include <QString>
#include <QStringList>

#include <vector>

struct Settings;

// The rules of the message selection: which pictures the filter offers, the
// order being edited and what OK stores, as plain data. Entries carry the
// image number as their data: the position of the picture's name in the
// sorted list of message pictures (names.at(number - 1)).

// The most pictures the order takes (the settings hold 128 entries).
inline constexpr int kMaxMessageOrder = 128;

// The filter options, by their index.
enum MessageFilter
{
    kShowAll = 0,
    kShowHints = 1,
    kShowBirds = 2,
};

// The option a stored filter selects: 0, 1 or 2; -1 (none selected) for
// any other value.
int FilterOptionFor(int storedFilter);

// The text a picture shows in the lists: its name without the extension,
// and one space.
QString MessageEntryText(const QString& name);

// The pictures the filter shows, in list order: every picture (0 and any
// other value), the hint pictures (1: not a ".jpg") or the birds (2).
std::vector<OrderEntry> AvailableImages(const QStringList& names, int filter);

// The stored order as list entries: the entries up to the first 0, each
// kept when it names a picture of the list.
std::vector<OrderEntry> OrderFromSplashSequence(const Settings& settings, const QStringList& names);

// The picture of an image number, or an empty text when the number names
// none.
QString ImageName(const QStringList& names, int number);

// The preview of a picture: for a bird, the bitmap beside its picture in
// the bird-song folder; a hint picture is its own preview in the program
// folder.
QString MessagePreviewFile(const QString& programFolder, const QString& birdSongsDirectory,
                           const QString& name);

// The song a bird picture plays, or an empty text for a hint picture.
QString MessageSongFile(const QString& birdSongsDirectory, const QString& name);

// What OK stores in memory: the order (at most 128 entries, the rest
// cleared) with its count, an empty order staying empty; the filter
// option (0 when none is selected); and the number of pictures the order
// was numbered against, so that the next start keeps the order as long as
// that number holds.
void StoreMessageSelection(Settings& settings, const std::vector<int>& order, int filterOption,
                           int imageCount);
