// cMissionOver: the mission-over screen, a dialog built from
// "game/mission_over.xml" that presents a cMissionResult as a short show.
//
// For each of the three medals in turn, after a pause ("waiting_time"), hearts
// fly from the lives counter into the medal's place while the counter counts
// them down and the place fills from the bottom ("time_for_medal" seconds for
// a medal's hearts); the stars a medal gave fly into the award counter, and a
// medal that is reached appears with an effect. A click skips to the final
// picture. The caption ("hint", a text with three "%d") names the lives left
// that reach each medal, counted from the thresholds the show fills the
// medals by. At the end the screen notes in the game state whether the player
// lost the same mission again and plays "next_mission_final_effect".
//
// The battle builds one screen when it loads and sets its handlers: the left
// button (restart), the right button (next mission) and the mission-selector
// button (shown after a defeat), which the back key stands for whether it is
// shown or not. Per ended battle it calls showResult, shows
// the dialog, then update every frame until a button is released, and draw in
// every frame. A released button first finishes the show (the closing step
// runs exactly once), then hides the dialog, then runs its handler; a handler
// may delete the screen.
//
// The screen also prepares share texts and a share award for two networks;
// a share component (none in this game) would supply the buttons 110 and 111
// and call onFacebookPosted / onTwitterPosted after a post. The award and the
// posted flags are process-wide. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "Battle/cMissionResult.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Widgets/cDialog.h"

class cAnimatedText;
class cEmitter;
class cFlyingPath;
class cMedalObject;
class guiImage;
class guiObject;

class cMissionOver : public cDialog {
 public:
  // Widget ids of the screen.
  static constexpr std::int32_t kTitleId = 101;
  static constexpr std::int32_t kLivesId = 102;
  static constexpr std::int32_t kFirstBackId = 103;   // 103..105
  static constexpr std::int32_t kFirstStarsId = 106;  // 106..108
  static constexpr std::int32_t kMissionSelectorId = 109;
  static constexpr std::int32_t kFacebookShareId = 110;
  static constexpr std::int32_t kTwitterShareId = 111;
  static constexpr std::int32_t kAwardId = 112;
  // The caption that names the lives each medal takes ("hint").
  static constexpr std::int32_t kHintId = 113;

  // Presentation states.
  enum State : std::int32_t {
    kNextMedal = 0,
    kPauseBeforeMedal = 1,
    kCountingMedal = 2,
    kSkip = 3,
    kClosing = 4,
    kFinished = 5,
  };

  // Seconds a medal's hearts take when the layout gives no usable time.
  static constexpr float kDefaultMedalTime = 1.0f;
  // Pause before each medal when the layout does not give one.
  static constexpr float kDefaultWaitingTime = 0.5f;
  // Seconds between the award flight and the award numbers changing.
  static constexpr float kAwardDelay = 0.5f;
  // The screen the layout's positions are given on.
  static constexpr std::int32_t kLayoutWidth = 1024, kLayoutHeight = 768;

  // Without the layout file the screen has no widgets, shows nothing and
  // goes through its states all the same.
  cMissionOver();
  ~cMissionOver() override;

  void draw() override;
  // The show and the buttons; true when a button was released this frame.
  bool update(float dt) override;

  // Prepares the screen for a result; does not show it.
  void showResult(const cMissionResult& result);
  void setMissionSelectorHandler(ButtonHandler handler, void* data);
  // Fills the current medal's place to that fraction (0..1) from the bottom.
  void setMedalFill(float fraction);

  // "defeat", or "0".."3" by the mission's previous state (medals it had).
  static const char* getResultReason(const cMissionResult& result);
  // For a share component: after a successful post the player gets the share
  // award once per result and network.
  static void onFacebookPosted(bool success);
  static void onTwitterPosted(bool success);
  static std::int32_t getShareAward() { return s_shareAward; }
  // The screen of the running battle (the last one built), or null.
  static cMissionOver* getCurrent() { return s_current; }

  std::int32_t getState() const { return m_state; }
  std::int32_t getMedalIndex() const { return m_medalIndex; }
  std::int32_t getLivesLeftToShow() const { return m_livesLeft; }
  std::int32_t getAwardTotal() const { return m_awardTotal; }
  std::int32_t getThreshold(int medal) const { return m_thresholds[medal]; }
  float getMedalTime() const { return m_medalTime; }
  float getWaitingTime() const { return m_waitingTime; }
  const cMissionResult& getResult() const { return m_result; }
  cAnimatedText* getLivesCounter() const { return m_livesCounter; }
  cAnimatedText* getAwardCounter() const { return m_awardCounter; }
  cMedalObject* getMedal(int medal) const { return m_medals[medal].get(); }
  cFlyingPath* getHeartPath() const { return m_heartPath.get(); }
  cFlyingPath* getFakeHeartPath() const { return m_fakeHeartPath.get(); }
  cFlyingPath* getAwardPath() const { return m_awardPath.get(); }
  const std::list<cEmitter*>& getEffects() const { return m_effects; }
  const std::string& getFacebookShareText() const { return m_facebookText; }
  const std::string& getTwitterShareText() const { return m_twitterText; }

 private:
  void build(Engine::iXML* root);
  // The layout is drawn for a 1024 x 768 screen: on another it is centred,
  // every part of it (widgets, medals, flying paths) moved alike.
  void placeOnScreen();
  void readShareTemplates(Engine::iXML* root);
  void readTitles(Engine::iXML* root);
  void prepareShare();
  void buildHint(Engine::iXML* root);
  void burstHearts();
  void step(float dt);
  void stepPause(float dt);
  void stepCounting(float dt);
  void finishMedalCount(float dt);
  void skipToFinalPicture();
  void close();
  // Runs the show to its end (skip, then the closing step) unless it ended.
  void finishShow();
  void selectMedal(int medal);
  void addEffect(const char* name, Engine::cVector2 at);
  static void onPosted(bool success, bool* posted, const char* event, const char* tapEvent,
                       std::int32_t buttonId);

  float m_countingRate = 0.0f;
  float m_medalTime = kDefaultMedalTime;
  std::int32_t m_medalIndex = 0;
  std::int32_t m_livesLeft = 0;
  bool m_waiting = false;
  float m_waitingTime = kDefaultWaitingTime;
  bool m_medalReached = false;
  float m_medalTimer = 0.0f;
  float m_awardTimer = 0.0f;
  float m_fillProgress = 0.0f;
  std::int32_t m_heartsCounted = 0;
  Engine::cVector2 m_backPosition{0.0f, 0.0f};
  bool m_awardDone[3] = {false, false, false};
  std::int32_t m_awardTotal = 0;
  bool m_heartBurstShown = false;
  std::int32_t m_thresholds[3] = {1, 1, 1};
  bool m_pointerWasDown = false;
  std::unique_ptr<cFlyingPath> m_heartPath;
  std::unique_ptr<cFlyingPath> m_fakeHeartPath;
  std::unique_ptr<cFlyingPath> m_awardPath;
  Engine::cVector2 m_medalSpacing{0.0f, 0.0f};
  cRect m_backRects[3];
  Engine::cVector2 m_backPositions[3];
  cRect m_currentRect;
  std::wstring m_shareTemplates[4];
  std::int32_t m_defeat = 0;
  std::wstring m_titles[2];
  ButtonHandler m_missionSelectorHandler = nullptr;
  void* m_missionSelectorData = nullptr;
  cAnimatedText* m_livesCounter = nullptr;  // owned, outside the widget manager
  cAnimatedText* m_awardCounter = nullptr;  // owned by the widget manager
  std::unique_ptr<cMedalObject> m_medals[3];
  guiObject* m_facebookButton = nullptr;  // not owned
  guiObject* m_twitterButton = nullptr;   // not owned
  guiImage* m_currentBack = nullptr;
  cAnimatedText* m_currentStars = nullptr;
  std::list<cEmitter*> m_effects;  // owned
  cMissionResult m_result;
  std::int32_t m_state = kFinished;
  std::string m_facebookTemplate, m_facebookText;
  std::string m_twitterTemplate, m_twitterText;

  static inline std::int32_t s_shareAward = 0;
  static inline bool s_facebookPosted = false;
  static inline bool s_twitterPosted = false;
  static inline cMissionOver* s_current = nullptr;
};
