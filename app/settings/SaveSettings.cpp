/*
 * Copies the settings record to the store through one key handle. The writes change that handle's
 * snapshot and the store file is written when the handle is closed, so the close comes last and
 * its result decides what the caller is told. Lists become numbered values, one per entry; the
 * sequences and the sound list stop at their first empty entry.
 */
#include "DistributionData.h"
#include "SettingsKey.h"
#include "SettingsPersistence.h"
#include "TextValues.h"

namespace {

// The number is appended without padding: "Sequence" and 7 give "Sequence7".
QString numbered(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

} // namespace

bool SaveSettings(SettingsContext& context)
{
    RegistryStore& reg = context.registry;
    const RegistryHandle key = OpenSettingsKey(reg);
    if (key == 0)
        return false;
    Settings& s = context.settings;
    const auto number = [&](const char* name, int32_t value) {
        reg.WriteNumber(key, QLatin1String(name), value);
    };
    const auto flag = [&](const char* name, bool value) { reg.WriteFlag(key, QLatin1String(name), value); };

    number("Interval", s.Interval);
    number("NumStretches", s.NumStretches);
    number("CurrentSeq", s.CurrentSeq);
    number("Sound", s.Sound);
    flag("ShowMessages", s.ShowMessages);
    flag("Warning", s.Warning);
    flag("WarningSound", s.WarningSound);
    flag("ShowStanding", s.ShowStanding);
    flag("VoiceInstruction", s.VoiceInstruction);
    flag("SmartTimer", s.SmartTimer);
    flag("UsePauses", s.UsePauses);
    flag("AskOptions", s.AskOptions);
    flag("AskQuit", s.AskQuit);
    flag("ShowCountdown", s.ShowCountdown);
    number("CountdownLeft", s.CountdownLeft);
    number("CountdownTop", s.CountdownTop);
    number("StatFinished", s.StatFinished);
    number("StatCancelled", s.StatCancelled);
    number("StatDelay1Minute", s.StatDelay1Minute);
    number("StatDelay5Minute", s.StatDelay5Minute);
    number("StatNoAction", s.StatNoAction);
    number("StretchNowPos", s.StretchNowPos);

    // Lists are written up to and including their end marker; entries
    // beyond it may stay from earlier saves but are never read back.
    for (int n = 1; n <= 256; ++n) {
        // Writing before the test stores the 0 itself: entries 5, 9, 0 give Sequence1 to Sequence3
        // and stop. A full list of 256 has no 0 and ends with the loop.
        reg.WriteNumber(key, numbered("Sequence", n), s.Sequence[n]);
        if (s.Sequence[n] == 0)
            break;
    }
    // Value names count from 1, the array from 0: "TimeToStretch48" holds element 47. False is a
    // real setting here, not an end marker, so the loop has no early exit.
    for (int n = 1; n <= 48; ++n)
        reg.WriteFlag(key, numbered("TimeToStretch", n), s.TimeToStretch[n - 1]);

    number("NumStretchesOnDisk", s.NumStretchesOnDisk);
    reg.WriteString(key, QStringLiteral("BirdSongsDirectory"), TrimSpaces(s.BirdSongsDirectory));
    number("ShowMessagesFilter", s.ShowMessagesFilter);
    // The trimmed text also replaces the one in the record, unlike BirdSongsDirectory, which is
    // trimmed only in what is written.
    s.SoundDirectory = TrimSpaces(s.SoundDirectory);
    reg.WriteString(key, QStringLiteral("SoundDirectory"), s.SoundDirectory);
    flag("DefaultSounds", false);

    for (int n = 1; n <= 64; ++n) {
        // Trimming before the test makes a name of only spaces end the list too.
        const QString file = TrimSpaces(s.SoundList[n].SoundFile);
        reg.WriteString(key, numbered("SoundFile", n), file);
        reg.WriteFlag(key, numbered("SoundLoop", n), s.SoundList[n].SoundLoop);
        if (file.isEmpty())
            break;
    }

    number("CurrentSound", s.CurrentSound);
    flag("SplashInitialized", true);
    number("CurrentImageSeq", s.CurrentImageSeq);
    for (int n = 1; n <= 128; ++n) {
        reg.WriteNumber(key, numbered("SplashSequence", n), s.SplashSequence[n]);
        if (s.SplashSequence[n] == 0)
            break;
    }
    number("NumSplashImagesOnDisk", s.NumSplashImagesOnDisk);

    for (int n = 0; n < kCachedStretchInfoRecords; ++n)
        reg.WriteBinary(key, numbered("StretchInfo", n), ScrambledStretchInfo(s.StretchInfo[n]));

    return reg.CloseKey(key) == RegistryResult::Success;
}
