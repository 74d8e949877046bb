// cAchievementCommandHandler: the behaviour of one achievement item. It fills
// the item from its achievement event (the reward with its currency sign, the
// progress, whether it is complete) and turns the item's "get" into the
// completion of the event, which grants the reward once: a done event hides
// and disables "get", and a second press finds nothing to complete.
//
// Owned by the item's composite. Keeps the event's id, never the pointer.
#pragma once

#include "Events/cActionForEvent.h"

class cAchievementEventInfo;
class cConfigurableGuiUnion;

class cAchievementCommandHandler : public cActionForEvent {
 public:
  // The coin and star signs of the game's fonts.
  static constexpr wchar_t kCoinsSign = L'\u00AE';
  static constexpr wchar_t kStarsSign = L'\u00A9';

  cAchievementCommandHandler(cConfigurableGuiUnion* owner, cAchievementEventInfo* event);
  // Only "get" (exactly) completes the event.
  void execute(const std::string& command) override;
  void refresh(cAchievementEventInfo* event);

  int getAchievementIndex() const { return m_achievementIndex; }

 private:
  int m_achievementIndex = -1;
};
