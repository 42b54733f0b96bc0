#include "frmMainMenu.h"

// The options dialog is not part of this build: there is nothing to open,
// and the options button stays greyed until there is.
void frmMainMenu::cmdOptions_Click() {}
