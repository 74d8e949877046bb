// Vertex shader files of any bytes: the shader keeps them whole and the
// recording device makes a shader of any that are not empty, again after an
// unload.
#include <cstddef>
#include <cstdint>

#include "Engine/cShader.h"
#include "Engine/iEngine.h"
#include "FuzzSupport.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfWindow.h"
#include "graphics/cGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Engine::cGraphics* graphics = [] {
    pf::selectBackend(pf::Backend::Headless);
    EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
    return new Engine::cGraphics(&record);
  }();
  // The headless device records every call: the previous input's calls go,
  // or one process would hold millions of them.
  if (auto* device = dynamic_cast<pf::gfx::RecordingDevice*>(graphics->getDevice()))
    device->clearCalls();
  Engine::cShader shader("fuzz.vsh", data, size);
  if (shader.getBytes().size() != size) __builtin_trap();
  if ((shader.getHandle() != 0) != (size != 0)) __builtin_trap();
  shader.unload();
  shader.load();
  shader.unload();
  return 0;
}
