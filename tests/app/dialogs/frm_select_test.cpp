/*
 * Drives the stretch selection dialog with simulated mouse and key input and checks what ends up
 * in the settings, the stretch table, the defaults file and the registry store. A typical test
 * writes stretch files into a temporary program folder, loads them with loadLibrary, opens the
 * dialog and works its controls. The fixture owns the settings, table and stores and the dialog
 * reaches them through one context, so a test can compare the dialog's own state before OK with
 * the fixture's state after it. The order matters: files come before loadLibrary, and the sequence
 * and flags are set before the dialog opens.
 */
#include "DialogContext.h"
#include "FakeClock.h"
#include "OrderListWidget.h"
#include "PicturePreview.h"
#include "Profile.h"
#include "RecordingSoundDevice.h"
#include "SettingsPersistence.h"
#include "StretchFileBuilder.h"
#include "StretchLibrary.h"
#include "TestFolders.h"
#include "frmSelect.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// Contents of one stretch file for a test. The members after the title have defaults, so {1, "Neck
// Roll"} gives a 30 second stretch without pause points and with a 160 x 120 picture.
struct StretchSpec
{
    int number;
    QByteArray title;
    int frame1 = 0;
    int frame2 = 0;
    int pauseSeconds = 0;
    QSize preview{160, 120}; // empty: no preview bitmap
    int duration = 30;
};

// Pads on the left to five characters, so 8 becomes four spaces and "8". A number of more than
// five digits is not cut and would shift the fields behind it.
QByteArray field(int value)
{
    return QByteArray::number(value).rightJustified(5, ' ');
}

// A program folder with stretch data files and their preview bitmaps, the
// defaults file and the settings store in a configuration folder, and the
// dialog's context around them. Message boxes are only noted.
class SelectDialogTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test starts without its folder
    // or its language texts. The configuration folder is only named, not created, which lets tests
    // take a missing file as proof that nothing was saved.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(programFolder());
        settings.IniPath = m_root.filePath(QStringLiteral("config/Veltrix/Kelvara.INI"));
        lang.addLines(ReadFileBytes(SourceFolder() + QStringLiteral("/content/lang/KELVARA.txt")));
        ASSERT_FALSE(lang.isEmpty());
        messages.quiet();
    }

    QString programFolder() const { return m_root.filePath(QStringLiteral("program")); }
    // The picture shares the data file's path except for the last three characters, so this holds
    // only while StretchFileName ends in a three-letter extension.
    QString previewPath(int number) const
    {
        QString path = StretchFileName(programFolder(), number);
        path.chop(3);
        return path + QStringLiteral("bmp");
    }

    // The assertions return from this helper only: after a failed write the calling test is marked
    // as failed but carries on.
    void writeStretch(const StretchSpec& s)
    {
        // The attributes are three five-character fields and an N; stretch 5 gets "   40   90
        // 12N". With all three values at 0 the block has no attributes, which is how a stretch
        // without pause points is made.
        const QByteArray block = s.frame1 > 0 || s.frame2 > 0 || s.pauseSeconds > 0
                                     ? BlockWithAttributes("Stretch.", field(s.frame1) + field(s.frame2) +
                                                                           field(s.pauseSeconds) + 'N')
                                     : QByteArray("Stretch.");
        ASSERT_TRUE(WriteFileBytes(StretchFileName(programFolder(), s.number),
                                   StretchFileBytes(s.title, block, s.duration, PatternBytes(64))));
        if (!s.preview.isEmpty())
            writePreview(s.number, s.preview, Qt::darkBlue);
    }
    void writePreview(int number, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        ASSERT_TRUE(image.save(previewPath(number), "BMP"));
    }

    // Loads the table as start-up does (pause lengths from the defaults
    // file) and sets the sequence; an empty one is every stretch in order.
    void loadLibrary(std::vector<int16_t> sequence = {})
    {
        // The callback reads the defaults file during this call, so a test that prepares that file
        // or changes IniPath must do so first.
        LoadStretchLibrary(programFolder(), Stretches, settings,
                           [this](const QString& section, const QString& key, int defaultValue) {
                               return ProfileInt(section, key, defaultValue, settings.IniPath);
                           });
        if (sequence.empty()) {
            // The table counts from 1 and the sequence holds stretch numbers, not table indexes:
            // files 1, 2 and 5 give {1, 2, 5}.
            for (int i = 1; i <= settings.NumStretchesOnDisk; ++i)
                sequence.push_back(Stretches[static_cast<std::size_t>(i)].Number);
        }
        // Sequence entries also start at index 1. Clearing the array first keeps the tail of a
        // longer earlier sequence from staying behind the new one.
        settings.Sequence.fill(0);
        for (std::size_t i = 0; i < sequence.size(); ++i)
            settings.Sequence[i + 1] = sequence[i];
        settings.SequenceCount = static_cast<int16_t>(sequence.size());
    }

    // The three stretches numbered 01, 02 and 05: 1 without pause points, 2
    // pausing 8 s, 5 pausing 12 s with a preview twice as wide as high.
    void writeOneTwoFive()
    {
        writeStretch({1, "Neck Roll"});
        writeStretch({2, "Shoulder Shrug", 30, 0, 8});
        writeStretch({5, "Wrist Bend", 40, 90, 12, {200, 100}});
    }

    // Uses show rather than a modal call, so control returns to the test while the dialog is open.
    // Waiting for activation matters because focus and key handling depend on an active window.
    // The check is an EXPECT because a fatal assertion cannot be used in a function that returns a
    // value.
    std::unique_ptr<frmSelect> open()
    {
        auto dialog = std::make_unique<frmSelect>(context);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return dialog;
    }

    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Rows count from 0, and in the order list the end slot is a row too: with two stretches, row
    // 2 is the end slot.
    static void clickRow(QListWidget* list, int row, bool twice = false)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_TRUE(item) << "row " << row;
        // Without scrolling, a row far down a long order would have its rectangle outside the
        // viewport and the click would miss it. The clicks go to the viewport because that is the
        // widget in which an item view receives the mouse.
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        // A double click arrives as a click and then the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Replaces the whole text by key strokes, so the dialog sees each change as it would from a
    // user. An empty text sends only the Delete key and leaves the field blank.
    static void typePause(frmSelect& dialog, const QString& text)
    {
        dialog.txtPause->selectAll();
        QTest::keyClick(dialog.spinPause, Qt::Key_Delete);
        QTest::keyClicks(dialog.spinPause, text);
    }
    // The data of an entry is the stretch number, so the result reads {1, 2, 5} and not row
    // numbers.
    static std::vector<int> leftData(const frmSelect& dialog)
    {
        std::vector<int> data;
        for (int row = 0; row < dialog.lstLeft->count(); ++row)
            data.push_back(EntryAt(dialog.lstLeft, row).data);
        return data;
    }
    // Skips the unused index 0 and stops after SequenceCount entries. Leftovers behind the count
    // do not show up here; tests that care read the array directly.
    static std::vector<int> sequenceOf(const Settings& s)
    {
        return {s.Sequence.begin() + 1, s.Sequence.begin() + 1 + s.SequenceCount};
    }

    QString iniText(const QString& key) const
    {
        return ProfileString(QStringLiteral("PauseAni"), key, QStringLiteral("<none>"), 64, settings.IniPath);
    }

    // The settings as the next start of kelvara reads them from the store.
    Settings storedSettings()
    {
        Settings stored;
        stored.IniPath = settings.IniPath;
        stored.NumStretchesOnDisk = settings.NumStretchesOnDisk;
        // A second store on the same file, filled into fresh settings, shows what really reached
        // the disk rather than what the fixture still holds in memory.
        RegistryStore store(registry.storeFile());
        SettingsContext storedContext{stored, store, programFolder()};
        std::vector<int16_t> numbers;
        for (int i = 1; i <= settings.NumStretchesOnDisk; ++i)
            numbers.push_back(Stretches[static_cast<std::size_t>(i)].Number);
        LoadRegistrySettings(storedContext, numbers);
        return stored;
    }

    // Must stay the first member: members are built in declaration order, and the registry, the
    // settings context and the sound context take paths from this folder in their initializers.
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
    // Comes last because it is built from the members above. Tests change the settings and the
    // table after this point and look for OK's results in them, so the context has to refer to
    // these very objects and not to copies.
    DialogContext context{settingsContext,           lang, Stretches, sound, messages,
                          [] { return int16_t{0}; }, {},   {}};
};

} // namespace

TEST_F(SelectDialogTest, OpensWithTheLibraryTheSavedOrderAndThePreviewOfTheFirstStretch)
{
    writeOneTwoFive();
    // The order 5, 1 differs from the table order, so a mix-up of the two lists would show.
    loadLibrary({5, 1});
    settings.UsePauses = true;
    auto dialog = open();

    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Stretches"));
    EXPECT_EQ(dialog->lblLeft->text(), QStringLiteral("Available Stretches:"));
    EXPECT_EQ(dialog->lblRight->text(), QStringLiteral("Show stretches in this order:"));
    EXPECT_EQ(dialog->cmdReset->text(), QStringLiteral("&Reset to Defaults"));
    EXPECT_EQ(dialog->framePreview->title(), QStringLiteral("Preview"));
    EXPECT_EQ(dialog->chkPause->text(), QStringLiteral("Pause Stretches"));
    EXPECT_EQ(dialog->cmdUp->toolTip(), QStringLiteral("Move the stretch up in the order"));
    EXPECT_EQ(dialog->cmdUp->arrowType(), Qt::UpArrow);
    EXPECT_EQ(dialog->cmdDown->arrowType(), Qt::DownArrow);
    EXPECT_EQ(dialog->txtPause->maxLength(), 3);
    EXPECT_EQ(dialog->spinPause->minimum(), 0);
    EXPECT_EQ(dialog->spinPause->maximum(), 600);
    EXPECT_TRUE(dialog->lblAuto->isHidden());

    EXPECT_EQ(leftData(*dialog), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(dialog->lstLeft->item(1)->text(), QStringLiteral("Shoulder Shrug "));
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{5, 1}));
    EXPECT_EQ(dialog->lstRight->count(), 3) << "the order and its end slot";
    EXPECT_EQ(dialog->lstRight->currentRow(), 0);
    // Both lists have their first row selected, stretch 1 on the left and 5 on the right. The
    // pause checks below show which one counts: stretch 1 gives a disabled 0, stretch 5 would give
    // 12.
    EXPECT_EQ(dialog->lstLeft->currentRow(), 0);
    EXPECT_TRUE(dialog->chkPause->isChecked());

    // The first available stretch is on show: no pause points, its preview
    // in the proportions of the box.
    EXPECT_FALSE(dialog->spinPause->isEnabled());
    EXPECT_FALSE(dialog->lblPauseFor->isEnabled());
    EXPECT_FALSE(dialog->lblSeconds->isEnabled());
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog->preview()->isShowing());
    EXPECT_EQ(dialog->imgPreview->geometry(), dialog->preview()->box());
}

// One stretch has three positions here: row 2 of the list, index 3 of the table and number 5. The
// dialog's pause edits and the keys of the defaults file go by number, the table by index, and the
// checks keep these apart.
TEST_F(SelectDialogTest, TheThirdAvailableStretchIsStretchFive)
{
    writeOneTwoFive();
    loadLibrary();
    auto dialog = open();

    clickRow(dialog->lstLeft, 2);
    // For a box of 160 x 120 the picture would be 160 x 80, with (120 - 80) / 2 = 20 pixels left
    // free above it.
    const QRect box = dialog->preview()->box();
    ASSERT_TRUE(dialog->preview()->isShowing());
    // 200 x 100 in the box: its full width, half as high, centred vertically.
    EXPECT_EQ(
        dialog->imgPreview->geometry(),
        QRect(box.left(), box.top() + (box.height() - box.width() / 2) / 2, box.width(), box.width() / 2));
    EXPECT_EQ(dialog->imgPreview->pixmap().toImage().pixelColor(5, 5), QColor(Qt::darkBlue));
    EXPECT_TRUE(dialog->spinPause->isEnabled());
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("12"));

    typePause(*dialog, QStringLiteral("30"));
    EXPECT_EQ(dialog->pauseEdits()[5], 30);
    EXPECT_EQ(Stretches[3].PauseSeconds, 12) << "nothing changes before OK";
    click(dialog->cmdOK);

    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Stretches[3].PauseSeconds, 30);
    EXPECT_EQ(iniText(QStringLiteral("Stretch5")), QStringLiteral("30"));
    // Nobody edited stretch 2, yet its 8 is in the file: OK writes the pause of each stretch with
    // pause points, changed or not.
    EXPECT_EQ(iniText(QStringLiteral("Stretch2")), QStringLiteral("8"));
    EXPECT_EQ(iniText(QStringLiteral("Stretch3")), QStringLiteral("<none>")) << "the table index is no key";
    EXPECT_EQ(iniText(QStringLiteral("Stretch1")), QStringLiteral("<none>"))
        << "stretch 1 has no pause points";
    EXPECT_TRUE(messages.shown().empty());

    // The next start reads the pause back through the defaults file.
    StretchTable reloaded;
    Settings again;
    LoadStretchLibrary(programFolder(), reloaded, again,
                       [this](const QString& section, const QString& key, int defaultValue) {
                           return ProfileInt(section, key, defaultValue, settings.IniPath);
                       });
    EXPECT_EQ(reloaded[3].PauseSeconds, 30);
    // The 12 from the stretch file stays available as the default beside the stored 30; Reset
    // depends on this second value.
    EXPECT_EQ(reloaded[3].DefaultPauseSeconds, 12);
}

// With two files, stretch 99 has table index 2, so a key built from the index would be Stretch2.
TEST_F(SelectDialogTest, APauseOfStretchNinetyNineIsStoredUnderItsNumber)
{
    writeStretch({1, "Neck Roll"});
    writeStretch({99, "Last One", 10, 0, 10});
    loadLibrary();
    auto dialog = open();

    clickRow(dialog->lstLeft, 1);
    ASSERT_TRUE(dialog->spinPause->isEnabled());
    // The arrows change the pause as typing does.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(dialog->spinPause, Qt::Key_Up);
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("15"));
    click(dialog->cmdOK);

    EXPECT_EQ(iniText(QStringLiteral("Stretch99")), QStringLiteral("15"));
    EXPECT_EQ(Stretches[2].PauseSeconds, 15);
}

TEST_F(SelectDialogTest, ASequenceEntryThatMatchesNoStretchIsDropped)
{
    writeOneTwoFive();
    // The library has 1, 2 and 5, so 7 has no entry to show.
    loadLibrary({2, 7, 1});
    auto dialog = open();
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{2, 1}));
    click(dialog->cmdOK);

    EXPECT_EQ(sequenceOf(settings), (std::vector<int>{2, 1}));
    // This slot held the 1 before OK. The shorter order must clear it as well as lower the count.
    EXPECT_EQ(settings.Sequence[3], 0);
    EXPECT_EQ(sequenceOf(storedSettings()), (std::vector<int>{2, 1})) << "OK saved the settings";
}

TEST_F(SelectDialogTest, TheOrderIsEditedWithTheButtonsAndDoubleClicks)
{
    writeOneTwoFive();
    loadLibrary({1, 2});
    auto dialog = open();
    OrderListWidget* order = dialog->lstRight;

    // ">" with the end slot selected appends in the order pressed.
    clickRow(order, 2);
    // Rows 2, 0 and 2 are stretches 5, 1 and 5. Clicking on the left leaves the selection on the
    // right alone, so the end slot stays the place of insertion.
    for (int row : {2, 0, 2}) {
        clickRow(dialog->lstLeft, row);
        click(dialog->cmdFromLeft);
    }
    EXPECT_EQ(order->orderData(), (std::vector<int>{1, 2, 5, 1, 5}));
    EXPECT_TRUE(order->endSlotSelected());

    // With a stretch selected, ">" inserts in front of it and selects the
    // new entry, so a second ">" goes in front of the first.
    clickRow(order, 1);
    clickRow(dialog->lstLeft, 2);
    click(dialog->cmdFromLeft);
    clickRow(dialog->lstLeft, 0);
    click(dialog->cmdFromLeft);
    EXPECT_EQ(order->orderData(), (std::vector<int>{1, 1, 5, 2, 5, 1, 5}));
    EXPECT_EQ(order->currentRow(), 1);

    // A double click adds on the left and removes on the right.
    clickRow(order, 7);
    clickRow(dialog->lstLeft, 1, true);
    EXPECT_EQ(order->orderData(), (std::vector<int>{1, 1, 5, 2, 5, 1, 5, 2}));
    clickRow(order, 0, true);
    EXPECT_EQ(order->orderData(), (std::vector<int>{1, 5, 2, 5, 1, 5, 2}));

    // Up and Down move the selected stretch and keep it selected.
    clickRow(order, 1);
    click(dialog->cmdUp);
    EXPECT_EQ(order->orderData(), (std::vector<int>{5, 1, 2, 5, 1, 5, 2}));
    EXPECT_EQ(order->currentRow(), 0);
    click(dialog->cmdUp);
    EXPECT_EQ(order->currentRow(), 0) << "Up does nothing on the first stretch";
    // Row 5 holds a 5 with a 2 behind it, and Down swaps the two. The second press must not swap
    // the 5 with the end slot, which is the next row.
    clickRow(order, 5);
    click(dialog->cmdDown);
    EXPECT_EQ(order->orderData(), (std::vector<int>{5, 1, 2, 5, 1, 2, 5}));
    click(dialog->cmdDown);
    EXPECT_EQ(order->currentRow(), 6) << "Down does nothing on the last stretch";

    // "<", Up and Down do nothing while the end slot is selected.
    clickRow(order, 7);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(dialog->cmdFromRight), static_cast<QAbstractButton*>(dialog->cmdUp),
          static_cast<QAbstractButton*>(dialog->cmdDown)})
        click(button);
    EXPECT_EQ(order->orderData(), (std::vector<int>{5, 1, 2, 5, 1, 2, 5}));
    EXPECT_TRUE(order->endSlotSelected());

    // Removing the last stretch selects the end slot.
    clickRow(order, 6);
    click(dialog->cmdFromRight);
    EXPECT_TRUE(order->endSlotSelected());
    EXPECT_FALSE(dialog->preview()->isShowing()) << "the end slot shows no preview";
    EXPECT_FALSE(dialog->spinPause->isEnabled());

    click(dialog->cmdOK);
    EXPECT_EQ(sequenceOf(settings), (std::vector<int>{5, 1, 2, 5, 1, 2})) << "the same stretch twice is kept";
}

TEST_F(SelectDialogTest, TheOrderTakesAtMost255Stretches)
{
    writeOneTwoFive();
    loadLibrary({1, 2});
    auto dialog = open();
    clickRow(dialog->lstRight, 2);
    clickRow(dialog->lstLeft, 2);
    // Two stretches are there already and 253 more make 255. The end slot stays selected, so each
    // press appends another stretch 5.
    for (int i = 0; i < 253; ++i)
        dialog->cmdFromLeft->click();
    ASSERT_EQ(dialog->lstRight->orderData().size(), 255u);
    click(dialog->cmdFromLeft);
    clickRow(dialog->lstLeft, 0, true);
    EXPECT_EQ(dialog->lstRight->orderData().size(), 255u) << "neither > nor a double click adds a 256th";

    click(dialog->cmdOK);
    EXPECT_EQ(settings.SequenceCount, 255);
    EXPECT_EQ(settings.Sequence[255], 5);
    // The 255 entries use indexes 1 to 255; the slot behind the last one has to stay 0 even when
    // the order is full.
    EXPECT_EQ(settings.Sequence[256], 0);
}

TEST_F(SelectDialogTest, AnEmptyOrderSavesTheWholeLibraryInTableOrder)
{
    writeOneTwoFive();
    loadLibrary({5, 2});
    auto dialog = open();
    clickRow(dialog->lstRight, 0);
    click(dialog->cmdFromRight);
    // Needs no new click: removing the 5 leaves the selection on the 2 that moved into its row.
    click(dialog->cmdFromRight);
    ASSERT_TRUE(dialog->lstRight->orderData().empty());
    click(dialog->cmdOK);

    EXPECT_EQ(sequenceOf(settings), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(settings.SequenceCount, 3);
}

TEST_F(SelectDialogTest, PausesBelongToTheStretchAndFollowTheListClickedLast)
{
    writeOneTwoFive();
    // Stretch 5 is in the order twice, which shows whether an edit is kept by stretch or by row.
    loadLibrary({5, 1, 5});
    auto dialog = open();

    clickRow(dialog->lstRight, 0);
    typePause(*dialog, QStringLiteral("20"));
    clickRow(dialog->lstRight, 1);
    EXPECT_FALSE(dialog->spinPause->isEnabled()) << "stretch 1 has no pause points";
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("0"));
    clickRow(dialog->lstRight, 2);
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("20")) << "the same stretch at another place";

    // The left list was clicked last: typing applies to its stretch, even
    // though a stretch of the order stays selected.
    clickRow(dialog->lstLeft, 1);
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("8"));
    typePause(*dialog, QStringLiteral("9"));
    EXPECT_EQ(dialog->pauseEdits()[2], 9);
    EXPECT_EQ(dialog->pauseEdits()[5], 20);

    // A pause typed without a number is 0 seconds.
    typePause(*dialog, QString());
    EXPECT_EQ(dialog->pauseEdits()[2], 0);
    // Gives stretch 2 a number again before its field is left, since leaving it blank would bring
    // an earlier pause back.
    typePause(*dialog, QStringLiteral("7"));

    // A field left empty shows the pause it had before, and that pause
    // counts again.
    clickRow(dialog->lstRight, 0);
    // Puts the focus into the field, so that the click on the left list further down really leaves
    // it, as it would for a user.
    dialog->spinPause->setFocus();
    typePause(*dialog, QString());
    EXPECT_EQ(dialog->pauseEdits()[5], 0);
    // The click selects stretch 1, but the blank field belonged to stretch 5, so the 20 has to
    // return there.
    clickRow(dialog->lstLeft, 0);
    EXPECT_EQ(dialog->pauseEdits()[5], 20);
    clickRow(dialog->lstRight, 0);
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("20"));

    dialog->chkPause->setChecked(false);
    click(dialog->cmdOK);
    EXPECT_FALSE(settings.UsePauses);
    EXPECT_FALSE(storedSettings().UsePauses);
    EXPECT_EQ(iniText(QStringLiteral("Stretch5")), QStringLiteral("20"));
    EXPECT_EQ(iniText(QStringLiteral("Stretch2")), QStringLiteral("7"));
    // Stretch 1 showed a 0 while it was selected; that is display only and must not become a key.
    EXPECT_EQ(iniText(QStringLiteral("Stretch1")), QStringLiteral("<none>"));
}

TEST_F(SelectDialogTest, ResetRestoresTableOrderAndStoredPausesButStoresNothingBeforeOk)
{
    writeOneTwoFive();
    // Written before loadLibrary, so the table starts with 30 as the current pause and 12, from
    // the stretch file, as the default.
    ASSERT_TRUE(WriteFileBytes(settings.IniPath, "[PauseAni]\r\nStretch5=30\r\n"));
    loadLibrary({5});
    ASSERT_EQ(Stretches[3].PauseSeconds, 30);
    ASSERT_EQ(Stretches[3].DefaultPauseSeconds, 12);
    auto dialog = open();
    clickRow(dialog->lstRight, 0);
    EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("30"));

    click(dialog->cmdReset);
    EXPECT_EQ(dialog->lstRight->orderData(), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(dialog->lstRight->currentRow(), 0);
    // Reset goes back to the 12 of the stretch file, not to the 30 of the defaults file. Until OK
    // the new order and pause exist only in the dialog, as the next three checks show.
    EXPECT_EQ(dialog->pauseEdits()[5], 12);
    EXPECT_EQ(sequenceOf(settings), (std::vector<int>{5}));
    EXPECT_EQ(Stretches[3].PauseSeconds, 30);
    EXPECT_EQ(iniText(QStringLiteral("Stretch5")), QStringLiteral("30"));

    click(dialog->cmdOK);
    EXPECT_EQ(sequenceOf(settings), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(Stretches[3].PauseSeconds, 12);
    EXPECT_EQ(iniText(QStringLiteral("Stretch5")), QStringLiteral("12"));
}

TEST_F(SelectDialogTest, OkChangesOnlyThePauseSectionOfTheDefaultsFile)
{
    writeOneTwoFive();
    // Stretch5 also occurs under [Settings], and the real key is spelled in lower case. The write
    // has to find the key by section and without regard to case, and leave the comment, the blank
    // lines and the other keys byte for byte.
    const QByteArray before = "; Kelvara defaults\r\n"
                              "[Settings]\r\n"
                              "Interval=30\r\n"
                              "Stretch5=99\r\n"
                              "\r\n"
                              "[PauseAni]\r\n"
                              "stretch5=30\r\n"
                              "Other=keep me\r\n"
                              "\r\n"
                              "[Tracker]\r\n"
                              "File1=C:\\stats.stt\r\n";
    ASSERT_TRUE(WriteFileBytes(settings.IniPath, before));
    loadLibrary();
    auto dialog = open();
    clickRow(dialog->lstLeft, 2);
    typePause(*dialog, QStringLiteral("25"));
    click(dialog->cmdOK);

    // Stretch 2 is written first (table order) and goes to the end of the
    // section; stretch 5's key keeps its place and spelling.
    const QByteArray after = "; Kelvara defaults\r\n"
                             "[Settings]\r\n"
                             "Interval=30\r\n"
                             "Stretch5=99\r\n"
                             "\r\n"
                             "[PauseAni]\r\n"
                             "stretch5=25\r\n"
                             "Other=keep me\r\n"
                             "Stretch2=8\r\n"
                             "\r\n"
                             "[Tracker]\r\n"
                             "File1=C:\\stats.stt\r\n";
    EXPECT_EQ(ReadFileBytes(settings.IniPath), after);
}

TEST_F(SelectDialogTest, CancelEscapeAndTheCloseBoxChangeNothing)
{
    writeOneTwoFive();
    loadLibrary({5, 1});
    settings.UsePauses = true;
    // Copies, because the dialog works on the fixture's own settings and table.
    const Settings original = settings;
    const StretchTable originalTable = Stretches;

    // Escape is sent to the list, so it also has to find its way from a child widget to the
    // dialog.
    const std::vector<std::pair<const char*, std::function<void(frmSelect&)>>> ways = {
        {"Cancel", [](frmSelect& d) { click(d.cmdCancel); }},
        {"Escape", [](frmSelect& d) { QTest::keyClick(d.lstLeft, Qt::Key_Escape); }},
        {"close box", [](frmSelect& d) { d.close(); }},
    };
    for (const auto& [what, closeIt] : ways) {
        // Nothing is reset between the passes: a change that one way of closing let through would
        // still be there in the next.
        auto dialog = open();
        clickRow(dialog->lstLeft, 2);
        typePause(*dialog, QStringLiteral("44"));
        click(dialog->cmdFromLeft);
        click(dialog->cmdReset);
        dialog->chkPause->setChecked(false);
        closeIt(*dialog);

        EXPECT_FALSE(dialog->isVisible()) << what;
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << what;
        EXPECT_EQ(sequenceOf(settings), sequenceOf(original)) << what;
        EXPECT_EQ(settings.SequenceCount, original.SequenceCount) << what;
        EXPECT_TRUE(settings.UsePauses) << what;
        EXPECT_EQ(Stretches[3].PauseSeconds, originalTable[3].PauseSeconds) << what;
        // Neither file existed before, so even a save of unchanged values would be noticed here.
        EXPECT_FALSE(QFileInfo::exists(settings.IniPath)) << what;
        EXPECT_FALSE(QFileInfo::exists(registry.storeFile())) << what;
    }
}

TEST_F(SelectDialogTest, ADefaultsFileThatCannotBeWrittenIsReportedAndTheSettingsAreSavedAnyway)
{
    writeOneTwoFive();
    // The defaults file's folder is a plain file: nothing can be written there.
    ASSERT_TRUE(WriteFileBytes(m_root.filePath(QStringLiteral("blocked")), "not a folder"));
    // Only the defaults file is moved to the blocked path. The registry store took its path when
    // the fixture was built and can still be written.
    settings.IniPath = m_root.filePath(QStringLiteral("blocked/Kelvara.INI"));
    loadLibrary({1});
    auto dialog = open();
    clickRow(dialog->lstLeft, 2);
    typePause(*dialog, QStringLiteral("33"));
    // The dialog opened with the only stretch of the order selected, so 5 goes in front of 1 and
    // the stored order is 5, 1.
    click(dialog->cmdFromLeft);
    click(dialog->cmdOK);

    // Has to be fatal, since front on an empty list is undefined.
    ASSERT_EQ(messages.shown().size(), 1u);
    const DialogMessages::Message& message = messages.shown().front();
    EXPECT_EQ(message.icon, QMessageBox::Warning);
    EXPECT_EQ(message.title, QStringLiteral("Kelvara"));
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("The pause lengths could not be saved in ")))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(settings.IniPath)) << message.text.toStdString();
    EXPECT_EQ(Stretches[3].PauseSeconds, 33) << "the pause holds for this run";
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(sequenceOf(storedSettings()), (std::vector<int>{5, 1}));
}

TEST_F(SelectDialogTest, ALibraryWithoutStretchesSaysSoAndOpensNoDialog)
{
    // A data file without duration offers nothing to choose.
    writeStretch({3, "Not Ready", 0, 0, 0, {160, 120}, 0});
    // The first pass runs with a table that was never loaded, the second after loading a folder
    // whose only file has a duration of 0. Both must end in the same message, which makes two in
    // total.
    for (bool withFile : {false, true}) {
        if (withFile)
            loadLibrary();
        QWidget* modal = nullptr;
        // Fires inside the event loop of a dialog if one opens after all, and closes it, so that a
        // failure does not hang the test.
        QTimer::singleShot(0, [&] {
            modal = QApplication::activeModalWidget();
            if (modal)
                modal->close();
        });
        EXPECT_FALSE(ShowStretchSelection(context, nullptr)) << withFile;
        // Lets the timer run now if no event loop has run it yet. Its lambda refers to the local
        // variable of this pass and must not fire after the pass has ended.
        QApplication::processEvents();
        EXPECT_EQ(modal, nullptr) << "no dialog stayed open";
    }
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].icon, QMessageBox::Information);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Kelvara"));
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("No stretches were found to choose from."));
    EXPECT_FALSE(QFileInfo::exists(registry.storeFile()));
}

TEST_F(SelectDialogTest, OpenedModallyOkStoresAndCancelDoesNot)
{
    writeOneTwoFive();
    loadLibrary({5});
    // Cancel goes first because the state carries over: it must leave {5}, which the OK pass then
    // replaces with {1, 2, 5}.
    for (bool ok : {false, true}) {
        // The modal call below blocks until the dialog closes, so the clicks are queued beforehand
        // and run in the dialog's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmSelect*>(QApplication::activeModalWidget());
            // Returns from the lambda only.
            ASSERT_TRUE(dialog);
            dialog->cmdReset->click();
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        EXPECT_EQ(ShowStretchSelection(context, nullptr), ok);
        EXPECT_EQ(sequenceOf(settings), (ok ? std::vector<int>{1, 2, 5} : std::vector<int>{5}));
    }
}

TEST_F(SelectDialogTest, APreviewThatCannotBeReadLeavesThePreviewEmpty)
{
    QByteArray good;
    {
        // The inner block ends the buffer's life before its bytes are used.
        QBuffer buffer(&good);
        buffer.open(QIODevice::WriteOnly);
        QImage(160, 120, QImage::Format_RGB888).save(&buffer, "BMP");
    }
    QByteArray huge = good;
    // Offsets 18 and 22 are the width and height in a BMP header. At three bytes a pixel, 200000 x
    // 200000 would need 120 GB, while the file itself stays small. Writing through data() detaches
    // the copy, so the good bytes keep their size.
    qToLittleEndian<int32_t>(200000, huge.data() + 18);
    qToLittleEndian<int32_t>(200000, huge.data() + 22);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(160, 120, QImage::Format_RGB888).save(&buffer, "PNG");
    }

    // Each case puts something different at the picture path of stretch 1. The PNG is a readable
    // image in the wrong format, the text begins with the BMP signature, and the pipe has no
    // writer, so a plain blocking open for reading would freeze the dialog.
    struct Case
    {
        const char* what;
        std::function<void(const QString& path)> make;
    } cases[] = {
        {"missing", [](const QString&) {}},
        {"truncated", [&](const QString& path) { WriteFileBytes(path, good.left(good.size() / 2)); }},
        {"huge", [&](const QString& path) { WriteFileBytes(path, huge); }},
        {"not a bitmap", [&](const QString& path) { WriteFileBytes(path, png); }},
        {"text", [](const QString& path) { WriteFileBytes(path, "BM but nothing more"); }},
        {"a pipe", [](const QString& path) { ::mkfifo(path.toLocal8Bit().constData(), 0600); }},
    };
    for (const Case& c : cases) {
        // Starts from an empty folder, as mkfifo fails on an existing path and the "missing" case
        // needs the path to be free.
        QDir(programFolder()).removeRecursively();
        QDir().mkpath(programFolder());
        // The empty braces give an invalid size, which counts as empty, so writeStretch leaves the
        // picture path to the case.
        writeStretch({1, "Broken Picture", 20, 0, 6, {}});
        writeStretch({2, "Good Picture"});
        c.make(previewPath(1));
        loadLibrary();
        auto dialog = open();

        EXPECT_FALSE(dialog->preview()->isShowing()) << c.what;
        EXPECT_TRUE(dialog->spinPause->isEnabled()) << c.what << ": the rest of the dialog works";
        EXPECT_EQ(dialog->txtPause->text(), QStringLiteral("6")) << c.what;
        // Showing the good picture and then going back proves that the broken one clears the box
        // and does not just fail to fill it.
        clickRow(dialog->lstLeft, 1);
        EXPECT_TRUE(dialog->preview()->isShowing()) << c.what;
        clickRow(dialog->lstLeft, 0);
        EXPECT_FALSE(dialog->preview()->isShowing()) << c.what << ": the last picture does not stay";
        dialog->close();
    }
}
