#pragma once

#include <QString>

// Encodes a WAV file to MP3 with the ffmpeg program and its LAME encoder,
// with fixed settings and without anything that changes from run to run
// (no encoder version, no dates), so the same WAV always gives the same
// bytes. The title goes into the file's tag. The file appears under its
// name only when it is complete; false with a message otherwise.
bool EncodeMp3(const QString& ffmpeg, const QString& wav, const QString& mp3, const QString& title,
               QString* error);
