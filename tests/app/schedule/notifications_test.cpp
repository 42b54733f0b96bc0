/*
 * Puts a NotifyingTrayIcon between a recording tray and a fake notification server on a private
 * bus, and checks which balloon events come out. A balloon travels over the client connection to
 * the server, the answers come back as numbers gathered in events, and a fallback lands in the
 * tray's own list. Delivery is asynchronous, so the tests wait for a condition before they look,
 * and settle before they claim that nothing more came. The last fixture gives the icon to a main
 * window and reads the outcome from the statistics file.
 */
#include "DesktopNotifications.h"
#include "FakeClock.h"
#include "FakeNotificationServer.h"
#include "KelvaraState.h"
#include "NotifyingTrayIcon.h"
#include "PrivateSessionBus.h"
#include "StatRecord.h"
#include "TestFolders.h"
#include "TrayFakes.h"
#include "frmMainMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The tray's balloon events as the main window would see them, with the
// tray's own balloon recorded apart.
class RecordingTray final : public TrayIcon
{
public:
    void add(const QIcon&, const QString&) override {}
    void setFlag(bool) override {}
    void setTip(const QString&) override {}
    QString tip() const override { return {}; }
    // Reports BalloonShown at once, so a fallback to the tray gives the same event as a
    // notification on screen. Only trayBalloons tells the two apart.
    void showBalloon(const QString& text, const QString&, int, int) override
    {
        trayBalloons << text;
        emit trayEvent(BalloonShown);
    }
    void hideBalloon() override {}
    void remove() override {}
    void setMenu(QMenu*) override {}

    QStringList trayBalloons;
};

class NotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests use the server
        // and both connections without checking them again.
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon could not be started";
        serverBus = bus.connect(QStringLiteral("server"));
        clientBus = bus.connect(QStringLiteral("client"));
        ASSERT_TRUE(serverBus.isConnected() && clientBus.isConnected());
        server = std::make_unique<FakeNotificationServer>(serverBus);
        ASSERT_TRUE(server->start());
    }
    void TearDown() override
    {
        // The icon and the server go first, while the connections they were given are still open.
        icon.reset();
        server.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    // The icon the main window gets: the tray plus notifications on the
    // private bus.
    NotifyingTrayIcon& makeIcon(int replyTimeoutMs = DesktopNotifications::kDefaultReplyTimeoutMs)
    {
        auto trayIcon = std::make_unique<RecordingTray>();
        // The plain pointer is taken before the move, since trayIcon is empty afterwards. It is
        // good only as long as the icon lives, and each call of makeIcon points it at the new
        // tray.
        tray = trayIcon.get();
        auto* notifications = new DesktopNotifications(clientBus);
        notifications->setReplyTimeout(replyTimeoutMs);
        icon = std::make_unique<NotifyingTrayIcon>(std::move(trayIcon), notifications);
        icon->setBeginCaption(QStringLiteral("Begin Stretch"));
        // The lambda writes into this fixture, so the icon must not outlive it. TearDown resets an
        // icon still held here, and one moved into a window goes with that window at the end of
        // the test body.
        QObject::connect(icon.get(), &TrayIcon::trayEvent, [this](int event) { events.push_back(event); });
        return *icon;
    }

    // The event loop keeps running during the wait, which the bus needs to deliver its messages.
    // False means the time ran out, so callers assert on the result.
    bool waitFor(const std::function<bool()>& condition, int ms = 5000)
    {
        return QTest::qWaitFor(condition, ms);
    }
    // Lets the bus carry what is on its way, for a moment.
    void settle() { QTest::qWait(150); }

    PrivateSessionBus bus;
    // QDBusConnection has no default constructor, so both start as placeholders until SetUp
    // assigns the real connections.
    QDBusConnection serverBus{QString()};
    QDBusConnection clientBus{QString()};
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<NotifyingTrayIcon> icon;
    RecordingTray* tray = nullptr;
    std::vector<int> events;
};

} // namespace

TEST_F(NotificationsTest, TheBalloonBecomesANotificationWithItsTitleTextTimeOutAndActions)
{
    makeIcon().showBalloon(QStringLiteral("Click here to begin."), QStringLiteral("Time To Stretch!"), 0,
                           15000);
    ASSERT_TRUE(waitFor([&] { return !events.empty(); }));

    ASSERT_EQ(server->requests.size(), 1u);
    const FakeNotificationServer::Request& request = server->requests.front();
    EXPECT_EQ(request.appName, QStringLiteral("Kelvara"));
    EXPECT_EQ(request.summary, QStringLiteral("Time To Stretch!"));
    EXPECT_EQ(request.body, QStringLiteral("Click here to begin."));
    EXPECT_EQ(request.timeoutMs, 15000);
    // The list is flat, a key followed by its label: "default" stands for a click on the
    // notification itself, and "begin" carries the caption set in makeIcon.
    EXPECT_EQ(request.actions, (QStringList{"default", "Time To Stretch!", "begin", "Begin Stretch"}));
    EXPECT_EQ(request.hints.value(QStringLiteral("desktop-entry")).toString(),
              QStringLiteral("com.veltrix.Kelvara"));
    EXPECT_EQ(events, std::vector<int>{TrayIcon::BalloonShown});
    EXPECT_TRUE(tray->trayBalloons.isEmpty()) << "no second balloon in the tray";
}

TEST_F(NotificationsTest, EachAnswerOfTheUserBecomesOneBalloonEvent)
{
    using Server = FakeNotificationServer;
    const struct
    {
        const char* what;
        // Each row gets the server, the icon and the notification's id, because some answers come
        // over the bus and the time-out comes from the program's own side.
        std::function<void(Server&, NotifyingTrayIcon&, uint)> act;
        int event;
    } cases[] = {
        {"expired by the service", [](Server& s, NotifyingTrayIcon&, uint id) { s.expire(id); },
         TrayIcon::BalloonClosed},
        {"dismissed by the user", [](Server& s, NotifyingTrayIcon&, uint id) { s.dismiss(id); },
         TrayIcon::BalloonClosed},
        {"clicked", [](Server& s, NotifyingTrayIcon&, uint id) { s.invoke(id, QStringLiteral("default")); },
         TrayIcon::BalloonClicked},
        {"Begin chosen",
         [](Server& s, NotifyingTrayIcon&, uint id) { s.invoke(id, QStringLiteral("begin")); },
         TrayIcon::BalloonClicked},
        {"left past its time-out", [](Server&, NotifyingTrayIcon& i, uint) { i.balloonTimedOut(); },
         TrayIcon::BalloonClosed},
        {"service gone", [](Server& s, NotifyingTrayIcon&, uint) { s.stop(); }, TrayIcon::BalloonClosed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // The server is already running in the first round, so starting it again has to succeed as
        // well.
        ASSERT_TRUE(server->start());
        NotifyingTrayIcon& notifying = makeIcon();
        notifying.showBalloon(QStringLiteral("text"), QStringLiteral("title"), 0, 15000);
        // The one event so far is BalloonShown. The id is read only after it, when the request is
        // known to have reached the server, and the answer then makes the count two.
        ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
        const uint id = server->requests.back().id;

        c.act(*server, notifying, id);
        ASSERT_TRUE(waitFor([&] { return events.size() == 2; }));
        EXPECT_EQ(events.back(), c.event);

        // What follows on the bus (the closing after a click, a late
        // dismissal, the main window hiding the balloon) is no new event.
        server->dismiss(id);
        notifying.hideBalloon();
        settle();
        EXPECT_EQ(events.size(), 2u);
        EXPECT_TRUE(tray->trayBalloons.isEmpty());
    }
}

TEST_F(NotificationsTest, AServiceThatFailsOrNeverAnswersLeavesTheReminderToTheTraysBalloon)
{
    const struct
    {
        FakeNotificationServer::Answer answer;
        bool registered;
    } cases[] = {{FakeNotificationServer::Answer::WithAnError, true},
                 {FakeNotificationServer::Answer::Never, true},
                 {FakeNotificationServer::Answer::Normally, false}};
    // The row that stops the server stands last, because nothing in the loop starts it again.
    for (const auto& c : cases) {
        // The trace packs a row into one number: the answer's enum value times ten, plus 1 if the
        // service is registered.
        SCOPED_TRACE(static_cast<int>(c.answer) * 10 + c.registered);
        events.clear();
        server->answer = c.answer;
        if (!c.registered)
            server->stop();
        // With 300 ms allowed for a reply, the row that never gets an answer falls back to the
        // tray well within the 5000 ms that waitFor grants.
        NotifyingTrayIcon& notifying = makeIcon(300);
        notifying.showBalloon(QStringLiteral("text"), QStringLiteral("title"), 0, 15000);
        ASSERT_TRUE(waitFor([&] { return !events.empty(); }));
        EXPECT_EQ(tray->trayBalloons, QStringList{QStringLiteral("text")});
        EXPECT_EQ(events, std::vector<int>{TrayIcon::BalloonShown});
        // A late answer of the service changes nothing.
        if (!server->requests.empty())
            server->expire(server->requests.back().id);
        settle();
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(NotificationsTest, ANewReminderClosesTheOneStillOnScreenAsUnanswered)
{
    NotifyingTrayIcon& notifying = makeIcon();
    notifying.showBalloon(QStringLiteral("first"), QStringLiteral("title"), 0, 15000);
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    const uint first = server->requests.back().id;

    notifying.showBalloon(QStringLiteral("second"), QStringLiteral("title"), 0, 15000);
    // Three events in all: the first balloon shown, then closed by its successor, then the second
    // shown. The closing has to come before the new BalloonShown, or a listener would take it for
    // the end of the second one.
    ASSERT_TRUE(waitFor([&] { return events.size() == 3; }));
    EXPECT_EQ(events,
              (std::vector<int>{TrayIcon::BalloonShown, TrayIcon::BalloonClosed, TrayIcon::BalloonShown}));
    EXPECT_EQ(server->closeRequests, std::vector<uint>{first});

    // Only the second one answers now.
    server->invoke(first, QStringLiteral("default"));
    server->invoke(server->requests.back().id, QStringLiteral("default"));
    ASSERT_TRUE(waitFor([&] { return events.size() == 4; }));
    // An event wrongly raised for the first id could still be under way when the count reaches
    // four, so the bus gets a moment before the final count.
    settle();
    EXPECT_EQ(events.back(), TrayIcon::BalloonClicked);
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(NotificationsTest, ClosingTheBalloonWithdrawsTheNotification)
{
    NotifyingTrayIcon& notifying = makeIcon();
    notifying.showBalloon(QStringLiteral("text"), QStringLiteral("title"), 0, 15000);
    ASSERT_TRUE(waitFor([&] { return events.size() == 1; }));
    notifying.balloonTimedOut();
    ASSERT_TRUE(waitFor([&] { return !server->closeRequests.empty(); }));
    // The time-out is the program's own, so the service learns of it only through this request,
    // which must carry the id of the notification on screen.
    EXPECT_EQ(server->closeRequests, std::vector<uint>{server->requests.back().id});
}

namespace {

// kelvara asleep in the tray with the notifications on the private bus.
class NotifiedKelvaraTest : public NotificationsTest
{
protected:
    std::vector<int16_t> recordedActions() const
    {
        const QByteArray bytes = ReadFileBytes(QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT")));
        std::vector<int16_t> actions;
        // The file is a run of records of kSize bytes without a separator. The condition asks for
        // a whole record, so an empty file gives an empty list, and a file of two records and one
        // stray byte gives two actions.
        for (qsizetype at = 0; at + StatRecord::kSize <= bytes.size(); at += StatRecord::kSize)
            actions.push_back(DecodeStatRecord(bytes.constData() + at).Action);
        return actions;
    }

    QTemporaryDir folder;
    FakeClock clock;
};

} // namespace

TEST_F(NotifiedKelvaraTest, TheStatisticsRecordUnansweredForIgnoredAndDismissedAndBegunForClicked)
{
    const struct
    {
        const char* what;
        std::function<void(FakeNotificationServer&, NotifyingTrayIcon&, uint)> act;
        // The expected list is complete: 7 once for a reminder left unanswered, 1 once for a begun
        // one. A balloon recorded twice, as {7, 7}, fails too.
        std::vector<int16_t> recorded;
    } cases[] = {
        {"left alone", [](FakeNotificationServer&, NotifyingTrayIcon& i, uint) { i.balloonTimedOut(); }, {7}},
        {"dismissed", [](FakeNotificationServer& s, NotifyingTrayIcon&, uint id) { s.dismiss(id); }, {7}},
        {"clicked",
         [](FakeNotificationServer& s, NotifyingTrayIcon&, uint id) { s.invoke(id, "default"); },
         {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one folder, so the record of the row before would otherwise be counted
        // again.
        QFile::remove(QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT")));
        clock.setTime(QTime(14, 0, 0));
        KelvaraState state{clock, folder.path()};
        // Declared after state, which it works on, and therefore destroyed before it.
        frmMainMenu window(state);
        window.setInputProbe(std::make_unique<FakeInputProbe>());
        NotifyingTrayIcon& notifying = makeIcon();
        // Only the unique_ptr moves, not the icon, so notifying stays valid while the window keeps
        // the icon.
        window.setTrayIcon(std::move(icon));
        window.AddToTray();
        window.showMinimized();
        QCoreApplication::processEvents();

        notifying.showBalloon(QStringLiteral("text"), QStringLiteral("title"), 0, 15000);
        // BalloonShownAt shows that the window itself has handled an event: above zero once the
        // balloon is up, back at zero once it is answered. Waiting on the server alone would not
        // prove that.
        ASSERT_TRUE(waitFor([&] { return state.timer.BalloonShownAt > 0; }));
        c.act(*server, notifying, server->requests.back().id);
        ASSERT_TRUE(waitFor([&] { return state.timer.BalloonShownAt == 0; }));
        settle();
        // The activity timer finds nothing left to close.
        clock.advanceSeconds(30);
        // The clock now stands 30 s later, past the balloon's 15 s time-out. A balloon still taken
        // for open would be closed here and leave a second record.
        window.tmrIdle_Timer();
        EXPECT_EQ(recordedActions(), c.recorded);
    }
}
