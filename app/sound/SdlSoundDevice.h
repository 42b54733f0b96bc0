#pragma once

#include "SoundDevice.h"

#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class AudioDecoder;

// The sound output of this platform: files decoded by the FFmpeg libraries,
// heard through SDL's audio output, the volume applied to the samples.
//
// SDL's audio is started on the first request that needs it, never before;
// a machine where it cannot start has no output device. The output stream
// is opened when a sound starts; a few seconds after the last one has ended
// the stream is released and SDL's audio stopped, so an idle program holds
// no stream open and runs no audio thread.
//
// A synchronous waveform request (no SND_ASYNC) ends the sound that plays
// and returns at once without playing the file: the program sends one only
// to end a sound, and holding its only thread for the file's length would
// gain nothing.
class SdlSoundDevice final : public SoundDevice
{
public:
    // idleReleaseSeconds: how long the output stays open with nothing to
    // play (counted by a timer of the program's event loop).
    explicit SdlSoundDevice(int idleReleaseSeconds = 5);
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    bool PlaySoundA(const QString& name, uint32_t flags) override;
    int mciSendStringA(const QString& command, QString* reply = nullptr) override;
    int waveOutGetNumDevs() override;
    bool waveOutGetVolume(uint32_t& volume) override;
    bool waveOutSetVolume(uint32_t volume) override;

    // True while a sound is being heard (started and not yet at its end).
    bool isHearing();
    // True while SDL's output stream is open.
    bool isOutputOpen() const { return m_output != 0; }
    // True while SDL's audio subsystem is running for this output.
    bool isAudioStarted() const { return m_audio == AudioStart::Started; }

private:
    struct Voice;
    struct Media;

    bool startAudio();
    bool openOutput();
    void releaseOutput();
    // Releases the output and quits SDL's audio subsystem.
    void stopAudio();
    void checkIdle();
    // Makes voice the one sound heard (nullptr: silence); the sound it
    // replaces is freed after the output has let go of it.
    void setCurrent(std::shared_ptr<Voice> voice, bool waveform);
    std::shared_ptr<Voice> current();
    // Keeps the output thread out while the sound it reads is changed.
    void lockOutput();
    void unlockOutput();
    std::shared_ptr<Voice> openVoice(const QString& file, bool loop);
    Media* findMedia(const QString& name);

    static void fillOutput(void* self, uint8_t* stream, int length);
    void mix(int16_t* out, int frames);

    enum class AudioStart
    {
        NotTried,
        Started,
        Failed
    };
    AudioStart m_audio = AudioStart::NotTried;
    uint32_t m_output = 0; // the SDL output device; 0 while released

    // Read by the output thread while it holds the output's lock.
    std::shared_ptr<Voice> m_current;
    bool m_currentIsWaveform = false;
    std::atomic<uint32_t> m_volume{0xFFFFFFFFu};

    std::vector<std::unique_ptr<Media>> m_media;
    QTimer m_idleTimer;
    int m_idleSeconds = 0;
    int m_idleReleaseSeconds;
};
