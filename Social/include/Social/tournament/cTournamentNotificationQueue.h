// cTournamentNotificationQueue: shows the tournament notifications one at a
// time, in the order they were posted. The result kinds (ended, win, lead,
// overtake) become result dialogs made by the installed maker, with the
// layout "game/tournament_notification.xml"; the kinds that carry only a text
// become message boxes. An overtake is skipped while the player switched
// overtakes off (game-state Int "ignore_overtake" 1, read anew each time).
//
// One queue, reached through getInstance (set by the constructor while none
// is set, cleared by the destructor). Its owner calls
// showNextTournamentNotification once a frame and draw in the draw pass.
// The dialogs it made never outlive it.
#pragma once

#include <deque>
#include <functional>

#include "Engine/cResourceHandle.h"
#include "Social/tournament/TournamentTypes.h"

class cMessageBox;
class cTournamentResultDialog;
namespace Engine {
class cXML;
class iXML;
}  // namespace Engine

struct tournamentNotification {
  tournamentNotificationKind kind = tournamentNotificationKind::ended;
  tournamentNotificationData data;
};

class cTournamentNotificationQueue {
 public:
  static constexpr const char* kLayoutFile = "game/tournament_notification.xml";
  static constexpr const char* kIgnoreOvertakeKey = "ignore_overtake";

  // What is on screen.
  enum State {
    kIdle = 0,
    kEndedDialog = 1,
    kWinDialog = 2,
    kLeadDialog = 3,
    kOvertakeDialog = 4,
    kNewFriendsBox = 5,
    kGiftBox = 6,
    kNetworkBox = 7,
  };

  // Makes the result dialog of a kind from the layout (null when the kind
  // has none); the queue owns what it returns. Without a maker the queue
  // makes the game's own dialogs (makeTournamentResultDialog); a result
  // notification without a dialog is dropped with a warning.
  using ResultDialogMaker = std::function<cTournamentResultDialog*(
      tournamentNotificationKind kind, Engine::iXML* layout, const tournamentNotificationData&)>;
  static void setResultDialogMaker(ResultDialogMaker maker);

  // The queue, or null.
  static cTournamentNotificationQueue* getInstance() { return s_instance; }

  cTournamentNotificationQueue();
  ~cTournamentNotificationQueue();
  cTournamentNotificationQueue(const cTournamentNotificationQueue&) = delete;
  cTournamentNotificationQueue& operator=(const cTournamentNotificationQueue&) = delete;

  // Waits at the back; nothing shows before the next step.
  void postTournamentNotification(tournamentNotificationKind kind, tournamentNotificationData data);
  // Steps the dialog on screen, or shows the next notification; true while
  // a dialog is on screen.
  bool showNextTournamentNotification(float dt);
  void draw();
  void refreshResources();

  int getState() const { return m_state; }
  std::size_t getWaitingCount() const { return m_queue.size(); }
  const std::deque<tournamentNotification>& getWaiting() const { return m_queue; }
  // The result dialog or message box on screen; null when none.
  cTournamentResultDialog* getResultDialog() const { return m_resultDialog; }
  cMessageBox* getMessageBox() const { return m_messageBox; }
  bool isIgnoringOvertake() const { return m_ignoreOvertake; }

 private:
  static inline cTournamentNotificationQueue* s_instance = nullptr;

  void showFront();

  int m_state = kIdle;
  std::deque<tournamentNotification> m_queue;
  cTournamentResultDialog* m_resultDialog = nullptr;  // owned; states 1 to 4
  cMessageBox* m_messageBox = nullptr;                // owned; states 5 to 7
  Engine::cResourceHandle<Engine::cXML> m_layout;
  bool m_ignoreOvertake = false;
};
