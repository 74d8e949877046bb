// cTrackingPerson: the panel of a tournament battle that shows who the
// player has to beat next: that participant's avatar in its frame, the
// player's battle score, and a bar that fills as the score nears that
// participant's tournament score. When the score passes the participant the
// panel moves on to the next one above; past everyone it shows the player.
//
// Its owner builds it from a layout element ("anchor", "position",
// "avatar_person", "avatar_frame", "player_score",
// "progress_bar_background", "progress_bar_overlay"), calls startTracking
// when the battle starts (the tournament manager holds the score table),
// setPlayerScore whenever the score changes and draw every frame. A panel
// whose element is missing draws nothing and ignores scores.
#pragma once

#include <string>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Progress/TournamentTypes.h"

class gfxFont;
class gfxSprite;
class gfxWebSprite;

namespace Engine {
class iXML;
}

class cTrackingPerson {
 public:
  cTrackingPerson(Engine::iXML* parent, const char* childName);
  cTrackingPerson(const cTrackingPerson&) = delete;
  cTrackingPerson& operator=(const cTrackingPerson&) = delete;
  virtual ~cTrackingPerson();

  void draw();
  void startTracking();
  void setPlayerScore(int score);
  void setAvatarUrl(const std::string& url);
  void setTargetScore(const int& score) { m_targetScore = score; }

  int getTargetScore() const { return m_targetScore; }
  int getPlayerScore() const { return m_playerScore; }
  int getTargetIndex() const { return m_targetIndex; }
  bool isBuilt() const { return m_avatar != nullptr; }
  gfxWebSprite* getAvatar() const { return m_avatar; }
  gfxSprite* getOverlay() const { return m_progressOverlay; }
  gfxFont* getScoreText() const { return m_scoreText; }
  const cRect& getFullOverlayRect() const { return m_fullOverlayRect; }

 private:
  void showBar();
  void chase(int index);

  int m_targetScore = 0;
  int m_playerScore = 0;
  gfxFont* m_scoreText = nullptr;
  gfxSprite* m_progressBackground = nullptr;
  gfxSprite* m_progressOverlay = nullptr;
  gfxWebSprite* m_avatar = nullptr;
  gfxSprite* m_avatarFrame = nullptr;
  cRect m_fullOverlayRect;
  Engine::cVector2 m_position{0.0f, 0.0f};
  std::vector<tournamentScoreEntry> m_scoreTable;
  int m_targetIndex = -1;
  std::string m_playerId;
};
