// cMissionSelector: the mission list of one world on the mission-selection
// screen: a paged grid of mission buttons with the world's title, an
// optional holiday tip, the stars line and the score line. Choosing an open
// mission asks whether to continue the saved battle of that very mission, or
// opens the briefing; accepting the briefing (or continuing) answers 1 from
// update, and the screen starts the battle.
//
// Shown states: a stored 0 shows as 1 for the first mission and for every
// mission after a completed one (2 and above).
//
// The battle save is only deleted when the player starts another mission (an
// accepted briefing) or chooses to start the saved mission afresh; back on
// the resume question keeps it.
#pragma once

#include <memory>

#include "Menus/selection/SelectionHooks.h"

class cDialog;
class cMissionGoalsView;
class cSlider;
class gfxAnimation2;
class guiManager;

namespace Engine {
class iXML;
}

class cMissionSelector {
 public:
  static constexpr const char* kResumeLayout = "game/resume_saved_game_confirmation.xml";

  explicit cMissionSelector(Engine::iXML* layoutRoot);
  cMissionSelector(const cMissionSelector&) = delete;
  cMissionSelector& operator=(const cMissionSelector&) = delete;
  virtual ~cMissionSelector();

  void setHooks(const SelectionHooks& hooks) { m_hooks = hooks; }
  void load(int worldIndex);
  void unload();
  // 1 when the battle is to start.
  int update(float elapsed);
  void draw();
  bool isModal() const { return m_resumeDialog || m_briefing; }

  void openBriefing();
  void openResumeDialog();

  int getWorld() const { return m_world; }
  bool isLoaded() const { return m_loaded; }
  guiManager* getTexts() const { return m_texts.get(); }
  guiManager* getMissionButtons() const { return m_missionButtons.get(); }
  cSlider* getSlider() const { return m_slider.get(); }
  cMissionGoalsView* getBriefing() const { return m_briefing.get(); }
  cDialog* getResumeDialog() const { return m_resumeDialog.get(); }

 private:
  static void onResumeContinue(void* selector);
  static void onResumeNewGame(void* selector);
  bool hasSaveFor(int worldNumber, int missionIndex) const;
  void buildTexts(Engine::iXML* selector, const std::wstring& title, const std::wstring& tip,
                  int total);

  Engine::iXML* m_layout = nullptr;
  bool m_loaded = false;
  int m_world = 0;
  const int m_pageColumns = 4;
  const int m_pageRows = 3;
  std::unique_ptr<cDialog> m_resumeDialog;
  std::unique_ptr<cMissionGoalsView> m_briefing;
  std::unique_ptr<guiManager> m_texts;
  std::unique_ptr<guiManager> m_missionButtons;
  std::unique_ptr<gfxAnimation2> m_missionIcon;
  std::unique_ptr<cSlider> m_slider;
  SelectionHooks m_hooks;
  // The answer of the resume question: 1 continue, 2 afresh, 0 none yet.
  int m_resumeAnswer = 0;
};
