#pragma once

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
