#pragma once

#include "DialogContext.h"
#include "FakeClock.h"
#include "RecordingSoundDevice.h"
#include "RegistryStore.h"
#include "SettingsKey.h"
#include "SoundPlayback.h"
#include "TestFolders.h"
#include "frmName.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// A program folder with its bird-song folder, the settings store, the
// language texts and a recording sound device around the context of the
// message dialogs. Message boxes are only noted.
class MessageDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(birdFolder());
        settings.BirdSongsDirectory = birdFolder();
        lang.addLines(ReadFileBytes(SourceFolder() + QStringLiteral("/content/lang/KELVARA.txt")));
        ASSERT_FALSE(lang.isEmpty());
        messages.quiet();
    }

    QString programFolder() const { return m_root.filePath(QStringLiteral("program")); }
    QString birdFolder() const { return m_root.filePath(QStringLiteral("program/BirdSongs")); }
    QString inProgram(const QString& name) const { return programFolder() + QLatin1Char('/') + name; }
    QString inBirds(const QString& name) const { return birdFolder() + QLatin1Char('/') + name; }

    static void writeBitmap(const QString& path, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        ASSERT_TRUE(image.save(path, "BMP")) << path.toStdString();
    }
    // A bird's picture (a real JPEG of the given size), its song and, when
    // the preview size is not empty, its preview bitmap.
    void writeBird(const QString& base, const QString& songExtension, QSize preview = {160, 120},
                   QColor colour = Qt::darkRed, QSize picture = {90, 60}) const
    {
        QImage image(picture, QImage::Format_RGB888);
        image.fill(colour);
        ASSERT_TRUE(image.save(inBirds(base + QStringLiteral(".jpg")), "JPG"));
        if (!songExtension.isEmpty()) {
            ASSERT_TRUE(WriteFileBytes(inBirds(base + songExtension), "RIFF"));
        }
        if (!preview.isEmpty())
            writeBitmap(inBirds(base + QStringLiteral(".bmp")), preview, colour);
    }

    // What a step did with the picture window: whether one came, the song
    // it was handed, whether that song was started, and the window's size.
    struct PictureWindow
    {
        bool shown = false;
        QString song;
        bool songStarted = false;
        QSize size;
        int interval = 0;
    };
    // Runs the step; a picture window that comes is looked at once it is
    // active and then closed as its timer would close it.
    PictureWindow pictureWindowOf(const std::function<void()>& step)
    {
        PictureWindow seen;
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<frmName*>(QApplication::activeModalWidget());
            if (!window)
                return;
            seen.shown = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            seen.song = window->songPath();
            // The song starts with the window's first activation, which
            // may still be on its way.
            seen.songStarted = QTest::qWaitFor([&] { return wasStarted(seen.song); }, 2000);
            seen.size = window->size();
            seen.interval = window->tmrDone.interval();
            window->tmrDone_Timer();
        });
        step();
        // A window that never came leaves the queued look behind: let it run.
        QApplication::processEvents();
        return seen;
    }

    // The song was started: a wave sound directly, any other through a
    // media device.
    bool wasStarted(const QString& song) const
    {
        return !song.isEmpty() &&
               (device.requests.contains(QStringLiteral("PlaySoundA(\"%1\", %2)").arg(song).arg(SND_ASYNC)) ||
                device.requests.contains(QStringLiteral("mci play \"%1\"").arg(song)));
    }

    static void clickRow(QListWidget* list, int row, bool twice = false)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_TRUE(item) << "row " << row;
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static std::vector<int> dataOf(const QListWidget* list)
    {
        std::vector<int> data;
        for (int row = 0; row < list->count(); ++row)
            data.push_back(list->item(row)->data(Qt::UserRole).toInt());
        return data;
    }
    static QStringList textsOf(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }

    // A number as the settings store holds it; -1 when it is not there.
    int32_t storedNumber(const QString& name)
    {
        RegistryStore store(registry.storeFile());
        const RegistryHandle key = OpenSettingsKey(store);
        if (key == 0)
            return -1;
        const int32_t value = store.ReadNumber(key, name, -1);
        store.CloseKey(key);
        return value;
    }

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
    int16_t lastImageSeconds = 0;
    int doneWindowUnloads = 0;
    DialogContext context{settingsContext,
                          lang,
                          Stretches,
                          sound,
                          messages,
                          [this] { return lastImageSeconds; },
                          [this] { ++doneWindowUnloads; },
                          {}};
};
