#pragma once

#include <QString>
#include <QStringList>

// The message pictures on disk: the hint bitmaps "SPLASH*.DAT" of the
// program folder (less the reserved names) and the "*.jpg" pictures of the
// bird-song folder that have their song beside them. Fills names with the
// bare file names sorted by character code (capitals before small letters,
// digits before letters) and returns their count. Image number n is
// names.at(n - 1). An empty folder argument lists nothing from that folder.
int ListMessageImages(const QString& programFolder, const QString& birdSongsDirectory, QStringList& names);

// The available birds: the bare names of the "*.jpg" pictures of the
// bird-song folder that have their song beside them, sorted by character
// code as the message pictures are. A missing or unreadable folder (or an
// empty argument) gives none.
QStringList ListBirdNames(const QString& birdSongsDirectory);

// The bird-song folder holds at least one picture with its song.
bool BirdSongsPresent(const QString& birdSongsDirectory);
