/*
 * Fills the settings from the values stored under the settings key, then replaces what no longer
 * fits the disk, such as sequences saved for another number of stretches or images. One key handle
 * is opened at the start, shared by the reads through a small reader class and closed at the end.
 * Distributor records come from the cached StretchInfo values or, when the first of them is empty,
 * from KELVARA.DAT. When the key does not open, the settings stay as they were.
 */
#include "DistributionData.h"
#include "ProgramFolder.h"
#include "SettingsKey.h"
#include "SettingsPersistence.h"
#include "SettingsRules.h"
#include "TextValues.h"
#include "qpro32.h"

namespace {

QString numbered(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

// Reads through one open handle of the settings key.
class SettingsKeyReader
{
public:
    // Borrows both arguments: the handle is neither opened nor closed by this class, so the caller
    // closes it after the last read.
    SettingsKeyReader(RegistryStore& registry, RegistryHandle key) : m_registry(registry), m_key(key) {}

    // A stored number outside the 16-bit range is not taken.
    void number(const QString& name, int32_t defaultValue, int16_t& field)
    {
        // ReadNumber gives 32 bits. A stored 40000 would turn into -25536 in the field, so the
        // field keeps its former value instead.
        const int32_t value = m_registry.ReadNumber(m_key, name, defaultValue);
        if (FitsInt16(value))
            field = static_cast<int16_t>(value);
    }
    int32_t number(const QString& name, int32_t defaultValue)
    {
        return m_registry.ReadNumber(m_key, name, defaultValue);
    }
    bool flag(const QString& name, bool defaultValue)
    {
        return m_registry.ReadFlag(m_key, name, defaultValue);
    }
    QString text(const QString& name) { return m_registry.ReadString(m_key, name, QString()); }
    QByteArray bytes(const QString& name) { return m_registry.ReadBinary(m_key, name); }

    // name 1.. up to the first 0; a number outside 16 bits is passed over.
    template <std::size_t N> int16_t sequence(const char* name, std::array<int16_t, N>& sequence)
    {
        sequence.fill(0);
        int16_t count = 0;
        // n counts the value names and count the filled slots, and they drift apart when a number
        // is passed over. Stored values 5, 70000 and 9 give 5 in slot 1, 9 in slot 2 and a count
        // of 2.
        for (int n = 1; n < static_cast<int>(N); ++n) {
            const int32_t value = number(numbered(name, n), 0);
            if (value == 0)
                break;
            if (FitsInt16(value))
                sequence[++count] = static_cast<int16_t>(value);
        }
        return count;
    }

private:
    RegistryStore& m_registry;
    RegistryHandle m_key;
};

} // namespace

void LoadRegistrySettings(SettingsContext& context, StretchNumbers stretchNumbers)
{
    const RegistryHandle key = OpenSettingsKey(context.registry);
    if (key == 0)
        return;
    Settings& s = context.settings;
    SettingsKeyReader reg(context.registry, key);

    reg.number(QStringLiteral("Interval"), 30, s.Interval);
    reg.number(QStringLiteral("NumStretches"), 3, s.NumStretches);
    reg.number(QStringLiteral("CurrentSeq"), 1, s.CurrentSeq);
    reg.number(QStringLiteral("Sound"), 1, s.Sound);
    s.LogFile = reg.text(QStringLiteral("LogFile"));
    s.ShowMessages = reg.flag(QStringLiteral("ShowMessages"), true);
    s.Warning = reg.flag(QStringLiteral("Warning"), true);
    s.WarningSound = reg.flag(QStringLiteral("WarningSound"), true);
    s.ShowStanding = reg.flag(QStringLiteral("ShowStanding"), true);
    reg.number(QStringLiteral("StandingSeconds"), 5, s.StandingSeconds);
    s.AskOptions = reg.flag(QStringLiteral("AskOptions"), true);
    s.AskQuit = reg.flag(QStringLiteral("AskQuit"), true);
    s.ShowCountdown = reg.flag(QStringLiteral("ShowCountdown"), true);
    s.Is24HourTime = reg.flag(QStringLiteral("Is24HourTime"), true);
    reg.number(QStringLiteral("CountdownLeft"), 0, s.CountdownLeft);
    reg.number(QStringLiteral("CountdownTop"), 0, s.CountdownTop);
    // The statistics use the overload that returns the number, so the 16-bit check does not apply
    // to them.
    s.StatFinished = reg.number(QStringLiteral("StatFinished"), 0);
    s.StatCancelled = reg.number(QStringLiteral("StatCancelled"), 0);
    s.StatDelay1Minute = reg.number(QStringLiteral("StatDelay1Minute"), 0);
    s.StatDelay5Minute = reg.number(QStringLiteral("StatDelay5Minute"), 0);
    s.StatNoAction = reg.number(QStringLiteral("StatNoAction"), 0);
    // Needs Sound from above: 2 turns the voice off whatever is stored.
    s.VoiceInstruction = s.Sound == 2 ? false : reg.flag(QStringLiteral("VoiceInstruction"), false);
    s.SmartTimer = reg.flag(QStringLiteral("SmartTimer"), false);
    s.UsePauses = reg.flag(QStringLiteral("UsePauses"), true);
    reg.number(QStringLiteral("StretchNowPos"), 1, s.StretchNowPos);

    s.SequenceCount = reg.sequence("Sequence", s.Sequence);
    // Names count from 1 and the array from 0: TimeToStretch1 goes to element 0, TimeToStretch48
    // to element 47.
    for (int n = 1; n <= 48; ++n)
        s.TimeToStretch[n - 1] = reg.flag(numbered("TimeToStretch", n), false);
    bool libraryChanged = false;
    // The stored sequence was made for another number of stretches, so it is dropped. The flag
    // forces the refill further down even when messages could stand in for an empty sequence.
    if (reg.number(QStringLiteral("NumStretchesOnDisk"), 0) != s.NumStretchesOnDisk) {
        s.SequenceCount = 0;
        libraryChanged = true;
    }

    s.SplashSequenceCount = 0;
    s.BirdSongsDirectory = reg.text(QStringLiteral("BirdSongsDirectory"));
    reg.number(QStringLiteral("ShowMessagesFilter"), 0, s.ShowMessagesFilter);
    // The folder is created only when the default is taken; a stored path is used as it is.
    if (s.BirdSongsDirectory.isEmpty()) {
        s.BirdSongsDirectory = DefaultSubfolder(context.programFolder, "BirdSongs");
        CreateFolder(s.BirdSongsDirectory);
    }
    s.SoundDirectory = reg.text(QStringLiteral("SoundDirectory"));
    if (s.SoundDirectory.isEmpty()) {
        s.SoundDirectory = DefaultSubfolder(context.programFolder, "Sounds");
        CreateFolder(s.SoundDirectory);
    }

    if (reg.flag(QStringLiteral("DefaultSounds"), true)) {
        FillSoundListFromFolder(s);
    } else {
        s.SoundList.fill(SoundEntry{});
        int entries = 0;
        for (int n = 1; n <= 64; ++n) {
            const QString file = reg.text(numbered("SoundFile", n));
            // An empty name ends the list, a vanished file only skips its number. Entries are
            // packed from 1, and each takes the loop flag of its own number, on when none is
            // stored.
            if (file.isEmpty())
                break;
            if (!Exist(file))
                continue;
            s.SoundList[++entries] = {file, reg.flag(numbered("SoundLoop", n), true)};
        }
    }
    reg.number(QStringLiteral("CurrentSound"), 0, s.CurrentSound);
    reg.number(QStringLiteral("CurrentImageSeq"), 0, s.CurrentImageSeq);

    s.SplashSequenceCount = reg.sequence("SplashSequence", s.SplashSequence);
    // Depends on BirdSongsDirectory, so it must follow the folder step above.
    s.NumSplashImagesOnDisk =
        static_cast<int16_t>(CountMessageImages(context.programFolder, s.BirdSongsDirectory));
    if (reg.number(QStringLiteral("NumSplashImagesOnDisk"), 0) != s.NumSplashImagesOnDisk)
        s.SplashSequenceCount = 0;
    // Must come before the stretch sequence is decided, because that test reads
    // SplashSequenceCount as it is after this refill.
    if (s.SplashSequenceCount == 0)
        FillDefaultSplashSequence(s);

    KeepPositionsInLists(s);

    // An empty stretch sequence is kept only while there are messages to
    // show instead: a break may then consist of messages alone.
    if (libraryChanged || (s.SequenceCount == 0 && (!s.ShowMessages || s.SplashSequenceCount == 0)))
        FillDefaultSequence(s, stretchNumbers);

    for (int n = 0; n < kCachedStretchInfoRecords; ++n) {
        const QByteArray stored = reg.bytes(numbered("StretchInfo", n));
        // An empty record 0 means that nothing is cached, so the rest is not asked for. An empty
        // value at a later n does not end the loop.
        if (n == 0 && stored.isEmpty()) {
            s.StretchInfo[0].clear();
            break;
        }
        s.StretchInfo[n] = UnscrambledStretchInfo(stored);
    }
    // Stays 0 when the records come from the cache. ApplyDistributionData then leaves out the
    // interval and stretch count, which need a count that covers them, and the stored ones remain;
    // a fresh read of the file passes the real number.
    int count = 0;
    if (s.StretchInfo[0].isEmpty() && Exist(InFolder(context.programFolder, QStringLiteral("KELVARA.DAT"))))
        count = LoadDistributionData(context);
    // Tested again because LoadDistributionData may just have filled record 0.
    if (!s.StretchInfo[0].isEmpty())
        ApplyDistributionData(context, count);

    context.registry.CloseKey(key);
}
