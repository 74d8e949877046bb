// cMoregames: the full-screen page of the maker's other games. Each game is a
// group of pictures and texts in a grid cell; the cells make pages of
// columns x rows ("icons_scheme", e.g. "3x2") that the player drags sideways,
// with page dots when there is more than one page, a background, a title and
// a back button. A tap on a game is recognised and opens nothing.
//
// The main menu makes it at the first opening and keeps it (with its page
// position) until it unloads; m_isActive says whether it is on screen.
#pragma once

#include <memory>
#include <vector>

#include "Engine/cVector2.h"

class cMoregamesItem;
class cPageMarker;
class cSlidePage;
class gfxSprite;
class guiManager;
class guiText;

class cMoregames {
 public:
  static constexpr const char* kLayout = "mainmenu/moregames.xml";
  static constexpr int kBackButton = 1;
  static constexpr int kTitleId = 100;

  cMoregames();
  virtual ~cMoregames();
  cMoregames(const cMoregames&) = delete;
  cMoregames& operator=(const cMoregames&) = delete;

  // True means close (also while inactive).
  bool update(float elapsed);
  void draw();

  int getPageCount() const;
  int getColumns() const { return m_columns; }
  int getRows() const { return m_rows; }
  const std::vector<cMoregamesItem*>& getGames() const { return m_games; }
  cSlidePage* getSlidePage() const { return m_slidePage.get(); }
  cPageMarker* getPageMarker() const { return m_pageMarker.get(); }
  // The game under the last tap, or -1.
  int getLastTappedGame() const { return m_lastTapped; }

  bool m_isActive = false;

 private:
  void layoutGames();

  int m_columns = 0;
  int m_rows = 0;
  Engine::cVector2 m_iconsDelta{0.0f, 0.0f};
  Engine::cVector2 m_iconSize{0.0f, 0.0f};
  float m_nextPageOffset = 0.0f;
  float m_yOffset = 0.0f;
  bool m_hasPageMarker = false;
  std::vector<cMoregamesItem*> m_games;
  std::unique_ptr<guiManager> m_guiManager;
  std::unique_ptr<gfxSprite> m_background;
  std::unique_ptr<cSlidePage> m_slidePage;
  std::unique_ptr<guiText> m_title;
  std::unique_ptr<cPageMarker> m_pageMarker;
  int m_lastTapped = -1;
};
