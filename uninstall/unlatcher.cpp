// unlatcher: run by the uninstaller before the program files are removed.
// Closes a kelvara running from the folder that holds unlatcher itself. It
// shows nothing and always ends with exit code 0 when the uninstaller runs
// it; only --help, --version and unknown options are answered, without
// closing anything.
#include "KelvaraVersion.h"
#include "tandem.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

namespace {

const char kUsage[] = "usage: unlatcher\n"
                      "Closes a kelvara that runs from the folder holding unlatcher, so that its files\n"
                      "can be removed. Always ends with 0.\n"
                      "  -h, --help  show this text\n"
                      "  --version   show the version\n";

} // namespace

int main(int argc, char* argv[])
{
    // Arguments without a leading dash are ignored, as an uninstaller may
    // pass its own; options are answered before anything is closed.
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::printf("unlatcher %s\n", KELVARA_VERSION);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "unlatcher: unknown option '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }

    QCoreApplication app(argc, argv);
    QString folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    fnCloseApp(QFile::encodeName(folder));
    return 0;
}
