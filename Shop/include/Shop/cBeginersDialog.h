// cBeginersDialog: the beginner's pack offer ("game/beginers_pack_dialog.xml",
// which is both its layout and its offer values). It shows the pack's price
// from the purchases catalogue, its stars and coins and the count of each of
// six supplies. Every show loads the layout afresh, sets the counter
// "beginer_dialog_pushed" and posts the "beginners_pack_action" message once
// (while the registry holds none); a hide unloads the layout. "ok" and
// "close" close it: nothing here starts a store purchase.
//
// It is the transaction delegate of its pack's purchase key: state 0 ends the
// dialog. Nothing in the game creates one by itself; whoever does owns it.
// While it exists it is cBeginersDialog::getInstance (one at a time) and the
// beginners' pack message opens it.
#pragma once

#include <memory>
#include <string>

#include "Engine/cSingleton.h"
#include "Gui/dialogs/cTemplateDialog.h"
#include "Shop/cTransactions.h"

class cDialog;

class cBeginersDialog : public cTemplateDialog,
                        public cTransactionDelegate,
                        public Engine::cSingleton<cBeginersDialog> {
 public:
  // Registers the pack (a second one throws "Object already exist.") and sets
  // the opener of the beginners' pack message; deleting it clears both.
  cBeginersDialog();
  ~cBeginersDialog() override;

  // The offer never opens by itself (from the battle or the towers column).
  static bool isOfferEnabled() { return false; }

  void show(bool shown) override;
  std::int32_t update(float elapsed) override;
  void draw() override;
  bool onTransactionState(const std::string& productKey, int state, int extra) override;

  bool isLoaded() const { return m_loaded; }
  const std::string& getPurchaseKey() const { return m_purchaseKey; }
  int getAfterMission() const { return m_afterMission; }
  // A dialog shown over this one; the pack owns it.
  void setChildDialog(cDialog* dialog);

  // Offer values shared by every instance, as the file last gave them.
  static const std::string& packPrice();
  static int packStars();
  static int packCoins();
  static int packAddCount();

 private:
  void readOffer(Engine::iXML* document);
  void loadOffer();

  std::string m_purchaseKey;
  int m_afterMission = 3;
  std::unique_ptr<cDialog> m_childDialog;
  bool m_loaded = false;
};
