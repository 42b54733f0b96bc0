/*
 * Runs the viewer without a window. WantsCommandLine decides from the raw arguments whether that
 * is asked for, WantsChart whether a chart is among the wishes, and RunCommandLine does the work.
 * It parses the options, checks how they fit together, loads the language and then calls
 * ExportChart or ExportReport. Wrong arguments are refused with exit code 2 before a statistics
 * file is opened, except for too many bars, which shows only after the scan. Files that cannot be
 * read or written end with 1.
 */
#include "CommandLineExport.h"

#include "ActionNames.h"
#include "ChartFile.h"
#include "CsvExport.h"
#include "LangTable.h"
#include "LoadLanguage.h"
#include "ProgramFolder.h"
#include "StatFileLocation.h"
#include "qpro32.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

// Qt's own options of a program with windows, and the language the window
// speaks, which the window is left to take; the first group takes a value
// (as the next argument or after "=").
const QStringList kWindowOptionsWithValue = {
    QStringLiteral("language"),      QStringLiteral("platform"),    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"), QStringLiteral("plugin"),      QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"),      QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),         QStringLiteral("session"),     QStringLiteral("display"),
    QStringLiteral("name"),          QStringLiteral("style"),       QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger")};
// These stand alone, so the argument after one of them is judged by itself.
const QStringList kWindowFlags = {QStringLiteral("reverse"),     QStringLiteral("nograb"),
                                  QStringLiteral("dograb"),      QStringLiteral("sync"),
                                  QStringLiteral("widgetcount"), QStringLiteral("testability")};

// Printed with each refusal; --help shows the longer text that the parser builds from the options.
const char kUsage[] =
    "usage: tallyvue [--export OUT.csv | --chart OUT.png|OUT.svg [--by day|week|month]]\n"
    "                [--stats FILE.STT] [--from YYYY-MM-DD --to YYYY-MM-DD] [--user NAME] [--computer NAME]";

// The day number of a date written YYYY-MM-DD; nothing for anything else,
// and for dates before the first day number (1 January 1980).
std::optional<int32_t> dayNumberOf(const QString& text)
{
    // The form is checked first because it asks for all the digits: 2024-03-05 goes on to
    // Date2Num, 2024-3-5 does not.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const int day = Date2Num(text.toLatin1());
    // Day numbers start at 1, so anything lower is no usable date.
    if (day < 1)
        return std::nullopt;
    return day;
}

// The grouping named on the command line.
std::optional<ChartGrouping> groupingOf(const QString& name)
{
    // The names are compared exactly, so "Day" is refused by the caller.
    if (name == QLatin1String("day"))
        return ChartGrouping::Day;
    if (name == QLatin1String("week"))
        return ChartGrouping::Week;
    if (name == QLatin1String("month"))
        return ChartGrouping::Month;
    return std::nullopt;
}

} // namespace

// True as soon as one argument is not an option left to the window. "--language de" alone opens
// the window, "--language de --export a.csv" does not. Unknown options and bare words also answer
// true, so that RunCommandLine can refuse them with a message rather than have a window ignore
// them.
bool WantsCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // A bare word, an empty argument and a single dash all end up here.
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
            return true;
        // One dash or two make no difference: "-style" and "--style" both give "style".
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        // Cuts off a value written after "=", so "style=fusion" is looked up as "style".
        const QString name = option.section(QLatin1Char('='), 0, 0);
        if (kWindowFlags.contains(name))
            continue;
        if (!kWindowOptionsWithValue.contains(name))
            return true;
        // "-style fusion" has its value in the next argument, which must be skipped or it would
        // count as a bare word. With "-style=fusion" the next argument is an option of its own.
        if (!option.contains(QLatin1Char('=')))
            ++i; // its value
    }
    return false;
}

bool WantsChart(const QStringList& arguments)
{
    // Skips the program name; the minimum keeps the start inside the list when it is empty. Both
    // "--chart x.png" and "--chart=x.png" are found.
    return std::any_of(arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
                       [](const QString& argument) {
                           return argument == QLatin1String("--chart") ||
                                  argument.startsWith(QLatin1String("--chart="));
                       });
}

// Returns the exit code of the program: 0 when done or when help or version was shown, 1 when a
// file failed, 2 when the arguments were refused. The order of the checks decides which message a
// line with several mistakes gets, as the first one found ends the run.
int RunCommandLine(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                   QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows the break statistics of Kelvara, or exports them as comma-separated text or as a "
        "chart without a window."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    // Only the long form: -v stays free, and is refused like any unknown option.
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("Show the version."));
    parser.addOption(versionOption);
    const QCommandLineOption exportOption(
        QStringLiteral("export"), QStringLiteral("Write the records as comma-separated text to <file>."),
        QStringLiteral("file"));
    const QCommandLineOption chartOption(
        QStringLiteral("chart"),
        QStringLiteral(
            "Draw the chart of the outcomes into <file>, a PNG picture (.png) or an SVG drawing (.svg)."),
        QStringLiteral("file"));
    const QCommandLineOption byOption(
        QStringLiteral("by"),
        QStringLiteral(
            "One bar of the chart per <period>: day, week or month (default: what suits the dates)."),
        QStringLiteral("period"));
    const QCommandLineOption statsOption(
        QStringLiteral("stats"),
        QStringLiteral("Read the statistics file <file> (default: the KELVARA.STT kelvara writes)."),
        QStringLiteral("file"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"), QStringLiteral("Take the records from <date> on (YYYY-MM-DD), with --to."),
        QStringLiteral("date"));
    const QCommandLineOption toOption(
        QStringLiteral("to"), QStringLiteral("Take the records up to <date> (YYYY-MM-DD), with --from."),
        QStringLiteral("date"));
    const QCommandLineOption userOption(
        QStringLiteral("user"),
        QStringLiteral("Take only the records of the user <name> (letters in either case)."),
        QStringLiteral("name"));
    const QCommandLineOption computerOption(
        QStringLiteral("computer"),
        QStringLiteral("Take only the records of the computer <name> (letters in either case)."),
        QStringLiteral("name"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        QStringLiteral("Name the outcomes in <language> (de, fr, ...) instead of the desktop's language."),
        QStringLiteral("language"));
    parser.addOptions({exportOption, chartOption, byOption, statsOption, fromOption, toOption, userOption,
                       computerOption, languageOption});

    // Returns 2 itself, so that each check can refuse and leave in one statement.
    const auto refuse = [&](const QString& message) {
        err << "tallyvue: " << message << Qt::endl;
        err << kUsage << Qt::endl;
        err << "Try 'tallyvue --help'." << Qt::endl;
        return 2;
    };
    // parse() only reports what it finds, whereas process() would print and end the program by
    // itself, past the out and err streams given here.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    // Help and version come before the checks of how options combine, so they are answered without
    // --export or --chart. An unknown option beside them has already been refused above.
    if (parser.isSet(helpOption)) {
        out << parser.helpText();
        out.flush();
        return 0;
    }
    if (parser.isSet(versionOption)) {
        out << "tallyvue " << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(exportOption) && parser.isSet(chartOption))
        return refuse(QStringLiteral("--export and --chart go one at a time"));
    // With neither target there is nothing to do. From here on exactly one of the two is set, and
    // the code below needs to ask only for --chart.
    if (!parser.isSet(exportOption) && !parser.isSet(chartOption))
        return refuse(
            QStringLiteral("--stats, --from, --to, --user and --computer go with --export or --chart"));
    if (parser.isSet(byOption) && !parser.isSet(chartOption))
        return refuse(QStringLiteral("--by goes with --chart"));

    DateRange range;
    // With neither date the range keeps its default value; a single one is refused rather than
    // completed by a guess.
    if (parser.isSet(fromOption) || parser.isSet(toOption)) {
        if (!parser.isSet(fromOption) || !parser.isSet(toOption))
            return refuse(QStringLiteral("--from and --to go together"));
        const auto from = dayNumberOf(parser.value(fromOption));
        if (!from)
            return refuse(
                QStringLiteral("--from: '%1' is not a date of the form YYYY-MM-DD from 1980-01-01 on")
                    .arg(parser.value(fromOption)));
        const auto to = dayNumberOf(parser.value(toOption));
        if (!to)
            return refuse(QStringLiteral("--to: '%1' is not a date of the form YYYY-MM-DD from 1980-01-01 on")
                              .arg(parser.value(toOption)));
        // Equal dates pass and ask for that one day.
        if (*from > *to)
            return refuse(QStringLiteral("--from %1 lies after --to %2")
                              .arg(parser.value(fromOption), parser.value(toOption)));
        range = {*from, *to};
    }
    // An option that was not given has an empty value here, as no defaults were set for the
    // parser.
    const NameFilter filter{parser.value(userOption), parser.value(computerOption)};

    std::optional<ChartGrouping> grouping;
    if (parser.isSet(byOption)) {
        grouping = groupingOf(parser.value(byOption));
        if (!grouping)
            return refuse(QStringLiteral("--by: '%1' is not day, week or month").arg(parser.value(byOption)));
    }
    const QString chartPath = parser.value(chartOption);
    // Checked before any file is touched, since ExportChart would draw a PNG for a suffix it does
    // not know.
    if (parser.isSet(chartOption) && !ChartFormatOf(chartPath))
        return refuse(QStringLiteral("--chart: '%1' does not end in .png or .svg").arg(chartPath));

    const QString statPath =
        parser.isSet(statsOption) ? parser.value(statsOption) : DefaultStatFilePath(programFolder);
    LangTable language;
    // Problems with the language file are reported but do not stop the export. The loop keeps the
    // returned object alive because problems is a data member of it; a function returning a
    // reference in its place would leave the loop reading a destroyed object.
    for (const QString& problem :
         LoadLanguage(language, programFolder, QStringLiteral("TALLY.LNG"),
                      RequestedLanguages(arguments, LocaleEnvironment::fromProcess()))
             .problems)
        err << "tallyvue: " << problem << Qt::endl;

    const QString targetPath = parser.isSet(chartOption) ? chartPath : parser.value(exportOption);
    ExportResult result;
    if (parser.isSet(chartOption)) {
        // The size is left at the default of ChartRequest, as no option sets it.
        ChartRequest request;
        request.statPath = statPath;
        request.range = range;
        request.filter = filter;
        request.grouping = grouping;
        // Weeks start as the default locale has it, so the same "--by week" can cut the bars
        // differently on two desktops.
        request.weekStart = QLocale().firstDayOfWeek();
        const ChartExportResult chart = ExportChart(request, chartPath, language);
        // Asked before the status is looked at, because nothing was written in this case. It
        // counts as a wrong argument, with exit code 2, since other options would help.
        if (chart.tooManyBars())
            return refuse(
                QStringLiteral("--by %1 would draw %2 bars, more than %3: choose a longer period or "
                               "fewer dates")
                    .arg(parser.value(byOption))
                    .arg(chart.bars)
                    .arg(kMostBars));
        result = chart.result;
    } else {
        // An administrator's mistyped path is an error here, not a new empty
        // statistics file.
        result = ExportReport(statPath, targetPath, range, LoadActionNameBytes(language), false, filter);
    }
    // Failures of the source name the statistics file, those of the target the file to be written.
    // The switch has no default, so that a compiler can warn when a status is added and not
    // handled; the return after it covers values outside the list.
    switch (result.status) {
    case ExportStatus::Exported:
        return 0;
    case ExportStatus::StatFileUnreadable:
    case ExportStatus::ReadFailed:
        err << "tallyvue: cannot read the statistics file " << statPath << ": " << result.error << Qt::endl;
        return 1;
    case ExportStatus::ExportFileUnwritable:
    case ExportStatus::ExportIsStatFile:
    case ExportStatus::WriteFailed:
        err << "tallyvue: cannot write " << targetPath << ": " << result.error << Qt::endl;
        return 1;
    }
    return 1;
}
