// cMessage: one entry of the message center's list, built from its event's
// layout (the child of "messages" in "message_center/message_center.xml")
// and carrying the event's action, which it owns: taps on its children go to
// the action's execute with the child's name, and the action is updated every
// frame. Its widget id is the event's id. The list that shows it owns it.
#pragma once

#include <string>

#include "Gui/union/cConfigurableGuiUnion.h"

class gfxSprite;

class cMessage : public cConfigurableGuiUnion {
 public:
  // handler may be null; a null layout gives an empty item.
  cMessage(std::int32_t id, cCommandHandler* handler, Engine::iXML* layout);

  // Fills "title", "description", the caption of "process" (each only when
  // given), and the sprites of "sender_icon" (hidden when none) and
  // "message_icon" (taken over when given).
  virtual void setContent(const std::wstring& title, const std::wstring& description,
                          const std::wstring& process, gfxSprite* senderIcon,
                          gfxSprite* messageIcon);
  // Has an action whose event the player has not seen yet.
  bool isNew();
};
