// cRouletteView: the dialog of the chest roulette, laid out from
// "shop_extended/roulette/roulette.xml" ("roulette_back": the dialog with its
// "close" button; "roulette": the wheel). The application opens it through
// openRoulette after the player has bought a chest. Closing it in the middle
// of a spin lets the spin end at once (what the arrows stop on is won, so a
// chest is never spent for nothing) and empties the wheel.
#pragma once

#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cSingleton.h"
#include "Gui/dialogs/cTemplateDialog.h"

class cRoulette;

namespace Engine {
class cXML;
}

class cRouletteView : public cTemplateDialog, public Engine::cSingleton<cRouletteView> {
 public:
  static constexpr const char* kLayout = "shop_extended/roulette/roulette.xml";

  // Hidden; loads the layout and the wheel. The view registers itself
  // (cRouletteView::getInstance; a second one throws "Object already
  // exist."); the standard start-up makes none, the application deletes the
  // one there is at shut-down.
  cRouletteView();
  ~cRouletteView() override;

  void draw() override;
  // While shown: the layout (a click on "close" settles and resets the wheel
  // and closes), then the wheel. Answers the view's id when a child was
  // clicked.
  std::int32_t update(float elapsed) override;
  // The dialog from "roulette_back", then the wheel from "roulette".
  void load(Engine::iXML* node) override;
  virtual void selectChest(const std::string& chestName);

  cRoulette* getRoulette() const { return m_roulette; }

 private:
  Engine::cResourceHandle<Engine::cXML> m_xml;
  cRoulette* m_roulette = nullptr;
};
