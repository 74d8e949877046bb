// cBonusActionBase: an offer that switches itself on and off over wall-clock
// time and keeps its state in the player's game state. The bonus-action
// manager makes one per kind from "actions/actions.xml", hands it its element
// (load, which ends with restore), ticks it every frame and fans save and
// restore out to it.
//
// End times are stored as whole seconds since 1970 (64-bit "Long" values);
// an absent value means the offer never ran for this profile.
#pragma once

namespace Engine {
class iXML;
}

class cBonusActionBase {
 public:
  virtual ~cBonusActionBase();

  // Reads the offer's "condition" and "action" children (a missing child
  // keeps every default), then restore.
  virtual void load(Engine::iXML* element) = 0;
  // Once per frame from the manager.
  virtual void tick(float elapsedSeconds) = 0;
  virtual void start() { m_active = true; }
  virtual void schedule() { m_active = false; }
  // Tests the conditions; starts or ends the offer.
  virtual void update() = 0;
  virtual void save() = 0;
  virtual void restore() = 0;
  virtual bool isActive() const { return m_active; }

 protected:
  bool m_active = false;
};

// Stored end times: whole seconds since 1970 in the profile, milliseconds on
// the countdown; `missing` when the profile holds none.
long readStoredEndSeconds(const char* key, long missing);
void storeEndSeconds(const char* key, long long endMs);
