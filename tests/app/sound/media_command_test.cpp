/*
 * Checks how ParseMediaCommand splits a media command string into a verb, a device name, an
 * optional alias and the remaining words. The first test runs a table of well-formed commands, the
 * second puts quotes and the word "alias" inside file names, and the third gives input that must
 * produce no command at all. The tests share no state, since the parser gets its text as an
 * argument and hands back an optional.
 */
#include "MediaCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(MediaCommand, TakesApartTheCommandsTheSoundOperationsSend)
{
    struct Case
    {
        QString text;
        QString verb;
        QString device;
        QString alias;
        QStringList args;
    };
    // Verbs come back in lower case ("Open" gives "open"). An unquoted open takes the text up to
    // the alias as its path, spaces included, while the other verbs take one unquoted word as the
    // device and leave the rest as arguments.
    const Case cases[] = {
        {QStringLiteral("open \"/music/a b.mp3\""), "open", "/music/a b.mp3", {}, {}},
        {QStringLiteral("play \"/music/a b.mp3\""), "play", "/music/a b.mp3", {}, {}},
        {QStringLiteral("close \"/music/a b.mp3\""), "close", "/music/a b.mp3", {}, {}},
        {QStringLiteral("setaudio \"/music/a b.mp3\" volume to 500"),
         "setaudio",
         "/music/a b.mp3",
         {},
         {"volume", "to", "500"}},
        {QStringLiteral("Open /music/my songs/x.wma alias MediaFile"),
         "open",
         "/music/my songs/x.wma",
         "MediaFile",
         {}},
        {QStringLiteral("Set MediaFile time format milliseconds"),
         "set",
         "MediaFile",
         {},
         {"time", "format", "milliseconds"}},
        {QStringLiteral("Status MediaFile length"), "status", "MediaFile", {}, {"length"}},
        {QStringLiteral("Close MediaFile"), "close", "MediaFile", {}, {}},
        {QStringLiteral("open \"Asterisk\""), "open", "Asterisk", {}, {}},
    };
    for (const Case& c : cases) {
        const std::optional<MediaCommand> parsed = ParseMediaCommand(c.text);
        // ASSERT ends the test here, because the lines below dereference the optional and that is
        // undefined when it is empty.
        ASSERT_TRUE(parsed) << c.text.toStdString();
        EXPECT_EQ(parsed->verb, c.verb) << c.text.toStdString();
        EXPECT_EQ(parsed->device, c.device) << c.text.toStdString();
        EXPECT_EQ(parsed->alias, c.alias) << c.text.toStdString();
        EXPECT_EQ(parsed->args, c.args) << c.text.toStdString();
    }
}

TEST(MediaCommand, AFileNameCannotChangeTheCommandsWords)
{
    // Quotes and the word "alias" inside a file name stay part of the name.
    const auto quoted =
        ParseMediaCommand(QStringLiteral("setaudio \"/m/say \"hi\" alias x.mp3\" volume to 0"));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->device, QStringLiteral("/m/say \"hi\" alias x.mp3"));
    EXPECT_TRUE(quoted->alias.isEmpty());
    EXPECT_EQ(quoted->args, QStringList({"volume", "to", "0"}));

    // The word "alias" occurs twice, and the last one has to be the separator, or the path would
    // be cut to "/m/an".
    const auto unquoted = ParseMediaCommand(QStringLiteral("Open /m/an alias of me.mp3 alias MediaFile"));
    ASSERT_TRUE(unquoted);
    EXPECT_EQ(unquoted->device, QStringLiteral("/m/an alias of me.mp3"));
    EXPECT_EQ(unquoted->alias, QStringLiteral("MediaFile"));
}

TEST(MediaCommand, RefusesEmptyCommandsAndUnclosedQuotes)
{
    EXPECT_FALSE(ParseMediaCommand(QString()));
    EXPECT_FALSE(ParseMediaCommand(QStringLiteral("   ")));
    // Without its closing quote the end of the name is unknown, so the parser gives nothing
    // instead of a shortened guess.
    EXPECT_FALSE(ParseMediaCommand(QStringLiteral("open \"/music/a.mp3")));
}

} // namespace
