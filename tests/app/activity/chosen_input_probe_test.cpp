/*
 * Checks how ChosenInputProbe picks an input source, moves on when one is lost, and answers when
 * none is left. A test fills a map of FakeSource settings, and choose() turns it into candidates
 * in the order of kNames. The fake probes refer to these settings rather than copy them, so a test
 * can change or lose a source while it is in use. The open counts and the collected lines then
 * show what the chooser did.
 */
#include "ChosenInputProbe.h"

#include <QThread>

#include <gtest/gtest.h>

#include <map>

using namespace std::chrono_literals;

namespace {

// A source as a test sets it up: whether it opens, what it answers, and
// whether it is lost.
struct FakeSource
{
    // The defaults describe a working source with no input for a minute, so a test sets only what
    // differs.
    bool opens = true;
    std::optional<bool> input = false;
    std::optional<std::chrono::milliseconds> idle = 60s;
    bool alive = true;
    // Makes the source die during a query instead of between two queries.
    bool loseWhileAnswering = false;
    // Counts attempts to open the source, refused ones included.
    int opened = 0;
};

class FakeProbe final : public InputProbe
{
public:
    FakeProbe(FakeSource& source, QString name) : m_source(source), m_name(std::move(name)) {}
    std::optional<bool> inputSinceLastQuery() override
    {
        // The loss comes before the answer, so this very query returns nothing and isAlive() is
        // false right after it.
        if (m_source.loseWhileAnswering)
            m_source.alive = false;
        return m_source.alive ? m_source.input : std::nullopt;
    }
    std::optional<std::chrono::milliseconds> idleTime() override { return m_source.idle; }
    bool isAlive() const override { return m_source.alive; }
    QString lossReason() const override { return m_source.alive ? QString() : QStringLiteral("gone"); }
    QString description() const override { return QStringLiteral("the %1 source").arg(m_name); }

private:
    // Lives in the fixture's map, which must keep the entry as long as the probe exists.
    FakeSource& m_source;
    QString m_name;
};

const QStringList kNames = {QStringLiteral("Wayland"), QStringLiteral("GNOME"),
                            QStringLiteral("screen saver"), QStringLiteral("X11")};

class ChosenInputProbeTest : public ::testing::Test
{
protected:
    std::unique_ptr<ChosenInputProbe> choose()
    {
        std::vector<InputProbeCandidate> candidates;
        for (const QString& name : kNames) {
            // Creates a default entry for a source the test did not set up. std::map leaves its
            // elements in place when others are added, so the reference captured below stays valid
            // until the map is cleared.
            FakeSource& source = sources[name];
            candidates.push_back({name, [&source, name](QString& whyNot) -> std::unique_ptr<InputProbe> {
                                      ++source.opened;
                                      if (!source.opens) {
                                          whyNot = QStringLiteral("not offered");
                                          return nullptr;
                                      }
                                      return std::make_unique<FakeProbe>(source, name);
                                  }});
        }
        return std::make_unique<ChosenInputProbe>(std::move(candidates),
                                                  [this](const QString& line) { said << line; });
    }

    std::map<QString, FakeSource> sources;
    QStringList said;
};

} // namespace

TEST_F(ChosenInputProbeTest, FirstSourceTheSessionOffersIsChosen)
{
    const struct
    {
        std::vector<bool> offered; // Wayland, GNOME, screen saver, X11
        const char* chosen;        // empty: idle detection is off
    } table[] = {
        {{true, true, true, true}, "Wayland"},        {{false, true, true, true}, "GNOME"},
        {{false, false, true, true}, "screen saver"}, {{false, false, false, true}, "X11"},
        {{true, false, false, false}, "Wayland"},     {{false, true, false, true}, "GNOME"},
        {{false, false, false, false}, ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.chosen);
        // The probe of the previous row went out of scope with its loop pass, so nothing refers to
        // the entries removed here.
        sources.clear();
        said.clear();
        for (int i = 0; i < kNames.size(); ++i)
            sources[kNames[i]].opens = row.offered[i];
        auto probe = choose();
        EXPECT_EQ(probe->sourceName(), QString::fromLatin1(row.chosen));
        ASSERT_EQ(said.size(), 1) << "one line at start-up";
        if (*row.chosen) {
            EXPECT_EQ(said[0], QStringLiteral("kelvara: idle detection uses the %1 source").arg(row.chosen));
            // An empty optional does not equal false, so this also shows that the source gave an
            // answer.
            EXPECT_EQ(probe->inputSinceLastQuery(), false) << "answers come from the chosen source";
        } else {
            EXPECT_EQ(said[0],
                      QStringLiteral("kelvara: idle detection is off, every moment counts as activity "
                                     "(Wayland: not offered; GNOME: not offered; screen saver: not "
                                     "offered; X11: not offered)"));
            EXPECT_EQ(probe->inputSinceLastQuery(), true);
            EXPECT_EQ(probe->inputSinceLastQuery(), true) << "at every query";
        }
        // Nothing after the chosen source is even tried.
        for (int i = 0; i < kNames.size(); ++i) {
            // Sources ahead of the chosen one must have been tried once. With GNOME and X11
            // offered, that is Wayland alone; with none offered, no name matches and all four are
            // checked.
            if (kNames[i] == QLatin1String(row.chosen))
                break;
            EXPECT_EQ(sources[kNames[i]].opened, 1) << kNames[i].toStdString();
        }
        // X11 must stay unopened unless it was chosen itself or the search ran through to the end.
        if (*row.chosen && QLatin1String(row.chosen) != kNames.last()) {
            EXPECT_EQ(sources[kNames.last()].opened, 0);
        }
    }
}

// Walks down the whole order: Wayland gives way to GNOME, GNOME to X11 because the screen saver
// refuses to open, and after X11 nothing is left.
TEST_F(ChosenInputProbeTest, LostSourceGivesWayToTheNextThatOpens)
{
    sources[QStringLiteral("screen saver")].opens = false;
    auto probe = choose();
    ASSERT_EQ(probe->sourceName(), QStringLiteral("Wayland"));

    sources[QStringLiteral("Wayland")].alive = false; // the compositor went away between ticks
    // GNOME's idle time stays at 60 s, which would speak against input, so the expected true has
    // to come from its own answer.
    sources[QStringLiteral("GNOME")].input = true;
    EXPECT_EQ(probe->inputSinceLastQuery(), true) << "answered by GNOME";
    EXPECT_EQ(probe->sourceName(), QStringLiteral("GNOME"));
    EXPECT_EQ(sources[QStringLiteral("Wayland")].opened, 1) << "a lost source is not tried again";

    sources[QStringLiteral("GNOME")].alive = false;
    EXPECT_EQ(probe->inputSinceLastQuery(), false) << "answered by X11";
    EXPECT_EQ(probe->sourceName(), QStringLiteral("X11"));

    sources[QStringLiteral("X11")].alive = false;
    EXPECT_EQ(probe->inputSinceLastQuery(), true);
    // An empty name stands for idle detection being off.
    EXPECT_EQ(probe->sourceName(), QString());

    // The screen saver's refusal gets no line of its own, and the closing line gives a reason for
    // X11 only, the last source lost.
    EXPECT_EQ(said, (QStringList{
                        QStringLiteral("kelvara: idle detection uses the Wayland source"),
                        QStringLiteral("kelvara: idle detection lost the Wayland source (gone)"),
                        QStringLiteral("kelvara: idle detection uses the GNOME source"),
                        QStringLiteral("kelvara: idle detection lost the GNOME source (gone)"),
                        QStringLiteral("kelvara: idle detection uses the X11 source"),
                        QStringLiteral("kelvara: idle detection lost the X11 source (gone)"),
                        QStringLiteral("kelvara: idle detection is off, every moment counts as activity "
                                       "(X11: lost while running)"),
                    }));
}

TEST_F(ChosenInputProbeTest, SourceLostWhileAnsweringIsReplacedInTheSameQuery)
{
    // The next source's idle time tells whether the time since the last
    // query held input.
    const struct
    {
        // GNOME's own input answer stays false in each row, so the result follows its idle time:
        // 60 s reaches back past the last query and means no input, 0 ms means input just now, and
        // no idle time leaves the answer unknown.
        std::optional<std::chrono::milliseconds> idle;
        std::optional<bool> input;
    } table[] = {{60s, false}, {0ms, true}, {std::nullopt, std::nullopt}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.idle ? row.idle->count() : -1);
        sources.clear();
        sources[QStringLiteral("Wayland")].loseWhileAnswering = true;
        sources[QStringLiteral("GNOME")].idle = row.idle;
        auto probe = choose();
        // Puts at least about 20 ms between opening and query, so that an idle time of 0 ms falls
        // clearly inside the span and 60 s clearly outside.
        QThread::msleep(20);
        EXPECT_EQ(probe->inputSinceLastQuery(), row.input);
        EXPECT_EQ(probe->sourceName(), QStringLiteral("GNOME"));
    }
}
