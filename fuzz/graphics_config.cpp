// The graphics service's configuration from any bytes: the input gives the
// constants document and the settings document (in that order), and the
// service starts over them on the recording device, then shuts down.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/cError.h"
#include "Engine/iEngine.h"
#include "FuzzSupport.h"
#include "Platform/pfWindow.h"
#include "config/cConstants.h"
#include "config/cSettings.h"
#include "file/cFileManager.h"
#include "graphics/cGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool headless = [] {
    pf::selectBackend(pf::Backend::Headless);
    return true;
  }();
  (void)headless;
  // The file manager reads its own constants (fixed, so the user folder stays
  // in the scratch folder); the service reads these two. Settings saved by a
  // previous run would outrank the data folder, so the user folder is emptied.
  fuzz::clearFolder(fuzz::root() / "xdg" / "Fuzz");
  const std::vector<std::string> parts = fuzz::split(data, size, 2);
  fuzz::writeFile(fuzz::root() / "data" / "sys" / "fuzz_constants.xml", parts[0]);
  fuzz::writeFile(fuzz::root() / "data" / "sys" / "fuzz_settings.xml",
                  parts.size() > 1 ? parts[1] : std::string());

  Engine::cFileManager files(fuzz::root().wstring(), "pack");
  Engine::cConstants constants("sys/fuzz_constants.xml");
  Engine::cSettings settings("sys/fuzz_settings.xml");
  EngineStartupRecord record("", nullptr, nullptr, nullptr, nullptr, nullptr);
  try {
    Engine::cGraphics graphics(&record);
    if (graphics.beginFrame()) {
      // Each light configuration read, and one past the last.
      for (unsigned i = 0; i <= graphics.getLightConfigs().size(); ++i) {
        graphics.setMeshLighting(i, true);
        graphics.restoreAfterMesh();
      }
      graphics.endFrame();
    }
    graphics.present();
  } catch (const Engine::cError&) {
    // The service refuses to start with a thrown text.
  }
  return 0;
}
