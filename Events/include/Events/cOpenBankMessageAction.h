// cOpenBankMessageAction: a message action that asks for the bank. This game
// makes no bank, so a tap does nothing (and completes nothing): the message
// stays until its event ends.
#pragma once

#include "Events/cActionForEvent.h"

class cOpenBankMessageAction : public cActionForEvent {
 public:
  void execute(const std::string& command) override {}
};
