// cRateMe: the prompt asking the player to rate the game ("game/rateme.xml"):
// rate now (left, "yes"), later (right, "later") and never ("btnnever",
// "no"). Any answer posts the free-money event "rateme" to the events
// manager; from then on the prompt never shows again. "yes" completes the
// event (the rating page and its reward); "no" stores "rateme_no" and
// completes it with no reward; "later" leaves it pending. The showing and
// each answer are reported ("show_ratenow", "tap_ratenow").
//
// The layout is built on every showing and let go on hiding. Without an
// events manager the prompt does nothing. At most one prompt exists; it
// registers itself (cRateMe::getInstance, the standard start-up makes none)
// and the application runs, draws and at shut-down deletes it; the battle
// offers it through showIfDue.
#pragma once

#include "Engine/cSingleton.h"
#include "Widgets/cDialog.h"

class cRateMe : public cDialog, public Engine::cSingleton<cRateMe> {
 public:
  static constexpr std::int32_t kNeverId = 4;
  static constexpr std::int32_t kMessageId = 5;
  static constexpr const char* kLayout = "game/rateme.xml";
  static constexpr const char* kEventName = "rateme";

  cRateMe() = default;

  // Shown when no "rateme" event exists and the current world's missions
  // count 2 with top results, 5 with top or second, or 15 completed.
  void showIfDue(int top, int second, int completed);
  void show(bool shown) override;
  bool update(float dt) override;

  void loadLayout();
  void clearWidgets();
  // A "rateme" event exists (the player answered once); true without an
  // events manager, so nothing is shown then.
  static bool isAnswered();
};
