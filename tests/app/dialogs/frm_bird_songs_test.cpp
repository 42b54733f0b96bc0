/*
 * Drives the bird song dialog as a user would and checks what it lists, previews and plays. The
 * tests write birds into the temporary song folder, open the dialog on the fixture's shared
 * context, act on its widgets and read the outcome from the dialog, the recorded device requests
 * or the noted messages. Playing opens a second, modal window, so those steps run inside the
 * fixture's helper, which inspects that window and closes it.
 */
#include "MessageDialogFixture.h"
#include "PicturePreview.h"
#include "frmBirdSongs.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <iterator>
#include <memory>

namespace {

class BirdSongsTest : public MessageDialogFixture
{
protected:
    // The birds must be on disk before this call, or hasBirds() fails. The dialog works on the
    // fixture's context and must be destroyed before it, so callers keep it in a local variable.
    std::unique_ptr<frmBirdSongs> open()
    {
        auto dialog = std::make_unique<frmBirdSongs>(context);
        EXPECT_TRUE(dialog->hasBirds());
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }
    static void clickPreview(frmBirdSongs& dialog)
    {
        // The centre of the label lies on the picture even where the fitting leaves empty bands in
        // the box.
        QTest::mouseClick(dialog.preview(), Qt::LeftButton, {}, dialog.imgPreview->geometry().center());
    }
};

} // namespace

TEST_F(BirdSongsTest, ListsTheBirdsWithASongSortedCapitalsFirst)
{
    // The colours differ, so one pixel of the preview tells which bird is shown. The sort goes by
    // character code: W (87) comes before Z (90) and both before a (97), whatever the order of
    // writing.
    writeBird("apple", ".wav", {160, 120}, Qt::green);
    writeBird("Zebra finch", ".mp3", {160, 120}, Qt::blue);
    writeBird("Wren", ".wma", {160, 120}, Qt::darkYellow);
    writeBird("Owl", QString());                                   // no song
    writeBitmap(inProgram("SPLASH01.DAT"), {160, 120}, Qt::black); // hints are no birds
    auto dialog = open();

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Bird Songs"));
    EXPECT_EQ(dialog->frameBird->title(), QStringLiteral("Select a Bird and Press Play"));
    EXPECT_EQ(dialog->lblInstructions->text(),
              QStringLiteral("To stop playing a bird song, click on the image of the bird"));
    EXPECT_EQ(dialog->cmdPlay->text(), QStringLiteral("&Play"));
    EXPECT_EQ(dialog->cmdPlay->toolTip(), QStringLiteral("Play the selected sound"));
    EXPECT_EQ(dialog->cmdClose->text(), QStringLiteral("Close"));
    EXPECT_EQ(dialog->lstBirds->parentWidget(), dialog->frameBird);
    EXPECT_TRUE(dialog->frameBird->isAncestorOf(dialog->imgPreview));

    EXPECT_EQ(dialog->birdNames(), (QStringList{"Wren.jpg", "Zebra finch.jpg", "apple.jpg"}));
    EXPECT_EQ(textsOf(dialog->lstBirds), (QStringList{"Wren ", "Zebra finch ", "apple "}));
    // The numbers are positions in birdNames() counted from one, so row 0 carries 1.
    EXPECT_EQ(dataOf(dialog->lstBirds), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(dialog->lstBirds->currentRow(), 0);
    ASSERT_TRUE(dialog->preview()->isShowing()) << "the first bird's preview";
    EXPECT_EQ(dialog->imgPreview->pixmap().toImage().pixelColor(3, 3), QColor(Qt::darkYellow));

    clickRow(dialog->lstBirds, 2);
    EXPECT_EQ(dialog->imgPreview->pixmap().toImage().pixelColor(3, 3), QColor(Qt::green));
    // Up moves from row 2, apple, to row 1, Zebra finch, whose bitmap is blue.
    QTest::keyClick(dialog->lstBirds, Qt::Key_Up);
    EXPECT_EQ(dialog->imgPreview->pixmap().toImage().pixelColor(3, 3), QColor(Qt::blue))
        << "a change of selection by the keys shows its preview too";
}

TEST_F(BirdSongsTest, PreviewsAreFittedIntoTheBox)
{
    struct Case
    {
        const char* bird;
        QSize bitmap;
        QRect place; // within the box; empty: no preview
    } cases[] = {
        // Wider than the box: its width, centred vertically.
        {"Aa wide", {400, 200}, {0, 24, 192, 96}},
        // Taller: its height, centred across.
        {"Bb tall", {200, 400}, {60, 0, 72, 144}},
        // Tiny pictures grow to the box.
        {"Cc small", {8, 6}, {0, 0, 192, 144}},
        // 7 x 3 at the full height would be 336 wide: 192 wide and
        // 192 x 3 / 7 = 82.3 high, 30.86 below the top.
        {"Dd odd", {7, 3}, {0, 31, 192, 82}},
        {"Ee none", {}, {}},
    };
    // The names begin with Aa to Ee, so the sorted list keeps the order of the cases and the case
    // index serves as the row. An empty size makes writeBird leave out the bitmap.
    for (const Case& c : cases)
        writeBird(QLatin1String(c.bird), ".wav", c.bitmap);
    auto dialog = open();
    const QRect box = dialog->preview()->box();
    // The expected places hold for this box size alone. 400 x 200 is scaled by 192 / 400 = 0.48 to
    // 192 x 96, which leaves 48 free, 24 of it above; 200 x 400 is scaled by 144 / 400 = 0.36 to
    // 72 x 144, which leaves 120, 60 of it on the left.
    ASSERT_EQ(box.size(), QSize(192, 144));
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(c.bird);
        clickRow(dialog->lstBirds, row);
        EXPECT_EQ(dialog->preview()->isShowing(), !c.place.isEmpty());
        if (!c.place.isEmpty()) {
            EXPECT_EQ(dialog->imgPreview->geometry(), c.place.translated(box.topLeft()));
        }
    }
}

TEST_F(BirdSongsTest, PlayByTheButtonADoubleClickOrAClickOnThePicture)
{
    // The picture sizes differ from each other and from the 160 x 120 previews, so the window's
    // size proves which JPEG it shows. A .wav and an .mp3 cover both ways of starting a song.
    writeBird("Robin", ".wav", {160, 120}, Qt::red, {120, 80});
    writeBird("Wren", ".mp3", {160, 120}, Qt::darkYellow, {100, 50});
    device.lengthReply = QStringLiteral("7500");
    struct Case
    {
        const char* how;
        int row;
        std::function<void(frmBirdSongs&)> play;
        const char* song;
        QSize picture;
    } cases[] = {
        {"Play",
         0,
         [](frmBirdSongs& d) { QTest::mouseClick(d.cmdPlay, Qt::LeftButton); },
         "Robin.wav",
         {120, 80}},
        {"a double click", 1, [](frmBirdSongs& d) { clickRow(d.lstBirds, 1, true); }, "Wren.mp3", {100, 50}},
        {"the picture", 0, [](frmBirdSongs& d) { clickPreview(d); }, "Robin.wav", {120, 80}},
        {"Enter",
         1,
         [](frmBirdSongs& d) { QTest::keyClick(d.lstBirds, Qt::Key_Return); },
         "Wren.mp3",
         {100, 50}},
    };
    auto dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The row is chosen first because the button, the picture and Enter act on the current
        // bird.
        clickRow(dialog->lstBirds, c.row);
        const PictureWindow seen = pictureWindowOf([&] { c.play(*dialog); });
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.song, inBirds(QLatin1String(c.song)));
        EXPECT_TRUE(seen.songStarted) << device.requests.join('\n').toStdString();
        EXPECT_EQ(seen.size, c.picture) << "the bird's picture at its own size";
        EXPECT_EQ(seen.interval, 7500) << "the window stays as long as the song";
        EXPECT_TRUE(dialog->isVisible()) << "another bird can be played";
    }
}

TEST_F(BirdSongsTest, ASongOfUnknownLengthStaysForTheLastMessageTimeOrFourSeconds)
{
    writeBird("Robin", ".wav");
    device.lengthReply = QString();
    const std::pair<int16_t, int> cases[] = {{0, 4000}, {9, 9000}};
    auto dialog = open();
    for (const auto& [seconds, interval] : cases) {
        // The context fetches this value through a callback, so the open dialog sees the change.
        // With 0 the window stays 4000 ms, with 9 it stays 9 x 1000 ms.
        lastImageSeconds = seconds;
        const PictureWindow seen = pictureWindowOf([&] { dialog->cmdPlay_Click(); });
        ASSERT_TRUE(seen.shown) << seconds;
        EXPECT_EQ(seen.interval, interval) << seconds;
    }
}

TEST_F(BirdSongsTest, ABirdWithoutAPictureOrPreviewStillSings)
{
    writeBird("Robin", ".wav", {});
    ASSERT_TRUE(WriteFileBytes(inBirds("Robin.bmp"), "BM but not a bitmap"));
    auto dialog = open();
    EXPECT_FALSE(dialog->preview()->isShowing());
    // The picture breaks after the list was made.
    const QByteArray jpeg = ReadFileBytes(inBirds("Robin.jpg"));
    // First a JPEG cut off after 20 bytes, then plain text. The bird is already listed, so Play
    // must still open the window, at the size kept for an empty picture.
    for (const QByteArray& broken : {jpeg.left(20), QByteArray("not a picture")}) {
        ASSERT_TRUE(WriteFileBytes(inBirds("Robin.jpg"), broken));
        const PictureWindow seen =
            pictureWindowOf([&] { QTest::mouseClick(dialog->cmdPlay, Qt::LeftButton); });
        ASSERT_TRUE(seen.shown);
        EXPECT_TRUE(seen.songStarted);
        EXPECT_EQ(seen.size, frmName::kEmptyPictureSize);
    }
}

TEST_F(BirdSongsTest, CloseClosesTheDialog)
{
    writeBird("Robin", ".wav");
    auto dialog = open();
    QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(device.requests.filter(QStringLiteral("PlaySoundA")).isEmpty()) << "nothing was played";
}

TEST_F(BirdSongsTest, WithoutABirdItSaysSoAndOpensNoDialog)
{
    struct Case
    {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"an empty folder", [] {}},
        {"a picture without song and a song without picture",
         [this] {
             writeBird("Owl", QString());
             ASSERT_TRUE(WriteFileBytes(inBirds("Lark.mp3"), "ID3"));
         }},
        {"a folder that is not there", [this] { QDir(birdFolder()).removeRecursively(); }},
        {"a file instead of a folder", [this] { ASSERT_TRUE(WriteFileBytes(birdFolder(), "Robin.jpg")); }},
    };
    // The cases build on one another in this order: the plain file of the last one can take the
    // folder's path because the case before it has removed the folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const std::size_t before = messages.shown().size();
        QWidget* modal = nullptr;
        // Should a dialog open after all, this closes it, so the test fails instead of hanging in
        // the modal loop.
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            if (modal)
                modal->close();
        });
        ShowBirdSongs(context, nullptr);
        QApplication::processEvents();
        EXPECT_EQ(modal, nullptr) << "no dialog stayed open";
        ASSERT_EQ(messages.shown().size(), before + 1);
        EXPECT_EQ(messages.shown().back().icon, QMessageBox::Information);
        EXPECT_EQ(messages.shown().back().title, QStringLiteral("Kelvara"));
        EXPECT_EQ(messages.shown().back().text, QStringLiteral("No pictures were found to show."));
    }
}

TEST_F(BirdSongsTest, OpenedModallyAndClosedByTheCloseBox)
{
    writeBird("Robin", ".wav");
    bool seen = false;
    // The look is queued beforehand because ShowBirdSongs returns only once the dialog is closed.
    // If no dialog is found, the ASSERT leaves just the lambda, and seen stays false for the check
    // below.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmBirdSongs*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        seen = true;
        dialog->close();
    });
    ShowBirdSongs(context, nullptr);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(messages.shown().empty());
}
