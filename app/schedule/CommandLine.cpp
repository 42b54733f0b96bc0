/*
 * Reads the same arguments in two independent passes. ParseCommandLine searches the joined text
 * for the switches, while CheckCommandLine walks the arguments one by one to decide whether to
 * run, print something or refuse. Both look for the switches as upper-cased substrings, so an
 * argument that sets a flag is not refused as unknown.
 */
#include "CommandLine.h"

namespace {

const char* const kSwitches[] = {"-DEMO", "-STARTUP", "-FRAME"};

// Qt's options for programs with windows; the first group takes a value,
// as the next argument or after "=".
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
    QStringLiteral("qwindowicon"),     QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),           QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("name"),
    QStringLiteral("style"),           QStringLiteral("stylesheet")};
// kelvara's own options that take a value, as the next argument or after "=".
const QStringList kOptionsWithValue = {QStringLiteral("language")};
// These take no value, so the argument after one is checked in its own right.
const QStringList kQtFlags = {QStringLiteral("reverse"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                              QStringLiteral("sync"), QStringLiteral("widgetcount")};

// Only the switches ignore case; the option names in the lists above must match exactly.
bool holdsSwitch(const QString& argument)
{
    const QString upper = argument.toUpper();
    for (const char* name : kSwitches)
        if (upper.contains(QLatin1String(name)))
            return true;
    return false;
}

} // namespace

CommandLineFlags ParseCommandLine(const QStringList& arguments)
{
    // No word boundaries are needed: "-demo-frame" sets both flags.
    const QString text = arguments.join(QLatin1Char(' ')).toUpper();
    CommandLineFlags flags;
    flags.DemoMode = text.contains(QLatin1String("-DEMO"));
    flags.StartupMode = text.contains(QLatin1String("-STARTUP"));
    flags.FrameMode = text.contains(QLatin1String("-FRAME"));
    return flags;
}

CommandLineCheck CheckCommandLine(const QStringList& arguments)
{
    CommandLineCheck check;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Returning at once lets this win over an unknown option noted earlier, but not when it
        // stands in the place of another option's value, which is skipped below.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {CommandLineRequest::Help, {}};
        if (argument == QLatin1String("--version"))
            return {CommandLineRequest::Version, {}};
        // "--demo" passes because it contains "-DEMO"; a lone "-" is ignored like a plain word.
        if (holdsSwitch(argument) || !argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
            continue;
        // One or two dashes are equal here: "-style=x" and "--style=x" both give the name "style".
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString name = option.section(QLatin1Char('='), 0, 0);
        if (kQtFlags.contains(name))
            continue;
        if (kQtOptionsWithValue.contains(name) || kOptionsWithValue.contains(name)) {
            // "-style x" must skip "x", while "-style=x" already carries its value. If nothing
            // follows, the loop simply ends.
            if (!option.contains(QLatin1Char('=')))
                ++i; // its value
            continue;
        }
        // Keeps the first unknown option only, and goes on looping because a later --help or
        // --version still takes precedence.
        if (check.request == CommandLineRequest::Run)
            check = {CommandLineRequest::Refused, argument};
    }
    return check;
}

QString CommandLineUsage()
{
    return QStringLiteral("usage: kelvara [-STARTUP] [-DEMO] [-FRAME] [--language NAME]\n"
                          "A break reminder in the tray that shows animated stretching exercises.\n"
                          "Without switches kelvara starts with a break at once.\n"
                          "  -STARTUP   start asleep in the tray; the first break comes one interval later\n"
                          "  -DEMO      remind every ten seconds with short countdowns, to try it out\n"
                          "  -FRAME     show the frame number of the stretch's clip\n"
                          "  --language NAME  speak NAME (de, fr, es, nl, en) whatever the locale says\n"
                          "  -h, --help show this text\n"
                          "  --version  show the version\n"
                          "The switches may be written in any case.\n");
}
