// cBuyWithRealMoney: the command handler of a real-money pack of the bank.
// Every frame it shows the pack's price (caption 0 of "buy") and amount
// (caption 1: "100", or "100+30" while a bonus offer adds 30) from the
// purchases catalogue, and "no_ads" while ads are not switched off. A click
// on "buy" asks the store for the pack through the game's purchase listener,
// which pays the pack once the store reports success.
#pragma once

#include <string>

#include "Gui/union/cCommandHandler.h"

class cConfigurableGuiUnion;
namespace Engine {
class iXML;
}

class cBuyWithRealMoney : public cCommandHandler {
 public:
  // The key already resolved for the player's payments group.
  explicit cBuyWithRealMoney(const std::string& purchaseKey);

  void update(float elapsed) override;
  // "buy" (exactly) buys the pack; anything else is ignored.
  void execute(const std::string& command) override;
  // Binds, then fills the captions at once.
  void setOwner(cConfigurableGuiUnion* owner, bool fromOwner) override;

  const std::string& getPurchaseKey() const { return m_purchaseKey; }

 private:
  std::string m_purchaseKey;
};

// The pack of an element of type "btn_buy": a configurable union with the
// element's layout and a cBuyWithRealMoney for its "purchase_key", resolved
// for the player's payments group.
cConfigurableGuiUnion* createRealMoneyPack(int id, Engine::iXML* node);
