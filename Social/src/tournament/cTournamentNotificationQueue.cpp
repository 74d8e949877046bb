/*
 * Holds tournament notifications and shows them one at a time, oldest first, as a result dialog or
 * a plain message box. Posting only adds to the queue; the owner must call
 * showNextTournamentNotification() each frame, which opens the next window, drives the open one
 * and reports whether something is showing. The state member decides between these two jobs, and
 * draw() paints whichever window exists.
 */
#include "Social/tournament/cTournamentNotificationQueue.h"

#include <utility>

#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Progress/cGameState.h"
#include "Social/tournament/TournamentResultDialogs.h"
#include "Social/tournament/cTournamentResultDialog.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cMessageBox.h"

namespace {
// If set, this maker replaces makeTournamentResultDialog() for the result dialogs of each queue.
cTournamentNotificationQueue::ResultDialogMaker g_resultDialogMaker;
}  // namespace

void cTournamentNotificationQueue::setResultDialogMaker(ResultDialogMaker maker) {
  g_resultDialogMaker = std::move(maker);
}

cTournamentNotificationQueue::cTournamentNotificationQueue() {
  m_layout = adoptXml(openLayout(kLayoutFile));
  // The first queue stays the shared instance; later ones work but do not replace it.
  if (!s_instance) s_instance = this;
}

cTournamentNotificationQueue::~cTournamentNotificationQueue() {
  if (s_instance == this) s_instance = nullptr;
  delete m_messageBox;
  delete m_resultDialog;
}

void cTournamentNotificationQueue::postTournamentNotification(tournamentNotificationKind kind,
                                                              tournamentNotificationData data) {
  m_queue.push_back({kind, std::move(data)});
}

// A window's update() returns true once it is finished; it is then deleted and the queue goes
// idle. The next notification opens only on the following call, so the function returns false once
// between two windows.
bool cTournamentNotificationQueue::showNextTournamentNotification(float dt) {
  if (m_state != kIdle) {
    if (cExplodingManager* effects = cExplodingManager::getInstance()) effects->update(dt);
    if (m_resultDialog) {
      if (m_resultDialog->update(dt)) {
        delete m_resultDialog;
        m_resultDialog = nullptr;
        m_state = kIdle;
      }
    } else if (m_messageBox) {
      if (m_messageBox->update(dt)) {
        delete m_messageBox;
        m_messageBox = nullptr;
        m_state = kIdle;
      }
    } else {
      // A state without a window would block the queue for good, so it falls back to idle.
      m_state = kIdle;
    }
  } else if (!m_queue.empty()) {
    showFront();
  }
  return m_state != kIdle;
}

void cTournamentNotificationQueue::showFront() {
  // The entry leaves the queue before anything is shown. One that is ignored or cannot be shown is
  // thus dropped instead of being tried again each frame, and the state stays idle for the next
  // one.
  const tournamentNotification front = std::move(m_queue.front());
  m_queue.pop_front();
  using Kind = tournamentNotificationKind;
  switch (front.kind) {
    case Kind::overtake: {
      const cGameState* state = cGameState::getInstance();
      // The setting is read afresh for each overtake, so a change also applies to entries already
      // queued.
      m_ignoreOvertake = state && state->getIntValue(kIgnoreOvertakeKey, 0) == 1;
      if (m_ignoreOvertake) return;
      [[fallthrough]];
    }
    case Kind::ended:
    case Kind::win:
    case Kind::lead: {
      cTournamentResultDialog* dialog =
          g_resultDialogMaker ? g_resultDialogMaker(front.kind, m_layout.get(), front.data)
                              : makeTournamentResultDialog(front.kind, m_layout.get(), front.data);
      if (!dialog) {
        Engine::debugPrint("(WW) cTournamentNotificationQueue: no dialog for notification %d",
                           static_cast<int>(front.kind));
        return;
      }
      m_resultDialog = dialog;
      m_resultDialog->show(true);
      m_state = static_cast<int>(front.kind) == 0 ? kEndedDialog
                : front.kind == Kind::win         ? kWinDialog
                : front.kind == Kind::lead        ? kLeadDialog
                                                  : kOvertakeDialog;
      return;
    }
    case Kind::newFriends:
    case Kind::gift:
    case Kind::networkUnavailable:
      m_messageBox = new cMessageBox();
      if (!m_messageBox->isLoaded()) {
        // A box that cannot show would never close.
        Engine::debugPrint("(WW) cTournamentNotificationQueue: no message box layout");
        delete m_messageBox;
        m_messageBox = nullptr;
        return;
      }
      m_messageBox->show(true);
      m_messageBox->setText(front.data.text, 0);
      m_state = front.kind == Kind::newFriends ? kNewFriendsBox
                : front.kind == Kind::gift     ? kGiftBox
                                               : kNetworkBox;
      return;
  }
  // Any other kind shows nothing.
}

void cTournamentNotificationQueue::draw() {
  if (m_resultDialog) m_resultDialog->draw();
  if (m_messageBox) m_messageBox->draw();
}

void cTournamentNotificationQueue::refreshResources() {
  // The dialog pointer does not tell which kind is open, so the state is used to leave the win
  // dialog out.
  if (m_resultDialog && m_state != kWinDialog) m_resultDialog->refreshResources();
}
