// cMessageCenter: the dialog that lists one message per event with something
// to show: free offers with a message layout, gifts of stars, simple messages
// and the share-with-friends offer (achievements get none). It follows the
// event registry: an item comes with change 0 of an event not done (a second
// change 0 refreshes the item's action instead of adding another), goes with
// change 2 or 3. An item scrolled wholly into the list's band (10 units of
// slack at the top) marks its event seen. It counts the pending gifts and
// share offers for its button.
//
// Layout: "message_center/message_center.xml", child "center" (the dialog:
// "close", "no_messages", the "messages_list" list), child "messages" (one
// layout per event name; every gift uses "recieve_stars").
//
// The standard start-up makes none; whoever makes one reaches it through
// cMessageCenter::getInstance() until it is deleted. The event registry must outlive it.
#pragma once

#include <vector>

#include "Engine/cSingleton.h"
#include "Events/iEventHandler.h"
#include "Gui/dialogs/cTemplateDialog.h"

class cMessage;
class guiList;

class cMessageCenter : public cTemplateDialog,
                       public iEventHandler,
                       public Engine::cSingleton<cMessageCenter> {
 public:
  cMessageCenter();
  ~cMessageCenter() override;

  void handleEvent(cEventInfo* event, int change) override;
  // The dialog's id when a child was clicked, else 0; marks seen items.
  std::int32_t update(float elapsed) override;
  // Opens and reports "show_message_center".
  void open() override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;

  int getMessageCount() const { return int(m_messages.size()); }
  bool hasActionMessages() const { return m_actionCount != 0; }
  int getActionCount() const { return m_actionCount; }
  int countNewMessages() const;
  // The item of that event, or null.
  cMessage* findMessage(std::uint32_t eventId) const;
  const std::vector<cMessage*>& getMessages() const { return m_messages; }

 private:
  guiList* list() const;
  void removeMessage(std::uint32_t eventId);
  // The item and its action for a new event; null when the kind shows none.
  cMessage* makeMessage(cEventInfo* event) const;
  // A fresh action for an event that already has its item.
  void refreshMessage(cMessage* item, cEventInfo* event) const;

  int m_actionCount = 0;
  // The items on show, in order of addition; the list owns them.
  std::vector<cMessage*> m_messages;
};
