#include "Widgets/SorryDialog.h"

#include "Widgets/cDialog.h"

namespace {
// The compensation notice last shown; the main menu answers it.
cDialog* g_sorryDialog = nullptr;
}  // namespace

bool isSorryDialogEnabled() { return false; }

void showSorryDialog() {
  cDialog* dialog = new cDialog("common/sorrydlg.xml");
  if (dialog != g_sorryDialog) {
    delete g_sorryDialog;
    g_sorryDialog = dialog;
  }
  g_sorryDialog->show(true);
}

cDialog* getSorryDialog() { return g_sorryDialog; }

void resetSorryDialog() {
  delete g_sorryDialog;
  g_sorryDialog = nullptr;
}
