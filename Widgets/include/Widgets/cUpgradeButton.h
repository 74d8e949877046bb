// cUpgradeButton: the tower panel's offer of the next tower level. Under the
// button's visual it draws the level's icon (frame 0 while enabled, frame 1
// while disabled); over it a small backing button ("price_back") and the
// price. The owner may hide the price, and then a borrowed picture stands in
// its place. Presses on the price back count as presses on the button.
//
// Ownership: the price back belongs to the button (through its own widget
// manager); the icon and the hidden-price picture are borrowed and must
// outlive the button or be reset by the owner. Affordability tracking starts
// off.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Widgets/cPriceButton.h"

class gfxAnimation2;
class gfxSprite;
class guiManager;

class cUpgradeButton : public cPriceButton {
 public:
  // Without the named child there is no price back; a child without
  // "price_back" gets one with no visuals at offset (0, 0).
  cUpgradeButton(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cUpgradeButton() override;

  // Without a current visual nothing at all is drawn.
  void draw() override;
  // The button's own area, or else the price back's.
  bool hitTest(const Engine::cVector2& pointer) override;
  // Also gives the price back its hover and press looks; returns the id.
  std::int32_t update(float elapsed) override;

  void setPriceHidden(const bool& hidden) { m_priceHidden = hidden; }
  bool isPriceHidden() const { return m_priceHidden; }
  void setIcon(gfxAnimation2* icon) { m_icon = icon; }
  gfxAnimation2* getIcon() const { return m_icon; }
  void setHiddenPriceIcon(gfxSprite* icon) { m_hiddenPriceIcon = icon; }
  guiButton* getPriceBack() const { return m_priceBack; }
  const Engine::cVector2& getPriceBackOffset() const { return m_priceBackOffset; }

 protected:
  gfxAnimation2* m_icon = nullptr;
  gfxSprite* m_hiddenPriceIcon = nullptr;
  guiButton* m_priceBack = nullptr;
  Engine::cVector2 m_priceBackOffset;
  bool m_priceHidden = false;
  guiManager* m_priceBackManager = nullptr;
};
