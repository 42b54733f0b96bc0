#include "MusicList.h"

#include "SoundPlayback.h"
#include "qpro32.h"

namespace {

constexpr int kLastEntry = 64;

bool entryIsEmpty(const SoundContext& sound, int i)
{
    return CSNull(sound.settings.SoundList[static_cast<size_t>(i)].SoundFile);
}

bool entryExists(const SoundContext& sound, int i)
{
    return Exist(sound.settings.SoundList[static_cast<size_t>(i)].SoundFile.trimmed());
}

} // namespace

int16_t FindNextSong(const SoundContext& sound)
{
    const int current = sound.settings.CurrentSound;
    const int start = current == 0 ? 1 : current;
    int i = current;
    // Every entry is visited at most once: with CurrentSound outside the
    // list (past the end of a shortened list, or stored out of range) the
    // search would otherwise never come back to its start.
    for (int visited = 0; visited < kLastEntry; ++visited) {
        ++i;
        if (i > kLastEntry || i < 1)
            i = 1;
        if (entryIsEmpty(sound, i)) // the end of the list
            i = 1;
        if (i == start && i == current)
            return 0; // back at the current song
        if (entryIsEmpty(sound, i))
            return 0; // the list is empty
        if (entryExists(sound, i))
            return static_cast<int16_t>(i);
        if (i == start)
            return 0;
    }
    return 0;
}

void PlayNextSong(SoundContext& sound)
{
    const int16_t next = FindNextSong(sound);
    if (next == sound.settings.CurrentSound)
        return;
    if (next > 0) {
        sound.settings.CurrentSound = next;
        if (sound.saveSettings)
            sound.saveSettings();
    }
    PlayCurrentSong(sound);
}

void PlayCurrentSong(SoundContext& sound)
{
    if (sound.settings.CurrentSound < 1 || sound.settings.CurrentSound > kLastEntry)
        sound.settings.CurrentSound = 1;
    const SoundEntry& entry = sound.settings.SoundList[static_cast<size_t>(sound.settings.CurrentSound)];
    if (CSNull(entry.SoundFile))
        return;
    if (Exist(entry.SoundFile.trimmed()))
        PlaySoundFile(sound, entry.SoundFile, entry.SoundLoop);
}
