#include "BreakFixture.h"
#include "OptionsAnswer.h"
#include "OrderListWidget.h"
#include "TestFolders.h"
#include "frmSounds.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Closes the end-of-break window as soon as it shows.
class ModalCloser
{
public:
    ModalCloser()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

// Runs the break that has just started to its end, one tick of tmrNext at a
// time; gives the sound requests made meanwhile, from its start on.
QStringList runToTheEnd(BreakFixture& f, qsizetype requestsBefore)
{
    int tenths = 0;
    while (f.window->IsInSession() && tenths < 900) {
        f.tickNext(1);
        ++tenths;
    }
    EXPECT_FALSE(f.window->IsInSession());
    QCoreApplication::processEvents();
    return f.sound->requests.mid(requestsBefore);
}

// Brings the main window back from the tray, as a click on the icon does:
// the next tick of tmrStartSession starts a break.
void openFromTheTray(BreakFixture& f)
{
    f.window->showNormal();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.window->tmrStartSession.isActive());
    f.window->tmrStartSession_Timer();
}

QStringList mediaFade(const QString& song)
{
    QStringList fade;
    for (int volume : {900, 800, 700, 600, 500, 400, 300, 200, 100, 0, 0})
        fade << QStringLiteral("mci setaudio \"%1\" volume to %2").arg(song).arg(volume);
    fade << QStringLiteral("mci close \"%1\"").arg(song);
    return fade;
}

// The requests from the first one that starts with `first`, count of them.
QStringList from(const QStringList& requests, const QString& first, qsizetype count)
{
    for (qsizetype i = 0; i < requests.size(); ++i) {
        if (requests[i].startsWith(first))
            return requests.mid(i, count);
    }
    return {};
}

// Picks the songs of the music selection's left list by row, in that order,
// and presses OK, once the selection opens.
void pickMusicWhenItOpens(std::vector<int> rows)
{
    QTimer::singleShot(0, [rows] {
        auto* dialog = qobject_cast<frmSounds*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog) << "the music selection is open";
        ASSERT_EQ(dialog->lstLeft->count(), 3) << "rain, waves and calm; no ogg";
        for (int row : rows) {
            dialog->lstLeft->setCurrentRow(row);
            QTest::mouseClick(dialog->cmdFromLeft, Qt::LeftButton);
        }
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    });
}

} // namespace

TEST(MusicBreak, TheChosenMusicPlaysInOrderLoopsAndFadesAtTheEndOfEachBreak)
{
    BreakFixture f({{1, "One", 20}, {2, "Two", 20}});
    f.state->dialogMessages.quiet();
    Settings& settings = f.state->settings;
    settings.NumStretches = 2;
    settings.Sound = 0;
    settings.SoundDirectory.clear();
    for (auto& entry : settings.SoundList)
        entry = {};
    const QString sounds = f.folder.filePath(QStringLiteral("Sounds"));
    for (const char* name : {"rain.mp3", "waves.mp3", "calm.wav", "birds.ogg"})
        ASSERT_TRUE(WriteFileBytes(sounds + QLatin1Char('/') + QLatin1String(name), "song"));
    const QString rain = sounds + QStringLiteral("/rain.mp3");
    const QString waves = sounds + QStringLiteral("/waves.mp3");
    const QString calm = sounds + QStringLiteral("/calm.wav");
    f.window->show();
    f.window->StartFirstBreak();
    f.tickNext(50);

    // During the first break, still silent, the user turns to the options:
    // music during stretches, and in "Select Music" waves, calm, rain.
    bool musicEnabled = false;
    OptionsAnswer answer([&](frmOptions& options) {
        QTest::mouseClick(options.optSoundDuring, Qt::LeftButton);
        musicEnabled = options.cmdSounds->isVisible() && options.cmdSounds->isEnabled();
        pickMusicWhenItOpens({1, 2, 0});
        QTest::mouseClick(options.cmdSounds, Qt::LeftButton);
        QTest::mouseClick(options.cmdOK, Qt::LeftButton);
    });
    qsizetype before = f.sound->requests.size();
    QTest::mouseClick(f.window->cmdOptions, Qt::LeftButton);
    ASSERT_EQ(answer.seen, 1);
    ASSERT_TRUE(musicEnabled);
    ASSERT_EQ(settings.Sound, 2);
    ASSERT_EQ(settings.SoundDirectory, sounds);
    ASSERT_EQ(settings.SoundList[1].SoundFile, waves);
    ASSERT_EQ(settings.SoundList[2].SoundFile, calm);
    ASSERT_EQ(settings.SoundList[3].SoundFile, rain);
    ASSERT_TRUE(settings.SoundList[4].SoundFile.isEmpty());
    // The break resumes with the first song of the list.
    EXPECT_EQ(from(f.sound->requests.mid(before), QStringLiteral("mci open"), 2),
              (QStringList{QStringLiteral("mci open \"%1\"").arg(waves),
                           QStringLiteral("mci play \"%1\"").arg(waves)}));

    ModalCloser closer;
    // At the end of break 1 the first song fades out.
    before = f.sound->requests.size();
    QStringList heard = runToTheEnd(f, before);
    EXPECT_EQ(from(heard, QStringLiteral("mci setaudio"), 12), mediaFade(waves));
    EXPECT_EQ(settings.CurrentSound, 1);

    // Break 2: the second song, a waveform sound, repeats until the end of
    // the break (SND_ASYNC | SND_LOOP) and then fades.
    before = f.sound->requests.size();
    openFromTheTray(f);
    heard = runToTheEnd(f, before);
    EXPECT_EQ(heard.first(), QStringLiteral("PlaySoundA(\"%1\", 9)").arg(calm));
    const QStringList fade = from(heard, QStringLiteral("waveOutGetVolume"), 13);
    ASSERT_EQ(fade.size(), 13);
    EXPECT_EQ(fade[1], QStringLiteral("waveOutSetVolume(0xe665e665)")) << "a tenth down";
    EXPECT_EQ(fade[10], QStringLiteral("waveOutSetVolume(0x00000000)"));
    EXPECT_EQ(fade[11],
              QStringLiteral("PlaySoundA(\"%1\", 0)").arg(f.folder.filePath(QStringLiteral("off.wav"))))
        << "stopped after the fade";
    EXPECT_EQ(fade[12], QStringLiteral("waveOutSetVolume(0xffffffff)")) << "the volume as it was";
    EXPECT_EQ(settings.CurrentSound, 2);

    // Break 3 plays the third song; break 4 starts the list again.
    for (const auto& [song, number] : {std::pair{rain, 3}, std::pair{waves, 1}}) {
        before = f.sound->requests.size();
        openFromTheTray(f);
        heard = runToTheEnd(f, before);
        EXPECT_EQ(from(heard, QStringLiteral("mci open"), 1),
                  QStringList{QStringLiteral("mci open \"%1\"").arg(song)});
        EXPECT_EQ(from(heard, QStringLiteral("mci setaudio"), 12), mediaFade(song));
        EXPECT_EQ(settings.CurrentSound, number);
    }
    EXPECT_EQ(f.played(QStringLiteral("done.wav")), 0) << "no chime with music";
}
