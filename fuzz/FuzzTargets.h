#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The fuzz targets: each takes one input of any bytes, hands it to one of
// the suite's parsers and checks what must hold for every input (a round
// trip, a bound). A broken rule ends the process through FuzzCheck, which
// libFuzzer reports as a crash. The same functions run every committed
// corpus file in the tests.

using FuzzTarget = int (*)(const uint8_t* data, size_t size);

struct NamedFuzzTarget
{
    std::string_view name; // also the folder of its corpus under fuzz/corpus
    FuzzTarget run;
};

int FuzzRegistryStore(const uint8_t* data, size_t size);
int FuzzDefaultsFile(const uint8_t* data, size_t size);
int FuzzDistributionData(const uint8_t* data, size_t size);
int FuzzLanguageFile(const uint8_t* data, size_t size);
int FuzzStatRecords(const uint8_t* data, size_t size);
int FuzzStretchFile(const uint8_t* data, size_t size);
int FuzzClipDecoder(const uint8_t* data, size_t size);
int FuzzMediaCommand(const uint8_t* data, size_t size);

// Every target, by name.
std::span<const NamedFuzzTarget> FuzzTargets();

// Ends the process with a message when the rule does not hold.
void FuzzCheck(bool holds, const char* rule);
