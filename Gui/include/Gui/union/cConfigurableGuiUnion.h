// cConfigurableGuiUnion: a composite whose children come from a pluggable
// widget factory and whose clicks go to a pluggable command handler: a click
// on a child calls the handler's execute with that child's name, and update
// then answers the composite's own id (0 in a frame without a click).
//
// Owns both parts: the handler is deleted when replaced and, before the
// factory, when the composite is deleted.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Gui/union/guiUnion.h"

class cCommandHandler;
class cGuiFactoryForUnion;

class cConfigurableGuiUnion : public guiUnion {
 public:
  // handler and factory may be null (no handler; the built-in factory).
  cConfigurableGuiUnion(std::int32_t id, cCommandHandler* handler, cGuiFactoryForUnion* factory);
  ~cConfigurableGuiUnion() override;

  // The handler is updated in every call, even while the composite is hidden.
  // Safe when a child's listener or the handler deletes the composite or its
  // owner during the call; it then returns 0.
  std::int32_t update(float elapsed) override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;
  virtual cCommandHandler* getCommandHandler() { return m_commandHandler; }
  // A second entry of the interface that answers the same.
  virtual cCommandHandler* getCommandHandler2() { return m_commandHandler; }
  // Deletes the current handler when another one (or null) is installed.
  virtual void setCommandHandler(cCommandHandler* handler);

  // Gives up the handler without deleting it (it moves to another composite).
  cCommandHandler* releaseCommandHandler();

  cGuiFactoryForUnion* getFactory() const { return m_factory; }

 protected:
  cGuiFactoryForUnion* m_factory = nullptr;
  cCommandHandler* m_commandHandler = nullptr;

 private:
  // Cleared by the destructor; update holds a reference to notice it.
  std::shared_ptr<bool> m_alive;
};
