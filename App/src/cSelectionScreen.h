// cSelectionScreen: the mission-selection screen as the mode machine's screen
// of mode 2. It precaches the "selectionmanager" group and hands the frames to
// the one cSelectionManager it owns, giving it the player's battle save.
#pragma once

#include <memory>

#include "App/cModeScreen.h"

class cSelectionManager;

class cSelectionScreen : public cModeScreen {
 public:
  cSelectionScreen();
  ~cSelectionScreen() override;

  void beginLoading() override;
  bool loadStep() override;
  void unloadResources() override;
  int update(float dt) override;
  void draw() override;
  // 1 worlds, 2 missions: the page the next load opens on.
  void setScreenState(int state) override;

  cSelectionManager* getManager() const { return m_manager.get(); }

 private:
  std::unique_ptr<cSelectionManager> m_manager;
};
