/*
 * A button built from a child element of a layout; it adds nothing to guiButtonEx, whose
 * constructor receives the three arguments unchanged.
 */
#include "Menus/selection/cAdditionalSlotInMissionGoalView.h"

cAdditionalSlotInMissionGoalView::cAdditionalSlotInMissionGoalView(std::int32_t id,
                                                                   Engine::iXML* element,
                                                                   const char* childName)
    : guiButtonEx(id, element, childName) {}

cAdditionalSlotInMissionGoalView::~cAdditionalSlotInMissionGoalView() = default;
