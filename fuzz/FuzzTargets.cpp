/*
 * Pairs each target's function with its name, and gives the targets the check that stops the
 * process on a broken rule.
 */
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

std::span<const NamedFuzzTarget> FuzzTargets()
{
    // Static because the returned span only points at the array, which must outlive the call.
    static const NamedFuzzTarget targets[] = {
        {"registry_store", FuzzRegistryStore},       {"defaults_file", FuzzDefaultsFile},
        {"distribution_data", FuzzDistributionData}, {"language_file", FuzzLanguageFile},
        {"stat_records", FuzzStatRecords},           {"stretch_file", FuzzStretchFile},
        {"clip_decoder", FuzzClipDecoder},           {"media_command", FuzzMediaCommand},
    };
    return targets;
}

void FuzzCheck(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "fuzz rule broken: %s\n", rule);
    std::abort();
}
