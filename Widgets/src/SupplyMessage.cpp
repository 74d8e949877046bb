/*
 * Accepts a supply message and does nothing with it.
 */
#include "Widgets/SupplyMessage.h"

void showSupplyMessage(const std::string&) {}
