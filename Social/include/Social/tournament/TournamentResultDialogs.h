// The four tournament result dialogs the notification queue shows, each
// built from its own element of "game/tournament_notification.xml":
//
// - cTournamentEnded ("tournament_ended"): the leading friends with their
//   places and awards, then the player's row.
// - cTournamentWin ("tournament_win"): place icon, score and award; each
//   share (social network, microblog) that succeeds pays a bonus of
//   "social_percent_bonus" percent of the award, once per button.
// - cTournamentLead ("tournament_lead"): the player above the friend just
//   passed, with both shares.
// - cTournamentOvertake ("tournament_overtake"): the friend above the
//   player; the left button starts a tournament battle, the check box
//   switches further overtakes off ("ignore_overtake").
//
// A dialog whose element is missing is finished at once (the queue deletes
// it on its first update); the lead and overtake dialogs without a friend
// show only the player's row. The dialogs fill their widgets when made and
// change only the win dialog's award and share buttons afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Progress/TournamentTypes.h"
#include "Social/tournament/cTournamentResultDialog.h"
#include "Social/tournament/cTournamentNotificationQueue.h"

class cAnimatedText;

namespace Engine {
class iXML;
}

class cTournamentEnded : public cTournamentResultDialog {
 public:
  static constexpr std::int32_t kListId = 1000;
  cTournamentEnded(Engine::iXML* layoutRoot, tournamentNotificationData data);
  bool update(float elapsed) override;
  void show(bool shown) override { m_isShown = shown; }
  void refreshResources() override;
};

class cTournamentWin : public cTournamentResultDialog {
 public:
  static constexpr std::int32_t kSocialShareId = 1000;
  static constexpr std::int32_t kMicroblogShareId = 1001;

  // The dialog the share completions pay into while it shows, or null.
  static cTournamentWin* getCurrent() { return s_current; }

  cTournamentWin(Engine::iXML* layoutRoot, tournamentNotificationData data);
  ~cTournamentWin() override;
  bool update(float elapsed) override;
  void show(bool shown) override { m_isShown = shown; }

  // Completion of the shares; success 0 pays nothing.
  static void onSocialShareDone(int success);
  static void onMicroblogShareDone(int success);

  int getAward() const { return m_award; }
  int getSocialBonus() const { return m_socialBonus; }
  const std::wstring& getSocialMessage() const { return m_socialMessage; }
  const std::wstring& getMicroblogMessage() const { return m_microblogMessage; }
  cAnimatedText* getAwardText() const { return m_awardText; }
  cAnimatedText* getScoreText() const { return m_scoreText; }

 private:
  void payShareBonus(std::int32_t buttonId);

  static cTournamentWin* s_current;

  cAnimatedText* m_scoreText = nullptr;  // owned by the widget manager
  cAnimatedText* m_awardText = nullptr;  // owned by the widget manager
  int m_award = 0;
  int m_socialBonus = 0;
  std::wstring m_microblogMessage;
  std::wstring m_socialMessage;
};

class cTournamentLead : public cTournamentResultDialog {
 public:
  static constexpr std::int32_t kSocialShareId = 100;
  static constexpr std::int32_t kMicroblogShareId = 101;
  static constexpr std::int32_t kFirstPersonId = 103;
  static constexpr std::int32_t kSecondPersonId = 104;

  cTournamentLead(Engine::iXML* layoutRoot, tournamentNotificationData data);
  bool update(float elapsed) override;
  void show(bool shown) override { m_isShown = shown; }
  void refreshResources() override;

  const std::wstring& getSocialMessage() const { return m_socialMessage; }
  const std::wstring& getMicroblogMessage() const { return m_microblogMessage; }

 private:
  std::wstring m_socialMessage;
  std::wstring m_microblogMessage;
};

class cTournamentOvertake : public cTournamentResultDialog {
 public:
  static constexpr std::int32_t kCheckBoxId = 1000;
  static constexpr std::int32_t kFirstPersonId = 1002;
  static constexpr std::int32_t kSecondPersonId = 1003;

  // Switches the application to the battle; the application installs it.
  static void setBattleSwitch(std::function<void()> switchToBattle);

  cTournamentOvertake(Engine::iXML* layoutRoot, tournamentNotificationData data);
  bool update(float elapsed) override;
  void show(bool shown) override { m_isShown = shown; }
  void refreshResources() override;

  bool isIgnoringOvertake() const { return m_ignoreOvertake; }
  bool isClosing() const { return m_closing; }

 private:
  // Marks the battle as a tournament battle in the tournament world and
  // mission and switches to it; nothing when the world is unknown.
  void startTournamentBattle();

  bool m_ignoreOvertake = false;
  bool m_closing = false;
};

// The queue's own maker: the dialog of a result kind (null for the others).
cTournamentResultDialog* makeTournamentResultDialog(tournamentNotificationKind kind,
                                                    Engine::iXML* layoutRoot,
                                                    const tournamentNotificationData& data);
