// The player's currencies: stars and coins (kept in the profile) and the
// battle's money, all held by cGameState. Every change of a balance goes
// through here, so the rules live in one place:
//   - a balance is never below 0 and never above kCurrencyLimit;
//   - earning saturates at the limit (a sum never wraps to 0 or below);
//   - spending is refused, changing nothing, when the balance cannot cover
//     the price or the price is negative;
//   - amounts that come from a profile, a save, the data or a peer may be
//     anything: they are taken as 64-bit numbers and clamped before use.
// Without a game state every call does nothing and answers false (or 0).
#pragma once

#include <climits>

enum class ePlayerCurrency { kStars, kCoins, kMoney };

// The largest balance a currency can reach.
constexpr int kCurrencyLimit = INT_MAX;

namespace currency {

// The amount clamped into 0..kCurrencyLimit (a NaN counts as 0).
int clampAmount(long long amount);
int clampAmount(double amount);
// a + b clamped into 0..kCurrencyLimit, computed without overflow.
int sum(long long a, long long b);

int balance(ePlayerCurrency currency);
// Adds a non-negative amount, saturating at kCurrencyLimit. False for a
// negative amount (nothing changes) or without a game state.
bool earn(ePlayerCurrency currency, long long amount);
// Takes the price off the balance. False, with nothing changed, when the
// price is negative or larger than the balance, or without a game state.
bool spend(ePlayerCurrency currency, long long price);
// Sets the balance, clamped into 0..kCurrencyLimit; false when it had to be.
bool set(ePlayerCurrency currency, long long value);

}  // namespace currency
