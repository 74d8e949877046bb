// cMissionItemsPanel: the common part of the briefing's two icon-and-count
// panels (enemy types, start supplies). For every type with a count above 0
// the panel makes one icon button and one count text, then places them by
// the "positions" variant chosen for the number shown, in the order that the
// orders element gives. The widgets belong to the panel's child manager;
// m_icons and m_counts only index those of the last fill.
//
// Without a variant, or without an icon or count-text layout, nothing is
// placed or made: the items keep their loaded positions, or are skipped.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/cVector2.h"
#include "Gui/union/guiUnion.h"

class cMissionGoalsData;
class guiButton;
class guiText;

class cMissionItemsPanel : public guiUnion {
 public:
  // The names that tell the two panels apart.
  struct Names {
    const char* orders;      // child listing the types in placing order
    const char* countText;   // child describing the count text
    const char* iconPrefix;  // icon child names: prefix + type number
    unsigned typeCount;      // types 0 .. typeCount - 1
    unsigned maxShown;       // placed items beyond this many are hidden (0: no limit)
  };

  cMissionItemsPanel(const Names& names);
  ~cMissionItemsPanel() override;

  void load(Engine::iXML* node) override;
  void fill(const cMissionGoalsData* data);

  const std::vector<guiButton*>& getIcons() const { return m_icons; }
  const std::vector<guiText*>& getCounts() const { return m_counts; }
  const std::vector<std::vector<Engine::cVector2>>& getPositions() const { return m_positions; }

 protected:
  // The count of one type in the data.
  virtual unsigned countOf(const cMissionGoalsData& data, unsigned type) const = 0;
  // Which variant serves n shown items out of `variants` (both above 0).
  virtual unsigned chooseVariant(unsigned shown, unsigned variants) const = 0;

  Names m_names;
  std::map<int, int> m_orders;
  std::vector<std::vector<Engine::cVector2>> m_positions;
  std::vector<guiButton*> m_icons;
  std::vector<guiText*> m_counts;
  Engine::iXML* m_iconsNode = nullptr;
  Engine::iXML* m_textNode = nullptr;
};
