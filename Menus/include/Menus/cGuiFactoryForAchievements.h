// cGuiFactoryForAchievements: the widget factory of achievement items: the
// standard types, and "progress", a radial progress bar.
#pragma once

#include "Gui/union/cGuiFactoryForUnion.h"

class cGuiFactoryForAchievements : public cGuiFactoryForUnion {
 public:
  guiObject* createWidget(std::int32_t id, Engine::iXML* node,
                          const std::string& typeName) override;
};
