// cAdditionalSlotInMissionGoalView: an extra deck slot the player has not
// unlocked yet, as the briefing's hero row shows it. A plain button built
// from the named child of the deck's "additional_slot" element: it reads no
// prices and sells nothing (extra slots are bought in the shop's deck row).
#pragma once

#include <cstdint>

#include "Gui/widgets/guiButtonEx.h"

namespace Engine {
class iXML;
}

class cAdditionalSlotInMissionGoalView : public guiButtonEx {
 public:
  cAdditionalSlotInMissionGoalView(std::int32_t id, Engine::iXML* element, const char* childName);
  ~cAdditionalSlotInMissionGoalView() override;
};
