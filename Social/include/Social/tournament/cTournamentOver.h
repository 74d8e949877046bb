// cTournamentOver: the dialog at the end of a survival tournament battle,
// laid out by "game/tournament_over.xml": the score and stars just reached,
// the friends' leaderboard, a resume button with its price and the lives and
// security strikes a resume gives, and two buttons that share the score on
// the social network and on the microblog service.
//
// Its owner makes it, calls setResult and fillFriendsList, sets a resume
// handler, shows it, and updates and draws it every frame; update returns
// true when the resume button was pressed (the dialog stays shown) or the
// dialog closed itself (any other button, or the back key). Without the
// layout file the dialog stays empty. The leaderboard's rows are made by the
// installed row maker; without one they are the game's own rows (cFriend).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Social/socialUserRecord.h"
#include "Widgets/cDialog.h"

class guiList;
class guiObject;
class guiText;

class cTournamentOver : public cDialog {
 public:
  static constexpr const char* kLayoutFile = "game/tournament_over.xml";
  // Widget ids.
  static constexpr std::int32_t kResumeId = 100;
  static constexpr std::int32_t kScoreId = 101;
  static constexpr std::int32_t kStarsId = 102;
  static constexpr std::int32_t kLifeId = 103;
  static constexpr std::int32_t kSecurityStrikeId = 104;
  static constexpr std::int32_t kSocialShareId = 105;
  static constexpr std::int32_t kMicroblogShareId = 106;
  static constexpr std::int32_t kListId = 107;

  struct Result {
    int score = 0;
    int stars = 0;
  };
  // One leaderboard row: its number from 1, the layout's "friend" template,
  // the participant, its score, whether it is the player, and its place.
  using RowMaker =
      std::function<guiObject*(int row, Engine::iXML* rowTemplate, const socialUserRecord& user,
                               int score, bool isPlayer, int place)>;
  static void setRowMaker(RowMaker maker);

  cTournamentOver();
  ~cTournamentOver() override;

  void setResult(const Result& result);
  void setResumeHandler(ButtonHandler handler, void* data);
  int getPrice() const { return m_price; }
  int getLifes() const { return m_lifes; }
  int getSecurityStrikes() const { return m_securityStrikes; }
  // Rows from the tournament manager's leaderboard, replacing the old ones.
  void fillFriendsList();

  // Only keeps the flag.
  void show(bool shown) override;
  bool update(float dt) override;

  const std::wstring& getSocialMessage() const { return m_socialMessage; }
  const std::wstring& getMicroblogMessage() const { return m_microblogMessage; }
  // The share texts with the score put in, as they go out (UTF-8).
  std::string socialShareText() const;
  std::string microblogShareText() const;

 private:
  void build();
  guiObject* addNamed(guiObject* widget, const char* element);

  ButtonHandler m_resumeHandler = nullptr;
  void* m_resumeHandlerData = nullptr;
  guiText* m_scoreText = nullptr;  // owned by the widget manager
  guiText* m_starsText = nullptr;  // owned by the widget manager
  guiList* m_list = nullptr;       // owned by the widget manager; null without "list"
  std::wstring m_socialMessage;
  std::wstring m_microblogMessage;
  Engine::cResourceHandle<Engine::cXML> m_layout;
  int m_lifes = 0;
  int m_securityStrikes = 0;
  int m_price = 0;
  int m_score = 0;
  int m_stars = 0;
};
