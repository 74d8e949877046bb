// cActionForStartBonusActionEvent: the action of the timed bonus offer's
// message. Every frame it shows the check mark and, while the bonus-action
// manager holds a timed offer, writes the offer's remaining time and percent
// into "description" (fillBonusActionText). A tap opens the bank's buy page
// and reports "BonusAction".
#pragma once

#include "Events/cOpenBankMessageAction.h"

class cActionForStartBonusActionEvent : public cOpenBankMessageAction {
 public:
  static constexpr const char* kPage = "buy_page";

  cActionForStartBonusActionEvent() : cOpenBankMessageAction(kPage) {}
  void update(float elapsed) override;
  void execute(const std::string& command) override;
};
