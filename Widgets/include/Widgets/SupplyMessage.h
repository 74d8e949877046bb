// A supply's message to the player. No screen of this game makes the supply
// message dialog, so nothing is shown.
#pragma once

#include <string>

void showSupplyMessage(const std::string& text);
