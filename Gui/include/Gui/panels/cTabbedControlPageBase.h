// cTabbedControlPageBase: one page of a tabbed control, a composite built
// from XML with a name and an active flag. Its child named "tab_button" (a
// "button_ex": visual group 1 is the active look, 0 the inactive one) is moved
// into a small manager of the page's own, so it stays drawn and clickable
// while the page's contents are hidden. Releasing it activates the page.
//
// The page owns its tab manager and, through it, the tab button; the control
// (not owned) must outlive the page.
#pragma once

#include <cstdint>
#include <string>

#include "Gui/union/guiUnion.h"

class cTabbedControlBase;
class guiManager;

class cTabbedControlPageBase : public guiUnion {
 public:
  // Inactive and not loaded: the owner calls load. control may be null.
  cTabbedControlPageBase(std::int32_t id, cTabbedControlBase* control, const std::string& name);
  ~cTabbedControlPageBase() override;

  // Contents when active, then the tab button (whatever its visible flag).
  void draw() override;
  // The contents when active; the tab button only when no content was
  // clicked. Returns the clicked child's id, or 0.
  std::int32_t update(float elapsed) override;
  // Builds the children and moves the tab button into the tab manager.
  void load(Engine::iXML* node) override;
  void onLoaded() override;

  // Shows or hides the contents and sets the tab button's look.
  virtual void setActive(bool active);
  // Enables or disables the contents; the tab button stays enabled.
  virtual void setEnabled(bool enabled);

  // Asks the control to make this page the active one.
  void select();
  // The tab button's "release" listener; the page is the listener's value.
  static void onTabButtonRelease(guiObject* sender);

  bool isActive() const { return m_active; }
  const std::string& getName() const { return m_name; }
  cTabbedControlBase* getControl() const { return m_control; }
  std::int32_t getTabId() const { return m_tabId; }
  guiManager* getTabManager() const { return m_tabManager; }

 private:
  bool m_active = false;
  std::string m_name;
  cTabbedControlBase* m_control;
  std::int32_t m_tabId = 0;
  guiManager* m_tabManager;
};
