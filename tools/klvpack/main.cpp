/*
 * Runs klvpack from the command line: the first argument picks a command, and the arguments after
 * it go to that command's function, whose return value becomes the exit code. Help and version
 * requests print to stdout and return 0. A missing or unknown command prints the usage to stderr
 * and returns 2.
 */
#include "Commands.h"
#include "KelvaraVersion.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The caller picks the stream: stdout when help was asked for, stderr after a mistake, so that an
// error leaves redirected output empty.
void printUsage(std::FILE* stream)
{
    std::fputs("usage: klvpack <command> [options]\n"
               "commands:\n"
               "  lang PLAIN.txt [MORE.txt ...] OUT.LNG\n"
               "                           build a language file from its plain text files\n"
               "  stretch --title TEXT --instructions FILE --duration SECONDS\n"
               "          [--pause1 FRAME] [--pause2 FRAME] [--pause-seconds N] [--standing]\n"
               "          --clip CLIP.avi --output OUT.dat\n"
               "                           build a stretch data file; the pause options write\n"
               "                           the attribute block (frames and seconds 0 to 32767)\n"
               "  dat LINES.txt OUT.DAT    build a distribution data file, one record per line\n"
               "                           (at most 64 lines of at most 64 bytes)\n"
               "  unpack FILE [--kind stretch|lang|dat] [--clip-out CLIP.avi]\n"
               "                           show what a stretch (KELVRAnn.dat), language (.LNG)\n"
               "                           or distribution (.DAT) file holds; --clip-out writes\n"
               "                           a stretch file's clip\n"
               "  -h, --help               show this text\n"
               "  --version                show the version\n"
               "lang, stretch and dat read their text as UTF-8 (or Windows-1252) and store\n"
               "Windows-1252.\n",
               stream);
}

} // namespace

int main(int argc, char* argv[])
{
    // Must exist before arguments() is read. No event loop is started here.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // Has to come before takeFirst(), which needs a list that isn't empty.
    if (args.isEmpty()) {
        printUsage(stderr);
        return 2;
    }
    // Takes the command off the list: "dat LINES.txt OUT.DAT" leaves the two file names in args.
    // Since only this first word is compared below, "dat --help" hands --help to the dat command.
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        printUsage(stdout);
        return 0;
    }
    if (command == QLatin1String("--version")) {
        std::printf("klvpack %s\n", KELVARA_VERSION);
        return 0;
    }
    if (command == QLatin1String("lang"))
        return PackLanguageCommand(args);
    if (command == QLatin1String("stretch"))
        return PackStretchCommand(args);
    if (command == QLatin1String("dat"))
        return PackDistributionCommand(args);
    if (command == QLatin1String("unpack"))
        return UnpackCommand(args);
    std::fprintf(stderr, "klvpack: unknown command '%s'\n", qPrintable(command));
    printUsage(stderr);
    return 2;
}
