// The application's roulette view: none unless the application registered
// one. openRoulette opens it on a chest (the shop calls it after a chest was
// bought); without a view it does nothing.
#pragma once

#include <string>

class cRouletteView;

// Not owned here: the application that registers a view deletes it.
void setRouletteView(cRouletteView* view);
cRouletteView* getRouletteView();
void openRoulette(const std::string& chestName);
