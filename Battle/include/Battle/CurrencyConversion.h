// Currency conversion between the three currencies (0 battle money, 1 stars,
// 2 coins) at the battle's rates: "coins_to_stars" and "stars_to_money" of
// the root of "game/game.xml", stored when the battle reads that file; 4 and
// 10 until then. Multiplying directions round up; dividing ones round up and
// give at least 1.
//
// Also the bank's view of the running battle: whether one exists and its
// state (battle-only offers hide in some states). The battle fills the hook
// while it exists; an empty hook means no battle.
#pragma once

#include <functional>

enum eCurrency : int { kCurrencyMoney = 0, kCurrencyStars = 1, kCurrencyCoins = 2 };

// coins -> stars and stars -> money multiply, stars -> coins and
// money -> stars divide; any other pair gives -1.
int convertCurrency(int from, int to, int amount);
// Rates that are not positive keep the value held (a bad file cannot make a
// conversion divide by zero or pay nothing).
void setCurrencyRates(float coinsToStars, float starsToMoney);
float getCoinsToStarsRate();
float getStarsToMoneyRate();
// Back to 4 and 10.
void resetCurrencyRates();

// The running battle's state, while a battle exists.
struct BattleStateLink {
  std::function<int()> state;
};
BattleStateLink& battleStateLink();
// True and the state when a battle exists.
bool getRunningBattleState(int& state);
