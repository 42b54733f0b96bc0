#include "SoundPlayback.h"

#include "ProgramFolder.h"
#include "RoundHalfEven.h"
#include "TrimSpaces.h"
#include "qpro32.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

bool hasSoundDevice(SoundContext& sound)
{
    return sound.device.waveOutGetNumDevs() > 0;
}

} // namespace

void PlaySoundFile(SoundContext& sound, const QString& nameGiven, bool loop)
{
    // Surrounding spaces only, as the names are stored space-padded.
    const QString name = TrimSpaces(nameGiven);
    if (!hasSoundDevice(sound))
        return;
    if (name.isEmpty()) {
        if (sound.state.SoundPlaying)
            StopSound(sound);
        return;
    }
    const QString extension = name.right(4).toLower();
    const bool soundFile = extension == QLatin1String(".mp3") || extension == QLatin1String(".wav") ||
                           extension == QLatin1String(".wma");
    if (soundFile && !Exist(name))
        return;
    if (extension == QLatin1String(".wav")) {
        if (!sound.state.OpenMediaDevice.isEmpty())
            StopSound(sound);
        sound.device.PlaySoundA(name, SND_ASYNC | (loop ? SND_LOOP : 0));
    } else {
        // Every other file, and a bare name, goes to a media device named by
        // the quoted path; it plays once, whatever loop says.
        StopSound(sound);
        sound.state.OpenMediaDevice = QLatin1Char('"') + name + QLatin1Char('"');
        sound.device.mciSendStringA(QStringLiteral("open ") + sound.state.OpenMediaDevice);
        sound.device.mciSendStringA(QStringLiteral("play ") + sound.state.OpenMediaDevice);
    }
    sound.state.SoundPlaying = true;
}

void StopSound(SoundContext& sound)
{
    // With nothing playing the request changes no state, so it goes out
    // without the device check, which could start the sound output only to
    // stop nothing.
    const bool silent = !sound.state.SoundPlaying && sound.state.OpenMediaDevice.isEmpty();
    if (!silent && !hasSoundDevice(sound))
        return;
    sound.state.SoundPlaying = false;
    if (!sound.state.OpenMediaDevice.isEmpty()) {
        sound.device.mciSendStringA(QStringLiteral("close ") + sound.state.OpenMediaDevice);
        sound.state.OpenMediaDevice.clear();
        return;
    }
    // This is not a Windows NT system, so a waveform sound is ended by
    // playing "off.wav" synchronously when it is there, else by an empty
    // name. The device ends the sound without playing "off.wav" through.
    const QString offWav = InFolder(sound.programFolder, QStringLiteral("off.wav"));
    if (Exist(offWav))
        sound.device.PlaySoundA(offWav, SND_SYNC);
    else
        sound.device.PlaySoundA(QString(), SND_NODEFAULT);
}

void WaitSeconds(SoundContext& sound, double seconds)
{
    double start = PlatformTimer(sound.clock);
    for (;;) {
        const double now = PlatformTimer(sound.clock);
        if (now - start < 0) {
            start = now; // midnight passed: the wait starts over
            continue;
        }
        if (now - start > seconds)
            return;
        if (sound.pauseBriefly)
            sound.pauseBriefly();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FadeOutSound(SoundContext& sound)
{
    if (!sound.state.SoundPlaying || !hasSoundDevice(sound))
        return;

    if (sound.state.OpenMediaDevice.isEmpty()) {
        uint32_t before = 0;
        if (!sound.device.waveOutGetVolume(before))
            return;
        int level = LoWord(static_cast<int32_t>(before));
        const int step = RoundHalfEven(level / 10.0);
        for (int i = 0; i < 10; ++i) {
            level = std::max(0, level - step);
            sound.device.waveOutSetVolume(static_cast<uint32_t>(level + ShiftLL(level, 16)));
            WaitSeconds(sound, 0.15);
        }
        StopSound(sound);
        sound.device.waveOutSetVolume(before);
        return;
    }

    // A song: the media volume goes 900, 800, ... 100, 0 and 0 again; the
    // next song opens a new device at full volume.
    int volume = 1000;
    for (int i = 0; i < 11; ++i) {
        volume = std::max(0, volume - 100);
        sound.device.mciSendStringA(QStringLiteral("setaudio ") + sound.state.OpenMediaDevice +
                                    QStringLiteral(" volume to ") + QString::number(volume));
        WaitSeconds(sound, 0.15);
    }
    StopSound(sound);
}

void Beep()
{
    QApplication::beep();
}

void SetPickedDirectory(SoundContext& sound, const QString& path)
{
    sound.state.PickedDirectory = path;
}

QString GetPickedDirectory(const SoundContext& sound)
{
    return sound.state.PickedDirectory;
}
