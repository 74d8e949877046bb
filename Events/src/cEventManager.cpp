// The event registry. Changes are collected between frames, one entry per
// event holding the highest code posted, and announced at the next dispatch;
// only then does a new event take its place among the registered ones. The
// events file is rewritten after every dispatch that announced something.
//
// The events file is outside input (it may be edited or damaged). It is
// written with a backup and read from the backup when it is missing or does
// not parse. Within a file read: a stored id that is already taken gets a new
// one; of two events of one fixed unique name the taken one is kept (so the
// next save repairs the file); an event of no kind or name this game knows is
// left out; an unreadable "is_done" counts as taken; every fault is named in
// one line. A reward paid once is also recorded in the profile, which has
// its own backup: whatever became of the events file, the record keeps the
// reward taken. Names are read whole and every value is escaped when written.
#include "Events/cEventManager.h"

#include <algorithm>
#include <charconv>

#include "Engine/BackedUpFile.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/ProfileQueries.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Events/AchievementNames.h"
#include "Events/CollectedRewards.h"
#include "Events/EventChange.h"
#include "Events/Notifications/cNotification.h"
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
constexpr const char* kRefusedOffers[] = {"facebook",     "facebookpost", "twitter",
                                          "subscribe",    "tellafriend",  "tapjoy",
                                          "moreourgames", "watchpromo"};
constexpr int kRefusedAchievements[] = {11, 14, 19, 20, 21, 22, 23};
// A profile value set once the profile's events file has been written: a
// profile without it has no events file yet, and loses nothing without one.
constexpr const char* kEventsWrittenMark = "events_file_written";
// Damaged stored events named in the load's line; the rest are counted.
constexpr std::size_t kFaultsNamed = 3;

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

cEventInfo* cEventManager::loadEvent(Engine::iXML* node, std::string& fault) const {
  const std::string_view typeText = node->getAttributeUtf8("event_type");
  // Every stored event names its kind; a missing or unreadable one is no
  // kind at all (read as an offer, an achievement would lose its reward).
  int type = -1;
  const auto [end, error] =
      std::from_chars(typeText.data(), typeText.data() + typeText.size(), type);
  if (typeText.empty() || error != std::errc() || end != typeText.data() + typeText.size())
    type = -1;
  cEventInfo* event = nullptr;
  switch (type) {
    case kEventFreeMoney:
      event = new cFreeMoneyEventInfo(node);
      break;
    case kEventAchievement:
      event = new cAchievementEventInfo(node);
      break;
    case kEventReceiveStars:
      event = new cRecieveStarsEventInfo(node);
      break;
    case kEventSimpleMessage:
      event = new cSimpleMessageEventInfo(node);
      break;
    case kEventShareWithFriends:
      event = new cShareWithFriendsEvent(node);
      break;
    default:
      fault = "kind '" + std::string(typeText) + "' unknown";
      return nullptr;
  }
  // Offers and achievements are known by their names: one without a name
  // this game knows is no event at all.
  const auto* achievement = dynamic_cast<const cAchievementEventInfo*>(event);
  const std::string_view name = node->getAttributeUtf8("unique_name");
  if ((achievement || type == kEventFreeMoney) && name.empty()) {
    fault = "no 'unique_name'";
  } else if (achievement && !isAchievementId(achievement->getAchievementId())) {
    std::string text;
    text.reserve(name.size() + 24);
    text += '\'';
    text += name;
    text += "' is no achievement";
    fault = std::move(text);
  } else {
    fault = event->getReadFault();
    return event;
  }
  delete event;
  return nullptr;
}

bool cEventManager::takeCollectedRecord(cEventInfo* event) {
  if (!event->paysOnce()) return false;
  const bool recorded = isRewardCollected(event->getUniqueName());
  if (event->isDone() && !recorded) {
    recordRewardCollected(event->getUniqueName());
    return true;
  }
  if (!event->isDone() && recorded) event->restoreCollected();
  return false;
}

// What a missing or damaged events file lost, or empty when nothing was:
// nothing while the backup stood in (said here at once), the offers' state
// when both are gone. A profile whose events file was never written (a new
// one) has lost nothing; nor has one without the record of the rewards
// taken whose file is missing (saved by an earlier version:
// reportUnrecordedRewards says what that costs).
std::string cEventManager::describeFileLoss(const std::string& path,
                                            const Engine::backedUpFile::Reading& reading) const {
  using Engine::backedUpFile::eSource;
  if (reading.source == eSource::kFile) return {};
  if (reading.source == eSource::kBackup) {
    Engine::debugPrint("(WW) Events file '%s' %s; its backup is loaded%s", path.c_str(),
                       reading.fault.c_str(),
                       reading.keptAside.empty() ? "" : (", and " + reading.keptAside).c_str());
    return {};
  }
  if (!reading.fileExists && !reading.backupExists &&
      !Engine::cProfile::hasValue<int>(kEventsWrittenMark))
    return {};
  if (!reading.fileExists && !reading.backupExists)
    return "(WW) Events file '" + path + "' and its backup are missing; the offers start anew";
  return "(WW) Events file '" + path + "' " + reading.fault + " and its backup " +
         reading.backupFault + "; the offers start anew" +
         (reading.keptAside.empty() ? std::string() : ", " + reading.keptAside);
}

std::vector<std::string> cEventManager::rewardsOfferedUnrecorded(const StoredRead& read) const {
  // Damaged events that each name an event of the registry can only have
  // held those; one that names none (or a name no event has) any reward.
  bool any = read.everyReward;
  for (const std::string& name : read.damagedNames)
    if (name.empty() || !findEvent(name)) any = true;
  std::vector<std::string> names;
  auto count = [&](const cEventInfo* event) {
    if (!event->paysOnce() || event->isDone() || isRewardCollected(event->getUniqueName())) return;
    if (!any && std::find(read.damagedNames.begin(), read.damagedNames.end(),
                          event->getUniqueName()) == read.damagedNames.end())
      return;
    // An achievement's reward is offered once the achievement is complete;
    // an offer's while it is not taken.
    const auto* achievement = dynamic_cast<const cAchievementEventInfo*>(event);
    if (achievement && !cNotification::isAchievementComplete(achievement->getAchievementId()))
      return;
    names.push_back(event->getUniqueName());
  };
  for (const auto& [id, event] : m_events) count(event);
  for (const auto& [event, change] : m_pending) count(event);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void cEventManager::reportLoss(const StoredRead& read) const {
  const std::string& loss = read.loss;
  const std::vector<std::string> offered = rewardsOfferedUnrecorded(read);
  if (offered.empty()) {
    Engine::debugPrint("%s", (loss + "; no reward taken before is offered again").c_str());
    return;
  }
  std::string named;
  for (std::size_t i = 0; i < offered.size() && i < kFaultsNamed; ++i)
    named += (i ? ", '" : "'") + offered[i] + "'";
  if (offered.size() > kFaultsNamed) named += ", ...";
  Engine::debugPrint("%s", (loss + "; the reward of " + named +
                            " is offered again, though it may have been taken before: the "
                            "profile does not record it as taken")
                               .c_str());
}

cEventManager::StoredRead cEventManager::loadStoredEvents(const std::string& path) {
  if (Engine::iResourceManager* resources = Engine::iResourceManager::getInstance())
    resources->dropResource(path);
  Engine::backedUpFile::Reading reading = Engine::backedUpFile::read(path);
  StoredRead result;
  result.loss = describeFileLoss(path, reading);
  result.missingUnsaid = !reading.fileExists && !reading.backupExists &&
                         !Engine::cProfile::hasValue<int>(kEventsWrittenMark);
  result.withoutBackup = reading.document && !reading.backupExists;
  if (!reading.document) return result;
  struct Parsed {
    std::vector<cEventInfo*> stored;
    std::vector<std::string> faults;
    // The names the damaged events give (empty for one that names none).
    std::vector<std::string> damagedNames;
  };
  auto parse = [this](Engine::iXML& document) {
    Parsed parsed;
    const int count = document.getChildCount();
    for (int i = 0; i < count; ++i) {
      Engine::iXML* node = nullptr;
      if (!document.getChildAt(i, node, nullptr) || !node) continue;
      std::string fault;
      cEventInfo* event = loadEvent(node, fault);
      if (!fault.empty()) {
        parsed.faults.push_back("event " + std::to_string(i + 1) + ": " + fault);
        parsed.damagedNames.emplace_back(node->getAttributeUtf8("unique_name"));
      }
      if (!event) continue;
      if (!isEventAllowed(event)) {
        delete event;
        continue;
      }
      // A fixed name stored twice: one copy is kept, a taken one when either
      // was taken, so that merging never offers a taken reward again.
      const std::string& name = event->getUniqueName();
      auto same = std::find_if(
          parsed.stored.begin(), parsed.stored.end(),
          [&](const cEventInfo* kept) { return !name.empty() && kept->getUniqueName() == name; });
      if (same == parsed.stored.end()) {
        parsed.stored.push_back(event);
        continue;
      }
      parsed.faults.push_back("'" + name + "' stored twice");
      if (event->isDone() && !(*same)->isDone()) std::swap(*same, event);
      delete event;
    }
    return parsed;
  };
  auto describe = [](const std::vector<std::string>& faults) {
    std::string named;
    for (std::size_t i = 0; i < faults.size() && i < kFaultsNamed; ++i)
      named += (i ? "; " : "") + faults[i];
    if (faults.size() > kFaultsNamed) named += "; ...";
    return named;
  };
  Parsed parsed = parse(*reading.document);
  // A file that reads but holds damaged events gives way to a backup that
  // holds none: the backup is the save before, not a guess at what was lost.
  bool fromBackup = reading.source == Engine::backedUpFile::eSource::kBackup;
  if (!parsed.faults.empty() && !fromBackup) {
    if (std::unique_ptr<Engine::cXML> backup = Engine::backedUpFile::openBackup(path)) {
      Parsed fromItsBackup = parse(*backup);
      Parsed& dropped = fromItsBackup.faults.empty() ? parsed : fromItsBackup;
      for (cEventInfo* event : dropped.stored) delete event;
      dropped.stored.clear();
      if (fromItsBackup.faults.empty()) {
        const std::string kept = Engine::backedUpFile::restoreBackup(path);
        Engine::debugPrint(
            "(WW) Events file '%s' holds %zu damaged stored event(s) (%s); its backup is "
            "loaded, and %s",
            path.c_str(), parsed.faults.size(), describe(parsed.faults).c_str(), kept.c_str());
        parsed = std::move(fromItsBackup);
        fromBackup = true;
      }
    }
  }
  for (cEventInfo* event : parsed.stored) {
    if (event->getId() != 0 && isIdTaken(event->getId(), event)) {
      parsed.faults.push_back("id " + std::to_string(event->getId()) + " stored twice");
      event->setId(0);
    }
    if (takeCollectedRecord(event)) result.newRecords = true;
    postEvent(event, kEventAdded);
  }
  if (parsed.faults.empty()) return result;
  result.everyReward = false;
  result.damagedNames = std::move(parsed.damagedNames);
  result.loss = "(WW) Events file '" + (fromBackup ? path + ".backup" : path) + "' holds " +
                std::to_string(parsed.faults.size()) + " damaged stored event(s) (" +
                describe(parsed.faults) + "); they are read as far as they can be";
  return result;
}

void cEventManager::reportUnrecordedRewards(const std::string& path) const {
  std::size_t offered = 0;
  auto count = [&](const cEventInfo* event) {
    const auto* achievement = dynamic_cast<const cAchievementEventInfo*>(event);
    if (achievement && achievement->paysOnce() && !achievement->isDone() &&
        cNotification::isAchievementComplete(achievement->getAchievementId()))
      ++offered;
  };
  for (const auto& [id, event] : m_events) count(event);
  for (const auto& [event, change] : m_pending) count(event);
  if (offered == 0) return;
  Engine::debugPrint(
      "(WW) Events file '%s' and its backup are missing, and the profile has no record of the "
      "rewards taken: the reward of %zu completed achievement(s) is offered again, though it may "
      "have been taken before",
      path.c_str(), offered);
}

void cEventManager::keepWhatWasRead(bool profileToo) {
  save();
  if (m_saveWaiting || !profileToo) return;
  Engine::cProfile* profile = Engine::cProfile::getInstance();
  if (!profile || profile->isDeleted() || profile->isDiscardingChanges()) return;
  try {
    profile->saveProfile();
  } catch (const std::exception& error) {
    Engine::debugPrint(
        "(EE) cEventManager: the profile's record of the rewards taken could not "
        "be saved: %s",
        error.what());
  } catch (const std::string& error) {
    Engine::debugPrint(
        "(EE) cEventManager: the profile's record of the rewards taken could not "
        "be saved: %s",
        error.c_str());
  }
}

void cEventManager::load() {
  removeAll(false);
  buildNotificationNameMap();
  const std::string path = getEventsFilePath();
  if (path.empty() || !Engine::iFileManager::getInstance()) {
    createDefaultEvents();
    return;
  }
  const StoredRead read = loadStoredEvents(path);
  createDefaultEvents();
  // What the loss costs is known once the defaults stand: a reward the
  // profile does not record as taken is offered again, whatever the mark
  // of a written events file says of the profile.
  if (!read.loss.empty()) reportLoss(read);
  if (read.missingUnsaid) reportUnrecordedRewards(path);
  if (read.newRecords || read.withoutBackup) keepWhatWasRead(read.newRecords);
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
  std::string text;
  document.writeNode(text, 0, "root");
  try {
    Engine::backedUpFile::write(path, text);
    // From now on a lost file is a loss the player is told of.
    if (!Engine::cProfile::hasValue<int>(kEventsWrittenMark))
      Engine::cProfile::setValue<int>(kEventsWrittenMark, 1);
  } catch (const std::exception& error) {
    Engine::debugPrint("(EE) cEventManager: '%s' could not be written: %s", path.c_str(),
                       error.what());
  } catch (const std::string& error) {
    Engine::debugPrint("(EE) cEventManager: '%s' could not be written: %s", path.c_str(),
                       error.c_str());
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
      if (isEventAllowed(event)) {
        takeCollectedRecord(event);
        postEvent(event, kEventAdded);
      } else {
        delete event;
      }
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
      if (isEventAllowed(event)) {
        takeCollectedRecord(event);
        postEvent(event, kEventAdded);
      } else {
        delete event;
      }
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
