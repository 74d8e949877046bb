// cAchievements: the list of the player's achievements, opened from the main
// menu. One item per achievement event of the events registry, each laid out
// by its "menu_notifications" element of "common/notifications.xml"; the
// items appear, change and go as the registry announces their events, so the
// screen never polls. Above them stands the layout's "text".
//
// The main menu shows it, updates and draws it, and deletes it once update
// reports a dialog button or the back key. Without the game's events the list
// holds only the text.
#pragma once

#include <list>

#include "Widgets/cDialog.h"

#if __has_include("Events/iEventHandler.h")
#include "Events/iEventHandler.h"
#define MENUS_ACHIEVEMENT_EVENTS 1
#else
class cEventInfo;
class iEventHandler {
 public:
  virtual ~iEventHandler() = default;
  virtual void handleEvent(cEventInfo* event, int change) = 0;
};
#define MENUS_ACHIEVEMENT_EVENTS 0
#endif

class cConfigurableGuiUnion;
class guiList;

class cAchievements : public cDialog, public iEventHandler {
 public:
  static constexpr const char* kLayout = "mainmenu/achievements.xml";

  cAchievements();
  ~cAchievements() override;

  bool update(float elapsed) override;
  void handleEvent(cEventInfo* event, int change) override;

  guiList* getList() const { return m_list; }
  const std::list<cConfigurableGuiUnion*>& getItems() const { return m_items; }

 private:
  guiList* m_list = nullptr;  // owned by the widget manager
  // Not owned: the list deletes them.
  std::list<cConfigurableGuiUnion*> m_items;
};
