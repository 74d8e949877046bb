// cMissionAwards: a briefing panel showing the mission's four "money_finish"
// values in the texts "gold", "silver", "bronze" and "woody". The standard
// briefing has no place for it; a layout that wants it builds it itself.
#pragma once

#include "Gui/union/guiUnion.h"

class cMissionGoalsData;

class cMissionAwards : public guiUnion {
 public:
  cMissionAwards() : guiUnion(0) {}
  void load(Engine::iXML* node) override;
  // Nothing for null; a missing text is skipped.
  void setValues(const cMissionGoalsData* data);
};
