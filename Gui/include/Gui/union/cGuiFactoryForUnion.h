// cGuiFactoryForUnion: creates the children of a configurable composite from
// their element type names, by the built-in widget type table. A derived
// factory asks the base first and builds its own types only when the base
// gives null.
#pragma once

#include <cstdint>
#include <string>

class guiObject;

namespace Engine {
class iXML;
}

class cGuiFactoryForUnion {
 public:
  cGuiFactoryForUnion() = default;
  cGuiFactoryForUnion(const cGuiFactoryForUnion&) = delete;
  cGuiFactoryForUnion& operator=(const cGuiFactoryForUnion&) = delete;
  virtual ~cGuiFactoryForUnion() = default;

  // A new widget with exactly that id, not added anywhere; null for a null
  // node, an empty or unknown type name.
  virtual guiObject* createWidget(std::int32_t id, Engine::iXML* node, const std::string& typeName);
};
