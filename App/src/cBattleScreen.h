// cBattleScreen: the battle as the mode machine's screen of mode 3. It
// precaches the "game" group, then builds the one battle (cGame) it owns and
// hands it the frames; leaving the mode unloads the battle.
#pragma once

#include <memory>

#include "App/cModeScreen.h"

class cGame;

class cBattleScreen : public cModeScreen {
 public:
  cBattleScreen();
  ~cBattleScreen() override;

  void beginLoading() override;
  bool loadStep() override;
  void unloadResources() override;
  int update(float dt) override;
  void draw() override;
  void onPause(bool paused) override;
  void storeProgress() override;

  cGame* getGame() const { return m_game.get(); }

 private:
  std::unique_ptr<cGame> m_game;
};
