// cNextMission: the dialog of a won mission ("game/next_mission.xml"): the
// mission number, the award image of the result (2 bronze, 3 silver, 4
// gold), the mission score, world score and mission stars counting up, and
// a "statistic" block of four labelled counters (killed, built, spent,
// saved) that its owner reveals one by one with showCountStep, each with
// the sound and particle effect "next_mission_count_effect". The buttons to
// the main menu and the mission selection act only once the count stage is
// 4; the owner moves the stage as its reveal sequence goes.
//
// Owned, drawn and updated by whoever made it; it owns the emitters of its
// reveals and draws them above its widgets.
#pragma once

#include <vector>

#include "Battle/cMissionResult.h"
#include "Widgets/cDialog.h"

class cAnimatedText;
class cEmitter;

class cNextMission : public cDialog {
 public:
  static constexpr std::int32_t kMainMenuId = 101;
  static constexpr std::int32_t kMissionSelectorId = 102;
  static constexpr std::int32_t kMissionNumberId = 105;
  static constexpr std::int32_t kAwardBronzeId = 106;
  static constexpr std::int32_t kAwardSilverId = 107;
  static constexpr std::int32_t kAwardGoldId = 108;
  static constexpr std::int32_t kMissionScoreId = 109;
  static constexpr std::int32_t kWorldScoreId = 110;
  static constexpr std::int32_t kMissionStarsId = 111;
  // Labels of the statistics lines; each counter has the next id.
  static constexpr std::int32_t kKilledId = 112;
  static constexpr std::int32_t kBuiltId = 114;
  static constexpr std::int32_t kSpentId = 116;
  static constexpr std::int32_t kSavedId = 118;
  // The stage at which the buttons act.
  static constexpr int kButtonsStage = 4;
  static constexpr const char* kLayout = "game/next_mission.xml";
  static constexpr const char* kCountEffect = "next_mission_count_effect";

  cNextMission();
  ~cNextMission() override;

  void draw() override;
  bool update(float dt) override;

  void setMainMenuHandler(ButtonHandler handler, void* data);
  void setMissionSelectorHandler(ButtonHandler handler, void* data);

  // Back to empty: stage 0, statistics lines hidden, every counter but the
  // mission number at 0, the reveal effects gone.
  void reset();
  // Fills the dialog for a finished mission (award 2..4 picks the image).
  void setResult(int award, const cMissionResult& result);
  // Reveals the statistics line of that label (once per label in a row: the
  // count, the sound and the particles start on the first call) and answers
  // whether its counter has reached the value.
  bool showCountStep(std::int32_t labelId, cAnimatedText* counter, int value);

  int getCountStage() const { return m_countStage; }
  void setCountStage(int stage) { m_countStage = stage; }
  const cMissionResult& getResult() const { return m_result; }
  // The counter of the statistics line of that label, or null.
  cAnimatedText* statisticCounter(std::int32_t labelId) const;
  std::size_t getEmitterCount() const { return m_emitters.size(); }

 private:
  cAnimatedText* counter(std::int32_t id) const;

  ButtonHandler m_mainMenuHandler = nullptr;
  void* m_mainMenuData = nullptr;
  ButtonHandler m_missionSelectorHandler = nullptr;
  void* m_missionSelectorData = nullptr;
  bool m_hasStatistics = false;
  std::vector<cEmitter*> m_emitters;
  int m_countStage = 0;
  cMissionResult m_result;
  // The line being revealed: its label and counter (null when none).
  std::int32_t m_lastLabel = 0;
  cAnimatedText* m_lastCounter = nullptr;
};
