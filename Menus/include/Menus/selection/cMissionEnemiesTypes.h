// cMissionEnemiesTypes: the briefing's panel of the enemy types (0..3) that
// the mission sends, each with its count ("enemies_types" in the briefing's
// layout). The variant for n items is (n - 1) modulo the variant count.
#pragma once

#include "Menus/selection/cMissionItemsPanel.h"

class cMissionEnemiesTypes : public cMissionItemsPanel {
 public:
  cMissionEnemiesTypes();

 protected:
  unsigned countOf(const cMissionGoalsData& data, unsigned type) const override;
  unsigned chooseVariant(unsigned shown, unsigned variants) const override;
};
