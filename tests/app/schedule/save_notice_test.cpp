/*
 * Checks how failures to save reach the user. SaveNotice takes a path and a reason, builds the
 * text from a language lookup and hands title and text to the function given to setShow(); a
 * report made earlier is held until then. Settings and records are separate kinds, each told once
 * per SaveNotice. The first test reports directly, while the second lets the store and the
 * statistics log of a KelvaraState fail and raise the reports themselves.
 */
#include "FakeClock.h"
#include "KelvaraState.h"
#include "PlantedFiles.h"
#include "SaveNotice.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shown
{
    QString title;
    QString text;
};

// Plays the language table: %1 takes the path and %2 the reason, and an unknown key gives an empty
// string.
QString texts(const char* key)
{
    const QByteArray k(key);
    if (k == "MessageBox")
        return QStringLiteral("Kelvara");
    if (k == "NoticeRecordNotSaved")
        return QStringLiteral("No record in %1: %2");
    if (k == "NoticeSettingsNotSaved")
        return QStringLiteral("No settings in %1: %2");
    return {};
}

TEST(SaveNotice, EachKindIsToldOnceAndWhatCameEarlyWaits)
{
    SaveNotice notice(texts);
    std::vector<Shown> shown;
    notice.settingsNotSaved(QStringLiteral("/cfg/Kelvara.reg"), QStringLiteral("disk full"));
    // A repeat while nothing can be shown yet does not replace the first report: the text later
    // says "disk full", not "again".
    notice.settingsNotSaved(QStringLiteral("/cfg/Kelvara.reg"), QStringLiteral("again"));
    EXPECT_TRUE(shown.empty());

    notice.setShow([&](const QString& title, const QString& text) { shown.push_back({title, text}); });
    // The held notice is delivered by setShow() itself, with no further report needed.
    ASSERT_EQ(shown.size(), 1u) << "the notice that came before the tray";
    EXPECT_EQ(shown[0].title, QStringLiteral("Kelvara"));
    EXPECT_EQ(shown[0].text, QStringLiteral("No settings in /cfg/Kelvara.reg: disk full"));

    notice.recordNotSaved(QStringLiteral("/x/KELVARA.STT"), QStringLiteral("it is not a regular file"));
    // Another path is still the same kind, so this one is dropped. Of the three calls here only
    // the first shows, taking the count from 1 to 2.
    notice.recordNotSaved(QStringLiteral("/y/COPY.STT"), QStringLiteral("Permission denied"));
    notice.settingsNotSaved(QStringLiteral("/cfg/Kelvara.reg"), QStringLiteral("later"));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, QStringLiteral("No record in /x/KELVARA.STT: it is not a regular file"));

    // Without the language file the notice still says what and why.
    SaveNotice bare([](const char*) { return QString(); });
    // A new SaveNotice has told nothing yet, so its record report shows although the other object
    // already told one; both append to the same list, hence 3.
    bare.setShow([&](const QString& title, const QString& text) { shown.push_back({title, text}); });
    bare.recordNotSaved(QStringLiteral("/x/KELVARA.STT"), QStringLiteral("gone"));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, QStringLiteral("/x/KELVARA.STT: gone"));
}

// kelvara's own state passes the store's and the statistics' failures on.
TEST(SaveNotice, KelvaraTellsOfSettingsAndRecordsThatWereNotSaved)
{
    QTemporaryDir folder;
    FakeClock clock;
    const QString store = folder.filePath(QStringLiteral("Kelvara.reg"));
    // A FIFO exists at the path but is not a regular file, so saving fails whatever permissions
    // the test runs with.
    ASSERT_TRUE(MakeFifo(store));
    ASSERT_TRUE(MakeFifo(folder.filePath(QStringLiteral("KELVARA.STT"))));
    KelvaraState state(clock, folder.path(), store);
    state.lang.addLines(
        "NoticeRecordNotSaved,,No record in %1: %2\r\nNoticeSettingsNotSaved,,No settings in %1: %2\r\n");
    std::vector<QString> shown;
    state.saveNotice.setShow([&](const QString&, const QString& text) { shown.push_back(text); });

    testing::internal::CaptureStderr();
    SaveSettings(state.settingsContext);
    // Two failed records in a row must give one notice; with the settings notice that makes two in
    // all.
    state.statLog.LogAction(1);
    state.statLog.LogAction(6);
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(
        shown[0],
        QStringLiteral("No settings in %1: the file cannot be read (it is not a regular file)").arg(store));
    EXPECT_EQ(shown[1], QStringLiteral("No record in %1: it is not a regular file")
                            .arg(QDir(folder.path()).filePath(QStringLiteral("KELVARA.STT"))));
}

} // namespace
