#include "KelvaraApp.h"
#include "ProgramFolder.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kelvara"));
    // Kelvara lives on in the tray when its windows are hidden.
    app.setQuitOnLastWindowClosed(false);

    SystemClock clock;
    KelvaraApp kelvara(clock, ProgramFolder(), app.arguments().mid(1));
    if (kelvara.Main() == KelvaraApp::StartResult::Ended)
        return 0;
    return app.exec();
}
