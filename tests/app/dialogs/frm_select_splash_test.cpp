/*
 * Tests the dialog that chooses which pictures appear as messages and in what order. Pictures are
 * known by their one-based position in the sorted list of hints and birds; the left list offers
 * them, the right list holds the order, and OK writes the order and the filter to the settings and
 * the store. The tests prepare files and settings, open the dialog, click through it and compare
 * the settings, the store read afresh, the recorded sound requests and the noted messages. A
 * picture added on disk shifts the numbers, and several tests rely on that.
 */
#include "MessageDialogFixture.h"
#include "OrderListWidget.h"
#include "PicturePreview.h"
#include "SettingsPersistence.h"
#include "frmSelectSplash.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// Two hint pictures and two birds with their songs and previews, and an
// owl without a song: listed they are 1 Robin.jpg, 2 SPLASH01.DAT,
// 3 SPLASH02.DAT, 4 blackbird.jpg.
class SelectSplashTest : public MessageDialogFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first: it creates the folders that the pictures below are written to
        // and loads the texts.
        MessageDialogFixture::SetUp();
        writeBitmap(inProgram("SPLASH01.DAT"), {160, 120}, Qt::darkBlue);
        writeBitmap(inProgram("SPLASH02.DAT"), {160, 120}, Qt::darkGreen);
        writeBitmap(inProgram("Splash.dat"), {160, 120}, Qt::black); // reserved: never a message
        writeBird("Robin", ".wav", {400, 200}, Qt::red);
        writeBird("blackbird", ".mp3", {200, 400}, Qt::darkGray);
        writeBird("Owl", QString());
        // The saved order is SPLASH02, then Robin; many expectations below start from it.
        order({3, 1});
    }

    void order(std::vector<int16_t> images)
    {
        // The sequence counts from one and slot 0 stays unused: order({3, 1}) sets slot 1 to 3,
        // slot 2 to 1 and the count to 2. Clearing it first keeps entries of a longer, earlier
        // order from staying behind.
        settings.SplashSequence.fill(0);
        for (std::size_t i = 0; i < images.size(); ++i)
            settings.SplashSequence[i + 1] = images[i];
        settings.SplashSequenceCount = static_cast<int16_t>(images.size());
    }
    static std::vector<int> stored(const Settings& s)
    {
        // Takes slots 1 up to the count and widens them to int, so that they compare directly with
        // the lists' data. Slots behind the count are left out and are checked separately where
        // they matter.
        return {s.SplashSequence.begin() + 1, s.SplashSequence.begin() + 1 + s.SplashSequenceCount};
    }

    std::unique_ptr<frmSelectSplash> open()
    {
        // The dialog takes the filter and the order from the settings when it is built, so a test
        // changes them before this call. hasImages() must hold, so at least one picture has to
        // pass the filter.
        auto dialog = std::make_unique<frmSelectSplash>(context);
        EXPECT_TRUE(dialog->hasImages());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void clickPreview(frmSelectSplash& dialog)
    {
        QTest::mouseClick(dialog.preview(), Qt::LeftButton, {}, dialog.imgPreview->geometry().center());
    }

    // The settings as the next start of kelvara reads them from the store.
    Settings storedSettings()
    {
        // Everything is loaded into fresh settings through a new store on the same file. A value
        // that was changed in memory but not saved would therefore be missing here.
        Settings again;
        RegistryStore store(registry.storeFile());
        SettingsContext storedContext{again, store, programFolder()};
        LoadRegistrySettings(storedContext, {});
        return again;
    }
};

} // namespace

TEST_F(SelectSplashTest, OpensWithThePicturesTheSavedOrderAndThePreviewOfTheFirst)
{
    auto dialog = open();

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Messages"));
    EXPECT_EQ(dialog->optShow[0]->text(), QStringLiteral("Show All"));
    EXPECT_EQ(dialog->optShow[1]->text(), QStringLiteral("Show Vozi Hints"));
    EXPECT_EQ(dialog->optShow[2]->text(), QStringLiteral("Show Bird Songs"));
    for (QRadioButton* option : dialog->optShow)
        EXPECT_EQ(option->parentWidget(), dialog->Frame2);
    EXPECT_EQ(dialog->lblLeft->text(), QStringLiteral("Available Images:"));
    EXPECT_EQ(dialog->lblRight->text(), QStringLiteral("Show images in this order:"));
    EXPECT_EQ(dialog->cmdReset->text(), QStringLiteral("&Reset to Defaults"));
    EXPECT_EQ(dialog->cmdPlay->text(), QStringLiteral("&Play"));
    EXPECT_EQ(dialog->cmdPlay->toolTip(), QStringLiteral("Play the song of the selected bird"));
    EXPECT_EQ(dialog->cmdUp->arrowType(), Qt::UpArrow);
    EXPECT_EQ(dialog->cmdDown->arrowType(), Qt::DownArrow);
    EXPECT_EQ(dialog->cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog->cmdCancel->text(), QStringLiteral("Cancel"));

    // The owl has no song and the reserved bitmap is no message.
    EXPECT_EQ(dialog->imageNames(),
              (QStringList{"Robin.jpg", "SPLASH01.DAT", "SPLASH02.DAT", "blackbird.jpg"}));
    // No test has touched the filter yet, so this is the choice that fresh settings lead to.
    EXPECT_TRUE(dialog->optShow[0]->isChecked());
    EXPECT_EQ(textsOf(dialog->lstLeft), (QStringList{"Robin ", "SPLASH01 ", "SPLASH02 ", "blackbird "}));
    EXPECT_EQ(dataOf(dialog->lstLeft), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(textsOf(dialog->lstRight), (QStringList{"SPLASH02 ", "Robin ", ""}))
        << "the order and its end slot";
    // The list has three rows but the order two numbers: the empty end slot is a place to insert
    // at and not an entry.
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{3, 1}));
    EXPECT_EQ(dialog->lstRight->currentRow(), 0);
    EXPECT_EQ(dialog->lstLeft->currentRow(), 0);

    // The first available picture is on show: Robin's preview, and a bird
    // can be played.
    ASSERT_TRUE(dialog->preview()->isShowing());
    // The preview comes from Robin's bitmap, which keeps its colour exactly, so the pixel can be
    // compared without tolerance.
    EXPECT_EQ(dialog->imgPreview->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(dialog->cmdPlay->isEnabled());
}

TEST_F(SelectSplashTest, TheFilterSwitchesTheAvailableListAndResetOrdersWhatItShows)
{
    // Show All is already chosen when the dialog opens. It comes last, so that clicking it is a
    // real change of the filter.
    struct Case
    {
        int option;
        QStringList shown;
        std::vector<int> numbers;
        bool playable; // the first picture shown is a bird
    } cases[] = {
        {1, {"SPLASH01 ", "SPLASH02 "}, {2, 3}, false},
        {2, {"Robin ", "blackbird "}, {1, 4}, true},
        {0, {"Robin ", "SPLASH01 ", "SPLASH02 ", "blackbird "}, {1, 2, 3, 4}, true},
    };
    auto dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        click(dialog->optShow[static_cast<std::size_t>(c.option)]);
        EXPECT_EQ(dialog->filterOption(), c.option);
        EXPECT_EQ(textsOf(dialog->lstLeft), c.shown);
        EXPECT_EQ(dataOf(dialog->lstLeft), c.numbers) << "the numbers stay those of the whole list";
        EXPECT_EQ(dialog->lstLeft->currentRow(), 0);
        EXPECT_TRUE(dialog->preview()->isShowing());
        EXPECT_EQ(dialog->cmdPlay->isEnabled(), c.playable);
        // The filter narrows the left list alone; an entry of the order stays even when its
        // picture is no longer offered on the left.
        EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{3, 1})) << "the order stays";

        click(dialog->cmdReset);
        // Reset takes over what the left list shows, not all pictures: with the birds chosen the
        // order becomes 1, 4.
        EXPECT_EQ(dialog->lstRight->orderData(), c.numbers);
        EXPECT_EQ(dialog->lstRight->currentRow(), 0);
        // One dialog serves all cases, so the order is put back for the check in the next round.
        dialog->lstRight->resetTo({{QStringLiteral("SPLASH02 "), 3}, {QStringLiteral("Robin "), 1}});
    }
    // Reset was clicked three times by now, yet the settings still hold the order from SetUp.
    EXPECT_EQ(stored(settings), (std::vector<int>{3, 1})) << "nothing is stored before OK";
}

TEST_F(SelectSplashTest, AStoredFilterIsSelectedAndOneOutOfRangeSelectsNone)
{
    // Filter 1 leaves the two hints. They keep their numbers 2 and 3 from the whole list.
    settings.ShowMessagesFilter = 1;
    {
        auto dialog = open();
        EXPECT_TRUE(dialog->optShow[1]->isChecked());
        EXPECT_EQ(dataOf(dialog->lstLeft), (std::vector<int>{2, 3}));
        EXPECT_FALSE(dialog->cmdPlay->isEnabled()) << "a hint has no song";
    }
    settings.ShowMessagesFilter = 7;
    auto dialog = open();
    // There is no option for 7, so none is checked and the filter reads -1, which shows the whole
    // list.
    EXPECT_EQ(dialog->filterOption(), -1);
    EXPECT_EQ(dataOf(dialog->lstLeft), (std::vector<int>{1, 2, 3, 4})) << "no option shows every picture";
    click(dialog->cmdOK);
    // OK turns the missing choice into 0; neither the 7 nor the -1 reaches the settings.
    EXPECT_EQ(settings.ShowMessagesFilter, 0);
}

TEST_F(SelectSplashTest, APictureAddedOnDiskRenumbersThePictures)
{
    // In the list of four these are SPLASH01 and SPLASH02.
    order({2, 3});
    {
        auto dialog = open();
        EXPECT_EQ(textsOf(dialog->lstRight), (QStringList{"SPLASH01 ", "SPLASH02 ", ""}));
    }
    // Apple sorts before Robin and moves the others up by one. Number 2 now means Robin and number
    // 3 SPLASH01, so the unchanged order shows different pictures.
    writeBird("Apple", ".wav");
    auto dialog = open();
    EXPECT_EQ(textsOf(dialog->lstLeft),
              (QStringList{"Apple ", "Robin ", "SPLASH01 ", "SPLASH02 ", "blackbird "}));
    EXPECT_EQ(dataOf(dialog->lstLeft), (std::vector<int>{1, 2, 3, 4, 5}));
    // The stored numbers now name other pictures.
    EXPECT_EQ(textsOf(dialog->lstRight), (QStringList{"Robin ", "SPLASH01 ", ""}));

    click(dialog->cmdReset);
    click(dialog->cmdOK);
    EXPECT_EQ(stored(settings), (std::vector<int>{1, 2, 3, 4, 5}));
    // Stored with the count it was numbered against, the order is still
    // there at the next start.
    EXPECT_EQ(settings.NumSplashImagesOnDisk, 5);
    // Read back from the file, which shows that the order of five survives loading together with
    // its count.
    const Settings again = storedSettings();
    EXPECT_EQ(stored(again), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(SelectSplashTest, TheOrderTakesAtMost128PicturesAndTheSameOneTwice)
{
    auto dialog = open();
    OrderListWidget* right = dialog->lstRight;
    // Row 2 is the end slot of the two entries. New pictures go in at the selected slot, so it is
    // chosen first to make them append.
    clickRow(right, 2);
    clickRow(dialog->lstLeft, 3);
    click(dialog->cmdFromLeft);
    clickRow(dialog->lstLeft, 1, true);
    EXPECT_EQ(right->orderData(), (std::vector<int>{3, 1, 4, 2}))
        << "> and a double click append at the end slot";
    // Row 0 holds number 3, SPLASH02, so 1, 4, 2 remain.
    clickRow(right, 0, true);
    EXPECT_EQ(right->orderData(), (std::vector<int>{1, 4, 2})) << "a double click on the order removes";

    // With three entries left the end slot is row 3. Robin is then chosen on the left as the
    // picture to repeat.
    clickRow(right, 3);
    clickRow(dialog->lstLeft, 0);
    // Three entries are there already, so 125 of the 130 clicks fill the order up to 128 and the
    // last five must have no effect.
    for (int i = 0; i < 130; ++i)
        dialog->cmdFromLeft->click();
    ASSERT_EQ(right->orderData().size(), 128u);
    clickRow(dialog->lstLeft, 2, true);
    EXPECT_EQ(right->orderData().size(), 128u) << "neither > nor a double click adds a 129th";

    click(dialog->cmdOK);
    EXPECT_EQ(settings.SplashSequenceCount, 128);
    // The saved order starts with 1, 4, 2 from the steps above; from slot 4 on it is Robin alone.
    EXPECT_EQ(settings.SplashSequence[1], 1);
    EXPECT_EQ(settings.SplashSequence[4], 1) << "Robin again and again";
    EXPECT_EQ(settings.SplashSequence[128], 1);
    // The last slot must reach the store too, under the name that ends in its number.
    EXPECT_EQ(storedNumber(QStringLiteral("SplashSequence128")), 1);
}

TEST_F(SelectSplashTest, OkStoresTheOrderAndFilterSavesAndUnloadsTheEndOfBreakWindow)
{
    auto dialog = open();
    // Moving the first entry down turns 3, 1 into 1, 3.
    clickRow(dialog->lstRight, 0);
    click(dialog->cmdDown);
    // With the birds alone on the left, row 1 is blackbird, number 4. Added at the end slot it
    // makes the order 1, 3, 4.
    click(dialog->optShow[2]);
    clickRow(dialog->lstRight, 2);
    clickRow(dialog->lstLeft, 1);
    click(dialog->cmdFromLeft);
    click(dialog->cmdOK);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(stored(settings), (std::vector<int>{1, 3, 4}));
    // The slot behind the last entry is zero, so no stale number follows the order.
    EXPECT_EQ(settings.SplashSequence[4], 0);
    EXPECT_EQ(settings.ShowMessagesFilter, 2);
    // The context's callback counts the calls, so this shows that OK asked for the window to be
    // unloaded exactly once.
    EXPECT_EQ(doneWindowUnloads, 1);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(storedNumber(QStringLiteral("ShowMessagesFilter")), 2);
    EXPECT_EQ(storedNumber(QStringLiteral("SplashSequence3")), 4);
    // storedNumber returns -1 for a missing value, so 0 proves that the unused slot was written as
    // well.
    EXPECT_EQ(storedNumber(QStringLiteral("SplashSequence4")), 0);
    const Settings again = storedSettings();
    EXPECT_EQ(stored(again), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(again.ShowMessagesFilter, 2);
}

TEST_F(SelectSplashTest, AnEmptyOrderStaysEmpty)
{
    settings.ShowMessages = true;
    settings.CurrentImageSeq = 2;
    auto dialog = open();
    clickRow(dialog->lstRight, 0);
    // The second click needs no new selection: once SPLASH02 is removed, Robin takes its row.
    // After that only the end slot is left, and it is selected.
    click(dialog->cmdFromRight);
    click(dialog->cmdFromRight);
    ASSERT_TRUE(dialog->lstRight->endSlotSelected());
    click(dialog->cmdOK);

    EXPECT_EQ(settings.SplashSequenceCount, 0);
    EXPECT_EQ(settings.SplashSequence[1], 0);
    // The store holds an explicit 0 here. A missing value would read as -1.
    EXPECT_EQ(storedNumber(QStringLiteral("SplashSequence1")), 0);
    EXPECT_EQ(doneWindowUnloads, 1);
}

TEST_F(SelectSplashTest, CancelEscapeAndTheCloseBoxStoreNothing)
{
    settings.ShowMessagesFilter = 0;
    const std::vector<std::pair<const char*, std::function<void(frmSelectSplash&)>>> ways = {
        {"Cancel", [](frmSelectSplash& d) { click(d.cmdCancel); }},
        {"Escape", [](frmSelectSplash& d) { QTest::keyClick(d.lstLeft, Qt::Key_Escape); }},
        {"close box", [](frmSelectSplash& d) { d.close(); }},
    };
    for (const auto& [what, closeIt] : ways) {
        auto dialog = open();
        // Filter and order are both changed first, so there is something to lose: stored by
        // mistake, they would be filter 1 and the order 2, 3.
        click(dialog->optShow[1]);
        click(dialog->cmdReset);
        closeIt(*dialog);
        EXPECT_FALSE(dialog->isVisible()) << what;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << what;
    }
    EXPECT_EQ(stored(settings), (std::vector<int>{3, 1}));
    EXPECT_EQ(settings.ShowMessagesFilter, 0);
    EXPECT_EQ(doneWindowUnloads, 0);
    // The file does not even exist, so nothing was saved in any of the three ways.
    EXPECT_FALSE(QFileInfo::exists(registry.storeFile()));
}

TEST_F(SelectSplashTest, PlayAndAClickOnThePreviewPlayOnlyABird)
{
    // The two times differ on purpose: 6 seconds would give 6000 ms, so the 7500 seen below can
    // only come from the length of the song.
    lastImageSeconds = 6;
    device.lengthReply = QStringLiteral("7500");
    struct Case
    {
        const char* what;
        std::function<void(frmSelectSplash&)> choose;
        bool byPreview;
        const char* song; // nullptr: no picture window
    } cases[] = {
        {"a bird of the left list", [](frmSelectSplash& d) { clickRow(d.lstLeft, 0); }, false, "Robin.wav"},
        {"its preview", [](frmSelectSplash& d) { clickRow(d.lstLeft, 0); }, true, "Robin.wav"},
        {"a bird of the order, Play enabled by the left list",
         [](frmSelectSplash& d) {
             // The bird on the left enables Play. The new entry goes in at the order's selected
             // first slot, so the click on row 0 then chooses blackbird and not SPLASH02.
             clickRow(d.lstLeft, 3);
             d.lstRight->addEntry({QStringLiteral("blackbird "), 4});
             clickRow(d.lstRight, 0);
         },
         false, "blackbird.mp3"},
        {"a hint of the left list", [](frmSelectSplash& d) { clickRow(d.lstLeft, 1); }, false, nullptr},
        {"a hint's preview", [](frmSelectSplash& d) { clickRow(d.lstLeft, 1); }, true, nullptr},
        {"a hint of the order after a bird",
         [](frmSelectSplash& d) {
             // Robin on the left enables Play, but the later click on the order counts: its row 0
             // is SPLASH02, a hint without a song.
             clickRow(d.lstLeft, 0);
             clickRow(d.lstRight, 0);
         },
         false, nullptr},
        {"the end slot after a bird",
         [](frmSelectSplash& d) {
             // Row 2 is the empty end slot, which names no picture, so there is nothing to play
             // although Play is enabled.
             clickRow(d.lstLeft, 0);
             clickRow(d.lstRight, 2);
         },
         false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = open();
        c.choose(*dialog);
        // Cleared after the choice, so that whatever is recorded from here on was caused by the
        // play step.
        device.requests.clear();
        const PictureWindow seen = pictureWindowOf([&] {
            // The handler is called directly because a mouse click on a disabled button would do
            // nothing. This way the handler itself has to turn a hint away.
            if (c.byPreview)
                clickPreview(*dialog);
            else
                dialog->cmdPlay_Click();
        });
        EXPECT_EQ(seen.shown, c.song != nullptr);
        if (!c.song) {
            // For a hint the device must not be asked for anything, not even for a length.
            EXPECT_TRUE(device.requests.isEmpty()) << device.requests.join('\n').toStdString();
            continue;
        }
        EXPECT_EQ(seen.song, inBirds(QLatin1String(c.song)));
        EXPECT_TRUE(seen.songStarted);
        // This is the size writeBird gives the JPEG by default. Robin's preview is 400 x 200 and
        // blackbird's 200 x 400, so neither can be mistaken for it.
        EXPECT_EQ(seen.size, QSize(90, 60)) << "the bird's picture at its own size";
        EXPECT_EQ(seen.interval, 7500) << "as long as the song";
        EXPECT_TRUE(dialog->isVisible()) << "the dialog is there again";
    }
}

TEST_F(SelectSplashTest, PlayIsEnabledForABirdOfTheLeftListOnly)
{
    auto dialog = open();
    // Rows 0 and 3 are the birds Robin and blackbird, rows 1 and 2 the hints.
    const std::pair<int, bool> rows[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const auto& [row, enabled] : rows) {
        clickRow(dialog->lstLeft, row);
        EXPECT_EQ(dialog->cmdPlay->isEnabled(), enabled) << row;
    }
    // A click on the order keeps the button as it was.
    clickRow(dialog->lstRight, 1);
    // Row 1 of the order is Robin, a bird. It leaves the button enabled here and disabled below,
    // so the state comes from the left list alone.
    EXPECT_TRUE(dialog->cmdPlay->isEnabled());
    clickRow(dialog->lstLeft, 1);
    clickRow(dialog->lstRight, 1);
    EXPECT_FALSE(dialog->cmdPlay->isEnabled());
}

TEST_F(SelectSplashTest, PreviewsAreFittedIntoTheBoxAndTheEndSlotShowsNone)
{
    auto dialog = open();
    const QRect box = dialog->preview()->box();
    // The places below are worked out for this size: 400 x 200 becomes 192 x 96 with 24 above it,
    // and 200 x 400 becomes 72 x 144 with 60 beside it.
    ASSERT_EQ(box.size(), QSize(192, 144));
    struct Case
    {
        // The cases point at lists of the dialog, which therefore has to be open before the table
        // is built.
        QListWidget* list;
        int row;
        QRect place; // empty: no preview
        QColor colour;
    } cases[] = {
        // 400 x 200: the box's width, half as high, centred vertically.
        {dialog->lstLeft, 0, {0, 24, 192, 96}, Qt::red},
        // 160 x 120 has the box's proportions and fills it.
        {dialog->lstLeft, 1, {0, 0, 192, 144}, Qt::darkBlue},
        // 200 x 400: the box's height, half as wide, centred across.
        {dialog->lstLeft, 3, {60, 0, 72, 144}, Qt::darkGray},
        {dialog->lstRight, 0, {0, 0, 192, 144}, Qt::darkGreen},
        {dialog->lstRight, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Row 0 of the order has been current since the dialog opened, so the preview has to
        // follow the click and not just a change of the current row.
        clickRow(c.list, c.row);
        EXPECT_EQ(dialog->preview()->isShowing(), !c.place.isEmpty());
        if (c.place.isEmpty())
            continue;
        // The places are given relative to the box and are moved to where the box lies in the
        // preview.
        EXPECT_EQ(dialog->imgPreview->geometry(), c.place.translated(box.topLeft()));
        EXPECT_EQ(dialog->imgPreview->pixmap().toImage().pixelColor(3, 3), c.colour);
    }
}

TEST_F(SelectSplashTest, BrokenPicturesLeaveThePreviewEmptyAndTheRestWorks)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // A proper picture, but in the wrong format for a hint. Its content does not matter, as it
        // must not be shown.
        QImage(160, 120, QImage::Format_RGB888).save(&buffer, "PNG");
    }
    // A hint that is no bitmap, a bird whose preview is cut short and one
    // whose preview is missing.
    ASSERT_TRUE(WriteFileBytes(inProgram("SPLASH03.DAT"), png));
    const QByteArray bitmap = ReadFileBytes(inBirds("Robin.bmp"));
    // A third of the file still has the bitmap's header but lacks most of the pixels that the
    // header promises.
    ASSERT_TRUE(WriteFileBytes(inBirds("Robin.bmp"), bitmap.left(bitmap.size() / 3)));
    ASSERT_TRUE(QFile::remove(inBirds("blackbird.bmp")));
    auto dialog = open();
    ASSERT_EQ(textsOf(dialog->lstLeft),
              (QStringList{"Robin ", "SPLASH01 ", "SPLASH02 ", "SPLASH03 ", "blackbird "}));

    for (int row : {0, 3, 4}) {
        // A good picture is shown before each broken one. Without it an empty preview could simply
        // be left over from the row before.
        clickRow(dialog->lstLeft, 1);
        ASSERT_TRUE(dialog->preview()->isShowing());
        clickRow(dialog->lstLeft, row);
        EXPECT_FALSE(dialog->preview()->isShowing()) << row;
    }
    // The bird without a preview still sings.
    const PictureWindow seen = pictureWindowOf([&] { click(dialog->cmdPlay); });
    EXPECT_TRUE(seen.shown);
    // The loop ended on row 4, so blackbird is still the chosen bird.
    EXPECT_EQ(seen.song, inBirds("blackbird.mp3"));
    clickRow(dialog->lstRight, 2);
    clickRow(dialog->lstLeft, 4);
    click(dialog->cmdFromLeft);
    click(dialog->cmdOK);
    // SPLASH03 sorts before blackbird and moves it from 4 to 5, while SPLASH02 and Robin keep 3
    // and 1.
    EXPECT_EQ(stored(settings), (std::vector<int>{3, 1, 5}));
}

TEST_F(SelectSplashTest, NoPictureToChooseFromSaysSoAndOpensNoDialog)
{
    // The cases change the same folders one after the other, so their order matters: the first
    // removes the birds, the second swaps the hints for one bird, and the third removes that bird
    // too. The reserved Splash.dat is there throughout and must not count as a picture.
    struct Case
    {
        const char* what;
        int16_t filter;
        std::function<void()> prepare;
    } cases[] = {
        {"the birds are asked for and there are none", 2, [this] { QDir(birdFolder()).removeRecursively(); }},
        {"the hints are asked for and there are none", 1,
         [this] {
             for (const char* name : {"SPLASH01.DAT", "SPLASH02.DAT"})
                 QFile::remove(inProgram(name));
             // The case before has removed the folder, and writeBird does not create it.
             QDir().mkpath(birdFolder());
             writeBird("Robin", ".wav");
         }},
        {"nothing at all", 0,
         [this] {
             QDir(birdFolder()).removeRecursively();
             for (const char* name : {"SPLASH01.DAT", "SPLASH02.DAT"})
                 QFile::remove(inProgram(name));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        settings.ShowMessagesFilter = c.filter;
        const std::size_t before = messages.shown().size();
        QWidget* modal = nullptr;
        // Closes a dialog that opens against expectation, since its modal loop would otherwise
        // hold up the test.
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            if (modal)
                modal->close();
        });
        EXPECT_FALSE(ShowMessageSelection(context, nullptr));
        // If no dialog ran a loop, the queued look is still waiting. It has to run before modal
        // goes out of scope, as it writes to it.
        QApplication::processEvents();
        EXPECT_EQ(modal, nullptr) << "no dialog stayed open";
        ASSERT_EQ(messages.shown().size(), before + 1);
        const DialogMessages::Message& message = messages.shown().back();
        EXPECT_EQ(message.icon, QMessageBox::Information);
        EXPECT_EQ(message.title, QStringLiteral("Kelvara"));
        EXPECT_EQ(message.text, QStringLiteral("No pictures were found to show."));
    }
    EXPECT_EQ(stored(settings), (std::vector<int>{3, 1}));
    EXPECT_FALSE(QFileInfo::exists(registry.storeFile()));
}

TEST_F(SelectSplashTest, OpenedModallyOkStoresAndCancelDoesNot)
{
    // Cancel comes first because it expects the order from SetUp, which the pass with OK replaces.
    for (bool ok : {false, true}) {
        // Queued beforehand, as ShowMessageSelection does not return until the dialog is closed.
        // Reset changes the order in both passes, so the button alone decides whether 1, 2, 3, 4
        // is stored.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmSelectSplash*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->cmdReset->click();
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        EXPECT_EQ(ShowMessageSelection(context, nullptr), ok);
        EXPECT_EQ(stored(settings), (ok ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{3, 1}));
    }
}
