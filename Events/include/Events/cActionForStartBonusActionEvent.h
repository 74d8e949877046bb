// cActionForStartBonusActionEvent: the action of the timed bonus offer's
// message. Every frame it shows the check mark and, while the bonus-action
// manager holds a timed offer, writes the offer's remaining time and percent
// into "description" (fillBonusActionText).
#pragma once

#include "Events/cOpenBankMessageAction.h"

class cActionForStartBonusActionEvent : public cOpenBankMessageAction {
 public:
  void update(float elapsed) override;
};
