// cTutorialTowerDeployment: the first lesson (type 0). In the first mission,
// before anything is built, the hand drags a display copy of the first
// tower type from the first slot of the towers bar onto a build place, over
// and over, until a tower stands on the field. A battle dialog freezes and
// hides it; any press of the player hides it for one timeout, and so does a
// call of another lesson for another slot (cTowersBarV1::calledSlot: the
// first tank's lesson), until one timeout after the call.
//
// Configuration: the element "tower_deployment" of "help/tutorial.xml"
// ("speed", "timeout", "source_delta", "default_target", "slot", "pointer";
// see cTutorialHand). "slot" counts the build places from 1, row by row from
// the top; 0 counts as 1.
#pragma once

#include <memory>
#include <vector>

#include "Battle/tutorial/cTutorialHand.h"
#include "Engine/cVector2.h"
#include "Progress/cTutorial.h"

class cTowerBase;

class cTutorialTowerDeployment : public cTutorial {
 public:
  static constexpr float kDefaultSpeed = 50.0f;
  // The towers bar's slot the hand drags from (the first).
  static constexpr int kSourceSlot = 0;

  explicit cTutorialTowerDeployment(Engine::iXML* document);
  ~cTutorialTowerDeployment() override;

  void onNotify() override;
  void update(float dt) override;
  // The lesson is over (the mission was completed).
  virtual void finish() { m_state = kStateFinished; }
  // Hides the hand while another lesson calls for another slot of the bar
  // (cTowersBarV1::calledSlot); every update asks, and so does the call
  // itself when it comes, so that the hand never shows beside it.
  void giveWayToACall();

  const cTutorialHand& hand() const { return m_hand; }
  const cTowerBase* displayTower() const { return m_display_tower.get(); }
  const Engine::cVector2& source() const { return m_source; }

 private:
  Engine::cVector2 slotPosition() const;
  void makeDisplayTower();
  Engine::cVector2 target() const;

  cTutorialHand m_hand;
  Engine::cVector2 m_source{0.0f, 0.0f};
  Engine::cVector2 m_source_delta{0.0f, 0.0f};
  Engine::cVector2 m_default_target{0.0f, 0.0f};
  unsigned m_slot = 1;
  std::vector<Engine::cVector2> m_build_places;
  std::unique_ptr<cTowerBase> m_display_tower;
};
