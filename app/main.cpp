#include "CommandLine.h"
#include "KelvaraApp.h"
#include "KelvaraVersion.h"
#include "ProgramFolder.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Help, version and mistakes are answered before Qt starts, so they
    // need no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineCheck check = CheckCommandLine(arguments);
    switch (check.request) {
    case CommandLineRequest::Help:
        std::fputs(qPrintable(CommandLineUsage()), stdout);
        return 0;
    case CommandLineRequest::Version:
        std::printf("kelvara %s\n", KELVARA_VERSION);
        return 0;
    case CommandLineRequest::Refused:
        std::fprintf(stderr, "kelvara: unknown option '%s'\n%s", qPrintable(check.refused),
                     qPrintable(CommandLineUsage()));
        return 2;
    case CommandLineRequest::Run:
        break;
    }

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Kelvara"));
    app.setApplicationVersion(QStringLiteral(KELVARA_VERSION));
    // The desktop ties windows and notifications to the menu entry by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.veltrix.Kelvara"));
    // Kelvara lives on in the tray when its windows are hidden.
    app.setQuitOnLastWindowClosed(false);

    SystemClock clock;
    KelvaraApp kelvara(clock, ProgramFolder(), app.arguments().mid(1));
    if (kelvara.Main() == KelvaraApp::StartResult::Ended)
        return 0;
    return app.exec();
}
