// cMissionMap: the briefing's picture set of the mission, the union layout the
// mission file keeps under "mission_start_view_images". Each load replaces the
// pictures; a null node leaves the panel as it is (empty at first).
#pragma once

#include "Gui/union/guiUnion.h"

class cMissionMap : public guiUnion {
 public:
  cMissionMap() : guiUnion(0) {}
  void load(Engine::iXML* node) override;
};
