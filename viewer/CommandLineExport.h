#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The command line of tallyvue. Without options it shows its window; with
//   --export OUT.csv [--stats FILE.STT] [--from YYYY-MM-DD --to YYYY-MM-DD]
// it writes the export of the statistics file (by default KELVARA.STT in the
// program folder) for the range, the same file the Export button writes,
// and ends without a window. --help lists the options; an unknown option or
// a stray argument is refused with the usage and exit status 2.

// True when the arguments (the program's name first) ask for the command
// line rather than the window, so no display is needed: any argument but
// Qt's own window options (-platform, -style, ...). Anything the command
// line does not know is then refused there with the usage.
bool WantsCommandLine(const QStringList& arguments);

// Runs the command line; the action names come from TALLY.LNG in the
// program folder. Returns the exit code: 0 when done, 1 when a file
// could not be read or written, 2 for a mistake in the arguments; says why
// on err. A failed export leaves no file behind.
int RunCommandLine(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                   QTextStream& err);
