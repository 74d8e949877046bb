// cFriend: one row of a tournament table: the participant's avatar (fetched
// from the web, a placeholder until it arrives) in its frame, the name, the
// score, the place (a number, or the prize cell for places 1 to 3) and,
// where the table asks for it, the stars awarded. Built from a row layout
// ("avatar", "avatar_frame", "user_name", "score", "place", optional
// "prize_place" and "award"); the player's row may scale and place its texts
// by its own attributes. A row does not react to the pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/cVector2.h"
#include "Engine/cRect.h"
#include "Gui/widgets/guiObject.h"
#include "Progress/socialUserRecord.h"

class gfxSprite;
class gfxWebSprite;
class guiImage;
class guiText;

namespace Engine {
class iXML;
}

class cFriend : public guiObject {
 public:
  cFriend(std::int32_t id, Engine::iXML* layout, socialUserRecord user, int score, bool isPlayer);
  ~cFriend() override;

  void draw() override;
  void setOrigin(const Engine::cVector2& origin) override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override;
  void refreshResources() override {}

  // 1 to 3 show the prize cell (a number when the layout has no prize
  // picture), any other place its number; 0 on a fresh row shows nothing.
  void setPlace(int place);
  void setScore(const int& score);
  // Shows the stars and draws them from now on; once, on rows with "award".
  void setAward(int stars);

  int getPlace() const { return m_place; }
  int getScore() const { return m_score; }
  const socialUserRecord& getUser() const { return m_user; }
  bool isPlayerRow() const { return m_isPlayer; }
  const std::vector<guiObject*>& getWidgets() const { return m_widgets; }
  guiText* getNameText() const { return m_nameText; }
  guiText* getScoreText() const { return m_scoreText; }
  guiText* getPlaceText() const { return m_placeText; }
  guiText* getAwardText() const { return m_awardText; }
  guiImage* getPrizeImage() const { return m_prizeImage; }
  gfxWebSprite* getAvatar() const { return m_avatar; }
  gfxSprite* getAvatarFrame() const { return m_avatarFrame; }
  float getAvatarScale() const { return m_avatarScale; }

 private:
  bool isDrawn(const guiObject* widget) const;

  std::vector<guiObject*> m_widgets;  // owned, drawn after the avatar in this order
  int m_place = 0;
  int m_score = 0;
  Engine::cVector2 m_position{0.0f, 0.0f};
  gfxSprite* m_prizeSprite = nullptr;  // m_prizeImage's
  guiImage* m_prizeImage = nullptr;
  guiText* m_placeText = nullptr;
  guiText* m_awardText = nullptr;  // owned here until setAward moves it into m_widgets
  guiText* m_scoreText = nullptr;
  guiText* m_nameText = nullptr;
  gfxWebSprite* m_avatar = nullptr;
  gfxSprite* m_avatarFrame = nullptr;
  float m_avatarScale = 1.0f;
  float m_frameScale = 1.0f;
  cRect m_prizeRect;
  socialUserRecord m_user;
  bool m_isPlayer = false;
  bool m_awardShown = false;
};
