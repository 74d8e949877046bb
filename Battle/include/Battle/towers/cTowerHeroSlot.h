// cTowerHeroSlot: one hero-tower deck slot of the towers bar. It shows the
// hero tower stored in its deck slot (rank badge, hero icon) over the priced
// tower button of that tower's type, so pressing a filled slot follows the
// tower slot's affordability rule at the hero-tower price. An empty slot
// shows only the background and takes no press. In the management phase a
// tower dragged over the slot is previewed by the price button of its type.
//
// cTowerHeroSlotPublic is that priced button: a tower slot whose position
// setter moves only its current visual (the hero slot places it at draw).
//
// Ownership: the slot owns its four price buttons; the background belongs
// to the hero slots, the record to whoever holds it (the game state's deck).
#pragma once

#include <cstdint>

#include "Widgets/cTowerHeroSlotBase.h"
#include "Battle/towers/cTowerSlot.h"

class cTowerHeroSlotPublic : public cTowerSlot {
 public:
  using cTowerSlot::cTowerSlot;
  void setPosition(const Engine::cVector2& position) override;
};

class cTowerHeroSlot : public cTowerHeroSlotBase {
 public:
  static constexpr int kTowerTypes = 4;

  cTowerHeroSlot(std::int32_t id, const Engine::cVector2& heroIconOffset,
                 const Engine::cVector2& rankIconOffset);
  ~cTowerHeroSlot() override;

  void draw() override;
  bool hitTest(const Engine::cVector2& pointer) override;
  // The current price button's press (false without one): accepted only
  // while the money covers the hero price.
  bool setPressed(bool pressed) override;
  void setHovered(bool hovered) override;
  void setBackground(gfxSprite* background) override { m_background = background; }
  // The background's anchor, and the anchor of every price button's visual.
  void setBackgroundAnchor(std::int32_t anchor) override;
  // The record's pictures; the price button of its tower type becomes the
  // current one. A type outside 0..3 counts as an empty slot.
  void setTowerNode(cHeroTowerProperties* record) override;

  // Price buttons from the children of a world's "slots" element (missing
  // children leave no button), priced at the hero price of that world's tree.
  void loadPriceButtons(Engine::iXML* slots, int worldNumber);
  void setPrice(std::int32_t price);
  // The slot's point on screen: own position anchored by the background,
  // plus the origin.
  void getIconPoint(Engine::cVector2* out);
  // The current price button shows its price and is enabled exactly when
  // not hidden.
  void setPricesHidden(bool hidden);
  // The price button of that tower type stands for everything else, without
  // a price; -1 clears it.
  void selectPreview(int type);

  cTowerHeroSlotPublic* getCurrentPriceButton() const { return m_currentPriceButton; }
  cTowerHeroSlotPublic* getPreviewPriceButton() const { return m_previewPriceButton; }
  cTowerHeroSlotPublic* getPriceButton(int type) const {
    return type >= 0 && type < kTowerTypes ? m_priceButtons[type] : nullptr;
  }

 private:
  // Puts the button's visual at the slot's point with the slot's anchor.
  void placeButton(cTowerHeroSlotPublic* button);

  cTowerHeroSlotPublic* m_currentPriceButton = nullptr;
  cTowerHeroSlotPublic* m_previewPriceButton = nullptr;
  cTowerHeroSlotPublic* m_priceButtons[kTowerTypes] = {};
};
