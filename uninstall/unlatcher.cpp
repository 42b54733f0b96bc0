// unlatcher: run by the uninstaller before the program files are removed.
// Closes a kelvara running from the folder that holds unlatcher itself. It
// reads no command line, shows nothing and always ends with exit code 0.
#include "tandem.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QString folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    fnCloseApp(QFile::encodeName(folder));
    return 0;
}
