/*
 * Reads and changes the player's stars, coins and money, all held by the single game state. earn
 * and set bring 64-bit amounts into 0..kCurrencyLimit before storing them. Without a game state,
 * balances read 0 and changes return false.
 */
#include "Progress/Currencies.h"

#include <algorithm>
#include <cmath>

#include "Progress/cGameState.h"

namespace currency {

namespace {

bool store(cGameState& state, ePlayerCurrency currency, int value) {
  switch (currency) {
    case ePlayerCurrency::kStars:
      return state.setStars(value);
    case ePlayerCurrency::kCoins:
      return state.setCoins(value);
    case ePlayerCurrency::kMoney:
      return state.setMoney(value);
  }
  return false;
}

}  // namespace

int clampAmount(long long amount) {
  return static_cast<int>(std::clamp<long long>(amount, 0, kCurrencyLimit));
}

int clampAmount(double amount) {
  if (!(amount > 0.0)) return 0;  // also NaN
  // Tested before the cast, because converting a double beyond the int range is undefined.
  if (amount >= double(kCurrencyLimit)) return kCurrencyLimit;
  return static_cast<int>(amount);
}

int sum(long long a, long long b) {
  // Both clamped first, so the 64-bit sum itself cannot overflow.
  const long long limit = 4LL * kCurrencyLimit;
  return clampAmount(std::clamp(a, -limit, limit) + std::clamp(b, -limit, limit));
}

int balance(ePlayerCurrency currency) {
  const cGameState* state = cGameState::getInstance();
  if (!state) return 0;
  switch (currency) {
    case ePlayerCurrency::kStars:
      return state->getStars();
    case ePlayerCurrency::kCoins:
      return state->getCoins();
    case ePlayerCurrency::kMoney:
      return state->getMoney();
  }
  return 0;
}

bool earn(ePlayerCurrency currency, long long amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || amount < 0) return false;
  // Whatever would pass the limit is dropped, and the call still returns true.
  store(*state, currency, sum(balance(currency), amount));
  return true;
}

bool spend(ePlayerCurrency currency, long long price) {
  cGameState* state = cGameState::getInstance();
  if (!state || price < 0) return false;
  const int held = balance(currency);
  // Refused before anything is stored; past this check the price also fits an int. With 50 held,
  // 30 leaves 20 and 51 changes nothing.
  if (price > held) return false;
  store(*state, currency, held - static_cast<int>(price));
  return true;
}

bool set(ePlayerCurrency currency, long long value) {
  cGameState* state = cGameState::getInstance();
  if (!state) return false;
  // The clamped value is stored even when the result is false: -5 stores 0.
  store(*state, currency, clampAmount(value));
  return value >= 0 && value <= kCurrencyLimit;
}

}  // namespace currency
