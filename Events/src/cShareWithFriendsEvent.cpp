// The share-with-friends offer, its dialog and its two actions.
#include "Events/cShareWithFriendsEvent.h"

#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Events/CommandNames.h"
#include "Events/EventChange.h"
#include "Events/EventRewards.h"
#include "Events/cEventManager.h"
#include "Events/cOpenShareDialogAction.h"
#include "Events/cShareWithFriendsAction.h"
#include "Events/cShareWithFriendsDialog.h"
#include "Gui/union/cConfigurableGuiUnion.h"
#include "Gui/widgets/guiText.h"
#include "Widgets/XmlDocument.h"

namespace {

constexpr const char* kDialogFile = "bank/share_with_friends.xml";
constexpr const char* kDefaultsFile = "game/default_events.xml";
constexpr wchar_t kStarsMark = L'\u00A9';

// Looks the offer up afresh on each call, so no caller here keeps a pointer to it between frames.
// Gives null when there is no manager, no event under that name, or one of another type.
cShareWithFriendsEvent* findShareOffer() {
  cEventManager* events = getEventManager();
  return events
             ? dynamic_cast<cShareWithFriendsEvent*>(events->findEvent(commands::kShareWithFriends))
             : nullptr;
}

cEventInfo* findByName(const std::string& name) {
  cEventManager* events = getEventManager();
  return events ? events->findEvent(name) : nullptr;
}

}  // namespace

// Writes reward only when it returns true. A finished offer counts as none, although its map still
// holds the entries.
bool findShareReward(const std::string& offerName, int& reward) {
  const cShareWithFriendsEvent* offer = findShareOffer();
  if (!offer || offer->isDone()) return false;
  auto it = offer->getChildRewards().find(offerName);
  if (it == offer->getChildRewards().end()) return false;
  reward = it->second;
  return true;
}

cShareWithFriendsEvent::cShareWithFriendsEvent()
    : cEventInfo(kEventShareWithFriends, commands::kShareWithFriends) {
  // Must come before the loop, which walks the map that loadConfig fills.
  loadConfig();
  for (const auto& [name, reward] : m_childRewards) {
    cEventInfo* listed = findByName(name);
    if (!listed) continue;
    // A finished event is reset so that it can count towards this offer; an unfinished one is only
    // announced as changed. The manager needs no null test here, since findByName found the event
    // through it.
    if (listed->isDone())
      listed->reset();
    else
      getEventManager()->postEvent(listed, kEventChanged);
  }
}

cShareWithFriendsEvent::cShareWithFriendsEvent(Engine::iXML* node) : cEventInfo(node) {
  m_eventType = kEventShareWithFriends;
  loadConfig();
  double finish = 0.0;
  if (node) Engine::parseDouble(finish, node->getAttributeUtf8("finish_time"));
  // Replaces the full-length countdown that loadConfig has just started, so a restored offer keeps
  // its old end; in the other order each load would begin the offer anew. The attribute is in
  // seconds, the countdown in milliseconds.
  m_countdown.setEndTime(std::int64_t(finish) * 1000);
}

cShareWithFriendsEvent::~cShareWithFriendsEvent() {
  // The offer owns its dialog, so it closes the dialog before the member's destruction deletes it.
  if (m_dialog) m_dialog->close();
}

void cShareWithFriendsEvent::loadConfig() {
  cEventManager* events = getEventManager();
  Engine::iXML* defaults = events ? events->getConfigDocument(kDefaultsFile) : nullptr;
  Engine::iXML* config = nullptr;
  if (!defaults || !defaults->getChild("share_with_friends", config) || !config) return;
  float hours = 0.0f;
  Engine::parseFloatW(hours, config->getAttribute("hours"));
  // The countdown takes seconds: 1.5 hours become 5400.
  m_countdown.start(hours * 3600.0f);
  Engine::parseIntW(m_reward, config->getAttribute("reward"));
  const int count = int(config->getChildCount());
  for (int i = 0; i < count; ++i) {
    Engine::iXML* entry = nullptr;
    if (!config->getChildAt(i, entry, nullptr) || !entry) continue;
    int reward = 0;
    Engine::parseIntW(reward, entry->getAttribute("reward"));
    // Assignment through the name means that a repeated name keeps its last reward.
    m_childRewards[Engine::wideToUtf8(entry->getAttribute("name"))] = reward;
  }
}

void cShareWithFriendsEvent::save(Engine::cXML* node) const {
  cEventInfo::save(node);
  // Whole seconds only: an end time of 5999 ms is saved as 5 and restored as 5000 ms.
  if (node) node->setAttribute("finish_time", std::to_wstring(m_countdown.getEndTime() / 1000));
}

// Completes the offer when its time runs out or once no listed event is left unfinished. Names the
// manager doesn't find don't hold it open, so with an empty list it completes on the first update.
void cShareWithFriendsEvent::update(float) {
  if (m_isDone) return;
  if (m_countdown.getRemaining() > 0.0f) {
    for (const auto& [name, reward] : m_childRewards) {
      const cEventInfo* listed = findByName(name);
      if (listed && !listed->isDone()) return;
    }
  }
  complete();
}

void cShareWithFriendsEvent::complete() {
  if (m_isDone) return;
  cEventInfo::complete();
  for (const auto& [name, reward] : m_childRewards) {
    cEventInfo* listed = findByName(name);
    if (listed && !listed->isDone()) getEventManager()->postEvent(listed, kEventChanged);
  }
  // Time still left means, when called from update, that the listed events were finished early
  // enough to earn the reward. An offer that ran out completes without it.
  if (m_countdown.getRemaining() > 0.0f) grantEventReward(1, m_reward);
}

void cShareWithFriendsEvent::showDialog() {
  // Built on the first request and kept, so later calls reopen the same dialog.
  if (!m_dialog) {
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    const XmlHandle document = adoptXml(resources ? resources->getXML(kDialogFile) : nullptr);
    m_dialog = std::make_unique<cShareWithFriendsDialog>(document.get());
  }
  m_dialog->open();
}

// The dialog -------------------------------------------------------------------------

cShareWithFriendsDialog::cShareWithFriendsDialog(Engine::iXML* document) {
  load(document);
  if (auto* offers = dynamic_cast<cConfigurableGuiUnion*>(getChild("share_with_friends_union")))
    offers->setCommandHandler(new cShareWithFriendsAction());
}

std::int32_t cShareWithFriendsDialog::update(float elapsed) {
  const std::int32_t clicked = cTemplateDialog::update(elapsed);
  // Zero stands for no click, so it is ruled out before the comparison with the child's id.
  if (clicked != 0 && clicked == getChildId("close")) close();
  // Reports the dialog's own id for a click on any child, not the child's id.
  return clicked != 0 ? m_id : 0;
}

// The dialog's action --------------------------------------------------------------

cShareWithFriendsAction::cShareWithFriendsAction() {
  if (const cEventInfo* offer = findShareOffer()) m_eventId = offer->getId();
}

// Hands each listed event's own action to the row that bears the event's name, so the layout's
// child names must match the names in the configuration. Rows or events that are absent are
// skipped.
void cShareWithFriendsAction::setOwner(cConfigurableGuiUnion* owner, bool fromOwner) {
  cActionForEvent::setOwner(owner, fromOwner);
  const cShareWithFriendsEvent* offer = findShareOffer();
  if (!offer || offer->isDone() || !m_owner) return;
  for (const auto& [name, reward] : offer->getChildRewards()) {
    auto* item = dynamic_cast<cConfigurableGuiUnion*>(m_owner->getChild(name));
    const cEventInfo* listed = findByName(name);
    if (!item || !listed) continue;
    if (cCommandHandler* action = listed->createAction()) item->setCommandHandler(action);
  }
  // A reward of 50 shows as the mark, a space and "50".
  if (auto* amount = dynamic_cast<guiText*>(ownerChild("amount")))
    amount->setText(std::wstring(1, kStarsMark) + L" " + std::to_wstring(offer->getReward()));
}

void cShareWithFriendsAction::update(float elapsed) {
  cActionForEvent::update(elapsed);
  auto* countdown = dynamic_cast<guiText*>(ownerChild("countdown"));
  if (!countdown) return;
  const cShareWithFriendsEvent* offer = findShareOffer();
  if (!offer || offer->isDone()) {
    countdown->setText(L"00:00:00");
    // Nothing in this action makes the amount visible again.
    if (guiObject* amount = ownerChild("amount")) amount->m_visible = false;
  } else {
    countdown->setText(offer->getRemainingText());
  }
}

// The message's action -------------------------------------------------------------

cOpenShareDialogAction::cOpenShareDialogAction() {
  if (const cEventInfo* offer = findShareOffer()) m_eventId = offer->getId();
}

void cOpenShareDialogAction::update(float elapsed) {
  cActionForEvent::update(elapsed);
  auto* description = dynamic_cast<guiText*>(ownerChild("description"));
  if (!description) return;
  // The first non-empty text is kept as the template because setText below overwrites the "%s".
  // Without the copy, the next update would find no placeholder and the shown time would stand
  // still.
  if (m_template.empty()) m_template = description->getText();
  std::wstring text = m_template;
  const std::size_t at = text.find(L"%s");
  if (at == std::wstring::npos) return;
  const cShareWithFriendsEvent* offer = findShareOffer();
  // The 2 is the length of "%s"; when no offer is found, the placeholder becomes empty text.
  text.replace(at, 2, offer ? offer->getRemainingText() : std::wstring());
  description->setText(text);
}

void cOpenShareDialogAction::execute(const std::string& command) {
  if (command.empty()) return;
  if (cShareWithFriendsEvent* offer = findShareOffer()) offer->showDialog();
}
