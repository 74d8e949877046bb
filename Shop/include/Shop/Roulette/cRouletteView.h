// cRouletteView: the dialog of the chest roulette, laid out from
// "shop_extended/roulette/roulette.xml" ("roulette_back": the dialog with its
// "close" button; "roulette": the wheel). The application opens it through
// openRoulette after the player has bought a chest. Closing it in the middle
// of a spin lets the spin end at once (what the arrows stop on is won, so a
// chest is never spent for nothing) and empties the wheel.
#pragma once

#include <string>

#include "Engine/cResourceHandle.h"
#include "Gui/dialogs/cTemplateDialog.h"

class cRoulette;

namespace Engine {
class cXML;
}

class cRouletteView : public cTemplateDialog {
 public:
  static constexpr const char* kLayout = "shop_extended/roulette/roulette.xml";

  // Hidden; loads the layout and the wheel.
  cRouletteView();
  // A registered view that is deleted is no longer registered.
  ~cRouletteView() override;

  // The view the application registered (App::registerRouletteView), or
  // null. Not owned here: the application deletes the view it registered.
  static cRouletteView* getInstance() { return s_instance; }
  static void setInstance(cRouletteView* view) { s_instance = view; }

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
  static inline cRouletteView* s_instance = nullptr;

  Engine::cResourceHandle<Engine::cXML> m_xml;
  cRoulette* m_roulette = nullptr;
};
