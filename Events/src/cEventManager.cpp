// The event registry. Changes are collected between frames, one entry per
// event holding the highest code posted, and announced at the next dispatch;
// only then does a new event take its place among the registered ones. The
// events file is rewritten after every dispatch that announced something.
//
// The events file is outside input (it may be edited or damaged): a stored id
// that is already taken gets a new one, a second event of a fixed unique name
// is dropped (so the next save repairs the file), names are read whole and
// every value is escaped when written.
#include "Events/cEventManager.h"

#include <algorithm>

#include "Engine/PlatformHelpers.h"
#include "Engine/ProfileQueries.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Events/AchievementNames.h"
#include "Events/EventChange.h"
#include "Events/cAchievementEventInfo.h"
#include "Events/cFreeMoneyEventInfo.h"
#include "Events/cRecieveStarsEventInfo.h"
#include "Events/cShareWithFriendsEvent.h"
#include "Events/cSimpleMessageEventInfo.h"
#include "Events/iEventHandler.h"

namespace {

constexpr const char* kDefaultEventsFile = "game/default_events.xml";
constexpr const char* kEventsFileSuffix = "_event_storage.xml";
// The empty document the events file is built on.
constexpr char kEmptyEventsText[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<main/>\n";

// Offers and achievements this game does not hand out: no such event is ever
// registered or stored. "rateme" is taken: the rate-me prompt records the
// player's answer with it, so that the prompt never comes back.
constexpr const char* kRefusedOffers[] = {"facebook",    "facebookpost", "twitter",
                                          "subscribe",   "tellafriend",  "tapjoy",
                                          "moreourgames", "watchpromo"};
constexpr int kRefusedAchievements[] = {11, 14, 19, 20, 21, 22, 23};

}  // namespace

cEventManager::cEventManager() = default;

cEventManager::~cEventManager() { removeAll(false); }

void cEventManager::addHandler(iEventHandler* handler) {
  if (!handler) return;
  m_handlers.push_back(handler);
  for (const auto& [id, event] : m_events) handler->handleEvent(event, kEventAdded);
}

void cEventManager::removeHandler(iEventHandler* handler) {
  m_handlers.erase(std::remove(m_handlers.begin(), m_handlers.end(), handler), m_handlers.end());
}

bool cEventManager::isEventAllowed(const cEventInfo* event) const {
  if (!event) return false;
  const std::string& name = event->getUniqueName();
  if (name.empty()) return true;
  if (event->getEventType() == kEventFreeMoney) {
    for (const char* refused : kRefusedOffers)
      if (name == refused) return false;
  } else if (event->getEventType() == kEventAchievement) {
    for (int refused : kRefusedAchievements)
      if (name == getAchievementName(refused)) return false;
  }
  return true;
}

bool cEventManager::isIdTaken(std::uint32_t id, const cEventInfo* except) const {
  auto registered = m_events.find(id);
  if (registered != m_events.end() && registered->second != except) return true;
  for (const auto& [event, change] : m_pending)
    if (event != except && event->getId() == id) return true;
  return false;
}

std::uint32_t cEventManager::newEventId() const {
  std::uint32_t id = 1;
  while (isIdTaken(id, nullptr)) ++id;
  return id;
}

void cEventManager::postEvent(cEventInfo* event, int change) {
  if (!isEventAllowed(event)) return;
  if (event->getId() == 0) event->setId(newEventId());
  if (change == kEventDone && !event->isDone()) event->complete();
  for (auto& [pending, code] : m_pending) {
    if (pending != event) continue;
    code = std::max(code, change);
    return;
  }
  m_pending.emplace_back(event, change);
}

cEventInfo* cEventManager::getEvent(std::uint32_t id) const {
  auto it = m_events.find(id);
  return it != m_events.end() ? it->second : nullptr;
}

cEventInfo* cEventManager::findEvent(const std::string& uniqueName) const {
  for (const auto& [id, event] : m_events)
    if (event->getUniqueName() == uniqueName) return event;
  for (const auto& [event, change] : m_pending)
    if (event->getUniqueName() == uniqueName) return event;
  return nullptr;
}

void cEventManager::update(float elapsedSeconds) {
  dispatchChanges(true);
  if (m_saveWaiting && Engine::getProfileInstance() && Engine::isProfileListPresent()) save();
  // An update may post (an offer coming back); that only fills the pending
  // list for the next frame, so the registered events do not change here.
  std::vector<cEventInfo*> events;
  events.reserve(m_events.size());
  for (const auto& [id, event] : m_events) events.push_back(event);
  for (cEventInfo* event : events) event->update(elapsedSeconds);
}

void cEventManager::dispatchChanges(bool save) {
  if (m_pending.empty()) return;
  std::vector<std::pair<cEventInfo*, int>> changes;
  changes.swap(m_pending);
  for (const auto& [event, change] : changes) {
    auto registered = m_events.find(event->getId());
    if (registered == m_events.end()) {
      m_events.emplace(event->getId(), event);
    } else if (registered->second != event) {
      // Only possible when a caller set an id by hand: the event keeps a
      // place of its own instead of being lost.
      event->setId(newEventId());
      m_events.emplace(event->getId(), event);
    }
    if (change == kEventRemoved) m_events.erase(event->getId());
    const std::vector<iEventHandler*> handlers = m_handlers;
    for (iEventHandler* handler : handlers) handler->handleEvent(event, change);
    if (change == kEventRemoved) delete event;
  }
  if (save) this->save();
}

void cEventManager::removeAll(bool save) {
  for (auto& [event, code] : m_pending) code = kEventRemoved;
  for (const auto& [id, event] : m_events) {
    bool pending = false;
    for (const auto& entry : m_pending) pending = pending || entry.first == event;
    if (!pending) m_pending.emplace_back(event, kEventRemoved);
  }
  dispatchChanges(save);
}

std::string cEventManager::getEventsFilePath() const {
  // A deleted profile object names another player: nothing of this one may
  // be written over that player's files.
  const Engine::cProfile* profile = Engine::getProfileInstance();
  if (!profile || profile->isDeleted()) return std::string();
  try {
    return Engine::getProfilesFolder() + profile->getProfileId() + kEventsFileSuffix;
  } catch (const std::exception& error) {
    Engine::debugPrint("(WW) cEventManager: no events file: %s", error.what());
    return std::string();
  }
}

bool cEventManager::isDuplicateName(const cEventInfo* event) const {
  const std::string& name = event->getUniqueName();
  if (name.empty()) return false;  // gifts carry no name and may repeat
  return findEvent(name) != nullptr;
}

cEventInfo* cEventManager::loadEvent(Engine::iXML* node) const {
  int type = kEventFreeMoney;
  Engine::parseInt(type, node->getAttributeUtf8("event_type"));
  switch (type) {
    case kEventFreeMoney:
      return new cFreeMoneyEventInfo(node);
    case kEventAchievement:
      return new cAchievementEventInfo(node);
    case kEventReceiveStars:
      return new cRecieveStarsEventInfo(node);
    case kEventSimpleMessage:
      return new cSimpleMessageEventInfo(node);
    case kEventShareWithFriends:
      return new cShareWithFriendsEvent(node);
    default:
      return nullptr;
  }
}

void cEventManager::load() {
  removeAll(false);
  buildNotificationNameMap();
  const std::string path = getEventsFilePath();
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!path.empty() && files && files->fileExists(path)) {
    if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
      resources->dropResource(path);
    Engine::cXML document(path);
    const int count = document.getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* node = nullptr;
      if (!document.getChildAt(i, node, nullptr) || !node) continue;
      cEventInfo* event = loadEvent(node);
      if (!event) continue;
      if (!isEventAllowed(event)) {
        delete event;
        continue;
      }
      if (isDuplicateName(event)) {
        Engine::debugPrint("(WW) cEventManager: second stored event '%s' dropped",
                           event->getUniqueName().c_str());
        delete event;
        continue;
      }
      if (event->getId() != 0 && isIdTaken(event->getId(), event)) {
        Engine::debugPrint("(WW) cEventManager: stored event '%s' has id %u, which is taken",
                           event->getUniqueName().c_str(), event->getId());
        event->setId(0);
      }
      postEvent(event, kEventAdded);
    }
  }
  createDefaultEvents();
}

void cEventManager::save() {
  const Engine::cProfile* profile = Engine::getProfileInstance();
  if (profile && profile->isDeleted()) return;
  const std::string path = Engine::isProfileListPresent() ? getEventsFilePath() : std::string();
  m_saveWaiting = path.empty();
  if (path.empty()) return;
  // The registered events and those about to be registered (a reward taken
  // this frame is stored as done at once).
  std::map<std::uint32_t, const cEventInfo*> stored(m_events.begin(), m_events.end());
  for (const auto& [event, change] : m_pending) {
    if (change == kEventRemoved)
      stored.erase(event->getId());
    else
      stored.emplace(event->getId(), event);
  }
  Engine::cXML document(kEmptyEventsText, sizeof kEmptyEventsText - 1);
  for (const auto& [id, event] : stored) event->save(document.addChild("event"));
  try {
    if (!document.saveToFile(path))
      Engine::debugPrint("(EE) cEventManager: '%s' could not be written", path.c_str());
  } catch (const std::exception& error) {
    Engine::debugPrint("(EE) cEventManager: '%s' could not be written: %s", path.c_str(),
                       error.what());
  }
}

void cEventManager::createDefaultEvents() {
  Engine::iXML* defaults = getConfigDocument(kDefaultEventsFile);
  if (!defaults) return;
  Engine::iXML* list = nullptr;
  if (defaults->getChild("free_money", list) && list) {
    const int count = list->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* node = nullptr;
      if (!list->getChildAt(i, node, nullptr) || !node) continue;
      const std::string name(node->getAttributeUtf8("name"));
      if (findEvent(name)) continue;
      auto* event = new cFreeMoneyEventInfo(name);
      if (isEventAllowed(event))
        postEvent(event, kEventAdded);
      else
        delete event;
    }
  }
  list = nullptr;
  if (defaults->getChild("achievements", list) && list) {
    const int count = list->getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* node = nullptr;
      if (!list->getChildAt(i, node, nullptr) || !node) continue;
      const std::string name(node->getAttributeUtf8("name"));
      const int id = findAchievementId(name);
      if (id == cAchievementEventInfo::kNoAchievement) {
        Engine::debugPrint("(WW) cEventManager: '%s' is no achievement; no event made",
                           name.c_str());
        continue;
      }
      if (findEvent(name)) continue;
      auto* event = new cAchievementEventInfo(id);
      if (isEventAllowed(event))
        postEvent(event, kEventAdded);
      else
        delete event;
    }
  }
}

Engine::iXML* cEventManager::getConfigDocument(const std::string& path) {
  auto found = m_documents.find(path);
  if (found != m_documents.end()) return found->second.get();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return nullptr;
  Engine::cResourceHandle<Engine::cXML>& handle = m_documents[path];
  handle.adopt(resources->getXML(path));
  return handle.get();
}
