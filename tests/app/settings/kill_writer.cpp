// Test helper: records break outcomes and saves a setting as fast as it
// can, until it is killed.
//
//   kill_writer STATS STORE FIRST
//
// For i = FIRST, FIRST + 1, ...: appends a record whose Seconds is i to
// STATS and prints "r i" once the append returned; then writes the number
// "Count" = i and the text "Text" = "value i" into the settings key of
// STORE and prints "s i" once the save returned. A line is printed only
// for what was acknowledged as saved.

#include "AppendStatRecord.h"
#include "RegistryStore.h"
#include "SettingsKey.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

void acknowledge(char kind, long i)
{
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%c %ld\n", kind, i);
    // One write per line, so a line is never half there when killed.
    if (::write(STDOUT_FILENO, line, static_cast<size_t>(size)) != size)
        std::exit(3);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fputs("usage: kill_writer STATS STORE FIRST\n", stderr);
        return 2;
    }
    const QString stats = QString::fromLocal8Bit(argv[1]);
    RegistryStore store(QString::fromLocal8Bit(argv[2]));
    StatRecord record;
    record.UserName = PadName("kill-writer");
    record.ComputerName = PadName("KILL-TEST-COMPUTER-WITH-A-RATHER-LONG-NAME");
    record.Action = 1;
    for (long i = std::atol(argv[3]);; ++i) {
        record.Day = static_cast<int16_t>(1 + i % 20000);
        record.Seconds = static_cast<int32_t>(i);
        if (AppendStatRecord(stats, record))
            acknowledge('r', i);
        const RegistryHandle key = OpenSettingsKey(store);
        if (key == 0)
            return 1;
        store.WriteNumber(key, QStringLiteral("Count"), static_cast<int32_t>(i));
        store.WriteString(key, QStringLiteral("Text"), QStringLiteral("value %1").arg(i));
        if (store.CloseKey(key) == RegistryResult::Success)
            acknowledge('s', i);
    }
}
