#pragma once

class QDialog;

// Gives a dialog the frame of a fixed dialog that stays above other
// windows: a title bar with a close box, neither a minimise nor a maximise
// button, no resizing. Call it before the dialog is first shown.
void UseFixedDialogFrame(QDialog* dialog);
