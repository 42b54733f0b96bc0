/*
 * Checks the folder picker against a real folder tree in a temporary directory: where it opens,
 * what its tree shows, what it hands back and how it reports folders or drives it cannot use. The
 * folder travels through the shared sound context, which is filled before the picker is built and
 * read again after it was closed or confirmed. The file system model reads folders in the
 * background, so the helpers wait for rows to arrive before a test clicks or compares them.
 * Several tests remove or lock folders while the picker is open.
 */
#include "DialogContext.h"
#include "ElidedLabel.h"
#include "FakeClock.h"
#include "FolderTreeView.h"
#include "RecordingSoundDevice.h"
#include "SoundPlayback.h"
#include "TestFolders.h"
#include "frmDirPicker.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// A folder tree to pick from, with the picker's context around it; the
// drive box offers the root, the tree's top folder and a volume that may be
// gone by the time it is chosen.
class DirPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The hidden folder and the song file exist so that the tree has something to leave out.
        // The folder "volume", which drives() offers, is deliberately not created.
        for (const char* folder : {"top/Music/Calm", "top/Music/Rain", "top/Pictures", "top/.hidden"})
            ASSERT_TRUE(QDir(m_root.path()).mkpath(QLatin1String(folder)));
        ASSERT_TRUE(WriteFileBytes(path("top/Music/song.mp3"), "x"));
        lang.addLines(ReadFileBytes(SourceFolder() + QStringLiteral("/content/lang/KELVARA.txt")));
        messages.quiet();
    }

    QString path(const char* relative) const { return m_root.filePath(QLatin1String(relative)); }
    // The tests refer to these by index: 0 is the root, 1 is top and 2 is the volume.
    QStringList drives() const { return {QStringLiteral("/"), path("top"), path("volume")}; }

    std::unique_ptr<frmDirPicker> open(const QString& handedOver)
    {
        // The picker takes its starting folder from the sound context, so this has to come before
        // the picker is built. The same place holds the answer afterwards.
        SetPickedDirectory(sound, handedOver);
        auto picker = std::make_unique<frmDirPicker>(context, nullptr, drives());
        picker->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(picker.get()));
        return picker;
    }

    // The row of the folder once the tree has read its parent.
    static QModelIndex rowOf(frmDirPicker& picker, const QString& folder)
    {
        // Written anew on each try of the wait below, because the index may be invalid until the
        // model has read the folder.
        QModelIndex row;
        const auto found = [&] {
            const QModelIndex source = picker.lstDir->fileSystem()->index(folder);
            const QModelIndex parent = picker.lstDir->fileSystem()->index(QFileInfo(folder).absolutePath());
            // The file system model reads a folder only on demand, so the parent is asked for
            // explicitly; otherwise the wait could run out without the row ever arriving.
            if (picker.lstDir->fileSystem()->canFetchMore(parent))
                picker.lstDir->fileSystem()->fetchMore(parent);
            // The view shows a proxy on top of the file system model. An index of the source model
            // has to be mapped before the view can use it.
            const auto* proxy = static_cast<const QAbstractProxyModel*>(picker.lstDir->model());
            row = proxy->mapFromSource(source);
            // A valid index is not enough for a click: a row below a collapsed parent has an empty
            // rectangle.
            return row.isValid() && !picker.lstDir->visualRect(row).isEmpty();
        };
        // A timeout is noted but does not stop the test, and the row returned may then be invalid.
        EXPECT_TRUE(QTest::qWaitFor(found, 5000)) << folder.toStdString();
        return row;
    }

    // The names the tree shows under a folder's row, once read. The row is
    // held as a persistent index: while the folders arrive the sorted tree
    // moves its rows, and a plain index would then name another folder.
    static QStringList shownBelow(frmDirPicker& picker, const QPersistentModelIndex& row, int expected)
    {
        const QAbstractItemModel* model = picker.lstDir->model();
        // Waits for at least the expected number but then lists every row, so a hidden folder or a
        // file that slipped in shows up as a difference in the caller.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(row) >= expected; }, 5000));
        QStringList names;
        for (int i = 0; i < model->rowCount(row); ++i)
            names << model->index(i, 0, row).data().toString();
        return names;
    }

    // The order of the members matters: the store and the contexts below take their paths from
    // this folder, and the dialog context at the end refers to the members before it. Destruction
    // runs the other way, so the folder is removed last.
    QTemporaryDir m_root;
    Settings settings;
    RegistryStore registry{m_root.filePath(QStringLiteral("Kelvara.reg"))};
    SettingsContext settingsContext{settings, registry, m_root.path()};
    LangTable lang;
    StretchTable Stretches;
    FakeClock clock;
    RecordingSoundDevice device;
    SoundContext sound{settings, device, clock, m_root.path(), [] {}, {}, {}};
    DialogMessages messages;
    DialogContext context{settingsContext,           lang, Stretches, sound, messages,
                          [] { return int16_t{0}; }, {},   {}};
};

} // namespace

TEST_F(DirPickerTest, OpensOnTheHandedOverFolderInsideTheDriveThatHoldsIt)
{
    auto picker = open(path("top/Music"));

    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select Directory"));
    EXPECT_EQ(picker->cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(picker->cmdCancel->text(), QStringLiteral("Cancel"));
    ASSERT_EQ(picker->cmbDrive->count(), 3);
    // The root holds the folder as well, but top is the longer match and must win.
    EXPECT_EQ(picker->cmbDrive->currentIndex(), 1) << "the drive that holds the folder most closely";
    EXPECT_EQ(picker->lstDir->drive(), path("top"));
    EXPECT_EQ(picker->lstDir->folder(), path("top/Music"));
    EXPECT_EQ(picker->lblFolder->text(), path("top/Music"));

    // The drive is the one top row; the folders below it, without hidden
    // ones and without files, in name order.
    const QAbstractItemModel* model = picker->lstDir->model();
    ASSERT_EQ(model->rowCount(picker->lstDir->rootIndex()), 1);
    const QPersistentModelIndex top = model->index(0, 0, picker->lstDir->rootIndex());
    EXPECT_EQ(top.data().toString(), QStringLiteral("top"));
    EXPECT_EQ(shownBelow(*picker, top, 2), (QStringList{"Music", "Pictures"}));
    EXPECT_TRUE(picker->lstDir->isExpanded(top));
    EXPECT_EQ(shownBelow(*picker, picker->lstDir->currentIndex(), 2), (QStringList{"Calm", "Rain"}));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DirPickerTest, OkHandsBackTheChosenFolderCancelNothingAndTheCloseBoxWhatItWasGiven)
{
    // Cancel and Escape empty the handed-over folder, while the close box leaves it as it was.
    const struct
    {
        const char* what;
        std::function<void(frmDirPicker&)> closeIt;
        QString picked;
        QDialog::DialogCode result;
    } ways[] = {
        {"OK", [](frmDirPicker& p) { QTest::mouseClick(p.cmdOK, Qt::LeftButton); }, path("top/Music/Rain"),
         QDialog::Accepted},
        {"Enter", [](frmDirPicker& p) { QTest::keyClick(p.lstDir, Qt::Key_Return); }, path("top/Music/Rain"),
         QDialog::Accepted},
        {"Cancel", [](frmDirPicker& p) { QTest::mouseClick(p.cmdCancel, Qt::LeftButton); }, QString(),
         QDialog::Rejected},
        {"Escape", [](frmDirPicker& p) { QTest::keyClick(p.lstDir, Qt::Key_Escape); }, QString(),
         QDialog::Rejected},
        {"close box", [](frmDirPicker& p) { p.close(); }, path("top/Music"), QDialog::Rejected},
    };
    for (const auto& way : ways) {
        auto picker = open(path("top/Music"));
        // The user clicks the folder Rain.
        const QModelIndex rain = rowOf(*picker, path("top/Music/Rain"));
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the view itself.
        QTest::mouseClick(picker->lstDir->viewport(), Qt::LeftButton, {},
                          picker->lstDir->visualRect(rain).center());
        ASSERT_EQ(picker->lstDir->folder(), path("top/Music/Rain")) << way.what;
        EXPECT_EQ(picker->lblFolder->text(), path("top/Music/Rain")) << way.what;

        way.closeIt(*picker);
        EXPECT_FALSE(picker->isVisible()) << way.what;
        // The result is Rejected for Cancel and for the close box alike; only the picked directory
        // in the next check tells them apart.
        EXPECT_EQ(picker->result(), way.result) << way.what;
        EXPECT_EQ(GetPickedDirectory(sound), way.picked) << way.what;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DirPickerTest, AHandedOverFolderThatIsGoneOpensItsNearestParent)
{
    // The search climbs as far as needed: Gone/Deeper goes up two levels to Music, and a file
    // leads to the folder it lies in. The nearest parent of "elsewhere" is the temporary folder
    // itself, which lies outside top, so the root drive is chosen.
    const struct
    {
        QString handedOver;
        int drive;
        QString shown;
    } cases[] = {
        {path("top/Music/Gone/Deeper"), 1, path("top/Music")},
        {path("top/Music/song.mp3"), 1, path("top/Music")},
        {path("top/Music/"), 1, path("top/Music")},
        {path("top"), 1, path("top")},
        {path("elsewhere"), 0, m_root.path()},
    };
    for (const auto& c : cases) {
        auto picker = open(c.handedOver);
        EXPECT_EQ(picker->cmbDrive->currentIndex(), c.drive) << c.handedOver.toStdString();
        EXPECT_EQ(picker->lstDir->folder(), c.shown) << c.handedOver.toStdString();
        picker->close();
    }
    EXPECT_TRUE(messages.shown().empty()) << "opening says nothing";
}

TEST_F(DirPickerTest, AFolderThatVanishedBeforeOkIsReportedAndNotHandedBack)
{
    auto picker = open(path("top/Pictures"));
    // The click follows at once, with no events handled in between, so the tree still has the
    // folder selected and OK itself has to find out that it is gone.
    ASSERT_TRUE(QDir(path("top/Pictures")).removeRecursively());
    picker->cmdOK->click();

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].icon, QMessageBox::Warning);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("The folder %1 cannot be found.\r\n"
                                                       "It may have been removed or renamed. "
                                                       "Please choose another folder.")
                                            .arg(path("top/Pictures")));
    EXPECT_TRUE(picker->isVisible()) << "the picker stays open for another choice";
    // This is still the value that open() handed over, which shows that the failed OK did not
    // touch it.
    EXPECT_EQ(GetPickedDirectory(sound), path("top/Pictures")) << "nothing handed back yet";

    // Once the tree has noticed, another folder can be chosen.
    ASSERT_TRUE(picker->lstDir->setFolder(path("top/Music")));
    picker->cmdOK->click();
    EXPECT_EQ(GetPickedDirectory(sound), path("top/Music"));
    EXPECT_EQ(messages.shown().size(), 1u);
}

TEST_F(DirPickerTest, WhenTheSelectedFolderVanishesTheSelectionGoesUpToItsParent)
{
    // Calm has a sibling after it and Pictures one before it: neither
    // neighbour is what the user chose, so neither may take the selection.
    for (const char* chosen : {"top/Music/Calm", "top/Pictures"}) {
        auto picker = open(path(chosen));
        // Called for its wait alone: the row must have arrived before the folder is taken away.
        rowOf(*picker, path(chosen));
        const QString parent = QFileInfo(path(chosen)).absolutePath();
        // Once the tree has read the folders around it and watches them.
        QTest::qWait(1000);
        ASSERT_TRUE(QDir(path(chosen)).removeRecursively());
        // The change is reported through the event loop, so its arrival is waited for. Calm has to
        // give way to Music and Pictures to top.
        EXPECT_TRUE(QTest::qWaitFor([&] { return picker->lstDir->folder() != path(chosen); }, 5000))
            << "the tree notices " << chosen;

        EXPECT_EQ(picker->lstDir->folder().toStdString(), parent.toStdString()) << chosen;
        EXPECT_EQ(picker->lblFolder->text().toStdString(), parent.toStdString()) << chosen;
        picker->cmdOK->click();
        EXPECT_EQ(GetPickedDirectory(sound).toStdString(), parent.toStdString()) << chosen;
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(DirPickerTest, AFolderThatCannotBeOpenedIsReported)
{
    // The superuser may open the folder whatever its permissions are, so the error could not be
    // provoked.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    auto picker = open(path("top/Music/Calm"));
    // Without the right to read or enter it, the folder still exists but cannot be listed. That
    // calls for another message than a missing folder.
    ASSERT_TRUE(QFile::setPermissions(path("top/Music/Calm"), QFile::WriteOwner));
    picker->cmdOK->click();
    // Put back before the first ASSERT, which may leave the test early, so that the temporary
    // folder can be cleaned up with ordinary permissions.
    QFile::setPermissions(path("top/Music/Calm"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(
        QStringLiteral("The folder %1 cannot be opened.").arg(path("top/Music/Calm"))));
    EXPECT_TRUE(picker->isVisible());
}

TEST_F(DirPickerTest, ADriveThatCannotBeReadLeavesTheTreeWhereItWas)
{
    auto picker = open(path("top/Music"));
    // The volume's folder is not there (its medium was taken out after the
    // list was made), then it is a plain file: neither can be shown.
    for (bool asFile : {false, true}) {
        if (asFile) {
            ASSERT_TRUE(WriteFileBytes(path("volume"), "not a folder"));
        }
        picker->cmbDrive->setFocus();
        // Down moves from index 1, top, to index 2, the volume. The refused choice falls back to
        // 1, which is why the same key works again in the second pass.
        QTest::keyClick(picker->cmbDrive, Qt::Key_Down);

        EXPECT_EQ(picker->cmbDrive->currentIndex(), 1) << asFile;
        EXPECT_EQ(picker->lstDir->drive(), path("top")) << asFile;
        EXPECT_EQ(picker->lstDir->folder(), path("top/Music")) << asFile;
        // The messages add up over the passes: one after the missing folder, two after the plain
        // file.
        ASSERT_EQ(messages.shown().size(), asFile ? 2u : 1u);
        EXPECT_EQ(messages.shown().back().text,
                  QStringLiteral("%1 cannot be read.\r\nIt may hold no medium or may have been removed.")
                      .arg(path("volume")));
    }

    // The picker is still usable: another drive, then OK.
    QTest::keyClick(picker->cmbDrive, Qt::Key_Up);
    // Up moves from index 1 to index 0, the root.
    EXPECT_EQ(picker->cmbDrive->currentIndex(), 0);
    EXPECT_EQ(picker->lstDir->drive(), QStringLiteral("/"));
    EXPECT_EQ(picker->lstDir->folder(), QStringLiteral("/")) << "a new drive shows its top";
    picker->cmdOK->click();
    EXPECT_EQ(GetPickedDirectory(sound), QStringLiteral("/"));
}
