#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What recording a break outcome needs from the settings above this
// folder: the primary file setting, the further copies named under the
// settings key, and the five outcome counters. The settings implement it.
class StatLogEnvironment
{
public:
    virtual ~StatLogEnvironment() = default;

    // The LogFile setting (may be blank).
    virtual QString logFileSetting() const = 0;
    // The "TrackerFile" 1..32 values in order, each trimmed (empty when
    // missing); nothing when the settings key cannot be opened.
    virtual std::optional<std::vector<QString>> trackerFiles() = 0;
    // Adds one to the named counter ("StatFinished", "StatCancelled",
    // "StatDelay1Minute", "StatDelay5Minute" or "StatNoAction") and
    // stores the five counters.
    virtual void countOutcome(const char* counterName) = 0;
};
