#include "Shop/Bank/cConverter.h"

#include "Battle/CurrencyConversion.h"
#include "Progress/cGameState.h"
#include "Shop/Bank/BankPages.h"
#include "Shop/Bank/cBankDialog.h"
#include "Widgets/AppHelpers.h"

bool cCoinsToStars::convert(int amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || amount <= 0) return false;
  if (state->getCoins() < amount) {
    if (cBankDialog* bank = getBankDialog()) bank->showPageWithHighlight(kBuyPageName, false);
    return false;
  }
  const int stars = convertCurrency(kCurrencyCoins, kCurrencyStars, amount);
  state->setCoins(state->getCoins() - amount);
  state->setStars(saturatingAdd(state->getStars(), stars));
  // Both lasting currencies changed: the exchange is kept at once.
  state->saveGame();
  return true;
}

bool cStarsToMoney::convert(int amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || amount <= 0 || state->getStars() < amount) return false;
  const int money = convertCurrency(kCurrencyStars, kCurrencyMoney, amount);
  state->setStars(state->getStars() - amount);
  state->setMoney(saturatingAdd(state->getMoney(), money));
  return true;
}

bool cStarsToLives::convert(int amount) {
  cGameState* state = cGameState::getInstance();
  if (!state || amount <= 0 || state->getStars() < amount) return false;
  state->setStars(state->getStars() - amount);
  state->m_lives = saturatingAdd(state->m_lives, kLivesPerConversion);
  return true;
}
