// cTutorialTowersManagement: the hero-slot lesson (type 3), in the battle's
// management phase after a won mission. It opens the towers bar's hero-slot
// panel; there tip 7 stands beside the deck's slots while the hand carries a
// display copy of the most experienced tower on the field to the first slot
// (which previews it), again and again, until the player has put a tower
// into a hero slot. The words stay through clicks and are asked for again
// when a new screen size took them; they lie under every dialog, and go
// unseen with the lesson when the phase ends first.
//
// Configuration: the element "towers_management" of "help/tutorial.xml"
// ("speed", "target_delta", "timeout", "pointer"; see cTutorialHand).
#pragma once

#include <memory>

#include "Battle/tutorial/cTutorialHand.h"
#include "Engine/cVector2.h"
#include "Progress/cTutorial.h"

class cTowerBase;

class cTutorialTowersManagement : public cTutorial {
 public:
  static constexpr float kDefaultSpeed = 50.0f;
  static constexpr unsigned kTip = 7;

  explicit cTutorialTowersManagement(Engine::iXML* document);
  // Clears the slot's preview of the display tower.
  ~cTutorialTowersManagement() override;

  void onNotify() override;
  void update(float dt) override;

  const cTutorialHand& hand() const { return m_hand; }
  const cTowerBase* displayTower() const { return m_display_tower.get(); }
  const Engine::cVector2& source() const { return m_source; }
  const Engine::cVector2& target() const { return m_target; }

 private:
  bool begin();
  // The player has put a tower into a hero slot: the lesson is over.
  void finish();
  // The slot under the point previews the display tower (none off the slots).
  void drop(const Engine::cVector2& point);
  // Takes a preview of the display tower out of the slot again.
  void clearPreview();
  // Holds the words, asking for them where they are not on screen or waiting.
  void keepTip();

  cTutorialHand m_hand;
  // The chosen tower's world position.
  Engine::cVector2 m_source{0.0f, 0.0f};
  Engine::cVector2 m_target{0.0f, 0.0f};
  Engine::cVector2 m_target_delta{0.0f, 0.0f};
  std::unique_ptr<cTowerBase> m_display_tower;
  // The words are held by this lesson (until it ends).
  bool m_tip_held = false;
  // A hero slot shows the display tower now.
  bool m_previewing = false;
};
