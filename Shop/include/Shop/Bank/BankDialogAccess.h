// How other screens reach the bank: the bank dialog the application
// registered, or null (the standard start-up registers none). Not owned
// here: the application deletes the bank it registered and sets null.
#pragma once

class cBankDialog;

cBankDialog* getBankDialog();
void setBankDialog(cBankDialog* bank);
