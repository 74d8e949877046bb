// Engine::cShader: a compiled vertex shader read from a file, and the device
// shader made from it. The file's bytes are kept for the shader's whole life
// so unload/load can delete and create the device shader again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/cResource.h"

namespace Engine {

class cShader : public cResource {
 public:
  // Reads the named file through the file manager and creates the device
  // shader. Throws the engine error "Can't open shader file" when there is none.
  explicit cShader(const std::string& name);
  // The same from bytes already in memory.
  cShader(const std::string& name, const void* data, std::size_t size);
  // A shader with no bytes and no device shader (what a failed load leaves).
  static cShader* createEmpty(const std::string& name);
  // Keeps the device shader: only unload deletes it.
  ~cShader() override = default;

  int getType() override { return 3; }
  // Deletes the device shader; the handle becomes 0.
  void unload() override;
  // Creates the device shader from the kept bytes (nothing for no bytes or
  // without a graphics device).
  void load() override;

  // The device's handle, 0 while none exists.
  std::uint32_t getHandle() const { return m_handle; }
  const std::vector<std::uint8_t>& getBytes() const { return m_bytes; }

 private:
  struct EmptyTag {};
  cShader(const std::string& name, EmptyTag) : cResource(name) {}

  std::uint32_t m_handle = 0;
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace Engine
