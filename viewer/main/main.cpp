#include "Clock.h"
#include "CommandLineExport.h"
#include "KelvaraIcon.h"
#include "KelvaraVersion.h"
#include "ProgramFolder.h"
#include "frmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    if (WantsChart(arguments)) {
        // The chart is drawn with widgets that never show: no display is
        // needed, whatever the environment names.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("tallyvue"));
        app.setApplicationVersion(QStringLiteral(KELVARA_VERSION));
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunCommandLine(app.arguments(), ProgramFolder(), out, err);
    }
    if (WantsCommandLine(arguments)) {
        // The export runs without a window, so it needs no display.
        QCoreApplication app(argc, argv);
        app.setApplicationName(QStringLiteral("tallyvue"));
        app.setApplicationVersion(QStringLiteral(KELVARA_VERSION));
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunCommandLine(app.arguments(), ProgramFolder(), out, err);
    }

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tallyvue"));
    // Every window of the viewer, its dialogs included, carries the suite's icon.
    app.setWindowIcon(KelvaraIcon(ProgramFolder()));
    app.setApplicationVersion(QStringLiteral(KELVARA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.veltrix.Tallyvue"));
    SystemClock clock;
    frmMain window(clock, ProgramFolder(), nullptr,
                   RequestedLanguages(app.arguments(), LocaleEnvironment::fromProcess()));
    window.show();
    return app.exec();
}
