#include "Gui/union/cConfigurableGuiUnion.h"

#include "Gui/union/cCommandHandler.h"
#include "Gui/union/cGuiFactoryForUnion.h"

cConfigurableGuiUnion::cConfigurableGuiUnion(std::int32_t id, cCommandHandler* handler,
                                             cGuiFactoryForUnion* factory)
    : guiUnion(id), m_alive(std::make_shared<bool>(true)) {
  setCommandHandler(handler);
  m_factory = factory ? factory : new cGuiFactoryForUnion();
}

cConfigurableGuiUnion::~cConfigurableGuiUnion() {
  *m_alive = false;
  delete m_commandHandler;
  m_commandHandler = nullptr;
  delete m_factory;
  m_factory = nullptr;
}

// A child's listener, the handler's execute or its update may delete this
// composite (directly or through its owner): after each of them nothing of it
// is touched unless it is still alive, and a deleted composite reports 0.
std::int32_t cConfigurableGuiUnion::update(float elapsed) {
  const std::shared_ptr<bool> alive = m_alive;
  const std::int32_t clicked = guiUnion::update(elapsed);
  if (!*alive) return 0;
  if (m_commandHandler && clicked != 0) {
    // A copy: the handler may rebuild this composite's children.
    const std::string name = getChildName(clicked);
    m_commandHandler->execute(name);
    if (!*alive) return 0;
  }
  // Read again: execute may have replaced the handler.
  if (m_commandHandler) m_commandHandler->update(elapsed);
  if (!*alive) return 0;
  return clicked != 0 ? m_id : 0;
}

guiObject* cConfigurableGuiUnion::createObject(Engine::iXML* node, const std::string& typeName) {
  return m_factory->createWidget(getNextChildId(), node, typeName);
}

void cConfigurableGuiUnion::setCommandHandler(cCommandHandler* handler) {
  if (handler != m_commandHandler) {
    // A handler still held by another composite leaves it first, so that it
    // is never owned (and deleted) twice.
    if (handler) {
      cConfigurableGuiUnion* previous = handler->getOwner();
      if (previous && previous != this && previous->m_commandHandler == handler) {
        previous->releaseCommandHandler();
      }
    }
    delete m_commandHandler;
    m_commandHandler = handler;
  }
  if (handler && handler->getOwner() != this) handler->setOwner(this, true);
}

cCommandHandler* cConfigurableGuiUnion::releaseCommandHandler() {
  cCommandHandler* handler = m_commandHandler;
  m_commandHandler = nullptr;
  return handler;
}
