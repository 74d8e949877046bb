// The roulette view (cRouletteView::getInstance): none unless some code made
// one. openRoulette opens it on a chest (the shop
// calls it after a chest was bought); without a view it does nothing.
#pragma once

#include <string>

void openRoulette(const std::string& chestName);
