#include "Gui/union/cCommandHandler.h"

#include "Gui/union/cConfigurableGuiUnion.h"

void cCommandHandler::setOwner(cConfigurableGuiUnion* owner, bool fromOwner) {
  // A handler belongs to one composite: moving it takes it from the old one
  // without deleting it.
  if (!fromOwner && m_owner && m_owner != owner && m_owner->getCommandHandler() == this) {
    m_owner->releaseCommandHandler();
  }
  m_owner = owner;
  if (!fromOwner && owner && owner->getCommandHandler() != this) {
    owner->setCommandHandler(this);
  }
}
