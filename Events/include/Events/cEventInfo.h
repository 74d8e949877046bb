// cEventInfo: one event of the registry (an offer, a reward, a message): its
// id, kind, unique name, whether it is done and whether the player has seen
// it. Kinds add what they grant and how they come back.
//
// Owned by cEventManager once posted. Views, items and actions keep its id,
// never the pointer: an event may be removed and deleted at any dispatch.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {
class iXML;
class cXML;
}  // namespace Engine
class cCommandHandler;

class cEventInfo {
 public:
  cEventInfo(int eventType, const std::string& uniqueName);
  // Reads "event_type", "id", "is_old", "is_done" and "unique_name" (whole,
  // as UTF-8); a missing attribute keeps the default, but for "is_done": one
  // missing or unreadable counts as done (a damaged file never offers a
  // taken reward again) and is named in getReadFault.
  explicit cEventInfo(Engine::iXML* node);
  virtual ~cEventInfo() = default;
  cEventInfo(const cEventInfo&) = delete;
  cEventInfo& operator=(const cEventInfo&) = delete;

  // Writes the five attributes; kinds add theirs after.
  virtual void save(Engine::cXML* node) const;
  virtual void update(float elapsedSeconds) {}
  virtual bool isDone() const { return m_isDone; }
  // Once: marks it done (recorded in the profile when it pays once) and
  // posts change 2. A done event ignores it.
  virtual void complete();
  // Paid at most once per profile (an achievement's reward, an offer with no
  // cool-down): the profile records it when taken (CollectedRewards.h), and
  // the registry takes a stored or new copy found not done as done when the
  // record says so.
  virtual bool paysOnce() const { return false; }
  // Done as the profile's record says: no reward, no report, nothing posted.
  void restoreCollected() { m_isDone = true; }
  // What could not be read from the stored element ("no 'is_done'"); empty
  // when all of it was read.
  const std::string& getReadFault() const { return m_readFault; }
  // Offered again: not done, not seen, change 0.
  virtual void reset();

  // The configuration element of this event: "free_page" gives the child of
  // "free_actions" of "bank/free_page.xml" named like the event, "message" the
  // child of "messages" of "message_center/message_center.xml"; null for any
  // other place or when it is missing. The document stays with the resource
  // manager, which keeps it for the run.
  Engine::iXML* findConfigNode(const std::string& place) const;
  // The action of the event's item (a free-money offer's by default; the
  // message kinds give their own). The caller owns it and binds it to its
  // union.
  virtual cCommandHandler* createAction() const;

  std::uint32_t getId() const { return m_id; }
  void setId(std::uint32_t id) { m_id = id; }
  int getEventType() const { return m_eventType; }
  const std::string& getUniqueName() const { return m_uniqueName; }
  bool isOld() const { return m_isOld; }
  void setOld(bool old) { m_isOld = old; }

 protected:
  // The child of that name under "messages" of the message center's file
  // ("message_center/message_center.xml"); null when missing.
  static Engine::iXML* findMessageLayout(const std::string& name);

  bool m_isDone = false;
  std::uint32_t m_id = 0;
  int m_eventType = 0;
  bool m_isOld = false;
  std::string m_uniqueName;
  std::string m_readFault;
};
