#pragma once

#include <QString>
#include <QStringList>

// The switches of kelvara's command line, set once at start-up.
struct CommandLineFlags
{
    bool DemoMode = false;    // "-DEMO": reminders every ten ticks, short countdowns
    bool StartupMode = false; // "-STARTUP": go to sleep in the tray at once
    bool FrameMode = false;   // "-FRAME": show the clip's frame number
};

// Each switch counts when it occurs anywhere in the upper-cased command line
// (the arguments after the program name, joined by blanks): no separator is
// needed and everything else is ignored.
CommandLineFlags ParseCommandLine(const QStringList& arguments);

// What the command line asks of the program before anything starts.
enum class CommandLineRequest
{
    Run,     // start kelvara with its switches
    Help,    // print the usage and end
    Version, // print the version and end
    Refused, // an option kelvara does not know: say so, print the usage, end with 2
};

struct CommandLineCheck
{
    CommandLineRequest request = CommandLineRequest::Run;
    QString refused; // the first unknown option, for Refused
};

// Checks the arguments after the program name. "--help"/"-h" and
// "--version" win; an argument that holds one of the switches counts as
// before; Qt's own window options (-style, -platform, ...) are left to Qt;
// words without a leading dash are ignored as always; any other argument
// that begins with a dash is an unknown option.
CommandLineCheck CheckCommandLine(const QStringList& arguments);

// The usage text printed by --help and after an unknown option.
QString CommandLineUsage();
