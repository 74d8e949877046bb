// Engine::iResource: what the resource manager knows of everything it loads by
// name: a kind code, optional unload/load, a reference count and a name.
// Kind codes: 0 texture (also web texture), 1 XML document, 2 font, 3 shader,
// 4 sound, 5 mesh, 6 animation.
#pragma once

#include <string>

namespace Engine {

class iResource {
 public:
  virtual ~iResource() = default;
  virtual int getType() = 0;
  virtual void unload() = 0;
  virtual void load() = 0;
  virtual iResource* addRef() = 0;
  // True when the holder was the last user; the holder may then delete it.
  virtual bool release() = 0;
  virtual bool isUsed() = 0;
  virtual const std::string& getName() = 0;
};

enum ResourceKind {
  kResourceTexture = 0,
  kResourceXml = 1,
  kResourceFont = 2,
  kResourceShader = 3,
  kResourceSound = 4,
  kResourceMesh = 5,
  kResourceAnimation = 6,
};

}  // namespace Engine
