#include "Commands.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void printUsage()
{
    std::fputs("usage: klvpack <command> [options]\n"
               "commands:\n"
               "  lang PLAIN.txt OUT.LNG   build a language file from its plain text\n",
               stderr);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printUsage();
        return 2;
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("lang"))
        return PackLanguageCommand(args);
    printUsage();
    return 2;
}
