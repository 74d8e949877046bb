// cMissionSupplies: the briefing's panel of the supplies (types 0..5) that the
// mission grants at its start ("supplies" in the briefing's layout). At most
// four are shown; the variant for n items is the last one that exists up to
// n - 1.
#pragma once

#include "Menus/selection/cMissionItemsPanel.h"

class cMissionSupplies : public cMissionItemsPanel {
 public:
  cMissionSupplies();

 protected:
  unsigned countOf(const cMissionGoalsData& data, unsigned type) const override;
  unsigned chooseVariant(unsigned shown, unsigned variants) const override;
};
