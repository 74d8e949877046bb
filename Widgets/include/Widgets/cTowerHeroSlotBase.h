// cTowerHeroSlotBase: the common base of the widgets that show one hero tower
// in a slot (towers bar, shop deck and collection, briefing, the dragged
// slot). From a hero-tower record it finds the level reached in its world's
// tower tree and takes that level's perk pictures. It draws three layers: the
// background for an empty slot, the rank badge (frame = sub-level), and the
// hero icon under its frame for a tower upgraded past the root.
//
// Ownership: the background is the owner's, the badge and hero icon belong to
// the perks catalogue (which outlives every slot), the record to whoever
// holds it; the slot owns only the frame animation from
// "game/slots/tower_hero_slot_base.xml". Icon offsets are turned into screen
// positions by the background's anchor.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class gfxSprite;
class gfxAnimation2;
class cHeroTowerProperties;
class cNode;

class cTowerHeroSlotBase : public guiObject {
 public:
  static constexpr const char* kLayoutPath = "game/slots/tower_hero_slot_base.xml";

  cTowerHeroSlotBase(std::int32_t id, const Engine::cVector2& heroIconOffset,
                     const Engine::cVector2& rankIconOffset);
  ~cTowerHeroSlotBase() override;

  void draw() override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  void refreshResources() override {}

  virtual void setBackground(gfxSprite* background) { m_background = background; }
  // The empty slot's picture, which also gives the slot its place and size
  // on the screen; null without one.
  gfxSprite* getBackground() const { return m_background; }
  // Also sets the background's anchor; nothing more without a background.
  virtual void setBackgroundAnchor(std::int32_t anchor);
  // Chooses the pictures for the record; null keeps the record shown now.
  virtual void setTowerNode(cHeroTowerProperties* record);
  virtual cHeroTowerProperties* getTowerNode() { return m_towerNode; }

  gfxAnimation2* getRankIcon() const { return m_rankIcon; }
  gfxAnimation2* getHeroIcon() const { return m_heroIcon; }
  gfxAnimation2* getFrameIcon() const { return m_frameIcon; }

 protected:
  // The root of the record's tower tree in its world; null for an empty
  // record or a type the world's trees do not have.
  static const cNode* findRootNode(const cHeroTowerProperties& record);
  // base + offset, moved by the background's anchor when there is one.
  Engine::cVector2 iconPoint(const Engine::cVector2& base, const Engine::cVector2& offset);

  gfxSprite* m_background = nullptr;
  gfxAnimation2* m_rankIcon = nullptr;
  gfxAnimation2* m_heroIcon = nullptr;
  gfxAnimation2* m_frameIcon = nullptr;
  std::int32_t m_backgroundAnchor = 0;
  Engine::cVector2 m_rankIconOffset;
  Engine::cVector2 m_heroIconOffset;
  Engine::cVector2 m_position;
  cHeroTowerProperties* m_towerNode = nullptr;
};
