#include "BreakFixture.h"
#include "NextBreakWindow.h"
#include "frmDone.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// The end-of-break window of a break of one stretch, closed by the user or
// unloaded by a dialog that changed the order of the message pictures:
// only the user's close is followed by the picture.
TEST(EndOfBreakUnload, APictureFollowsTheUsersCloseButNotAnUnloadForANewOrder)
{
    struct Case
    {
        const char* how;
        std::function<void(BreakFixture&, frmDone&)> closeIt;
        QStringList pictures;
    } cases[] = {
        {"OK", [](BreakFixture&, frmDone& done) { done.cmdOK->click(); }, {"SPLASH01.DAT"}},
        {"the message order changed",
         [](BreakFixture& f, frmDone&) { f.state->dialogs.unloadDoneWindow(); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        BreakFixture f({{1, "One", 20}});
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(f.folder.filePath("SPLASH01.DAT"), "BMP"));
        Settings& settings = f.state->settings;
        settings.NumStretches = 1;
        settings.ShowMessages = true;
        settings.SplashSequence[1] = 1;
        settings.SplashSequenceCount = 1;
        settings.CurrentImageSeq = 0;
        f.window->show();
        f.window->StartFirstBreak();

        QStringList pictures;
        bool doneSeen = false;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* done = qobject_cast<frmDone*>(modal); done && !doneSeen) {
                doneSeen = true;
                c.closeIt(f, *done);
            } else if (modal && modal->objectName() == QLatin1String("frmName")) {
                pictures << GetMessageImageFile(f.state->windows);
                modal->close();
            }
        });
        watcher.start();
        f.tickNext(201); // the stretch ends, and with it the break
        watcher.stop();

        EXPECT_TRUE(doneSeen);
        EXPECT_FALSE(f.state->windows.DoneShowing);
        EXPECT_FALSE(f.window->IsInSession());
        EXPECT_EQ(pictures, c.pictures);
    }
}
