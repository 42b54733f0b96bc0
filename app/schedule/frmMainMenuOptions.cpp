#include "frmMainMenu.h"

// There is no options dialog in this build yet: the options button's
// handler has nothing to open. Replaced by the real handler with the dialog.
void frmMainMenu::cmdOptions_Click() {}
