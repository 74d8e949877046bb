// cMissionGoalsView: the briefing shown after the player picks a mission and
// before the battle: the world's title and the mission number, the mission's
// picture set, the enemy types it sends with their counts, the supplies it
// grants and the player's hero deck, with an accept and a close button.
//
// It is not a dialog of the dialogs manager: its owner keeps it, calls update
// and draw, reads getResult after every update (1 accepted, 2 closed) and then
// deletes it. Giving it a mission reads cMissionGoalsData, which grants the
// mission's start supplies the first time (see there).
//
// With an empty deck while hero towers wait in the collection, the first
// accept press only warns ("prompt_3" and the accept button's second
// caption); the next press accepts.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Gui/union/guiUnion.h"
#include "Menus/selection/cMissionEnemiesTypes.h"
#include "Menus/selection/cMissionHeroes.h"
#include "Menus/selection/cMissionMap.h"
#include "Menus/selection/cMissionSupplies.h"

class cMissionGoalsData;

class cMissionGoalsView : public guiUnion {
 public:
  static constexpr const char* kLayout = "game/mission_goals_view.xml";
  enum Result : int { kUndecided = 0, kAccepted = 1, kClosed = 2 };

  cMissionGoalsView();
  ~cMissionGoalsView() override;

  void draw() override;
  std::int32_t update(float elapsed) override;
  void load(Engine::iXML* node) override;
  void updateLayout() override;
  void onLoaded() override;

  virtual void close();
  virtual void open();

  void setMission(const int& worldIndex, const int& missionIndex);
  // What the close button does: the result becomes "closed" and the view hides.
  void closeByPlayer();
  int getResult() const { return m_result; }
  bool isWarningShown() const { return m_warningShown; }
  const cMissionGoalsData* getData() const { return m_data.get(); }
  // The listeners' data, as on every widget.
  using guiUnion::getData;
  cMissionSupplies& getSupplies() { return m_supplies; }
  cMissionEnemiesTypes& getEnemiesTypes() { return m_enemiesTypes; }
  cMissionHeroes& getHeroes() { return m_heroes; }
  cMissionMap& getMap() { return m_map; }

 private:
  static void onAcceptReleased(guiObject* sender);
  static void onCloseReleased(guiObject* sender);
  void refresh();
  void accept();
  void replaceFirst(const char* child, const std::wstring& placeholder, const std::wstring& value);

  cMissionSupplies m_supplies;
  cMissionHeroes m_heroes;
  cMissionMap m_map;
  cMissionEnemiesTypes m_enemiesTypes;
  std::unique_ptr<cMissionGoalsData> m_data;
  int m_result = kUndecided;
  bool m_warningShown = false;
  // The layout document, kept while the deck and the panels refer to it.
  Engine::cResourceHandle<Engine::cXML> m_layoutDocument;
};
