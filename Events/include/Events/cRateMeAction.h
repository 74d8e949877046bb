// cRateMeAction: "get" takes the rate-me offer and reports "RateMe".
#pragma once

#include "Events/cFreeMoneyAction.h"

class cRateMeAction : public cFreeMoneyAction {
 public:
  void execute(const std::string& command) override;
};
