// cTabbedControlBase: a composite that shows one of several pages. The owner
// creates, loads and adds the pages; the control reads no pages from XML.
// Selecting by name tells one listener the index of the page that was active
// before the selection; clicking a tab button does not call it.
//
// The control owns its pages and its listener slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Signals.h"
#include "Gui/union/guiUnion.h"

class cTabbedControlPageBase;

class cTabbedControlBase : public guiUnion {
 public:
  // Reads "deep" and loads the union's own children from the node.
  cTabbedControlBase(std::int32_t id, Engine::iXML* node);
  ~cTabbedControlBase() override;

  // The control's own children, then every page in the order added.
  void draw() override;
  // Returns only what the control's own children report; pages' clicks are
  // not passed on.
  std::int32_t update(float elapsed) override;

  // Takes ownership; add each page once, never null.
  void addPage(cTabbedControlPageBase* page);
  // Activates every page of that exact name (case counts) and deactivates
  // the rest, then calls the listener with the index active before (-1 when
  // none was).
  void selectPage(const std::string& name);
  // Activates that page and deactivates the others; no listener call.
  void activatePage(cTabbedControlPageBase* page);
  // The first active page in list order, or -1.
  int getActivePageIndex() const;

  const std::vector<cTabbedControlPageBase*>& getPages() const { return m_pages; }

  // At most one listener: Engine::cSingleListenerSignal rejects a second.
  Engine::cSingleListenerSignal<unsigned> m_activePageSignal;

 private:
  std::vector<cTabbedControlPageBase*> m_pages;
};
