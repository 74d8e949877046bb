// cNotificationRequest: what raises one balloon, copied into the queue.
#pragma once

#include <cstdint>

class cNotificationControl;
class guiText;

// Called every frame while the balloon shows, with its message text and the
// request's value, to put live values in (see fillAmountPlaceholder).
using NotificationTextCallback = void (*)(guiText* message, std::intptr_t value);

struct cNotificationRequest {
  // 0 to 25 achievements, 26 to 33 named pop-ups.
  int id = 0;
  // Not owned.
  cNotificationControl* control = nullptr;
  // Achievements only: neither save the game nor report to the engine's
  // achievements system.
  bool silent = false;
  NotificationTextCallback textCallback = nullptr;
  std::intptr_t value = 0;
};
