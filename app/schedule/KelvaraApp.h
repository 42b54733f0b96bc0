#pragma once

#include "KelvaraState.h"
#include "TandemEndpoint.h"
#include "TerminationSignals.h"

#include <QStringList>

#include <memory>

class frmMainMenu;

// True when the screen shows at least 256 colours; otherwise says so in a
// message and returns False.
bool CheckColourDepth(const LangTable& lang);

// The kelvara program: owns its state and windows, and runs the start-up
// routine `Main`.
class KelvaraApp
{
public:
    KelvaraApp(const Clock& clock, QString programFolder, QStringList arguments);
    ~KelvaraApp();

    enum class StartResult
    {
        Running, // start-up is complete; the program lives on in its window events
        Ended,   // the program ends now (another copy runs from this folder, there
                 // are no stretch files, or it was asked to end during start-up)
    };

    // The start-up routine.
    StartResult Main();

    KelvaraState& state() { return m_state; }
    frmMainMenu* mainMenu() const { return m_mainMenu.get(); }

    // Ends kelvara now through its normal quit path, whatever it is doing:
    // asked by unlatcher or by a signal to end. During start-up the open
    // question or message closes and Main returns Ended.
    void endNow();

private:
    KelvaraState m_state;
    QStringList m_arguments;
    TerminationSignals m_signals;
    TandemEndpoint m_endpoint;
    std::unique_ptr<frmMainMenu> m_mainMenu;
    bool m_starting = false;
    bool m_ending = false;
};
