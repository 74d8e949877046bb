// cFreeMoneyAction: the action of a free-money offer item. While the offer is
// not done the item shows its "get" button and its "amount" (a currency mark
// and the number); once done, only the check mark. "get" advances the bank
// tutorial; what else it does is the subclass's (cGetFreeMoneyAction takes
// the offer).
#pragma once

#include "Events/cActionForEvent.h"

class cFreeMoneyAction : public cActionForEvent {
 public:
  void update(float elapsed) override;
  void execute(const std::string& command) override;
  // Binds, then writes the amount text.
  void setOwner(cConfigurableGuiUnion* owner, bool fromOwner) override;
  // "amount": U+00AE and the amount for coins, U+00A9 for stars; left as
  // loaded when the offer grants nothing.
  virtual void refreshAmount();
};

// The bank tutorial's step, when one is running, moves on once an offer is
// taken.
void advanceBankTutorial();
