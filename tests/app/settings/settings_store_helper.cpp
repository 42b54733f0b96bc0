// Test helper: works on a settings store from a process of its own.
//
//   settings_store_helper hold STORE NAME VALUE...
//       opens the settings key, writes the numbers, prints "open", waits
//       for a line on stdin, then closes the key (saving it)
//   settings_store_helper loop STORE PREFIX COUNT
//       COUNT times: open the key, write PREFIX<i> = i, close it
//   settings_store_helper crash STORE NAME VALUE
//       writes the number and is killed after the new contents are on
//       disk, before they replace the store
//   settings_store_helper first-run PROGRAM_FOLDER STORE INI COUNT
//       runs LoadSettings as on a first start with COUNT stretches
//       numbered 1..COUNT

#include "RegistryStore.h"
#include "SettingsKey.h"
#include "SettingsPersistence.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

QString arg(char** argv, int i)
{
    return QString::fromLocal8Bit(argv[i]);
}

int usage()
{
    std::fprintf(stderr, "usage: settings_store_helper hold|loop|crash|first-run ...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return usage();
    const std::string mode = argv[1];
    if (mode == "first-run" && argc == 6) {
        RegistryStore store(arg(argv, 3));
        Settings settings;
        settings.IniPath = arg(argv, 4);
        settings.NumStretchesOnDisk = static_cast<int16_t>(std::atoi(argv[5]));
        std::vector<int16_t> numbers;
        for (int i = 1; i <= settings.NumStretchesOnDisk; ++i)
            numbers.push_back(static_cast<int16_t>(i));
        SettingsContext context{settings, store, arg(argv, 2)};
        LoadSettings(context, numbers);
        return 0;
    }

    RegistryStore registry(arg(argv, 2));
    if (mode == "hold" && argc >= 5 && (argc - 3) % 2 == 0) {
        const RegistryHandle key = OpenSettingsKey(registry);
        if (key == 0)
            return 1;
        for (int i = 3; i + 1 < argc; i += 2)
            registry.WriteNumber(key, arg(argv, i), std::atoi(argv[i + 1]));
        std::printf("open\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return registry.CloseKey(key) == RegistryResult::Success ? 0 : 1;
    }
    if (mode == "loop" && argc == 5) {
        const int count = std::atoi(argv[4]);
        for (int i = 1; i <= count; ++i) {
            const RegistryHandle key = OpenSettingsKey(registry);
            if (key == 0)
                return 1;
            registry.WriteNumber(key, arg(argv, 3) + QString::number(i), i);
            if (registry.CloseKey(key) != RegistryResult::Success)
                return 1;
        }
        return 0;
    }
    if (mode == "crash" && argc == 5) {
        registry.setBeforeReplaceHook([] { std::raise(SIGKILL); });
        const RegistryHandle key = OpenSettingsKey(registry);
        if (key == 0)
            return 1;
        registry.WriteNumber(key, arg(argv, 3), std::atoi(argv[4]));
        registry.CloseKey(key);
        return 0; // not reached
    }
    return usage();
}
