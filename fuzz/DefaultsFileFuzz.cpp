// A defaults file read with the profile rules, and one key set in it: the
// key must then read back as set, whatever else the file holds.

#include "FuzzTargets.h"
#include "Profile.h"

#include <QByteArray>

int FuzzDefaultsFile(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ProfileReader reader = ProfileReader::fromBytes(bytes);
    for (const char* key : {"Interval", "NumStretches", "ShowMessages", "Sequence1", "Directory", "File1"}) {
        for (const char* section : {"Setup", "Stretch", "Sound", "Splash"}) {
            const QString text =
                reader.string(QLatin1String(section), QLatin1String(key), QStringLiteral("d"), 4);
            FuzzCheck(text.size() <= 3, "a buffer of 4 holds 3 characters");
            reader.integer(QLatin1String(section), QLatin1String(key), 7);
        }
    }
    const QByteArray changed =
        ProfileWithValue(bytes, QStringLiteral("PauseAni"), QStringLiteral("Stretch7"), QStringLiteral("42"));
    FuzzCheck(ProfileReader::fromBytes(changed).integer(QStringLiteral("pauseani"),
                                                        QStringLiteral("STRETCH7"), 0) == 42,
              "a key set reads back");
    return 0;
}
