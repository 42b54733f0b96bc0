#pragma once

#include <QString>

// Name rules that tie a message picture to its song. A name has a
// three-letter extension when its fourth character from the end is ".".

// False for the three reserved bitmap names of the program folder
// ("splash.dat", "splashl.dat", "splashr.dat", compared trimmed and
// lower-cased); those are never messages.
bool IsMessageImageFile(const QString& name);

// The last four characters, lower-cased, are ".jpg".
bool IsJpgName(const QString& name);

// The name without its three-letter extension; a name without one comes
// back unchanged.
QString StripExtension(const QString& name);

// The picture that belongs to a song (or to a picture): the three-letter
// extension replaced by ".jpg", or ".jpg" appended when there is none.
QString PictureFileFor(const QString& path);

// The preview bitmap shown for a bird picture in the selection lists: the
// three-letter extension replaced by ".bmp" (appended when there is none).
QString PreviewFileFor(const QString& picturePath);

// The song that belongs to a picture: a path already naming a song
// (".mp3", ".wav", ".wma") comes back unchanged; otherwise the base name
// with ".wma" when that file exists, else ".mp3" when that exists, else
// ".wav". A path without a three-letter extension gets ".wav" appended.
QString SoundFileFor(const QString& path);

// Both the picture and the song of the path exist.
bool HasPictureAndSong(const QString& path);
