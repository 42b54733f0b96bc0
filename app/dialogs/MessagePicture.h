#pragma once

#include <QString>

#include <cstdint>

struct Settings;
struct SoundContext;
class QWidget;

// Moves Settings.CurrentImageSeq to the next message of the order whose
// file exists (see the rule AdvanceImage of the message files), showing the
// busy pointer meanwhile. Does not store the settings.
void AdvanceImage(Settings& settings, const QString& programFolder);

// Shows the message picture messageImageFile (a bare name: a bird picture
// from the bird-song folder, with its song, or a hint picture from the
// program folder) in the picture window, centred, and returns when it has
// closed. Nothing happens unless messages are on and the order is not
// empty, nor when the name is empty or a hint's file holds no picture; a
// bird whose picture cannot be shown plays its song in an empty picture
// window. messageImageSeconds is how long a picture without a song (or
// with a song of unknown length) stays.
void ShowMessageImage(const Settings& settings, const QString& programFolder, SoundContext& sound,
                      const QString& messageImageFile, int16_t messageImageSeconds,
                      QWidget* parent = nullptr);

// Shows the picture of a song with the song playing, as the message
// picture window does, and returns when it has closed; a picture that
// cannot be shown leaves the window an empty picture while the song plays.
void ShowBirdWindow(SoundContext& sound, const QString& song, int16_t messageImageSeconds,
                    QWidget* parent = nullptr);
