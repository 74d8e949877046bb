// cActionShowBegginersPackActionEvent: the beginner's pack message. Binding
// fills "description": "%s" with the pack's display price from the purchases
// catalogue (empty while the game has none), then the "%d"s in turn with the
// pack's coins, stars and add count from "game/beginers_pack_dialog.xml". A
// tap opens the beginner's pack dialog when the game has one and reports it;
// the message stays.
#pragma once

#include "Events/cActionForEvent.h"

class cActionShowBegginersPackActionEvent : public cActionForEvent {
 public:
  void execute(const std::string& command) override;
  void setOwner(cConfigurableGuiUnion* owner, bool fromOwner) override;
};

// The display price of a purchase key, or empty text while the game has no
// purchases catalogue. The shop installs the lookup once its catalogue exists.
using PurchasePriceSource = std::wstring (*)(const std::string& purchaseKey);
void setPurchasePriceSource(PurchasePriceSource source);
// Opens the beginner's pack dialog; nothing while the game has none.
using BeginnersPackOpener = void (*)();
void setBeginnersPackOpener(BeginnersPackOpener opener);
