#include "Events/EventRewards.h"

#include "Engine/PlatformHelpers.h"
#include "Events/Notifications/cNotification.h"
#include "Events/cEventManager.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Gui/widgets/guiText.h"
#include "Progress/Currencies.h"
#include "Progress/cGameState.h"

namespace {

// Notifications that show the amount handed to the player.
constexpr int kStarsReceived = 32;
constexpr int kCoinsReceived = 33;

EventPlaceSource g_placeSource = nullptr;

// The first "%d" replaced by the value; npos when the text has none.
bool replaceFirstPlaceholder(std::wstring& text, std::intptr_t value) {
  const std::size_t at = text.find(L"%d");
  if (at == std::wstring::npos) return false;
  text.replace(at, 2, std::to_wstring(static_cast<long long>(value)));
  return true;
}

}  // namespace

void grantEventReward(int rewardType, int amount) {
  cGameState* state = cGameState::getInstance();
  // A negative reward from the data would take from the player: none is given.
  if (amount < 0) {
    Engine::debugPrint("(WW) event reward %d refused", amount);
    return;
  }
  int notification = 0;
  if (rewardType == cFreeMoneyEventInfo::kRewardStars) {
    // Saves the game.
    addStars(amount);
    notification = kStarsReceived;
  } else if (rewardType == cFreeMoneyEventInfo::kRewardCoins) {
    if (state) {
      currency::earn(ePlayerCurrency::kCoins, amount);
      // Coins are saved at once like stars, so a reward taken is never lost
      // while its event is stored as done.
      state->saveGame();
    }
    notification = kCoinsReceived;
  } else {
    return;
  }
  // The event that granted the reward is stored as done together with the
  // balance, so a restart can neither lose the reward nor grant it again.
  if (cEventManager* events = getEventManager()) events->save();
  if (cNotification* queue = getNotifications()) {
    cNotificationRequest request;
    request.id = notification;
    request.textCallback = fillAmountPlaceholder;
    request.value = amount;
    queue->addNotification(request);
  }
}

void fillAmountPlaceholder(guiText* text, std::intptr_t value) {
  if (!text) return;
  std::wstring shown = text->getText();
  if (replaceFirstPlaceholder(shown, value)) text->setText(shown);
}

void fillNumberPlaceholder(guiText* text, std::intptr_t value) {
  if (!text) return;
  std::wstring shown = text->getText();
  if (!replaceFirstPlaceholder(shown, value))
    shown = std::to_wstring(static_cast<long long>(value));
  text->setText(shown);
}

void setEventPlaceSource(EventPlaceSource source) { g_placeSource = source; }

std::string currentEventPlace() { return g_placeSource ? g_placeSource() : std::string("Unknown"); }
