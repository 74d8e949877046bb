/*
 * Supplies the layout names, the counts and the choice of positions for a panel of four enemy
 * types.
 */
#include "Menus/selection/cMissionEnemiesTypes.h"

#include "Menus/selection/cMissionGoalsData.h"

cMissionEnemiesTypes::cMissionEnemiesTypes()
    : cMissionItemsPanel(Names{"enemies_types_orders", "text", "enemy_type", 4, 0}) {}

unsigned cMissionEnemiesTypes::countOf(const cMissionGoalsData& data, unsigned type) const {
  return data.m_enemiesCountByType[type];
}

unsigned cMissionEnemiesTypes::chooseVariant(unsigned shown, unsigned variants) const {
  // Needs at least one item and one variant: with 4 variants, 3 items use index 2 and 5 items use
  // index 0.
  return (shown - 1) % variants;
}
