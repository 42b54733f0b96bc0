#pragma once

#include "SettingsContext.h"
#include "StatLogEnvironment.h"

// What recording a break outcome needs, taken from the settings record
// and the settings key.
class SettingsStatLog : public StatLogEnvironment
{
public:
    explicit SettingsStatLog(SettingsContext& context) : m_context(context) {}

    QString logFileSetting() const override;
    std::optional<std::vector<QString>> trackerFiles() override;
    // A counter already at its largest value stays there.
    void countOutcome(const char* counterName) override;

private:
    SettingsContext& m_context;
};
