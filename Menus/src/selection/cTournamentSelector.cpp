/*
 * Shows the tournament panel with its mission scheme, time left, friends' standings and the play,
 * login and gift buttons. load() builds the widgets and registers the object in s_instance, which
 * the refresh methods work on; refreshState() then fits the widgets to the login state. update()
 * runs the countdown and buttons and returns 1 when a battle is to start, after prepareBattle()
 * has written the world and mission to the game state. A saved battle that matches first leads
 * through the resume dialog.
 */
#include "Menus/selection/cTournamentSelector.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/iEngine.h"
#include "Engine/iResourceManager.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxAnimation2.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/TournamentSelectorLink.h"
#include "Menus/selection/cFriend.h"
#include "Menus/selection/cTournamentCountdown.h"
#include "Platform/pfSystem.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cDialog.h"

namespace {

// A null node gives null back, so lookups can be chained without a check at each level.
Engine::iXML* childOf(Engine::iXML* node, const char* name) {
  Engine::iXML* child = nullptr;
  return node && node->getChild(name, child) ? child : nullptr;
}

// Without a string manager the text comes back untranslated.
std::wstring translated(const std::wstring& text) {
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    return strings->translate(text);
  return text;
}

// The platform's network check is asked only when there is no engine to answer.
bool engineOnline() {
  if (Engine::iEngine* engine = Engine::getEngine()) return engine->isOnline();
  return pf::isNetworkAlive();
}

// Widgets carry their element's name for the screen's readers and tests.
template <class W>
W* named(W* widget, const char* element) {
  widget->m_layoutFile = "missionselector/selectionmanager.xml";
  widget->m_layoutElement = element;
  return widget;
}

// Two digits of the value's last two decimal places.
std::wstring twoDigits(int value) {
  static const wchar_t kDigits[] = L"0123456789";
  // The tens digit is always written, so 7 becomes "07".
  const unsigned v = unsigned(value);
  return std::wstring{kDigits[v % 100 / 10], kDigits[v % 10]};
}

// Place first, then the name in byte order.
bool isRowBefore(guiObject* a, guiObject* b) {
  auto* left = static_cast<cFriend*>(a);
  auto* right = static_cast<cFriend*>(b);
  if (left->getPlace() != right->getPlace()) return left->getPlace() < right->getPlace();
  return left->getUser().name < right->getUser().name;
}

}  // namespace

cTournamentSelector::cTournamentSelector(Engine::iXML* layoutRoot) : m_layout(layoutRoot) {}

cTournamentSelector::~cTournamentSelector() {
  delete m_gui;
  m_gui = nullptr;
  // The pointer is cleared only if it still names this object, so the registration of a selector
  // loaded since is left alone.
  if (s_instance == this) s_instance = nullptr;
  delete m_progressAnimation;
  delete m_resumeDialog;
  delete m_background;
  delete m_countdown;
}

Engine::iXML* cTournamentSelector::panelElement() const {
  return childOf(m_layout, "survival_selector");
}

void cTournamentSelector::load() {
  // load() can run again on a live object, as draw() does after a screen size change, so the old
  // widgets are freed first.
  delete m_gui;
  m_gui = new guiManager();
  delete m_countdown;
  m_countdown = new cTournamentCountdown();
  Engine::iXML* panel = panelElement();
  // Without the panel element the manager stays empty and this object is not registered for the
  // refresh methods.
  if (!panel) return;
  if (Engine::iXML* background = childOf(panel, "background")) {
    // unload() keeps the background dialog, so an earlier one is still here on a second load; its
    // friends list is replaced along with it.
    delete m_background;
    m_background = new cDialog(background);
    // A part of the screen, which still takes input around it.
    m_background->setModal(false);
    m_background->show(true);
  }
  m_gui->addObject(named(new guiText(kTitleId, panel, "title"), "title"));
  showMapScheme(tournamentpanel::tournamentMission());
  m_gui->addObject(
      named(new guiButtonEx(kPlayId, panel, "btnplaytournament"), "btnplaytournament"));
  m_gui->addObject(named(new guiText(kAuthorizeTextId, panel, "authorize_text"), "authorize_text"));
  m_addFriendMessage.clear();
  if (Engine::iXML* addFriend = childOf(panel, "btnaddfriend")) {
    m_gui->addObject(named(new guiButtonEx(kAddFriendId, addFriend), "btnaddfriend"));
    // The message is nested inside the button's own element, not directly under the panel.
    if (Engine::iXML* message = childOf(addFriend, "message"))
      m_addFriendMessage = translated(message->getAttribute("body"));
  }
  // Emptied first, so a text missing from the layout does not keep its value from an earlier load.
  m_dailyTexts[0].clear();
  m_dailyTexts[1].clear();
  if (Engine::iXML* daily = childOf(panel, "daily_notification")) {
    m_gui->addObject(named(new guiText(kDailyHintId, daily), "daily_notification"));
    if (Engine::iXML* first = childOf(daily, "first_time"))
      m_dailyTexts[0] = translated(first->getAttribute("string"));
    if (Engine::iXML* next = childOf(daily, "next_time"))
      m_dailyTexts[1] = translated(next->getAttribute("string"));
  }
  m_gui->addObject(named(new guiButtonEx(kSendGiftId, panel, "btnsendgift"), "btnsendgift"));
  m_gui->addObject(named(new guiButtonEx(kAuthorizeId, panel, "btnauthorize"), "btnauthorize"));
  m_gui->addObject(named(new guiText(kDaysId, panel, "days_left_text"), "days_left_text"));
  m_gui->addObject(named(new guiText(kHoursId, panel, "hours_left_text"), "hours_left_text"));
  m_gui->addObject(named(new guiText(kMinutesId, panel, "minuts_left_text"), "minuts_left_text"));
  m_gui->addObject(
      named(new guiText(kSecondsId, panel, "seconds_left_text"), "seconds_left_text"));
  delete m_progressAnimation;
  m_progressAnimation = new gfxAnimation2(panel, "in_progress_animation");
  // The animation rests until the authorize button starts it in update().
  m_progressAnimation->setPlaying(false);
  // The list belongs to the background dialog and not to m_gui, so other methods must look it up
  // with findGuiObject().
  if (Engine::iXML* list = childOf(panel, "list"); list && m_background)
    m_background->addGuiObject(named(new guiList(kListId, list), "list"));
  // Registration has to come before refreshState(), which works on s_instance and not on this
  // object.
  s_instance = this;
  refreshState();
}

void cTournamentSelector::unload() {
  delete m_gui;
  // With m_gui null, update() stops before the buttons and refreshState() does nothing. The
  // background and countdown stay until the next load() or the destructor.
  m_gui = nullptr;
  if (s_instance == this) s_instance = nullptr;
}

void cTournamentSelector::showMapScheme(int mission) {
  const XmlHandle schemes = adoptXml(openLayout(kSchemesFile));
  // If the schemes file cannot be had, the picture and index already in place stay as they are.
  if (!schemes) return;
  const int count = schemes->getChildCount();
  Engine::iXML* scheme = nullptr;
  if (count > 0) {
    // Mission numbers wrap around the schemes: mission 7 with 5 schemes gives index 2. The
    // unsigned arithmetic keeps the index from going negative. prepareBattle() later uses this
    // index as the mission to play.
    m_schemeIndex = int(unsigned(mission) % unsigned(count));
    schemes->getChildAt(m_schemeIndex, scheme, nullptr);
  }
  // Each refresh adds the picture anew under the same id, so the previous one has to go first.
  m_gui->deleteObject(kSchemeId);
  // Without any scheme the panel shows none.
  if (scheme) m_gui->addObject(named(new guiImage(kSchemeId, scheme), "map_scheme"));
}

void cTournamentSelector::showCountdown() {
  cTournamentCountdown::TimeLeft left;
  // Besides filling the fields, this call renews the remainder that the countdown's next update()
  // tests, so the display also keeps the countdown running.
  m_countdown->getTimeLeft(left);
  const std::pair<std::int32_t, int> texts[] = {
      {kDaysId, left.days}, {kHoursId, left.hours}, {kMinutesId, left.minutes},
      {kSecondsId, left.seconds}};
  for (const auto& [id, value] : texts) {
    auto* text = static_cast<guiText*>(m_gui->getObject(id));
    if (text && text->getFont()) text->setText(twoDigits(value));
  }
}

void cTournamentSelector::refreshState() {
  cTournamentSelector* self = s_instance;
  // Nothing happens when no selector is registered or its widgets have been unloaded.
  if (!self || !self->m_gui) return;
  const bool loggedIn = tournamentpanel::isLoggedIn();
  // Login and connection are judged apart: a player who is logged in but offline sees the full
  // panel, with the rows, gift button and daily hint left as they last were.
  const bool online = engineOnline();
  guiManager& gui = *self->m_gui;
  gui.setVisible(kSendGiftId, loggedIn);
  if (self->m_background)
    if (guiObject* list = self->m_background->findGuiObject(kListId)) list->m_visible = loggedIn;
  gui.setVisible(kAddFriendId, loggedIn);
  if (auto* play = static_cast<guiButtonEx*>(gui.getObject(kPlayId))) {
    play->m_enabled = loggedIn;
    // The button carries two captions, of which one shows at a time: the first when logged in, the
    // second when not.
    if (guiText* first = play->getCaption(0)) first->m_visible = loggedIn;
    if (guiText* second = play->getCaption(1)) second->m_visible = !loggedIn;
  }
  gui.setVisible(kDailyHintId, loggedIn);
  if (guiObject* authorize = gui.getObject(kAuthorizeId)) {
    // update() disables this button on a press; if the login did not succeed, it becomes usable
    // again here.
    authorize->m_enabled = !loggedIn;
    authorize->m_visible = !loggedIn;
  }
  gui.setVisible(kAuthorizeTextId, !loggedIn);
  if (!loggedIn || !online) {
    // A finished authorization that did not log in stops its animation too.
    if (!loggedIn && self->m_progressAnimation) self->m_progressAnimation->setPlaying(false);
  } else {
    // From here on the data is refreshed, which needs both a login and a connection.
    rebuildFriendsList();
    if (self->m_progressAnimation && self->m_progressAnimation->isPlaying())
      self->m_progressAnimation->setPlaying(false);
    gui.setEnabled(kSendGiftId, !tournamentpanel::isGiftSentToday());
    // State 3 picks the first_time text, and every other state picks next_time.
    if (auto* hint = static_cast<guiText*>(gui.getObject(kDailyHintId)); hint && hint->getFont())
      hint->setText(self->m_dailyTexts[tournamentpanel::dailyPlayState() == 3 ? 0 : 1]);
  }
  // Each refresh takes the finish time afresh instead of trusting the running count, and the
  // digits are redrawn below without waiting for the next update().
  self->m_countdown->start(tournamentpanel::secondsToFinish());
  self->showMapScheme(tournamentpanel::tournamentMission());
  self->showCountdown();
}

// Brings the list in line with the leaderboard without rebuilding it: rows that are gone are
// removed, known ones updated in place, new ones added, and the result sorted. Rows are matched by
// user id.
void cTournamentSelector::rebuildFriendsList() {
  cTournamentSelector* self = s_instance;
  if (!self || !self->m_background) return;
  auto* list = static_cast<guiList*>(self->m_background->findGuiObject(kListId));
  if (!list) return;
  Engine::iXML* rowLayout = childOf(self->panelElement(), "friend");
  std::vector<tournamentFriendEntry> entries;
  std::string playerId;
  // The callback fills both the entries and the player's own id. If none is set, the entries stay
  // empty and every existing row is removed below.
  if (const auto& board = tournamentSelectorLink().getLeaderboard) board(entries, playerId);
  auto userIdOf = [](guiObject* row) { return static_cast<cFriend*>(row)->getUser().id; };
  // Runs backwards because a removal shifts the rows after it, which have been checked by then.
  for (int i = list->getItemCount() - 1; i >= 0; --i) {
    guiObject* row = list->getItem(i);
    const std::string id = userIdOf(row);
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&](const tournamentFriendEntry& e) { return e.user.id == id; });
    if (!listed) list->removeItem(row);
  }
  for (const tournamentFriendEntry& entry : entries) {
    cFriend* existing = nullptr;
    // Rows added earlier in this loop are searched too, so a second entry with the same id updates
    // the row instead of doubling it.
    for (guiObject* row : list->getItems())
      if (userIdOf(row) == entry.user.id) {
        existing = static_cast<cFriend*>(row);
        break;
      }
    if (existing) {
      existing->setPlace(entry.place);
      existing->setScore(entry.score);
    } else if (!entry.user.id.empty() && rowLayout) {
      // Entries without a user id get no row, since the id is what later refreshes match on. The
      // last argument marks the player's own row.
      auto* row = new cFriend(list->getItemCount() + 1, rowLayout, entry.user, entry.score,
                              entry.user.id == playerId);
      row->setPlace(entry.place);
      list->addItem(row);
    }
  }
  // Needed even when no row was added, because known rows may have changed place.
  list->sortItems(&isRowBefore);
}

// Passes the call on to every row of the registered selector's list; without a selector,
// background or list it does nothing.
void cTournamentSelector::refreshResources() {
  if (!s_instance || !s_instance->m_background) return;
  auto* list = static_cast<guiList*>(s_instance->m_background->findGuiObject(kListId));
  if (!list) return;
  for (guiObject* row : list->getItems()) row->refreshResources();
}

bool cTournamentSelector::prepareBattle() {
  cGameState* state = cGameState::getInstance();
  // The tournament names its world by number while the game state stores an index, so it is
  // converted; a negative result means the world is unknown.
  const int worldIndex = getWorldIndex(tournamentpanel::tournamentWorld());
  if (!state || worldIndex < 0) {
    Engine::debugPrint("(WW) cTournamentSelector: tournament world %d is unknown; nothing starts",
                       tournamentpanel::tournamentWorld());
    return false;
  }
  // The game state is written only after both checks, so a refusal leaves it untouched.
  state->m_tournamentBattle = true;
  state->m_currentWorld = worldIndex;
  // The index of the scheme on display is preferred, so the battle matches the picture; the raw
  // mission number serves when no scheme has been chosen.
  state->m_currentMission = m_schemeIndex >= 0 ? m_schemeIndex : tournamentpanel::tournamentMission();
  return true;
}

// Returns 1 when the caller should start the battle that prepareBattle() set up, otherwise 0.
int cTournamentSelector::update(float dt) {
  if (m_progressAnimation && m_progressAnimation->isPlaying()) m_progressAnimation->update(dt);
  // In the call where the countdown restarts, its update() returns false and the digits wait for
  // the next frame.
  if (m_countdown && m_countdown->update(dt) && m_gui) showCountdown();
  if (m_resumeDialog) {
    // An open dialog takes the whole update, so the panel's buttons rest. Once it closes the
    // result is 1 for either answer; the two differ only in whether the battle save still exists.
    if (!m_resumeDialog->update(dt)) return 0;
    delete m_resumeDialog;
    m_resumeDialog = nullptr;
    return 1;
  }
  if (!m_gui) return 0;
  const std::int32_t id = m_gui->update(dt, nullptr);
  if (m_background) m_background->update(dt);
  switch (id) {
    case kPlayId: {
      if (!prepareBattle()) return 0;
      // prepareBattle() has succeeded, which proves the game state exists, so it is used below
      // without a check.
      const cGameState* state = cGameState::getInstance();
      if (!m_hooks.hasBattleSave || !m_hooks.hasBattleSave()) return 1;
      // The save is offered only if its header can be read and names the same world and mission.
      // The world is compared by number, not by the index held in the game state.
      int world = -1, mission = -1;
      if (m_hooks.readBattleSaveHeader && m_hooks.readBattleSaveHeader(world, mission) &&
          world == tournamentpanel::tournamentWorld() && mission == state->m_currentMission) {
        showResumeDialog();
        return 0;
      }
      // A save from another battle, or one with an unreadable header, is dropped and the new
      // battle starts without a question.
      if (m_hooks.deleteBattleSave) m_hooks.deleteBattleSave();
      return 1;
    }
    case kAuthorizeId:
      // Stays disabled until refreshState() finds the player still logged out, so repeated presses
      // do not start the authorization again.
      m_gui->setEnabled(kAuthorizeId, false);
      if (m_progressAnimation) m_progressAnimation->setPlaying(true);
      if (const auto& authorize = tournamentSelectorLink().startAuthorization) authorize();
      return 0;
    case kSendGiftId:
      if (const auto& gift = tournamentSelectorLink().sendGift) gift();
      return 0;
    default:
      return 0;
  }
}

void cTournamentSelector::showResumeDialog() {
  delete m_resumeDialog;
  m_resumeDialog = new cDialog(kResumeFile);
  // Both handlers get this object back as an untyped pointer and cast it, so the argument must be
  // the selector itself.
  m_resumeDialog->setLeftButtonHandler(&cTournamentSelector::onResumeSavedGame, this);
  m_resumeDialog->setRightButtonHandler(&cTournamentSelector::onStartNewGame, this);
  m_resumeDialog->show(true);
}

void cTournamentSelector::onResumeSavedGame(void* selector) {
  auto* self = static_cast<cTournamentSelector*>(selector);
  // The save is kept; hiding the dialog lets update() finish and return 1.
  if (self->m_resumeDialog) self->m_resumeDialog->show(false);
}

void cTournamentSelector::onStartNewGame(void* selector) {
  auto* self = static_cast<cTournamentSelector*>(selector);
  // With the save gone, the battle that update() then announces has nothing to resume.
  if (self->m_hooks.deleteBattleSave) self->m_hooks.deleteBattleSave();
  if (self->m_resumeDialog) self->m_resumeDialog->show(false);
}

void cTournamentSelector::draw() {
  // Widgets are rebuilt for the new size only if they are loaded; after unload() a size change
  // does not bring them back.
  if (gfxRenderer::screenSizeChanged() && m_gui) {
    delete m_gui;
    m_gui = nullptr;
    if (s_instance == this) s_instance = nullptr;
    load();
  }
  if (m_background) m_background->draw();
  if (m_gui) m_gui->draw();
  if (m_progressAnimation && m_progressAnimation->isPlaying()) m_progressAnimation->draw();
  // Drawn last so that the question lies over the panel.
  if (m_resumeDialog) m_resumeDialog->draw();
}
