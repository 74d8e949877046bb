// cMissionGoalsData: what the mission briefing shows of one mission, read
// from the world catalogue and the world's mission file when the briefing is
// given its mission. Reading it has lasting effects on the player's progress:
// a mission's "supplies_start" are granted (and the game state saved) the
// first time its briefing opens, and "new_packs_already_shown" is set.
//
// The record keeps a reference to the mission file while it lives, so the
// picture-set node stays valid for as long as the record does.
#pragma once

#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Progress/cArray.h"

class cMissionGoalsData {
 public:
  cMissionGoalsData(int worldIndex, int missionIndex);
  cMissionGoalsData(const cMissionGoalsData&) = delete;
  cMissionGoalsData& operator=(const cMissionGoalsData&) = delete;

  int m_worldNumber = 0;
  int m_missionIndex = 0;
  // Text id of the world's title; translated when shown.
  std::wstring m_title;
  cArray<unsigned, 4> m_moneyFinish;
  // All zero unless this reading granted them.
  cArray<unsigned, 6> m_suppliesStart;
  cArray<unsigned, 4> m_enemiesCountByType;
  // The mission's "mission_start_view_images", or null; part of m_missionFile.
  Engine::iXML* m_startViewImages = nullptr;

 private:
  Engine::cResourceHandle<Engine::cXML> m_missionFile;
};
