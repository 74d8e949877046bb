/*
 * Carries out the exchanges behind the bank's offers. Each convert turns down a missing game state
 * or an amount of 0 or less, and credits the other side only after the spending has succeeded.
 */
#include "Shop/Bank/cConverter.h"

#include "Battle/CurrencyConversion.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"
#include "Shop/Bank/BankPages.h"
#include "Shop/Bank/cBankDialog.h"

bool cCoinsToStars::convert(int amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || amount <= 0) return false;
  const int stars = convertCurrency(kCurrencyCoins, kCurrencyStars, amount);
  // A negative result stops the exchange before any coins are taken.
  if (stars < 0) return false;
  if (!currency::spend(ePlayerCurrency::kCoins, amount)) {
    // Too few coins: the player is led to the page that sells them.
    if (cBankDialog* bank = cBankDialog::getInstance())
      bank->showPageWithHighlight(kBuyPageName, false);
    return false;
  }
  currency::earn(ePlayerCurrency::kStars, stars);
  // Both lasting currencies changed: the exchange is kept at once.
  state->saveGame();
  return true;
}

bool cStarsToMoney::convert(int amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || amount <= 0) return false;
  const int money = convertCurrency(kCurrencyStars, kCurrencyMoney, amount);
  // The order counts: a negative result returns before spend runs.
  if (money < 0 || !currency::spend(ePlayerCurrency::kStars, amount)) return false;
  currency::earn(ePlayerCurrency::kMoney, money);
  return true;
}

bool cStarsToLives::convert(int amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || amount <= 0 || !currency::spend(ePlayerCurrency::kStars, amount)) return false;
  // The gain is fixed: paying 5 or 50 stars adds the same number of lives.
  state->m_lives = saturatingAdd(state->m_lives, kLivesPerConversion);
  return true;
}
