#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One media command string taken apart: `open "/music/a b.mp3"`,
// `Open /music/a b.mp3 alias MediaFile`, `setaudio "/x.mp3" volume to 500`,
// `Status MediaFile length`.
struct MediaCommand
{
    QString verb;     // lower case: open, play, close, stop, pause, setaudio, set, status
    QString device;   // the file (open) or the device name, without quotes
    QString alias;    // the name given by "alias" in an open command; empty otherwise
    QStringList args; // the words after the device, lower case, without "alias NAME"
};

// A quoted device name runs from the first double quote to the last one, so
// a file name holding quotes or spaces cannot change the command's words.
// An unquoted file in an open command runs up to its last " alias ".
// Returns nothing for an empty command or an unclosed quote.
std::optional<MediaCommand> ParseMediaCommand(const QString& command);
