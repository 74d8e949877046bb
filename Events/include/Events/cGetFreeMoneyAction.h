// cGetFreeMoneyAction: the action of every offer that has no action of its
// own: "get" advances the bank tutorial and takes the offer (its reward is
// granted once and its cool-down starts).
#pragma once

#include "Events/cFreeMoneyAction.h"

class cGetFreeMoneyAction : public cFreeMoneyAction {
 public:
  void execute(const std::string& command) override;
};
