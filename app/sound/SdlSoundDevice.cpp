/*
 * Plays one sound at a time through SDL, fed by two kinds of request: short waveform sounds, and
 * media opened and steered by command strings. Both end up as a voice in m_current, which SDL's
 * output thread reads in mix() while the calling thread replaces it, so the pointer and the
 * decoder are guarded by the output's lock. Simple settings such as pause, loop and volume are
 * atomics and need no lock. Audio starts on first need and is shut down by a timer after enough
 * silent seconds; the opened media survive that.
 */
#include "SdlSoundDevice.h"

#include "AudioDecoder.h"
#include "DesktopSounds.h"
#include "MediaCommand.h"

#include <QDebug>
#include <QFileInfo>

#include <SDL.h>
#include <algorithm>
#include <cstring>

// One sound with its playing state, shared by m_current and, for opened media, the media list.
// Once a voice is current, its decoder is read and rewound only in mix() or with the output's lock
// held.
struct SdlSoundDevice::Voice
{
    std::unique_ptr<AudioDecoder> decoder;
    std::atomic<bool> loop{false};
    std::atomic<int> permille{1000}; // the media volume, 0..1000
    std::atomic<bool> paused{false};
    std::atomic<bool> finished{false};
};

// An opened medium, which need not be heard. The list holds pointers to these, so the address
// findMedia gives stays valid while the list grows.
struct SdlSoundDevice::Media
{
    QString name; // the alias, or the file as the open command named it
    std::shared_ptr<Voice> voice;
};

SdlSoundDevice::SdlSoundDevice(int idleReleaseSeconds) : m_idleReleaseSeconds(idleReleaseSeconds)
{
    // One tick a second, so m_idleSeconds counts ticks.
    m_idleTimer.setInterval(1000);
    QObject::connect(&m_idleTimer, &QTimer::timeout, &m_idleTimer, [this] { checkIdle(); });
}

SdlSoundDevice::~SdlSoundDevice()
{
    // The output closes first, so that mix() no longer runs when the voices are freed.
    releaseOutput();
    m_media.clear();
    stopAudio();
}

bool SdlSoundDevice::startAudio()
{
    if (m_audio == AudioStart::NotTried) {
        // SDL must not take over the program's signals (Ctrl+C, SIGTERM).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Kelvara");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            m_audio = AudioStart::Started;
            // The subsystem runs a device-watching thread of its own: it is
            // let go with the output once nothing has been heard a while.
            m_idleSeconds = 0;
            m_idleTimer.start();
        } else {
            // A failure is remembered and not tried again; NotTried returns only after a
            // successful start has been stopped.
            m_audio = AudioStart::Failed;
            qWarning().noquote() << "No sound output:" << SDL_GetError();
        }
    }
    return m_audio == AudioStart::Started;
}

int SdlSoundDevice::waveOutGetNumDevs()
{
    if (!startAudio())
        return 0;
    // SDL gives a negative count when it cannot tell the number.
    return std::max(0, SDL_GetNumAudioDevices(0));
}

bool SdlSoundDevice::waveOutGetVolume(uint32_t& volume)
{
    if (waveOutGetNumDevs() == 0)
        return false;
    volume = m_volume.load();
    return true;
}

bool SdlSoundDevice::waveOutSetVolume(uint32_t volume)
{
    if (waveOutGetNumDevs() == 0)
        return false;
    // The word is only stored here; mix() applies it to the samples, the low 16 bits to the left
    // channel and the high 16 bits to the right.
    m_volume.store(volume);
    return true;
}

bool SdlSoundDevice::openOutput()
{
    if (m_output != 0)
        return true;
    if (!startAudio())
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = AudioDecoder::kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = AudioDecoder::kChannels;
    // 1024 stereo frames at 44100 Hz are about 23 ms for one call of mix().
    wanted.samples = 1024;
    wanted.callback = &SdlSoundDevice::fillOutput;
    wanted.userdata = this;
    // Asking for no obtained format lets SDL convert to what the hardware takes.
    m_output = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_output == 0) {
        qWarning().noquote() << "Cannot open the sound output:" << SDL_GetError();
        return false;
    }
    // SDL opens a device paused. Until a voice is set, mix() delivers silence.
    SDL_PauseAudioDevice(m_output, 0);
    m_idleSeconds = 0;
    m_idleTimer.start();
    return true;
}

void SdlSoundDevice::releaseOutput()
{
    m_idleTimer.stop();
    if (m_output != 0) {
        // Closing ends the callback, so m_current can be reset below without the lock.
        SDL_CloseAudioDevice(m_output);
        m_output = 0;
    }
    m_current.reset();
    m_currentIsWaveform = false;
}

void SdlSoundDevice::stopAudio()
{
    releaseOutput();
    if (m_audio == AudioStart::Started) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Started again by the next request that needs it.
        m_audio = AudioStart::NotTried;
    }
}

void SdlSoundDevice::checkIdle()
{
    if (isHearing()) {
        m_idleSeconds = 0;
        return;
    }
    // With a limit of 10, the tenth silent tick in a row shuts audio down; one tick with a sound
    // starts the count again.
    if (++m_idleSeconds >= m_idleReleaseSeconds)
        stopAudio();
}

bool SdlSoundDevice::isHearing()
{
    const std::shared_ptr<Voice> voice = current();
    // A paused voice counts as silence, so the idle count runs on during a pause.
    return voice && !voice->finished.load() && !voice->paused.load();
}

void SdlSoundDevice::lockOutput()
{
    // Without an output there is no callback to guard against. The output must not be opened or
    // closed between lockOutput() and unlockOutput(), or the two would not match.
    if (m_output != 0)
        SDL_LockAudioDevice(m_output);
}

void SdlSoundDevice::unlockOutput()
{
    if (m_output != 0)
        SDL_UnlockAudioDevice(m_output);
}

std::shared_ptr<SdlSoundDevice::Voice> SdlSoundDevice::current()
{
    lockOutput();
    // The copy keeps the voice alive after the lock is released, even if another one becomes
    // current.
    std::shared_ptr<Voice> voice = m_current;
    unlockOutput();
    return voice;
}

void SdlSoundDevice::setCurrent(std::shared_ptr<Voice> voice, bool waveform)
{
    std::shared_ptr<Voice> previous;
    lockOutput();
    previous = std::move(m_current);
    m_current = std::move(voice);
    // Tests m_current because voice has just been moved from; with no voice the flag is false.
    m_currentIsWaveform = waveform && m_current;
    unlockOutput();
    // previous is freed here, outside the output's lock.
}

std::shared_ptr<SdlSoundDevice::Voice> SdlSoundDevice::openVoice(const QString& file, bool loop)
{
    auto voice = std::make_shared<Voice>();
    voice->decoder = std::make_unique<AudioDecoder>();
    voice->loop = loop;
    // The file is opened before the voice is shared, so this slow step holds up no playing sound.
    if (file.isEmpty() || !voice->decoder->open(file))
        return nullptr;
    return voice;
}

SdlSoundDevice::Media* SdlSoundDevice::findMedia(const QString& name)
{
    for (const auto& media : m_media) {
        if (media->name.compare(name, Qt::CaseInsensitive) == 0)
            return media.get();
    }
    return nullptr;
}

bool SdlSoundDevice::PlaySoundA(const QString& name, uint32_t flags)
{
    if (!(flags & SND_ASYNC) && !(flags & SND_PURGE) && !name.isEmpty()) {
        // A synchronous request only ends whatever is heard (see the header).
        setCurrent(nullptr, false);
        return true;
    }
    if ((flags & SND_PURGE) || name.isEmpty()) {
        // A purge or an empty name ends the waveform sound, not a song.
        if (m_currentIsWaveform)
            setCurrent(nullptr, false);
        return true;
    }
    // Without a device the request fails before it touches the current sound.
    if (waveOutGetNumDevs() == 0)
        return false;

    // A desktop sound name comes before a file of that name.
    QString file = DesktopSoundFile(name);
    if (file.isEmpty())
        file = name;
    std::shared_ptr<Voice> voice = openVoice(file, flags & SND_LOOP);
    // The substitute plays once, even if a loop was asked for. If the theme lacks it, the name is
    // empty and openVoice gives null.
    if (!voice && !(flags & SND_NODEFAULT))
        voice = openVoice(DesktopSoundFile(QStringLiteral("SystemDefault")), false);
    if (!voice) {
        // A request that cannot play still ends the sound before it.
        if (m_currentIsWaveform)
            setCurrent(nullptr, false);
        return false;
    }
    if (!openOutput())
        return false;
    // Replaces whatever is heard, a song as well.
    setCurrent(std::move(voice), true);
    return true;
}

int SdlSoundDevice::mciSendStringA(const QString& commandText, QString* reply)
{
    // Cleared first, so that a failing command leaves an empty reply; GetMediaLength relies on
    // this to give 0.
    if (reply)
        reply->clear();
    const std::optional<MediaCommand> parsed = ParseMediaCommand(commandText);
    if (!parsed)
        return MediaUnrecognizedCommand;
    const MediaCommand& command = *parsed;

    if (command.verb == QLatin1String("open")) {
        if (command.device.isEmpty())
            return MediaMissingParameter;
        // Without an alias, later commands must name the medium by the file as it was written
        // here.
        const QString name = command.alias.isEmpty() ? command.device : command.alias;
        if (findMedia(name))
            return MediaAliasInUse;
        QString file = command.device;
        // Here a real file comes before a desktop sound of the same name, the reverse of
        // PlaySoundA.
        if (!QFileInfo(file).isFile())
            file = DesktopSoundFile(command.device);
        if (file.isEmpty())
            return MediaFileNotFound;
        std::shared_ptr<Voice> voice = openVoice(file, false);
        if (!voice)
            return MediaCannotPlayFile;
        auto media = std::make_unique<Media>();
        media->name = name;
        media->voice = std::move(voice);
        m_media.push_back(std::move(media));
        return MediaOk;
    }

    if (command.verb == QLatin1String("close") &&
        command.device.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        // Closing all media ends a song but leaves a waveform sound playing.
        if (!m_currentIsWaveform)
            setCurrent(nullptr, false);
        m_media.clear();
        return MediaOk;
    }

    Media* media = findMedia(command.device);
    if (!media)
        return command.device.isEmpty() ? MediaMissingParameter : MediaUnknownDevice;
    const bool isCurrent = current() == media->voice;

    if (command.verb == QLatin1String("play")) {
        if (!openOutput())
            return MediaNoOutputDevice;
        Voice& voice = *media->voice;
        lockOutput();
        // Played anew, or again after its end: from the beginning.
        if (!isCurrent || voice.finished.load()) {
            voice.decoder->rewind();
            voice.finished.store(false);
        }
        voice.loop.store(command.args.contains(QLatin1String("repeat")));
        voice.paused.store(false);
        unlockOutput();
        // setCurrent takes the lock itself, so it comes after the unlock.
        if (!isCurrent)
            setCurrent(media->voice, false);
        return MediaOk;
    }
    if (command.verb == QLatin1String("close")) {
        // The voice is taken from the output before the medium goes; media must not be used after
        // the erase.
        if (isCurrent)
            setCurrent(nullptr, false);
        m_media.erase(std::find_if(m_media.begin(), m_media.end(),
                                   [media](const std::unique_ptr<Media>& m) { return m.get() == media; }));
        return MediaOk;
    }
    if (command.verb == QLatin1String("stop")) {
        // The medium stays open. As it is no longer current, the next play starts it from the
        // beginning.
        if (isCurrent)
            setCurrent(nullptr, false);
        return MediaOk;
    }
    if (command.verb == QLatin1String("pause")) {
        media->voice->paused.store(true);
        return MediaOk;
    }
    if (command.verb == QLatin1String("resume")) {
        media->voice->paused.store(false);
        return MediaOk;
    }
    if (command.verb == QLatin1String("setaudio")) {
        // setaudio NAME volume to N
        QStringList args = command.args;
        // "volume to 500" and "volume 500" both leave two words.
        args.removeAll(QStringLiteral("to"));
        if (args.size() != 2 || args[0] != QLatin1String("volume"))
            return MediaMissingParameter;
        bool ok = false;
        const int volume = args[1].toInt(&ok);
        if (!ok)
            return MediaMissingParameter;
        // 1500 becomes 1000 and -5 becomes 0, which keeps the factors in mix() between 0 and 1.
        media->voice->permille.store(std::clamp(volume, 0, 1000));
        return MediaOk;
    }
    if (command.verb == QLatin1String("set")) {
        // set NAME time format milliseconds: the only format kept.
        if (command.args.size() == 3 && command.args[0] == QLatin1String("time") &&
            command.args[1] == QLatin1String("format")) {
            const QString& format = command.args[2];
            return format == QLatin1String("milliseconds") || format == QLatin1String("ms")
                       ? MediaOk
                       : MediaBadTimeFormat;
        }
        return MediaMissingParameter;
    }
    if (command.verb == QLatin1String("status")) {
        if (command.args == QStringList{QStringLiteral("length")}) {
            const int64_t length = media->voice->decoder->durationMs();
            if (length < 0)
                return MediaCannotPlayFile;
            if (reply)
                *reply = QString::number(length);
            return MediaOk;
        }
        if (command.args == QStringList{QStringLiteral("mode")}) {
            const Voice& voice = *media->voice;
            // A medium that is not current counts as stopped, whatever its flags say.
            if (reply) {
                *reply = !isCurrent || voice.finished.load() ? QStringLiteral("stopped")
                         : voice.paused.load()               ? QStringLiteral("paused")
                                                             : QStringLiteral("playing");
            }
            return MediaOk;
        }
        return MediaMissingParameter;
    }
    return MediaUnrecognizedCommand;
}

void SdlSoundDevice::fillOutput(void* self, uint8_t* stream, int length)
{
    // SDL gives the length in bytes; a stereo frame has four, so 4096 bytes are 1024 frames.
    static_cast<SdlSoundDevice*>(self)->mix(reinterpret_cast<int16_t*>(stream),
                                            length /
                                                static_cast<int>(AudioDecoder::kChannels * sizeof(int16_t)));
}

// Runs on SDL's output thread, which holds the output's lock meanwhile.
void SdlSoundDevice::mix(int16_t* out, int frames)
{
    // Silence first, so that an early return or a sound ending midway leaves no old data in the
    // buffer.
    std::memset(out, 0, static_cast<size_t>(frames) * AudioDecoder::kChannels * sizeof(int16_t));
    Voice* voice = m_current.get();
    if (!voice || voice->paused.load() || voice->finished.load())
        return;

    int done = 0;
    while (done < frames) {
        done +=
            voice->decoder->read(out + static_cast<size_t>(done) * AudioDecoder::kChannels, frames - done);
        if (done >= frames)
            break;
        // At the end a looping sound goes on from its beginning, unless its
        // beginning gives nothing (which would loop without end).
        if (!voice->loop.load() || !voice->decoder->rewind()) {
            voice->finished.store(true);
            break;
        }
        // A looping sound of 400 frames fills 1024 like this: 400, rewind, 400 more, then a read
        // of 0, rewind and the last 224.
        const int again =
            voice->decoder->read(out + static_cast<size_t>(done) * AudioDecoder::kChannels, frames - done);
        if (again == 0) {
            voice->finished.store(true);
            break;
        }
        done += again;
    }

    // Both levels are read once, so that a change made meanwhile takes effect with the next buffer
    // and not in the middle of this one.
    const uint32_t word = m_volume.load();
    const int permille = voice->permille.load();
    if (word == 0xFFFFFFFFu && permille == 1000)
        return;
    // For 0x8000FFFF and permille 500 the left factor is 0.5 and the right about 0.25.
    const float left = static_cast<float>(word & 0xFFFFu) / 65535.0f * static_cast<float>(permille) / 1000.0f;
    const float right = static_cast<float>(word >> 16) / 65535.0f * static_cast<float>(permille) / 1000.0f;
    // Only the frames written are scaled, the rest being silence. No factor exceeds 1, so the
    // results fit 16 bits.
    for (int i = 0; i < done; ++i) {
        out[2 * i] = static_cast<int16_t>(static_cast<float>(out[2 * i]) * left);
        out[2 * i + 1] = static_cast<int16_t>(static_cast<float>(out[2 * i + 1]) * right);
    }
}
