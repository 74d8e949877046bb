// cBankDialog: the bank, a full-screen dialog from "bank/bank.xml" with three
// pages switched by tabs: the buy page (real-money packs), the conversion
// page (currency trades) and the free page (free rewards). Above them: the
// player's stars and coins, a badge with the number of unseen free offers,
// the close button and the hint of the bank tutorial.
//
// Other screens reach the bank only through cBankDialog::getInstance: the
// bank registers itself when made (one at a time; the standard start-up makes
// none) and the application deletes it at shut-down.
// The bank is hidden when made; open or showPage push it onto the dialogs
// manager. It owns its notice dialog and its pages.
#pragma once

#include <memory>
#include <string>

#include "Engine/cSingleton.h"
#include "Gui/dialogs/cTemplateDialog.h"
#include "Shop/Bank/cNoenableDialog.h"
#include "Shop/cPendingPageSwitch.h"

class cFreePage;

class cBankDialog : public cTemplateDialog, public Engine::cSingleton<cBankDialog> {
 public:
  // The bank tutorial's type.
  static constexpr int kBankTutorial = 10;
  // How long a counter glows before the bank switches page.
  static constexpr float kHighlightDelay = 0.7f;
  static constexpr const char* kLayout = "bank/bank.xml";

  // Registers the bank: a second one throws "Object already exist.".
  cBankDialog();
  ~cBankDialog() override;

  // Once per frame while open: the pending switch, the badge, the counters,
  // the tabs. Answers the bank's id when one of its children was clicked.
  std::int32_t update(float elapsed) override;
  void onLoaded() override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;
  // Pushed onto the dialogs manager, shown, on the buy page.
  void open() override;

  // Shows the bank (opening it first when hidden) on the named page, reports
  // "show_bank" and moves the bank tutorial on.
  virtual void showPage(const std::string& page);
  // Optionally shows the page now; then the page's counter ("info_coins" for
  // the buy page, else "info_stars") glows for a moment and the page follows,
  // unless a click in the bank cancels it.
  virtual void showPageWithHighlight(const std::string& page, bool showNow);
  void showNoenableDialog();

  cNoenableDialog* getNoenableDialog() const { return m_noenableDialog.get(); }
  const cPendingPageSwitch& getPendingSwitch() const { return m_pendingSwitch; }
  cFreePage* getFreePage() const;

 private:
  void updateTutorial(const std::string& page);

  std::unique_ptr<cNoenableDialog> m_noenableDialog;
  cPendingPageSwitch m_pendingSwitch;
};
