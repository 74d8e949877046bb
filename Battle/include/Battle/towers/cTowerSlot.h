// cTowerSlot: the priced button from which the player drags a tower onto the
// battle field. It reports its activation when the pointer goes down (so the
// towers bar can start a drag from it), and only while the battle money
// covers its price: an unaffordable press is refused without a click sound.
// Over the button it draws the price on one of two backs, affordable or not.
//
// Ownership: the slot owns its two price backs and the disabled price text;
// its owner's widget manager owns the slot. It reads the money from the game
// state at every draw and press and keeps no reference of its own.
#pragma once

#include <cstdint>

#include "Widgets/cPriceButton.h"

class gfxFont;
class gfxSprite;

class cTowerSlot : public cPriceButton {
 public:
  cTowerSlot(std::int32_t id, Engine::iXML* node);
  ~cTowerSlot() override;

  void draw() override;
  // True exactly for an accepted press.
  bool setPressed(bool pressed) override;
  // The current visual's anchor; 0 without a visual.
  std::int32_t getAnchor() override;
  // Reads "price_disabled", "price_sprite" and "price_sprite_disabled"
  // (the price part is read by the price button); tracking is switched off.
  void load(Engine::iXML* node) override;
  void setPrice(std::int32_t price) override;
  // The visual's anchored point moved right by half its drawn width;
  // untouched without a visual or without out.
  virtual void getIconCentre(Engine::cVector2* out);

  void setShowPrice(bool show) { m_showPrice = show; }
  bool isShowingPrice() const { return m_showPrice; }
  bool isAffordable() const;
  gfxFont* getPriceDisabledText() const { return m_priceDisabledFont; }

 protected:
  bool m_showPrice = true;
  gfxFont* m_priceDisabledFont = nullptr;
  gfxSprite* m_priceSprite = nullptr;
  gfxSprite* m_priceSpriteDisabled = nullptr;
};
