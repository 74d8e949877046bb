// cEventManager: the one owner of every event of the player's profile (offers,
// achievement rewards, gifts, messages). Code anywhere posts an event or a
// change of one; once per frame the registry gives new events their place,
// announces each change once to the handlers (the highest code posted since
// the last frame), writes the profile's events file when anything changed,
// then lets every event run its update.
//
// Promises: ids are unique and kept for the event's whole life, also across
// sessions; a refused name is never registered nor written; a fixed unique
// name exists at most once; the events file holds exactly the registered
// events after each frame that changed any, with every value escaped so it
// reads back as written. The file is kept like the profile file (a backup,
// read when the file is missing or damaged, with one line), and a reward
// paid once is also recorded in the profile (CollectedRewards.h): no damage
// to the events file offers a taken reward again.
//
// The application creates the registry in its first creation stage and
// deletes it at shut-down; getEventManager() is null outside that span.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/BackedUpFile.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cSingleton.h"
#include "Engine/cXML.h"

class cEventInfo;
class iEventHandler;

class cEventManager : public Engine::cSingleton<cEventManager> {
 public:
  cEventManager();
  // Removes every event without saving.
  virtual ~cEventManager();

  // Appends the handler (twice when added twice) and tells it code 0 for
  // every registered event in ascending id; pending events are not replayed.
  void addHandler(iEventHandler* handler);
  // Removes every occurrence; an unknown handler is ignored.
  void removeHandler(iEventHandler* handler);

  // Records a change for the next dispatch. A refused event is not taken (its
  // creator still owns it: check isEventAllowed first, or delete it when it
  // was refused). An event without id gets one; code 2 on an event not done
  // completes it first. The registry owns every event it took.
  void postEvent(cEventInfo* event, int change);
  cEventInfo* getEvent(std::uint32_t id) const;
  // By unique name: registered events in ascending id first, then pending ones.
  cEventInfo* findEvent(const std::string& uniqueName) const;

  // One frame: dispatchChanges(true) (and a save that waited for the
  // player's first profile), then every registered event's update.
  void update(float elapsedSeconds);
  // Registers, announces (and, with save, writes the file) every pending
  // change; nothing at all when none is pending.
  void dispatchChanges(bool save);
  // Every event is announced as removed and deleted.
  void removeAll(bool save);
  // Replaces the events by those of the current profile's file (or its
  // backup), then adds the defaults that are missing. Announced at the next
  // update. A damaged stored event is read as far as it can be, one line
  // naming the file says what was damaged.
  void load();
  // Writes the current profile's events file: the registered events and the
  // pending ones about to be registered, in ascending id; the file it
  // replaces becomes its backup. Nothing without a profile or a profile list.
  void save();
  // Posts the default events of "game/default_events.xml" that do not exist.
  void createDefaultEvents();

  bool isEventAllowed(const cEventInfo* event) const;
  std::uint32_t newEventId() const;
  // The events file of the current profile ("<profiles>/<id>_event_storage.xml");
  // empty when no profile is listed.
  std::string getEventsFilePath() const;

  // A data document the events read their settings from ("bank/free_page.xml",
  // "common/notifications.xml", ...), held until the registry goes; never null
  // while the resource manager exists (a missing file is an empty document).
  Engine::iXML* getConfigDocument(const std::string& path);

  const std::map<std::uint32_t, cEventInfo*>& getEvents() const { return m_events; }
  bool hasPendingChanges() const { return !m_pending.empty(); }

 private:
  bool isIdTaken(std::uint32_t id, const cEventInfo* except) const;
  // One stored event, or null (with `fault` saying why) when its kind or
  // name is none this game knows; `fault` also names a value not read.
  cEventInfo* loadEvent(Engine::iXML* node, std::string& fault) const;
  // What reading the events file left to do.
  struct StoredRead {
    // Neither the file nor its backup is there, and nothing was said: a new
    // profile, or one whose file was lost before the profile kept a record.
    bool missingUnsaid = false;
    // A reward taken that the profile did not record yet.
    bool newRecords = false;
    // The file was read and has no backup (one an earlier version wrote).
    bool withoutBackup = false;
    // What was lost of the file and its backup, to be said in one line once
    // the defaults show what that costs (reportLoss); empty: nothing lost.
    std::string loss;
    // Whether the loss may have held any reward (the file lost), or only
    // those the damaged events name (each one's "unique_name", possibly
    // empty).
    bool everyReward = true;
    std::vector<std::string> damagedNames;
  };
  // The events file, or its backup; says at once when the backup stood in,
  // and hands back what was lost.
  StoredRead loadStoredEvents(const std::string& path);
  std::string describeFileLoss(const std::string& path,
                               const Engine::backedUpFile::Reading& reading) const;
  // The rewards paid once that the registry offers now though the profile
  // does not record them as taken, and that the loss may have held: each
  // may have been taken before. Their names.
  std::vector<std::string> rewardsOfferedUnrecorded(const StoredRead& read) const;
  // The loss's one line, ending with what it costs: which rewards are
  // offered again, or that none is.
  void reportLoss(const StoredRead& read) const;
  // With no events file and no record, a completed achievement offers its
  // reward again: says so, naming the file, when one does.
  void reportUnrecordedRewards(const std::string& path) const;
  // Writes the events file at once (the one read becomes its backup) and,
  // with `profileToo`, the profile with its record of the rewards taken, so
  // that a start that ends without a clean exit loses neither.
  void keepWhatWasRead(bool profileToo);
  // A reward paid once: a done event is recorded in the profile, one the
  // profile records as taken is done. True when the record is new.
  static bool takeCollectedRecord(cEventInfo* event);

  std::map<std::string, Engine::cResourceHandle<Engine::cXML>> m_documents;
  std::vector<iEventHandler*> m_handlers;
  std::map<std::uint32_t, cEventInfo*> m_events;
  // Pending changes in posting order (one entry per event, highest code).
  std::vector<std::pair<cEventInfo*, int>> m_pending;
  // A save found no profile to write to; it is written once one exists.
  bool m_saveWaiting = false;
};

// The registry, or null before the application made it.
inline cEventManager* getEventManager() { return cEventManager::getInstance(); }
