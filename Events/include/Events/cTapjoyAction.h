// cTapjoyAction: the offer-wall item; it takes no command.
#pragma once

#include "Events/cFreeMoneyAction.h"

class cTapjoyAction : public cFreeMoneyAction {
 public:
  void execute(const std::string& command) override {}
};
