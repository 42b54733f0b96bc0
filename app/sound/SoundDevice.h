#pragma once

#include <QString>

#include <cstdint>

// Flags of a waveform request, with the values the sound operations send.
// A request without SND_ASYNC is synchronous.
constexpr uint32_t SND_SYNC = 0x0;
constexpr uint32_t SND_ASYNC = 0x1;
constexpr uint32_t SND_NODEFAULT = 0x2;
constexpr uint32_t SND_LOOP = 0x8;
constexpr uint32_t SND_PURGE = 0x40;

// Results of a media command string; only 0 means success. Callers of the
// sound operations never examine them; they tell a test or a log why.
enum MediaError : int
{
    MediaOk = 0,
    MediaUnrecognizedCommand = 1,
    MediaMissingParameter = 2,
    MediaUnknownDevice = 3,  // no device open under that name
    MediaAliasInUse = 4,     // a device of that name is already open
    MediaFileNotFound = 5,   // neither a file nor a desktop sound of that name
    MediaCannotPlayFile = 6, // the file holds nothing the decoders can play
    MediaBadTimeFormat = 7,  // only milliseconds are kept
    MediaNoOutputDevice = 8, // the machine has no sound output
};

// The sound output of the program: one waveform player, media devices
// driven by command strings, the count of output devices and the output
// volume. Requests take the form the sound operations send, so they can be
// written as they are meant and a test can read exactly what was sent.
//
// At most one sound is heard at a time: starting a waveform sound or
// playing a media device ends whatever was heard before.
class SoundDevice
{
public:
    virtual ~SoundDevice() = default;

    // Plays a waveform sound by name: a desktop sound name first
    // ("Asterisk"), else a file path. An empty name or SND_PURGE ends the
    // waveform sound. Returns false when nothing could be started.
    virtual bool PlaySoundA(const QString& name, uint32_t flags) = 0;

    // One media command string, such as `open "/x/y.mp3"`,
    // `setaudio "/x/y.mp3" volume to 500` or `Status MediaFile length`.
    // Commands that answer write their answer to reply when it is given.
    virtual int mciSendStringA(const QString& command, QString* reply = nullptr) = 0;

    // The number of sound output devices; 0 means the machine has none.
    virtual int waveOutGetNumDevs() = 0;

    // The output volume word: left channel in the low 16 bits, right in the
    // high 16 bits, each 0..65535. Applied to what is heard, not to the
    // desktop's mixer. Both return false when there is no output.
    virtual bool waveOutGetVolume(uint32_t& volume) = 0;
    virtual bool waveOutSetVolume(uint32_t volume) = 0;
};
