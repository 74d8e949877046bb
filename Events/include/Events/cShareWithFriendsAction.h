// cShareWithFriendsAction: the action of the dialog's union. Binding wires
// the listed offers' own actions into their unions and writes the reward
// (U+00A9 and the stars) into "amount"; every frame it shows the remaining
// time, "00:00:00" once the offer is done (the amount then hidden).
#pragma once

#include "Events/cActionForEvent.h"

class cShareWithFriendsAction : public cActionForEvent {
 public:
  cShareWithFriendsAction();
  void update(float elapsed) override;
  void execute(const std::string&) override {}
  void setOwner(cConfigurableGuiUnion* owner, bool fromOwner) override;
};
