#pragma once

#include "FakeClock.h"
#include "KelvaraState.h"
#include "RecordingClipDevice.h"
#include "RecordingSoundDevice.h"
#include "frmMainMenu.h"

#include <QTemporaryDir>

#include <memory>

// One stretch data file for a test's program folder.
struct TestStretch
{
    int number = 1;
    QByteArray title;
    int32_t duration = 20;
    bool standing = false;
    int16_t pause1 = 0;
    int16_t pause2 = 0;
    int16_t pauseSeconds = 0;
};

// Writes KELVRAnn.dat with a tiny clip body into the folder.
bool WriteStretchFile(const QString& folder, const TestStretch& stretch);

// A kelvara with fake sound and clip devices, a fake clock and a program
// folder of its own holding the stretches given, loaded as at start-up.
class BreakFixture
{
public:
    explicit BreakFixture(const std::vector<TestStretch>& stretches,
                          QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    ~BreakFixture();

    FakeClock clock;
    QTemporaryDir folder;
    RecordingSoundDevice* sound = nullptr; // owned by the state
    RecordingClipDevice* clips = nullptr;  // owned by the state
    std::unique_ptr<KelvaraState> state;
    std::unique_ptr<frmMainMenu> window;

    // Advances the clock by the step and runs the tick, count times.
    void tickNext(int count, int stepMs = 100);
    void tickPop(int count, int stepMs = 1000);
    // How often a sound file of that name was started.
    int played(const QString& fileName) const;
};
