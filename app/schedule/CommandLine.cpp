#include "CommandLine.h"

CommandLineFlags ParseCommandLine(const QStringList& arguments)
{
    const QString text = arguments.join(QLatin1Char(' ')).toUpper();
    CommandLineFlags flags;
    flags.DemoMode = text.contains(QLatin1String("-DEMO"));
    flags.StartupMode = text.contains(QLatin1String("-STARTUP"));
    flags.FrameMode = text.contains(QLatin1String("-FRAME"));
    return flags;
}
