// One of a construction's three per-level values: the attribute holds up to
// three numbers (one per level); what it leaves out stays at the fallback.
#pragma once

#include "Engine/iXML.h"
#include "Progress/cArray.h"

inline float perLevel(Engine::iXML* node, const char* name, float fallback, unsigned level) {
  cArray<float, 3> values;
  values.fill(fallback);
  if (node) values.parse(node->getAttribute(name));
  return values[level];
}
