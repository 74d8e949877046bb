/*
 * Builds the tournament result dialogs from their layout elements and runs them until they are
 * done. A constructor loads its element, adds widgets filled from the notification data and sets
 * their origin last; without the element the dialog stays unloaded and its first update() reports
 * it as finished. In update(), true means finished: once the base update returns true, m_pressedId
 * selects an action that keeps the dialog open, or the default, which hides and ends it. Share
 * results come back later through static callbacks, which find the win dialog through s_current.
 */
#include "Social/tournament/TournamentResultDialogs.h"

#include <memory>
#include <string>
#include <utility>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Gui/scroll/guiList.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiCheckBox.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/selection/cFriend.h"
#include "Progress/Currencies.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Social/SocialPages.h"
#include "Social/WideToUtf8.h"
#include "Social/tournament/cTournamentEventManager.h"
#include "TournamentHelpers.h"
#include "Widgets/cAnimatedText.h"

// The share callbacks receive a success flag and no context, so this is their way back to the
// dialog. It is null once that dialog is destroyed, and a late answer is then ignored.
cTournamentWin* cTournamentWin::s_current = nullptr;

namespace {

// Set through setBattleSwitch() and called as the last step of startTournamentBattle(). It may be
// empty: the battle fields of the game state are then still written, but no switch is called.
std::function<void()> g_switchToBattle;

// Accepts a null node and returns null for it, so callers can pass on the result of an earlier
// lookup unchecked.
Engine::iXML* childOf(Engine::iXML* node, const char* name) {
  Engine::iXML* child = nullptr;
  return node && node->getChild(name, child) ? child : nullptr;
}

// The dialog's element of the layout, loaded into the dialog; null (and a
// log line) when the layout lacks it: the dialog is then finished at once.
Engine::iXML* loadElement(cTournamentResultDialog& dialog, Engine::iXML* root, const char* name) {
  Engine::iXML* element = childOf(root, name);
  dialog.setLayoutFile(cTournamentNotificationQueue::kLayoutFile);
  if (element)
    dialog.load(element);
  else
    Engine::debugPrint("(EE) tournament result dialog: no element \"%s\"; closed at once", name);
  return element;
}

// The translated "body" of a share button's "message", with its placeholders filled.
std::wstring shareText(Engine::iXML* button,
                       std::initializer_list<std::pair<const wchar_t*, std::wstring>> values) {
  Engine::iXML* message = childOf(button, "message");
  if (!message) return std::wstring();
  // Without a string manager the attribute text is used untranslated, and its placeholders are
  // still filled. A button without a "message" gives an empty text.
  std::wstring body = message->getAttribute("body");
  if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
    body = strings->translate(body);
  return fillPlaceholders(body, values);
}

std::string toUtf8(const std::wstring& text) {
  std::string out;
  return wideToUtf8(text, &out);
}

// A person of the lead and overtake dialogs: the row, its arrow and its place text.
void addPerson(cTournamentResultDialog& dialog, Engine::iXML* element, const char* name, std::int32_t id,
               const socialUserRecord& user, int score, int place) {
  // The row, its arrow and its place text are separate widgets of the dialog. The parts are tagged
  // under the person's name, such as "first_person/arrow", which keeps the tags of the two persons
  // apart.
  dialog.addTagged(new cFriend(id, element, user, score, false), name);
  dialog.addTagged(new guiImage(0, element, "arrow"), std::string(name) + "/arrow");
  auto* placeText = new guiText(0, element, "user_place");
  if (placeText->getFont()) placeText->setText(std::to_wstring(place));
  dialog.addTagged(placeText, std::string(name) + "/user_place");
}

// A missing widget is skipped, because a person is added only when the layout has the element and,
// for the friend's side, when the data names a friend.
void refreshWidget(cDialog& dialog, std::int32_t id) {
  if (guiObject* widget = dialog.findGuiObject(id)) widget->refreshResources();
}

}  // namespace

// ---- ended ----

cTournamentEnded::cTournamentEnded(Engine::iXML* layoutRoot, tournamentNotificationData data) {
  Engine::iXML* element = loadElement(*this, layoutRoot, "tournament_ended");
  if (!element) return;
  Engine::iXML* listLayout = childOf(element, "list");
  Engine::iXML* rowLayout = childOf(element, "friend");
  // Both parts are needed: "list" describes the container and "friend" the layout shared by all
  // its rows. The dialog is loaded by now, so it still runs, only without rows.
  if (!listLayout || !rowLayout) {
    Engine::debugPrint("(EE) tournament_ended: no \"list\" or \"friend\"; the table stays empty");
    return;
  }
  auto* list = new guiList(kListId, listLayout);
  addTagged(list, "list");
  for (const tournamentFriendEntry& entry : data.friends) {
    // Row ids are taken from the item count plus one, so they start at 1 and follow the order of
    // adding: with three friends the rows get 1, 2 and 3, and the player's row below gets 4.
    auto* row = new cFriend(list->getItemCount() + 1, rowLayout, entry.user, entry.score, false);
    row->setPlace(entry.place);
    row->setAward(entry.award);
    list->addItem(row);
  }
  // The player's row goes in last whatever the place is, with the final argument true where the
  // friends' rows pass false. The award is 0 because this dialog is posted when the player won
  // nothing.
  auto* player = new cFriend(list->getItemCount() + 1, rowLayout, data.player, data.playerScore, true);
  player->setPlace(data.playerPlace);
  player->setAward(0);
  list->addItem(player);
  m_guiManager->setOriginAll(m_position);
}

bool cTournamentEnded::update(float elapsed) {
  // An unloaded dialog counts as finished at once, so one whose layout element is missing does not
  // hold up its caller.
  if (!m_isLoaded) return true;
  if (!cDialog::update(elapsed)) return false;
  show(false);
  return true;
}

void cTournamentEnded::refreshResources() {
  // The cast relies on kListId being given to the guiList alone. The lookup finds nothing when the
  // constructor returned before building the table.
  auto* list = static_cast<guiList*>(findGuiObject(kListId));
  if (!list) return;
  for (int i = list->getItemCount() - 1; i >= 0; --i) list->getItem(i)->refreshResources();
}

// ---- win ----

cTournamentWin::cTournamentWin(Engine::iXML* layoutRoot, tournamentNotificationData data) {
  // Registered before the layout check, so the pointer is set even for a dialog that stays
  // unloaded; the destructor takes it back in both cases.
  s_current = this;
  m_award = data.award;
  Engine::iXML* element = loadElement(*this, layoutRoot, "tournament_win");
  if (!element) return;
  // Starts at 0, so no bonus arises unless the attribute supplies a percentage. The bonus is a
  // share of the original award: 25 percent of 200 gives 50, for each of the two buttons.
  int percent = 0;
  Engine::parseIntW(percent, element->getAttribute("social_percent_bonus"));
  // Award and percentage come from outside: the bonus is clamped, never wrapped.
  m_socialBonus = currency::clampAmount(double(percent) / 100.0 * double(m_award));
  m_scoreText = new cAnimatedText(0, element, "score");
  if (m_scoreText->getFont()) m_scoreText->setValue(data.playerScore, true);
  addTagged(m_scoreText, "score");
  m_awardText = new cAnimatedText(0, element, "award");
  if (m_awardText->getFont()) m_awardText->setValue(m_award, true);
  addTagged(m_awardText, "award");
  const std::wstring score = std::to_wstring(data.playerScore);
  struct Share {
    const char* element;
    std::int32_t id;
    std::wstring* message;
  };
  // Ties each button's layout element to its widget id and to the member that receives its
  // message. A button missing from the layout is skipped; its id then belongs to no widget and its
  // message stays empty.
  for (const Share& s : {Share{"btnfacebook", kSocialShareId, &m_socialMessage},
                         Share{"btntwitter", kMicroblogShareId, &m_microblogMessage}}) {
    Engine::iXML* button = childOf(element, s.element);
    if (!button) continue;
    auto* widget = new guiButtonEx(s.id, button);
    // The caption shows the stars this share will pay, not the award itself.
    widget->setCaptionText(std::to_wstring(m_socialBonus), 0);
    addTagged(widget, s.element);
    *s.message = shareText(button, {{L"%d", score}});
  }
  static const char* const kIcons[] = {"first", "second", "third"};
  // Places count from 1 and the icon names from 0, so place 2 picks "second". The range check also
  // protects the array index, since place comes from the notification.
  if (data.playerPlace >= 1 && data.playerPlace <= 3)
    if (Engine::iXML* icons = childOf(element, "place_icon"))
      addTagged(new guiImage(0, icons, kIcons[data.playerPlace - 1]), "place_icon");
  m_guiManager->setOriginAll(m_position);
}

cTournamentWin::~cTournamentWin() {
  // Clears the pointer only if it still names this dialog. A win dialog created later has already
  // replaced it and must stay reachable.
  if (s_current == this) s_current = nullptr;
}

bool cTournamentWin::update(float elapsed) {
  if (!m_isLoaded) return true;
  if (!cDialog::update(elapsed)) return false;
  // A share keeps the dialog open. Nothing is paid here: the bonus follows when the callback
  // reports success, which needs the dialog to be still alive.
  switch (m_pressedId) {
    case kSocialShareId:
      // The UTF-8 string is a temporary that lives only until this call returns.
      shareOnSocialNetwork(toUtf8(m_socialMessage).c_str(), &cTournamentWin::onSocialShareDone);
      return false;
    case kMicroblogShareId:
      shareOnMicroblog(toUtf8(m_microblogMessage).c_str(), &cTournamentWin::onMicroblogShareDone);
      return false;
    default:
      show(false);
      return true;
  }
}

void cTournamentWin::onSocialShareDone(int success) {
  if (s_current && success) s_current->payShareBonus(kSocialShareId);
}

void cTournamentWin::onMicroblogShareDone(int success) {
  if (s_current && success) s_current->payShareBonus(kMicroblogShareId);
}

// Pays the bonus for one button, using the widget's enabled flag as the record of whether it was
// paid. The award itself was credited by finishTournament(), so only the bonus is earned here.
void cTournamentWin::payShareBonus(std::int32_t buttonId) {
  guiObject* button = findGuiObject(buttonId);
  // Each button pays once, however often its share reports success.
  if (!button || !button->m_enabled) return;
  // Raises the total on show. The bonus stays the amount computed from the original award: with
  // 200 and a bonus of 50, the first share shows 250 and the second 300, not 312.
  m_award = currency::sum(m_award, m_socialBonus);
  if (m_awardText && m_awardText->getFont()) m_awardText->setValue(m_award, true);
  m_guiManager->setEnabled(buttonId, false);
  if (cGameState* state = cGameState::getInstance()) {
    currency::earn(ePlayerCurrency::kStars, m_socialBonus);
    state->saveGame();
  }
}

// ---- lead ----

cTournamentLead::cTournamentLead(Engine::iXML* layoutRoot, tournamentNotificationData data) {
  Engine::iXML* element = loadElement(*this, layoutRoot, "tournament_lead");
  if (!element) return;
  // The first friend entry is the one the player passed. With no entry the name is empty and the
  // second person is left out, while the rest of the dialog is still built.
  const tournamentFriendEntry* passed = data.friends.empty() ? nullptr : &data.friends.front();
  const std::wstring name = passed ? Engine::utf8StringToWide(passed->user.name) : std::wstring();
  const std::wstring place = std::to_wstring(data.playerPlace);
  const std::wstring score = std::to_wstring(data.playerScore);
  if (Engine::iXML* button = childOf(element, "btnfacebook")) {
    addTagged(new guiButtonEx(kSocialShareId, button), "btnfacebook");
    // The order of the pairs matters because both numbers use "%d": the first one in the template
    // becomes the place, the second the score. A translation has to keep that order.
    m_socialMessage = shareText(button, {{L"%d", place}, {L"%d", score}, {L"%s", name}});
  }
  if (Engine::iXML* button = childOf(element, "btntwitter")) {
    addTagged(new guiButtonEx(kMicroblogShareId, button), "btntwitter");
    m_microblogMessage = shareText(button, {{L"%d", place}, {L"%d", score}, {L"%s", name}});
  }
  if (Engine::iXML* first = childOf(element, "first_person"))
    addPerson(*this, first, "first_person", kFirstPersonId, data.player, data.playerScore, data.playerPlace);
  if (Engine::iXML* second = childOf(element, "second_person"); second && passed)
    addPerson(*this, second, "second_person", kSecondPersonId, passed->user, passed->score, passed->place);
  if (Engine::iXML* message = childOf(element, "message")) {
    auto* text = new guiText(0, message);
    addTagged(text, "message");
    // The text loaded from the layout serves as the template, so it is read back from the widget
    // and replaced by its filled form.
    if (text->getFont()) text->setText(fillPlaceholders(text->getText(), {{L"%s", name}}));
  }
  m_guiManager->setOriginAll(m_position);
}

bool cTournamentLead::update(float elapsed) {
  if (!m_isLoaded) return true;
  if (!cDialog::update(elapsed)) return false;
  switch (m_pressedId) {
    case kSocialShareId:
      // No callback is passed, so sharing a lead pays no bonus, unlike sharing a win.
      shareOnSocialNetwork(toUtf8(m_socialMessage).c_str(), nullptr);
      return false;
    case kMicroblogShareId:
      shareOnMicroblog(toUtf8(m_microblogMessage).c_str(), nullptr);
      return false;
    default:
      show(false);
      return true;
  }
}

void cTournamentLead::refreshResources() {
  refreshWidget(*this, kFirstPersonId);
  refreshWidget(*this, kSecondPersonId);
}

// ---- overtake ----

void cTournamentOvertake::setBattleSwitch(std::function<void()> switchToBattle) {
  g_switchToBattle = std::move(switchToBattle);
}

cTournamentOvertake::cTournamentOvertake(Engine::iXML* layoutRoot,
                                         tournamentNotificationData data) {
  Engine::iXML* element = loadElement(*this, layoutRoot, "tournament_overtake");
  if (!element) return;
  // Here the friend who passed the player is the first person and the player the second, the
  // reverse of the lead dialog: whoever is ahead comes first.
  const tournamentFriendEntry* passer = data.friends.empty() ? nullptr : &data.friends.front();
  if (Engine::iXML* first = childOf(element, "first_person"); first && passer)
    addPerson(*this, first, "first_person", kFirstPersonId, passer->user, passer->score, passer->place);
  if (Engine::iXML* second = childOf(element, "second_person"))
    addPerson(*this, second, "second_person", kSecondPersonId, data.player, data.playerScore, data.playerPlace);
  addTagged(new guiCheckBox(kCheckBoxId, element, "btnnotremind"), "btnnotremind");
  m_guiManager->setOriginAll(m_position);
}

bool cTournamentOvertake::update(float elapsed) {
  // m_closing is set when the battle starts. That update() still returns false, and the next one
  // ends the dialog here without running the base update again.
  if (m_closing || !m_isLoaded) return true;
  if (!cDialog::update(elapsed)) return false;
  switch (m_pressedId) {
    case kLeftButtonId:
      startTournamentBattle();
      m_closing = true;
      show(false);
      return false;
    case kCheckBoxId:
      // Ticking the box keeps the dialog open. Each press flips the flag and writes it as 1 or 0
      // under the key of the notification queue.
      m_ignoreOvertake = !m_ignoreOvertake;
      if (cGameState* state = cGameState::getInstance())
        state->setIntValue(cTournamentNotificationQueue::kIgnoreOvertakeKey, m_ignoreOvertake ? 1 : 0);
      return false;
    default:
      show(false);
      return true;
  }
}

// Points the game state at the tournament's world and mission, then calls the switch. All checks
// come before the first write, so a failed start leaves the game state as it was; the dialog
// closes either way.
void cTournamentOvertake::startTournamentBattle() {
  cGameState* state = cGameState::getInstance();
  cTournamentEventManager* manager = cTournamentEventManager::getInstance();
  if (!state || !manager) return;
  const int worldIndex = getWorldIndex(manager->getTournamentWorld());
  if (worldIndex < 0) {
    Engine::debugPrint("(WW) tournament battle: world %d is unknown; nothing starts",
                       manager->getTournamentWorld());
    return;
  }
  // These fields are filled before the switch is called, so the code it runs already finds the
  // tournament battle selected. The world is stored as an index, not as the number the manager
  // gives.
  state->m_tournamentBattle = true;
  state->m_currentWorld = worldIndex;
  state->m_currentMission = manager->getTournamentMission();
  if (g_switchToBattle) g_switchToBattle();
}

void cTournamentOvertake::refreshResources() {
  refreshWidget(*this, kFirstPersonId);
  refreshWidget(*this, kSecondPersonId);
}

// ---- maker ----

cTournamentResultDialog* makeTournamentResultDialog(tournamentNotificationKind kind,
                                                    Engine::iXML* layoutRoot,
                                                    const tournamentNotificationData& data) {
  // The caller owns the returned dialog. Each constructor takes its own copy of the data. Kinds
  // without a result dialog, such as gift or newFriends, give null, which the caller has to
  // expect.
  switch (kind) {
    case tournamentNotificationKind::ended: return new cTournamentEnded(layoutRoot, data);
    case tournamentNotificationKind::win: return new cTournamentWin(layoutRoot, data);
    case tournamentNotificationKind::lead: return new cTournamentLead(layoutRoot, data);
    case tournamentNotificationKind::overtake: return new cTournamentOvertake(layoutRoot, data);
    default: return nullptr;
  }
}
