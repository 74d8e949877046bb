// cTellAFriendAction: "get", while the offer is not done, reports
// "TellAFriend" and takes the offer.
#pragma once

#include "Events/cFreeMoneyAction.h"

class cTellAFriendAction : public cFreeMoneyAction {
 public:
  void execute(const std::string& command) override;
};
