// What the event kinds share: granting a reward (saved at once, with its
// notification), the texts of the amount notifications, and the analytics
// place name, which the application supplies.
#pragma once

#include <cstdint>
#include <string>

class guiText;

// Type 1 adds stars, type 2 coins; the game is saved at once and notification
// 32 (stars) or 33 (coins) is queued with the amount. Any other type: nothing.
void grantEventReward(int rewardType, int amount);
// Puts the value in place of the first "%d" of the widget's text; a text
// without one stays as it is (so calling it every frame is harmless).
void fillAmountPlaceholder(guiText* text, std::intptr_t value);
// As fillAmountPlaceholder, but a text without "%d" becomes the number.
void fillNumberPlaceholder(guiText* text, std::intptr_t value);

// Where the player is, for analytics ("whereis"); "Unknown" until the
// application installs its source.
using EventPlaceSource = std::string (*)();
void setEventPlaceSource(EventPlaceSource source);
std::string currentEventPlace();
