// cWatchPromoAction: "get" takes the offer and reports "WatchPromo".
#pragma once

#include "Events/cFreeMoneyAction.h"

class cWatchPromoAction : public cFreeMoneyAction {
 public:
  void execute(const std::string& command) override;
};
