// cCommandHandler: the behaviour plugged into a configurable composite. The
// composite owns its handler, tells it the name of every child clicked inside
// it (execute) and updates it once per frame, visible or not.
//
// Attaching works from either side (the composite's setCommandHandler or the
// handler's setOwner) and always leaves a consistent pair.
#pragma once

#include <string>

class cConfigurableGuiUnion;

class cCommandHandler {
 public:
  cCommandHandler() = default;
  cCommandHandler(const cCommandHandler&) = delete;
  cCommandHandler& operator=(const cCommandHandler&) = delete;
  virtual ~cCommandHandler() = default;

  virtual void update(float elapsed) {}
  // command: the name of the clicked child.
  virtual void execute(const std::string& command) = 0;
  // Stores the owner; unless the owner makes this call (fromOwner), the owner
  // is asked to take this handler, which deletes the handler it held before.
  virtual void setOwner(cConfigurableGuiUnion* owner, bool fromOwner);
  virtual cConfigurableGuiUnion* getOwner() { return m_owner; }

 protected:
  cConfigurableGuiUnion* m_owner = nullptr;
};
