#pragma once

#include <QString>

// The one current sound of the program.
struct SoundState
{
    bool SoundPlaying = false; // a sound or song was started and not stopped since
    QString OpenMediaDevice;   // the playing song's path in double quotes; empty when none is open
    QString PickedDirectory;   // handed between the music dialog and the directory picker
};
