// cSubscribeAction: "get" reports "Subscribe" and takes the offer.
#pragma once

#include "Events/cFreeMoneyAction.h"

class cSubscribeAction : public cFreeMoneyAction {
 public:
  void execute(const std::string& command) override;
};
