/*
 * Builds a working main window on a temporary program folder, a fake clock and recording devices,
 * so that tests can step through breaks without sound or real waiting. The constructor writes the
 * data files first, loads the library and then the settings from them, and creates the window
 * last. From then on a test drives time itself: the tick helpers move the clock and call the timer
 * handlers directly.
 */
#include "BreakFixture.h"

#include "ProgramFolder.h"
#include "StretchLibrary.h"
#include "TestFolders.h"
#include "qpro32.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

bool WriteStretchFile(const QString& folder, const TestStretch& stretch)
{
    QByteArray title =
        stretch.title.isEmpty() ? QByteArray("Stretch ") + QByteArray::number(stretch.number) : stretch.title;
    // Longer titles are cut at 64 bytes, because everything after the title is found by its
    // offset.
    title = title.leftJustified(64, ' ', true);
    // The block comes to 1024 bytes: 1007 of text, the bar, three fields of 5 and the standing
    // flag. A number wider than 5 characters is not cut and would shift what follows.
    QByteArray block = QByteArray("Do the stretch slowly.").leftJustified(1007, ' ', true);
    const auto field = [](int value) { return QByteArray::number(value).rightJustified(5, ' '); };
    block += '|' + field(stretch.pause1) + field(stretch.pause2) + field(stretch.pauseSeconds) +
             (stretch.standing ? "Y" : " ");
    Encrypt2(title, kDataPassword);
    Encrypt2(block, kDataPassword);
    QByteArray duration(4, '\0');
    qToLittleEndian<int32_t>(stretch.duration, duration.data());
    return WriteFileBytes(StretchFileName(folder, stretch.number), title + block + duration + "RIFF-clip");
}

BreakFixture::BreakFixture(const std::vector<TestStretch>& stretches, QDateTime start) : clock(start)
{
    for (const TestStretch& s : stretches)
        WriteStretchFile(folder.path(), s);
    // The program's own sounds; the fake device only records their names.
    for (const char* name : {"stretch.wav", "done.wav", "off.wav"})
        WriteFileBytes(folder.filePath(QLatin1String(name)), "RIFF");
    auto soundDevice = std::make_unique<RecordingSoundDevice>();
    auto clipDevice = std::make_unique<RecordingClipDevice>();
    // The plain pointers must be taken before the devices move into the state, and they are valid
    // only as long as it lives.
    sound = soundDevice.get();
    clips = clipDevice.get();
    state = std::make_unique<KelvaraState>(clock, folder.path(), folder.filePath("Kelvara.reg"),
                                           std::move(soundDevice), std::move(clipDevice));
    Settings& settings = state->settings;
    settings.IniPath = folder.filePath("Kelvara.INI");
    const int16_t count = LoadStretchLibrary(folder.path(), state->Stretches, settings,
                                             [](const QString&, const QString&, int d) { return d; });
    std::vector<int16_t> numbers;
    for (int i = 1; i <= count; ++i)
        numbers.push_back(state->Stretches[i].Number);
    LoadSettings(state->settingsContext, numbers);
    // Set after loading, so that loaded values cannot replace them.
    settings.AskOptions = false;
    settings.StandingSeconds = 0;
    // The prompt's wait moves the fake clock on, so it ends.
    state->sound.pauseBriefly = [this] { clock.advanceMs(10); };
    window = std::make_unique<frmMainMenu>(*state);
    // Each pass moves the clock by 100 ms, so a loop that waits for the clock can end.
    window->animation().letEventsRun = [this] {
        QCoreApplication::processEvents();
        clock.advanceMs(100);
    };
}

BreakFixture::~BreakFixture()
{
    // The timers stop before the members are destroyed, window first and then the state it uses.
    if (window) {
        window->tmrPop.stop();
        window->tmrNext.stop();
        window->tmrIdle.stop();
        window->tmrStartSession.stop();
    }
}

void BreakFixture::tickNext(int count, int stepMs)
{
    for (int i = 0; i < count; ++i) {
        // The clock moves first, so the handler already sees the new time; ten default steps make
        // one second.
        clock.advanceMs(stepMs);
        window->tmrNext_Timer();
    }
}

void BreakFixture::tickPop(int count, int stepMs)
{
    for (int i = 0; i < count; ++i) {
        clock.advanceMs(stepMs);
        window->tmrPop_Timer();
    }
}

int BreakFixture::played(const QString& fileName) const
{
    int n = 0;
    // Each matching request adds one. The name may match anywhere in the request, so a longer file
    // name containing it counts as well.
    for (const QString& request : sound->requests)
        n += request.startsWith(QLatin1String("PlaySoundA(")) && request.contains(fileName);
    return n;
}
