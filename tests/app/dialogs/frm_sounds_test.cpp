/*
 * Drives the dialog that picks and orders sounds through simulated clicks and keys, then compares
 * its two lists, its working list, the settings and the store written to disk. A shared fixture
 * builds a temporary folder and the contexts the dialog runs on; a test writes files, fills the
 * settings, opens the dialog and acts on it. The order on the right is a list of record numbers,
 * while the working list holds the records themselves, so the tests check the two separately. OK
 * turns both into the music list of the settings. Folder, music list and sound directory must be
 * set before the dialog opens, because it reads them then.
 */
#include "DialogContext.h"
#include "ElidedLabel.h"
#include "FakeClock.h"
#include "FolderTreeView.h"
#include "OrderListWidget.h"
#include "RecordingSoundDevice.h"
#include "SdlSoundDevice.h"
#include "SettingsPersistence.h"
#include "SoundPlayback.h"
#include "TestFolders.h"
#include "frmDirPicker.h"
#include "frmSounds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// A program folder, a folder of songs, the settings store, and the
// dialog's context around them. Message boxes are only noted; the sound
// output only records what it is asked to play.
class MusicDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // folders and a filled language table without checking again.
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(programFolder());
        QDir().mkpath(music());
        settings.IniPath = m_root.filePath(QStringLiteral("config/Veltrix/Kelvara.INI"));
        settings.SoundDirectory = music();
        lang.addLines(ReadFileBytes(SourceFolder() + QStringLiteral("/content/lang/KELVARA.txt")));
        ASSERT_FALSE(lang.isEmpty());
        messages.quiet();
    }

    QString programFolder() const { return m_root.filePath(QStringLiteral("program")); }
    QString music() const { return m_root.filePath(QStringLiteral("Music")); }
    QString song(const QString& name) const { return music() + QLatin1Char('/') + name; }

    // Each name gets the same bytes, so any difference in how these files are listed comes from
    // the name alone. A failed write ends only this helper; the calling test goes on.
    void writeSongs(const QString& folder, const QStringList& names)
    {
        for (const QString& name : names)
            ASSERT_TRUE(WriteFileBytes(folder + QLatin1Char('/') + name, "ID3 not really a song"));
    }
    // The music list of the settings: the songs of the folder, looped.
    void setMusicList(const QStringList& names)
    {
        // Entries are blanked first so that a shorter list leaves nothing of a longer one behind
        // it. Songs start at index 1: names[0] goes to SoundList[1]. The number of names is not
        // checked, so callers stay within kMusicListSize.
        for (auto& entry : settings.SoundList)
            entry = {};
        for (int n = 0; n < names.size(); ++n)
            settings.SoundList[static_cast<std::size_t>(n + 1)] = {song(names[n]), true};
    }

    std::unique_ptr<frmSounds> open(DialogContext& inContext)
    {
        auto dialog = std::make_unique<frmSounds>(inContext);
        dialog->show();
        // Waits for the window to be active so that the simulated keys and clicks reach it. EXPECT
        // is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    std::unique_ptr<frmSounds> open() { return open(context); }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // With twice set, a single click on the row comes before the double click, so the row is
    // already current when the double click arrives. A missing row leaves this helper before the
    // item is used, but not the calling test.
    static void clickRow(QListWidget* list, int row, bool twice = false)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_TRUE(item) << "row " << row;
        // visualItemRect is measured in the viewport, so a row scrolled out of sight would give a
        // point outside it and the click would miss. The long lists of 64 songs need this.
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Selects a file of the left list and presses ">".
    static void add(frmSounds& dialog, int leftRow)
    {
        clickRow(dialog.lstLeft, leftRow);
        click(dialog.cmdFromLeft);
    }

    // Returns the texts exactly as shown. A song's line ends in a blank and the end line is an
    // empty string, so an order without songs gives one empty text, not an empty list.
    static QStringList lines(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    // Gives the paths by record number, which is not the order on screen. With records a, b, c and
    // orderData {1, 3, 2} this still returns a, b, c. Records count from 1.
    static QStringList workingPaths(const frmSounds& dialog)
    {
        QStringList paths;
        const MusicWorkingList& work = dialog.workingList();
        for (int n = 1; n <= work.count; ++n)
            paths << work.records[static_cast<std::size_t>(n)].SoundFile;
        return paths;
    }
    // Reads up to the first entry without a file, so a song behind a gap would not be returned.
    // The index is tested before the entry is read, which keeps a full list within bounds.
    static QStringList musicList(const Settings& s)
    {
        QStringList paths;
        for (int n = 1; n <= kMusicListSize && !s.SoundList[static_cast<std::size_t>(n)].SoundFile.isEmpty();
             ++n)
            paths << s.SoundList[static_cast<std::size_t>(n)].SoundFile;
        return paths;
    }
    // Covers the same entries as musicList and is true for an empty list, so it says something
    // only next to a check of the songs themselves.
    static bool allLooped(const Settings& s)
    {
        for (int n = 1; n <= kMusicListSize && !s.SoundList[static_cast<std::size_t>(n)].SoundFile.isEmpty();
             ++n) {
            if (!s.SoundList[static_cast<std::size_t>(n)].SoundLoop)
                return false;
        }
        return true;
    }
    QStringList songs(const QStringList& names) const
    {
        QStringList paths;
        for (const QString& name : names)
            paths << song(name);
        return paths;
    }

    // The settings as the next start of kelvara reads them from the store.
    Settings storedSettings()
    {
        Settings stored;
        stored.IniPath = settings.IniPath;
        // A second store opened on the same file, together with fresh settings, so a value is
        // found here only if it was really written to disk and not just kept in the fixture's
        // objects.
        RegistryStore store(registry.storeFile());
        SettingsContext storedContext{stored, store, programFolder()};
        LoadRegistrySettings(storedContext, {});
        return stored;
    }

    // Runs action on the folder picker once Browse has opened it.
    static void onPicker(std::function<void(frmDirPicker&)> action)
    {
        // Must be called before the click on Browse: that click does not return while the modal
        // picker is open, and the timer fires inside the picker's event loop. The action therefore
        // has to close the picker, or the test hangs. Whatever it captures by reference must live
        // until the click returns.
        QTimer::singleShot(0, [action] {
            auto* picker = qobject_cast<frmDirPicker*>(QApplication::activeModalWidget());
            ASSERT_TRUE(picker) << "the folder picker is open";
            action(*picker);
        });
    }

    // The order of these members matters. The folder comes first because later initializers build
    // paths from it, and it is destroyed last, after everything that may still use its files.
    // Likewise settings, registry, device, clock and messages precede the contexts that are built
    // on them. All this happens before SetUp creates any folder, so the paths are only text at
    // this point.
    QTemporaryDir m_root;
    Settings settings;
    RegistryStore registry{m_root.filePath(QStringLiteral("config/Veltrix/Kelvara.reg"))};
    SettingsContext settingsContext{settings, registry, programFolder()};
    LangTable lang;
    StretchTable Stretches;
    FakeClock clock;
    RecordingSoundDevice device;
    SoundContext sound{settings, device, clock, programFolder(), [] {}, {}, {}};
    DialogMessages messages;
    DialogContext context{settingsContext,           lang, Stretches, sound, messages,
                          [] { return int16_t{0}; }, {},   {}};
};

} // namespace

TEST_F(MusicDialogTest, OpensOnTheSavedFolderAndMusicList)
{
    // Needs a file system that tells b.mp3 from B.MP3. The expected list shows that the extension
    // is matched in either case, that the names are sorted within each extension, and that d.ogg
    // and readme.txt are left out.
    writeSongs(music(), {"b.mp3", "a.mp3", "c.wav", "d.ogg", "e.wma", "readme.txt", "B.MP3"});
    setMusicList({"c.wav", "a.mp3"});
    auto dialog = open();

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Sounds"));
    EXPECT_EQ(dialog->lblLeft->text(), QStringLiteral("Available Sounds:"));
    EXPECT_EQ(dialog->lblRight->text(), QStringLiteral("Play sounds in this order:"));
    EXPECT_EQ(dialog->cmdFromLeft->text(), QStringLiteral(">"));
    EXPECT_EQ(dialog->cmdFromRight->text(), QStringLiteral("<"));
    EXPECT_EQ(dialog->cmdClear->text(), QStringLiteral("<<"));
    EXPECT_EQ(dialog->cmdUp->toolTip(), QStringLiteral("Move the sound up in the order"));
    EXPECT_EQ(dialog->cmdDown->toolTip(), QStringLiteral("Move the sound down in the order"));
    EXPECT_EQ(dialog->cmdPlay->text(), QStringLiteral("&Play"));
    EXPECT_EQ(dialog->cmdPlay->toolTip(), QStringLiteral("Play the selected sound"));
    EXPECT_EQ(dialog->cmdBrowse->text(), QStringLiteral("&Browse"));
    EXPECT_EQ(dialog->cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog->cmdCancel->text(), QStringLiteral("Cancel"));

    EXPECT_EQ(dialog->lblDir->text(), music());
    EXPECT_EQ(lines(dialog->lstLeft), (QStringList{"a.mp3 ", "B.MP3 ", "b.mp3 ", "c.wav ", "e.wma "}))
        << "mp3, then wav, then wma; never ogg";
    EXPECT_EQ(dialog->lstLeft->currentRow(), 0);
    EXPECT_EQ(lines(dialog->lstRight), (QStringList{"c.wav ", "a.mp3 ", ""}));
    // Each song's line carries the number of its record. The end line has none, so two songs give
    // two numbers although the list has three lines.
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{1, 2}));
    EXPECT_EQ(dialog->lstRight->currentRow(), 0);
    EXPECT_EQ(workingPaths(*dialog), songs({"c.wav", "a.mp3"}));
}

TEST_F(MusicDialogTest, WithoutAFolderTheProgramsSoundsFolderIsMadeAndListed)
{
    const QString sounds = programFolder() + QStringLiteral("/Sounds");
    for (const QString& setting : {QString(), QStringLiteral("   ")}) {
        // Without this the second round would find the folder made by the first and would not show
        // that a setting of blanks creates it too.
        QDir(sounds).removeRecursively();
        settings.SoundDirectory = setting;
        auto dialog = open();

        // The setting is filled in by opening the dialog; OK has not been pressed.
        EXPECT_EQ(settings.SoundDirectory, sounds);
        EXPECT_TRUE(QFileInfo(sounds).isDir());
        EXPECT_EQ(dialog->lblDir->text(), sounds);
        EXPECT_EQ(dialog->lstLeft->count(), 0);
        EXPECT_EQ(dialog->lstLeft->currentRow(), -1);
        EXPECT_EQ(lines(dialog->lstRight), QStringList{""}) << "only the end line";
        EXPECT_TRUE(dialog->lstRight->endSlotSelected());

        // With nothing to choose, ">" and Play do nothing.
        click(dialog->cmdFromLeft);
        click(dialog->cmdPlay);
        EXPECT_EQ(lines(dialog->lstRight), QStringList{""});
        EXPECT_TRUE(device.requests.isEmpty());
        dialog->close();
    }

    // A Sounds folder that is already there is listed as it is.
    writeSongs(sounds, {"bundled.wav"});
    settings.SoundDirectory.clear();
    auto dialog = open();
    EXPECT_EQ(lines(dialog->lstLeft), QStringList{"bundled.wav "});
}

TEST_F(MusicDialogTest, AddingAppendsAtTheEndLineAndInsertsAboveASelectedSong)
{
    writeSongs(music(), {"a.mp3", "b.mp3", "c.wav"});
    setMusicList({});
    auto dialog = open();
    ASSERT_TRUE(dialog->lstRight->endSlotSelected());

    // With the end line selected each song is put before it and the end line stays selected, so
    // three adds in a row keep their order.
    for (int row : {0, 1, 2})
        add(*dialog, row);
    EXPECT_EQ(lines(dialog->lstRight), (QStringList{"a.mp3 ", "b.mp3 ", "c.wav ", ""}));
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(dialog->lstRight->endSlotSelected()) << "further adds append";

    // The second song selected: the new song goes above it and is selected.
    clickRow(dialog->lstRight, 1);
    add(*dialog, 2);
    EXPECT_EQ(lines(dialog->lstRight), (QStringList{"a.mp3 ", "c.wav ", "b.mp3 ", "c.wav ", ""}));
    // A new song always takes the next free record, wherever its line goes: c.wav becomes record 4
    // and its number is put in the second place, turning {1, 2, 3} into {1, 4, 2, 3}.
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{1, 4, 2, 3}));
    EXPECT_EQ(dialog->lstRight->currentRow(), 1);
    // A double click adds too, above the selected line.
    clickRow(dialog->lstLeft, 0, true);
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{1, 5, 4, 2, 3}));
    EXPECT_EQ(workingPaths(*dialog), songs({"a.mp3", "b.mp3", "c.wav", "c.wav", "a.mp3"}));
    // The new record itself is not marked as looped; the check after OK shows that the mark is set
    // when the list goes into the settings.
    EXPECT_FALSE(dialog->workingList().records[5].SoundLoop);

    click(dialog->cmdOK);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // OK writes the songs in the order shown. Records a, b, c, c, a read through {1, 5, 4, 2, 3}
    // give a, a, c, b, c.
    EXPECT_EQ(musicList(settings), songs({"a.mp3", "a.mp3", "c.wav", "b.mp3", "c.wav"}));
    EXPECT_TRUE(allLooped(settings));
    EXPECT_EQ(musicList(storedSettings()), musicList(settings)) << "OK saved the settings";
}

TEST_F(MusicDialogTest, RemovingTheMiddleSongKeepsTheOthersInOrder)
{
    writeSongs(music(), {"a.mp3", "b.mp3", "c.mp3"});
    setMusicList({"a.mp3", "b.mp3", "c.mp3"});
    // Starts from the opposite of what OK should leave: the songs are not looped, and the empty
    // entries from 4 on are. Both must be changed for the checks at the end to pass.
    for (auto& entry : settings.SoundList)
        entry.SoundLoop = false;
    for (int n = 4; n <= kMusicListSize; ++n)
        settings.SoundList[static_cast<std::size_t>(n)] = {QString(), true};
    auto dialog = open();

    clickRow(dialog->lstRight, 1);
    click(dialog->cmdFromRight);
    EXPECT_EQ(lines(dialog->lstRight), (QStringList{"a.mp3 ", "c.mp3 ", ""}));
    // Removing record 2 from {1, 2, 3} leaves {1, 3}; the records close the gap, so each number
    // above 2 drops by one and the order becomes {1, 2}.
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{1, 2})) << "c's record moved down";
    EXPECT_EQ(workingPaths(*dialog), songs({"a.mp3", "c.mp3"}));
    EXPECT_EQ(dialog->lstRight->currentRow(), 1) << "the line now at the same place";

    click(dialog->cmdOK);
    EXPECT_EQ(musicList(settings), songs({"a.mp3", "c.mp3"}));
    EXPECT_TRUE(settings.SoundList[1].SoundLoop);
    EXPECT_TRUE(settings.SoundList[2].SoundLoop);
    // Entry 3 held c.mp3 before, so this also shows that a shorter list leaves no old song behind
    // its last one.
    for (int n = 3; n <= kMusicListSize; ++n) {
        EXPECT_TRUE(settings.SoundList[static_cast<std::size_t>(n)].SoundFile.isEmpty()) << n;
        EXPECT_FALSE(settings.SoundList[static_cast<std::size_t>(n)].SoundLoop) << n;
    }
}

TEST_F(MusicDialogTest, MovingSongsKeepsTheirRecordsAndRemovalFollowsTheRecords)
{
    writeSongs(music(), {"a.mp3", "b.mp3", "c.mp3"});
    setMusicList({"a.mp3", "b.mp3", "c.mp3"});
    auto dialog = open();
    OrderListWidget* order = dialog->lstRight;

    clickRow(order, 2);
    click(dialog->cmdUp);
    EXPECT_EQ(lines(order), (QStringList{"a.mp3 ", "c.mp3 ", "b.mp3 ", ""}));
    // Up swaps the numbers of two neighbouring lines, {1, 2, 3} to {1, 3, 2}, and the selection
    // moves along with the song.
    EXPECT_EQ(order->orderData(), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(order->currentRow(), 1);
    EXPECT_EQ(workingPaths(*dialog), songs({"a.mp3", "b.mp3", "c.mp3"})) << "moving changes no record";

    // Up on the first song, Down on the last, and all three on the end line
    // do nothing.
    clickRow(order, 0);
    click(dialog->cmdUp);
    clickRow(order, 2);
    click(dialog->cmdDown);
    clickRow(order, 3);
    click(dialog->cmdUp);
    click(dialog->cmdDown);
    click(dialog->cmdFromRight);
    EXPECT_EQ(order->orderData(), (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(order->endSlotSelected());

    clickRow(order, 0);
    click(dialog->cmdDown);
    EXPECT_EQ(order->orderData(), (std::vector<int>{3, 1, 2}));
    // A double click removes a: the records of b and c move down.
    clickRow(order, 1, true);
    EXPECT_EQ(lines(order), (QStringList{"c.mp3 ", "b.mp3 ", ""}));
    // From {3, 1, 2} the second line, record 1, is taken out, leaving {3, 2}. Both numbers drop by
    // one to {2, 1}, which still shows c before b. The click that precedes the double click must
    // not remove a line of its own.
    EXPECT_EQ(order->orderData(), (std::vector<int>{2, 1}));
    EXPECT_EQ(workingPaths(*dialog), songs({"b.mp3", "c.mp3"}));

    click(dialog->cmdOK);
    // Records b, c read through {2, 1} are stored as c, b.
    EXPECT_EQ(musicList(settings), songs({"c.mp3", "b.mp3"}));
}

TEST_F(MusicDialogTest, ClearEmptiesTheOrderAndTheWorkingList)
{
    writeSongs(music(), {"a.mp3", "b.mp3"});
    setMusicList({"a.mp3", "b.mp3"});
    auto dialog = open();

    click(dialog->cmdClear);
    EXPECT_EQ(lines(dialog->lstRight), QStringList{""});
    EXPECT_TRUE(dialog->lstRight->endSlotSelected());
    EXPECT_EQ(dialog->workingList().count, 0);
    add(*dialog, 1);
    // Numbering starts again at 1 after a clear, so no old record is left in front of the new
    // song.
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{1}));

    click(dialog->cmdOK);
    EXPECT_EQ(musicList(settings), songs({"b.mp3"}));
}

TEST_F(MusicDialogTest, TheOrderTakesSixtyThreeSongsButShowsSixtyFourFromTheSettings)
{
    writeSongs(music(), {"a.mp3", "b.mp3"});
    setMusicList({});
    {
        auto dialog = open();
        clickRow(dialog->lstLeft, 0);
        // The selection on the left stays where it is, so each press adds the same file again;
        // duplicates are allowed. The button is pressed directly, without simulating the mouse 63
        // times.
        for (int i = 0; i < 63; ++i)
            dialog->cmdFromLeft->click();
        ASSERT_EQ(dialog->lstRight->count(), 64) << "63 songs and the end line";
        click(dialog->cmdFromLeft);
        clickRow(dialog->lstLeft, 1, true);
        EXPECT_EQ(dialog->lstRight->count(), 64) << "neither > nor a double click adds a 64th";
        EXPECT_EQ(dialog->workingList().count, 63);
        click(dialog->cmdOK);
        EXPECT_EQ(musicList(settings).size(), 63);
    }

    QStringList sixtyFour;
    // Odd places get a.mp3 and even ones b.mp3, so a list that lost its first song can be told
    // from one that lost its last.
    for (int n = 1; n <= 64; ++n)
        sixtyFour << (n % 2 ? "a.mp3" : "b.mp3");
    setMusicList(sixtyFour);
    auto dialog = open();
    EXPECT_EQ(dialog->lstRight->count(), 65) << "all 64 songs and the end line";
    EXPECT_EQ(dialog->lstRight->orderData().back(), 64);
    // Row 64 is the end line, as the 64 songs fill rows 0 to 63. An add here would append, but it
    // is refused because the order is already over the limit for adding.
    clickRow(dialog->lstRight, 64);
    add(*dialog, 0);
    EXPECT_EQ(dialog->lstRight->count(), 65);
    // Removing one makes no room: the order holds 63 songs at most.
    clickRow(dialog->lstRight, 0);
    click(dialog->cmdFromRight);
    add(*dialog, 0);
    // 64 songs less one are 63, which is already the limit, so the add changes nothing: 63 songs
    // and the end line make 64 lines.
    EXPECT_EQ(dialog->lstRight->count(), 64);
    EXPECT_EQ(dialog->workingList().count, 63);
    click(dialog->cmdOK);
    // Songs 2 to 64 remain, now beginning with b.mp3.
    EXPECT_EQ(musicList(settings), songs(sixtyFour.mid(1)));
}

TEST_F(MusicDialogTest, AFolderTypedWithATrailingSeparatorAndSpacesIsListedAndStoredWithout)
{
    writeSongs(music(), {"a.mp3"});
    setMusicList({});
    // The separator is followed by blanks, so it becomes the last character only once the blanks
    // are gone; both have to be removed, in that order.
    settings.SoundDirectory = QStringLiteral("  ") + music() + QStringLiteral("/  ");
    auto dialog = open();

    EXPECT_EQ(dialog->listedFolder(), music());
    EXPECT_EQ(dialog->lblDir->text(), music());
    EXPECT_EQ(lines(dialog->lstLeft), QStringList{"a.mp3 "});
    add(*dialog, 0);
    EXPECT_EQ(dialog->workingList().records[1].SoundFile, song("a.mp3")) << "one separator between";
    click(dialog->cmdOK);
    EXPECT_EQ(settings.SoundDirectory, music());
    EXPECT_EQ(storedSettings().SoundDirectory, music());
    EXPECT_EQ(musicList(settings), songs({"a.mp3"}));
}

TEST_F(MusicDialogTest, PlayPreviewsTheSelectedFileOnce)
{
    writeSongs(music(), {"a.mp3", "c.wav", "e.wma"});
    setMusicList({});
    auto dialog = open();

    // No line is clicked first: the dialog opens with the first file selected, and that is the one
    // played.
    click(dialog->cmdPlay);
    // Only the requests with "mci " are compared, so others the device may have noted do not
    // matter here.
    EXPECT_EQ(device.requests.filter(QStringLiteral("mci ")),
              (QStringList{QStringLiteral("mci open \"%1\"").arg(song("a.mp3")),
                           QStringLiteral("mci play \"%1\"").arg(song("a.mp3"))}));
    EXPECT_TRUE(sound.state.SoundPlaying);

    // Leaves only the requests of the second preview, so the close found below belongs to it.
    device.requests.clear();
    clickRow(dialog->lstLeft, 1);
    click(dialog->cmdPlay);
    // The wav goes out by another call than the mp3. As it must be the last request, the close of
    // the earlier song has to come before it.
    EXPECT_EQ(device.requests.last(), QStringLiteral("PlaySoundA(\"%1\", 1)").arg(song("c.wav")))
        << "asynchronous, not looped";
    EXPECT_TRUE(device.requests.contains(QStringLiteral("mci close \"%1\"").arg(song("a.mp3"))))
        << "the song before is stopped";
    EXPECT_EQ(lines(dialog->lstRight), QStringList{""}) << "a preview adds nothing";
}

TEST_F(MusicDialogTest, OkStoresCancelAndEscapeStopTheSongAndTheCloseBoxLetsItPlay)
{
    writeSongs(music(), {"a.mp3", "b.mp3"});
    ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("Other")));
    writeSongs(m_root.filePath(QStringLiteral("Other")), {"z.mp3"});
    setMusicList({"b.mp3"});

    // One row for each way out of the dialog. stores says whether list, folder and store file
    // change; stopsThePreview says whether the song being played is closed. The close box differs
    // from Cancel only in the second.
    const struct
    {
        const char* what;
        std::function<void(frmSounds&)> closeIt;
        bool stores;
        bool stopsThePreview;
    } ways[] = {
        {"OK", [](frmSounds& d) { click(d.cmdOK); }, true, true},
        {"Cancel", [](frmSounds& d) { click(d.cmdCancel); }, false, true},
        {"Escape", [](frmSounds& d) { QTest::keyClick(d.lstLeft, Qt::Key_Escape); }, false, true},
        {"close box", [](frmSounds& d) { d.close(); }, false, false},
    };
    for (const auto& way : ways) {
        // The rounds share the fixture, so settings, store file and noted requests are put back
        // first. With the store file removed, its existence afterwards shows whether this round
        // saved anything.
        setMusicList({"b.mp3"});
        settings.SoundDirectory = music();
        QFile::remove(registry.storeFile());
        device.requests.clear();
        auto dialog = open();

        // The order opens with b.mp3 selected, so a.mp3 goes above it. This gives the list a, b
        // that only OK may store.
        add(*dialog, 0);
        click(dialog->cmdPlay);
        ASSERT_TRUE(sound.state.SoundPlaying);
        // Another folder shown through the picker.
        onPicker([this](frmDirPicker& picker) {
            ASSERT_TRUE(picker.lstDir->setFolder(m_root.filePath(QStringLiteral("Other"))));
            picker.cmdOK->click();
        });
        click(dialog->cmdBrowse);
        ASSERT_EQ(dialog->listedFolder(), m_root.filePath(QStringLiteral("Other")));
        way.closeIt(*dialog);

        EXPECT_FALSE(dialog->isVisible()) << way.what;
        EXPECT_EQ(dialog->result(), way.stores ? QDialog::Accepted : QDialog::Rejected) << way.what;
        EXPECT_EQ(musicList(settings),
                  songs(way.stores ? QStringList{"a.mp3", "b.mp3"} : QStringList{"b.mp3"}))
            << way.what;
        EXPECT_EQ(settings.SoundDirectory, way.stores ? m_root.filePath(QStringLiteral("Other")) : music())
            << way.what;
        EXPECT_EQ(QFileInfo::exists(registry.storeFile()), way.stores) << way.what;
        EXPECT_EQ(sound.state.SoundPlaying, !way.stopsThePreview) << way.what;
        EXPECT_EQ(device.requests.contains(QStringLiteral("mci close \"%1\"").arg(song("a.mp3"))),
                  way.stopsThePreview)
            << way.what;
        // The close box leaves the song playing, and the sound state is shared by the rounds, so
        // it is stopped here before the next one begins.
        StopSound(sound);
    }
}

TEST_F(MusicDialogTest, BrowseOpensThePickerOnTheListedFolderAndACancelledPickerChangesNothing)
{
    writeSongs(music(), {"a.mp3"});
    setMusicList({});
    auto dialog = open();

    QString pickerStart;
    onPicker([&](frmDirPicker& picker) {
        // Read while the picker is open, before anything is changed in it, so this is the folder
        // it was started on.
        pickerStart = picker.lstDir->folder();
        click(picker.cmdCancel);
    });
    click(dialog->cmdBrowse);
    EXPECT_EQ(pickerStart, music());
    EXPECT_EQ(GetPickedDirectory(sound), QString()) << "Cancel hands back nothing";
    EXPECT_EQ(dialog->listedFolder(), music());
    EXPECT_EQ(lines(dialog->lstLeft), QStringList{"a.mp3 "});

    // Closed by its frame, the picker hands back the folder it was given:
    // the same folder is listed again, with what came into it meanwhile.
    onPicker([this](frmDirPicker& picker) {
        // Written after the dialog has listed the folder, so the new name can only show up if the
        // folder is read again.
        writeSongs(music(), {"new.wav"});
        picker.close();
    });
    click(dialog->cmdBrowse);
    EXPECT_EQ(dialog->listedFolder(), music());
    EXPECT_EQ(lines(dialog->lstLeft), (QStringList{"a.mp3 ", "new.wav "}));

    click(dialog->cmdCancel);
    EXPECT_EQ(settings.SoundDirectory, music());
}

TEST_F(MusicDialogTest, FilesThatAreNoSongsAreListedAndHandledWithoutLoss)
{
    // The real sound output (without a sound card), so that the decoders
    // meet every file.
    SdlSoundDevice sdl;
    // Wraps the real device, so the requests can be checked while the files still reach the
    // decoders. The contexts below are built anew on it, since the fixture's own use a device that
    // only records.
    RecordingSoundDevice recording(&sdl);
    SoundContext realSound{settings, recording, clock, programFolder(), [] {}, {}, {}};
    DialogContext realContext{settingsContext,           lang, Stretches, realSound, messages,
                              [] { return int16_t{0}; }, {},   {}};

    ASSERT_TRUE(WriteFileBytes(song("notes.mp3"), "These are notes, not music.\n"));
    ASSERT_TRUE(WriteFileBytes(song("empty.mp3"), QByteArray()));
    ASSERT_TRUE(WriteFileBytes(song("two\nlines.mp3"), "ID3"));
    {
        QFile huge(song("huge.wav"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // 2 * 1024 * 1024 * 1024 is 2147483648, one more than a signed 32-bit number can hold. The
        // qint64 keeps the product itself from overflowing.
        ASSERT_TRUE(huge.resize(qint64(2) * 1024 * 1024 * 1024)) << "a sparse file of 2 GB";
    }
    // The byte e9 followed by a dot is not valid UTF-8, so no QString can carry this name and the
    // file is made with the system call instead. The array must outlive the guard below, which
    // keeps a pointer into it and unlinks the file even when an ASSERT ends the test early.
    const QByteArray latin1Name = QFile::encodeName(music()) + "/caf\xe9.mp3";
    const int fd = ::open(latin1Name.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // Qt cannot name the file to remove it with the rest of the folder.
    const std::unique_ptr<const char, int (*)(const char*)> removeLatin1(latin1Name.constData(), ::unlink);
    setMusicList({});
    auto dialog = open(realContext);

    const QString replacement(QChar::ReplacementCharacter);
    // Two names show the replacement character for different reasons. The line break is replaced
    // only in the text shown, and the file keeps its full path; the other name has lost its byte
    // for good.
    ASSERT_EQ(lines(dialog->lstLeft), (QStringList{"caf" + replacement + ".mp3 ", "empty.mp3 ", "notes.mp3 ",
                                                   "two" + replacement + "lines.mp3 ", "huge.wav "}));

    // The name that lost its bytes can be neither played nor added: a
    // message says why.
    clickRow(dialog->lstLeft, 0);
    click(dialog->cmdPlay);
    click(dialog->cmdFromLeft);
    // Play and ">" each give one message. ASSERT stops the test here because the entries are read
    // by index below.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Kelvara"));
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("The name of the sound file \"caf")))
        << messages.shown()[0].text.toStdString();
    EXPECT_TRUE(recording.requests.isEmpty());
    EXPECT_EQ(lines(dialog->lstRight), QStringList{""});

    // The others play (nothing is heard from what is no song) and are
    // added; the dialog goes on working.
    for (int row = 1; row < 5; ++row) {
        clickRow(dialog->lstLeft, row);
        click(dialog->cmdPlay);
        click(dialog->cmdFromLeft);
    }
    // Still the two from before, so none of the other four files caused a message.
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(lines(dialog->lstRight),
              (QStringList{"empty.mp3 ", "notes.mp3 ", "two" + replacement + "lines.mp3 ", "huge.wav ", ""}));
    click(dialog->cmdOK);

    // The expected path has the real line break, not the character shown in the list, and it must
    // survive both the settings and the store.
    const QStringList kept = songs({"empty.mp3", "notes.mp3", "two\nlines.mp3", "huge.wav"});
    EXPECT_EQ(musicList(settings), kept);
    EXPECT_EQ(musicList(storedSettings()), kept) << "every name comes back from the store whole";
}
