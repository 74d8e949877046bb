/*
 * Loads the map's widgets from a layout node; a null node changes nothing.
 */
#include "Menus/selection/cMissionMap.h"

void cMissionMap::load(Engine::iXML* node) {
  if (node) guiUnion::load(node);
}
