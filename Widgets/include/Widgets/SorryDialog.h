// The compensation notice ("common/sorrydlg.xml"). It is switched off in this
// game: the game state shows it only while isSorryDialogEnabled answers true,
// so it is never shown; the main menu answers it when it is.
#pragma once

class cDialog;

// Always false.
bool isSorryDialogEnabled();
// Shows the notice in a new dialog that replaces (and deletes) the one shown
// before.
void showSorryDialog();
// The notice last shown (owned here), or null.
cDialog* getSorryDialog();
// Deletes the notice held. The application calls it at shut-down.
void resetSorryDialog();
