/*
 * Converts whole amounts between neighbouring currencies, coins to stars and stars to money, using
 * two rates held in file-level variables. Setting or resetting the rates affects every later
 * conversion. The same unit holds the link through which the running battle's state is read.
 */
#include "Battle/CurrencyConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kDefaultCoinsToStars = 4.0f;
constexpr float kDefaultStarsToMoney = 10.0f;

float g_coinsToStars = kDefaultCoinsToStars;
float g_starsToMoney = kDefaultStarsToMoney;
BattleStateLink g_battleLink;

// Rounded up and kept inside the int range (a huge amount cannot wrap).
int roundUp(double value) {
  const double up = std::ceil(value);
  // The limits are tested before the cast because converting an out-of-range double to int is
  // undefined.
  if (up >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (up <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(up);
}

// In single precision, as the rates are stored.
int multiplied(int amount, float rate) { return roundUp(double(float(amount) * rate)); }

}  // namespace

int convertCurrency(int from, int to, int amount) {
  if (from == kCurrencyCoins && to == kCurrencyStars) return multiplied(amount, g_coinsToStars);
  if (from == kCurrencyStars && to == kCurrencyMoney) return multiplied(amount, g_starsToMoney);
  // Dividing back gives at least 1: at the default rate 9 stars make 2.25, so 3 coins, and 0 stars
  // still make 1.
  if (from == kCurrencyStars && to == kCurrencyCoins)
    return std::max(roundUp(double(amount) / double(g_coinsToStars)), 1);
  if (from == kCurrencyMoney && to == kCurrencyStars)
    return std::max(roundUp(double(amount) / double(g_starsToMoney)), 1);
  return -1;
}

void setCurrencyRates(float coinsToStars, float starsToMoney) {
  // A rate of zero or less keeps the previous one, so convertCurrency never divides by zero.
  if (coinsToStars > 0.0f) g_coinsToStars = coinsToStars;
  if (starsToMoney > 0.0f) g_starsToMoney = starsToMoney;
}

float getCoinsToStarsRate() { return g_coinsToStars; }
float getStarsToMoneyRate() { return g_starsToMoney; }

void resetCurrencyRates() {
  g_coinsToStars = kDefaultCoinsToStars;
  g_starsToMoney = kDefaultStarsToMoney;
}

BattleStateLink& battleStateLink() { return g_battleLink; }

bool getRunningBattleState(int& state) {
  if (!g_battleLink.state) return false;
  state = g_battleLink.state();
  return true;
}
