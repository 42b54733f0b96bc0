/*
 * Fills the settings from the sections of a profile file: plain options first, then the stretch
 * sequence, the folders, the sound list and the message image sequence. A thin wrapper turns raw
 * profile values into the kinds the fields need, so the main function is mostly a list of keys
 * with their defaults. The order matters, because later steps read fields that earlier ones set.
 * Distribution data comes last and so can override what the profile gave.
 */
#include "DistributionData.h"
#include "Profile.h"
#include "ProgramFolder.h"
#include "SettingsPersistence.h"
#include "SettingsRules.h"
#include "TextValues.h"
#include "qpro32.h"

namespace {

// The value kinds of the defaults file.
class DefaultsFile
{
public:
    explicit DefaultsFile(const ProfileReader& profile) : m_profile(profile) {}

    // The profile-integer rule, taken only when it fits the field.
    void integer(const char* section, const QString& key, int32_t defaultValue, int16_t& field) const
    {
        // A value such as 70000 leaves the field as it was before the call; it does not fall back
        // to defaultValue.
        const int32_t value = m_profile.integer(QLatin1String(section), key, defaultValue);
        if (FitsInt16(value))
            field = static_cast<int16_t>(value);
    }
    int32_t integer(const char* section, const QString& key, int32_t defaultValue) const
    {
        return m_profile.integer(QLatin1String(section), key, defaultValue);
    }
    // At most three characters are seen (a buffer of four).
    QString shortText(const char* section, const QString& key, const char* defaultText) const
    {
        // Upper-casing makes the comparisons with YES and NO independent of case. Because of the
        // cut, "Yesterday" also reads as YES.
        return m_profile.string(QLatin1String(section), key, QLatin1String(defaultText), 4).toUpper();
    }
    bool yesNo(const char* section, const QString& key, const char* defaultText) const
    {
        // The default stands in only for a missing key. A key that is present but empty or
        // misspelt is false, even where the default is Yes.
        return shortText(section, key, defaultText) == QLatin1String("YES");
    }
    int64_t numberText(const char* section, const QString& key) const
    {
        // Three characters bound the result to -99..999, so "1234" reads as 123.
        return LeadingNumber(m_profile.string(QLatin1String(section), key, QString(), 4));
    }
    QString text(const char* section, const QString& key, int bufferSize) const
    {
        return m_profile.string(QLatin1String(section), key, QString(), bufferSize);
    }

private:
    // Held by reference: the reader passed in must outlive this object.
    const ProfileReader& m_profile;
};

QString numbered(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

// "Sequence" n, n = 1.. up to the first 0 or empty value.
template <std::size_t N>
int16_t readSequence(const DefaultsFile& ini, const char* section, std::array<int16_t, N>& sequence)
{
    // Slot 0 stays 0 and entries start at 1, so an array of N holds at most N - 1 of them.
    // Sequence1=4, Sequence2=7 and no Sequence3 give {0, 4, 7, 0, ...} and a count of 2.
    sequence.fill(0);
    int16_t count = 0;
    for (int n = 1; n < static_cast<int>(N); ++n) {
        const int64_t value = ini.numberText(section, numbered("Sequence", n));
        if (value == 0)
            break;
        sequence[++count] = static_cast<int16_t>(value); // three characters always fit
    }
    return count;
}

} // namespace

void LoadIniDefaults(SettingsContext& context, StretchNumbers stretchNumbers, const ProfileReader& defaults)
{
    Settings& s = context.settings;
    const DefaultsFile ini(defaults);

    ini.integer("Setup", QStringLiteral("Interval"), 30, s.Interval);
    ini.integer("Setup", QStringLiteral("NumStretches"), 3, s.NumStretches);
    ini.integer("Stretch", QStringLiteral("CurrentSeq"), 1, s.CurrentSeq);
    ini.integer("Setup", QStringLiteral("Sound"), 1, s.Sound);
    s.LogFile = ini.text("Setup", QStringLiteral("LogFile"), 256);
    s.ShowMessages = ini.yesNo("Setup", QStringLiteral("ShowMessages"), "Yes");
    s.Is24HourTime = ini.yesNo("Setup", QStringLiteral("Is24HourTime"), "No");
    s.Warning = ini.yesNo("Setup", QStringLiteral("Warning"), "Yes");
    s.WarningSound = ini.yesNo("Setup", QStringLiteral("WarningSound"), "Yes");
    s.ShowStanding = ini.yesNo("Setup", QStringLiteral("ShowStanding"), "Yes");
    s.ShowCountdown = ini.yesNo("Setup", QStringLiteral("ShowCountdown"), "Yes");
    ini.integer("Setup", QStringLiteral("StandingSeconds"), 5, s.StandingSeconds);
    // Needs Sound from above: when it is 2 the key is not looked up and the voice stays off.
    s.VoiceInstruction = s.Sound == 2 ? false : ini.yesNo("Setup", QStringLiteral("VoiceInstruction"), "No");
    s.SmartTimer = ini.yesNo("Setup", QStringLiteral("SmartTimer"), "No");
    s.UsePauses = ini.yesNo("Setup", QStringLiteral("UsePauses"), "Yes");
    ini.integer("Setup", QStringLiteral("StretchNowPos"), 1, s.StretchNowPos);

    s.SequenceCount = readSequence(ini, "Stretch", s.Sequence);
    // A saved sequence counts only for a library of the same size: 20 in the file against 21 in
    // NumStretchesOnDisk drops it, and the default is built below. The field is not set here, so
    // it must be right before the call.
    if (ini.integer("Stretch", QStringLiteral("NumStretchesOnDisk"), 0) != s.NumStretchesOnDisk)
        s.SequenceCount = 0;
    if (s.SequenceCount == 0)
        FillDefaultSequence(s, stretchNumbers);

    s.SplashSequenceCount = 0;
    // One "Directory" key serves both the bird songs and the music.
    s.BirdSongsDirectory = ini.text("Sound", QStringLiteral("Directory"), 260);
    if (s.BirdSongsDirectory.isEmpty())
        s.BirdSongsDirectory = DefaultSubfolder(context.programFolder, "BirdSongs");
    // Runs for a folder named in the file as well as for the default one.
    CreateFolder(s.BirdSongsDirectory);
    s.SoundDirectory = ini.text("Sound", QStringLiteral("Directory"), 260);
    if (s.SoundDirectory.isEmpty())
        s.SoundDirectory = DefaultSubfolder(context.programFolder, "Sounds");
    CreateFolder(s.SoundDirectory);

    if (ini.yesNo("Sound", QStringLiteral("DefaultSounds"), "Yes")) {
        FillSoundListFromFolder(s);
    } else {
        s.SoundList.fill(SoundEntry{});
        int entries = 0;
        for (int n = 1; n <= 64; ++n) {
            const QString file = ini.text("Sound", numbered("File", n), 260);
            // An empty FileN ends the list, while a file that is gone only skips its number. With
            // File2 deleted, File3 lands in entry 2 but keeps its own Loop3.
            if (file.isEmpty())
                break;
            if (!Exist(file))
                continue;
            // The reverse of yesNo: looping stays on unless the value reads as NO, so "maybe"
            // still loops.
            const bool loop = ini.shortText("Sound", numbered("Loop", n), "Yes") != QLatin1String("NO");
            s.SoundList[++entries] = {file, loop};
        }
    }
    ini.integer("Sound", QStringLiteral("CurrentSound"), 0, s.CurrentSound);

    const int32_t initialized = ini.integer("Splash", QStringLiteral("Initialized"), 0);
    ini.integer("Splash", QStringLiteral("CurrentImageSeq"), 0, s.CurrentImageSeq);
    s.SplashSequenceCount = readSequence(ini, "Splash", s.SplashSequence);
    // Counted after BirdSongsDirectory is settled and before the comparison below, which needs the
    // present number.
    s.NumSplashImagesOnDisk =
        static_cast<int16_t>(CountMessageImages(context.programFolder, s.BirdSongsDirectory));
    if (ini.integer("Splash", QStringLiteral("NumImagesOnDisk"), 0) != s.NumSplashImagesOnDisk)
        s.SplashSequenceCount = 0;
    // An empty image sequence is filled only while Initialized is 0; with another number it may
    // stay empty.
    if (s.SplashSequenceCount == 0 && initialized == 0)
        FillDefaultSplashSequence(s);

    // Comes after the lists are filled, because a position can be held only against the final
    // list.
    KeepPositionsInLists(s);

    if (Exist(InFolder(context.programFolder, QStringLiteral("KELVARA.DAT")))) {
        const int count = LoadDistributionData(context);
        ApplyDistributionData(context, count);
    }
}
