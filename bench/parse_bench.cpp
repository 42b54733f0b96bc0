// How long the suite's text parsers take on files far larger than real
// ones: a settings store of 40,000 values, a defaults file just under its
// limit, a language file of 60,000 lines. Each is timed as a start would
// read it; the figures grow linearly with the size of the file.
//
// usage: parse_bench

#include "LanguageFileFormat.h"
#include "LoadLanguageFile.h"
#include "Profile.h"
#include "RegistryFileFormat.h"
#include "RegistryStore.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsKey.h"
#include "SettingsPersistence.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray storeOf(int values)
{
    QByteArray text =
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Veltrix\\Kelvara]\r\n";
    for (int i = 0; i < values; ++i)
        text += "\"Value" + QByteArray::number(i) +
                "\"=dword:" + QByteArray::number(i, 16).rightJustified(8, '0') + "\r\n";
    return text;
}

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString storeFile = dir.filePath(QStringLiteral("Veltrix/Kelvara.reg"));
    const QString iniFile = dir.filePath(QStringLiteral("Veltrix/Kelvara.INI"));
    std::vector<int16_t> numbers{1, 2, 3};

    for (int values : {10000, 40000, 80000}) {
        const QByteArray store = storeOf(values);
        writeFile(storeFile, store);
        const double parse = millisecondsOf([&] { ParseRegistryFile(store); });
        // A later start: the store opened for the existence check, the load,
        // the tracker move and the first save.
        const double start = millisecondsOf([&] {
            Settings settings;
            settings.IniPath = iniFile;
            settings.NumStretchesOnDisk = 3;
            RegistryStore registry(storeFile);
            SettingsContext context{settings, registry, dir.path()};
            LoadSettings(context, numbers);
            SaveSettings(context);
        });
        std::printf(
            "settings store of %6d values (%5.2f MB): parse %8.1f ms, start with load and save %8.1f ms\n",
            values, store.size() / 1048576.0, parse, start);
    }

    QByteArray ini = "[Setup]\r\nInterval=45\r\n[Stretch]\r\nSequence1=2\r\n";
    while (ini.size() < kMaxProfileSize - 100)
        ini += "Key" + QByteArray::number(ini.size()) + "=some value\r\n";
    writeFile(iniFile, ini);
    QFile::remove(storeFile);
    const double firstStart = millisecondsOf([&] {
        Settings settings;
        settings.IniPath = iniFile;
        settings.NumStretchesOnDisk = 3;
        RegistryStore registry(storeFile);
        SettingsContext context{settings, registry, dir.path()};
        LoadSettings(context, numbers);
    });
    std::printf("defaults file of %.2f MB: first start %8.1f ms\n", ini.size() / 1048576.0, firstStart);

    for (int lines : {6000, 60000}) {
        QByteArray body;
        for (int i = 0; i < lines; ++i)
            body += "frmMain,cmd" + QByteArray::number(i / 2) + (i % 2 ? ".ToolTip,tip\r\n" : ",text\r\n");
        writeFile(dir.filePath(QStringLiteral("KELVARA.LNG")), EncodeLanguageFile(body));
        LangTable table;
        const double load =
            millisecondsOf([&] { LoadLanguageFile(table, dir.path(), QStringLiteral("KELVARA.LNG")); });
        std::printf("language file of %6d lines (%5.2f MB): load %8.1f ms, %d entries\n", lines,
                    body.size() / 1048576.0, load, table.LangCount());
    }
    return 0;
}
