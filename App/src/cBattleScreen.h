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
  // Behind the shop or the options only the field shows: the battle's bars
  // and panels answer nothing there, and the placed picture of the screen
  // over it would cut them at its edges.
  void drawBehindOverlay() override;
  void onPause(bool paused) override;
  void storeProgress() override;

  cGame* getGame() const { return m_game.get(); }

 private:
  std::unique_ptr<cGame> m_game;
};
