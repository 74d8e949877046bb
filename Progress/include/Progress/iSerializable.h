// iSerializable: an object that writes itself into the mid-mission save and
// reads itself back from it, in the same order.
#pragma once

namespace Engine {
class iFile;
}

class iSerializable {
 public:
  // Both accept a null file and then do nothing.
  virtual void save(Engine::iFile* file) = 0;
  virtual void restore(Engine::iFile* file) = 0;

 protected:
  ~iSerializable() = default;
};
