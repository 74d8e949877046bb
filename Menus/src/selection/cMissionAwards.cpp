/*
 * Writes a mission's reward amounts into the text widgets that load has built, skipping tiers
 * without one.
 */
#include "Menus/selection/cMissionAwards.h"

#include "Gui/widgets/guiText.h"
#include "Menus/selection/cMissionGoalsData.h"

void cMissionAwards::load(Engine::iXML* node) { guiUnion::load(node); }

void cMissionAwards::setValues(const cMissionGoalsData* data) {
  if (!data) return;
  // The order must match the indexes of m_moneyFinish: gold reads entry 0, woody entry 3.
  static const char* const kTiers[] = {"gold", "silver", "bronze", "woody"};
  for (unsigned tier = 0; tier < 4; ++tier)
    if (auto* text = dynamic_cast<guiText*>(getChild(kTiers[tier])))
      text->setText(std::to_wstring(data->m_moneyFinish[tier]));
}
