#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

// One entry of the music list.
struct SoundEntry
{
    QString SoundFile; // full path; empty ends the list
    bool SoundLoop = false;
};

// Kelvara's one settings record: every user choice, kept in memory for the
// whole run and persisted under the settings key. Arrays keep the indexes
// the record is described with (Sequence 1..256, SoundList 1..64, ...);
// element 0 of a 1-based array is unused.
struct Settings
{
    int16_t Interval = 0;
    int16_t NumStretches = 0;
    int16_t Sound = 0; // 0 none, 1 between stretches, 2 music during stretches
    bool Warning = false;
    bool WarningSound = false;
    QString LogFile;
    bool VoiceInstruction = false;
    std::array<int16_t, 129> ImageSeconds{}; // 0..128
    std::array<int16_t, 257> Sequence{};     // 1..256
    int16_t SequenceCount = 0;
    int16_t CurrentSeq = 0;
    int16_t NumStretchesOnDisk = 0;
    std::array<int16_t, 129> SplashSequence{}; // 1..128
    int16_t SplashSequenceCount = 0;
    int16_t CurrentImageSeq = 0;
    int16_t NumSplashImagesOnDisk = 0;
    bool SmartTimer = false;
    std::array<SoundEntry, 65> SoundList{}; // 1..64
    QString SoundDirectory;
    int16_t CurrentSound = 0;
    bool ShowStanding = false;
    int16_t StandingSeconds = 0;
    int16_t StretchNowPos = 0; // 1 centre, 2 lower right, 6 balloon
    int16_t MinimumInterval = 0;
    bool UsePauses = false;
    bool ShowMessages = false;
    bool AskOptions = false;
    bool AskQuit = false;
    bool Is24HourTime = false;
    int32_t StatFinished = 0;
    int32_t StatCancelled = 0;
    int32_t StatDelay1Minute = 0;
    int32_t StatDelay5Minute = 0;
    int32_t StatNoAction = 0;
    std::array<bool, 48> TimeToStretch{}; // 0..47
    QString BirdSongsDirectory;
    int16_t ShowMessagesFilter = 0;
    bool ShowCountdown = false;
    int16_t CountdownLeft = 0;
    int16_t CountdownTop = 0;
    std::array<QByteArray, 65> StretchInfo{}; // 0..64, distribution records
    bool VoiceAvailable = true;
    bool MusicAvailable = true;
    QString IniPath;
};
