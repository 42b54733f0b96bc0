#include "CommandLineExport.h"

#include "ActionNames.h"
#include "CsvExport.h"
#include "LangTable.h"
#include "LoadLanguageFile.h"
#include "ProgramFolder.h"
#include "StatFileLocation.h"
#include "qpro32.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace {

// Qt's own options of a program with windows, which the window is left to
// take; the first group takes a value (as the next argument or after "=").
const QStringList kWindowOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("geometry"),
    QStringLiteral("qwindowicon"),     QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),           QStringLiteral("session"),
    QStringLiteral("display"),         QStringLiteral("name"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("qmljsdebugger")};
const QStringList kWindowFlags = {QStringLiteral("reverse"),     QStringLiteral("nograb"),
                                  QStringLiteral("dograb"),      QStringLiteral("sync"),
                                  QStringLiteral("widgetcount"), QStringLiteral("testability")};

const char kUsage[] =
    "usage: tallyvue [--export OUT.csv [--stats FILE.STT] [--from YYYY-MM-DD --to YYYY-MM-DD]]";

// The day number of a date written YYYY-MM-DD; nothing for anything else,
// and for dates before the first day number (1 January 1980).
std::optional<int32_t> dayNumberOf(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const int day = Date2Num(text.toLatin1());
    if (day < 1)
        return std::nullopt;
    return day;
}

} // namespace

bool WantsCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() < 2)
            return true;
        const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString name = option.section(QLatin1Char('='), 0, 0);
        if (kWindowFlags.contains(name))
            continue;
        if (!kWindowOptionsWithValue.contains(name))
            return true;
        if (!option.contains(QLatin1Char('=')))
            ++i; // its value
    }
    return false;
}

int RunCommandLine(const QStringList& arguments, const QString& programFolder, QTextStream& out,
                   QTextStream& err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Shows the break statistics of Kelvara, or exports them as comma-separated text without a window."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    // Only the long form: -v stays free, and is refused like any unknown option.
    const QCommandLineOption versionOption(QStringLiteral("version"), QStringLiteral("Show the version."));
    parser.addOption(versionOption);
    const QCommandLineOption exportOption(
        QStringLiteral("export"), QStringLiteral("Write the records as comma-separated text to <file>."),
        QStringLiteral("file"));
    const QCommandLineOption statsOption(
        QStringLiteral("stats"),
        QStringLiteral("Read the statistics file <file> (default: the KELVARA.STT kelvara writes)."),
        QStringLiteral("file"));
    const QCommandLineOption fromOption(
        QStringLiteral("from"), QStringLiteral("Export the records from <date> on (YYYY-MM-DD), with --to."),
        QStringLiteral("date"));
    const QCommandLineOption toOption(
        QStringLiteral("to"), QStringLiteral("Export the records up to <date> (YYYY-MM-DD), with --from."),
        QStringLiteral("date"));
    parser.addOptions({exportOption, statsOption, fromOption, toOption});

    const auto refuse = [&](const QString& message) {
        err << "tallyvue: " << message << Qt::endl;
        err << kUsage << Qt::endl;
        err << "Try 'tallyvue --help'." << Qt::endl;
        return 2;
    };
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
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
    if (!parser.isSet(exportOption))
        return refuse(QStringLiteral("--stats, --from and --to go with --export"));

    DateRange range;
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
        if (*from > *to)
            return refuse(QStringLiteral("--from %1 lies after --to %2")
                              .arg(parser.value(fromOption), parser.value(toOption)));
        range = {*from, *to};
    }

    const QString exportPath = parser.value(exportOption);
    const QString statPath =
        parser.isSet(statsOption) ? parser.value(statsOption) : DefaultStatFilePath(programFolder);
    LangTable language;
    LoadLanguageFile(language, programFolder, QStringLiteral("TALLY.LNG"));
    // An administrator's mistyped path is an error here, not a new empty
    // statistics file.
    const ExportResult result =
        ExportReport(statPath, exportPath, range, LoadActionNameBytes(language), false);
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
        err << "tallyvue: cannot write " << exportPath << ": " << result.error << Qt::endl;
        return 1;
    }
    return 1;
}
