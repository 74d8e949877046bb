/*
 * Keeps one pointer to the bank dialog, null until set.
 */
#include "Shop/Bank/BankDialogAccess.h"

namespace {
cBankDialog* g_bankDialog = nullptr;
}  // namespace

cBankDialog* getBankDialog() { return g_bankDialog; }

void setBankDialog(cBankDialog* bank) { g_bankDialog = bank; }
