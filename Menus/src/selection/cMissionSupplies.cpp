/*
 * Feeds the mission items panel the starting count of each supply type and caps the icon variant
 * by the amount shown.
 */
#include "Menus/selection/cMissionSupplies.h"

#include <algorithm>

#include "Menus/selection/cMissionGoalsData.h"

cMissionSupplies::cMissionSupplies()
    : cMissionItemsPanel(Names{"supply_types_orders", "text_proto", "supply_type", 6, 4}) {}

unsigned cMissionSupplies::countOf(const cMissionGoalsData& data, unsigned type) const {
  return data.m_suppliesStart[type];
}

unsigned cMissionSupplies::chooseVariant(unsigned shown, unsigned variants) const {
  // With 4 variants, 3 shown gives index 2 and 9 shown gives index 3.
  return std::min(variants - 1, shown - 1);
}
