// Load-timing counters: the file manager, the file classes, the resource
// manager and the graphics device add milliseconds (system time) and counts
// while they load; `printLoadProfile` writes them to the debug log. The
// counters are plain globals (one thread) and wrap around silently.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

struct LoadProfile {
  std::uint32_t fileManagerTime = 0;
  std::uint32_t openTime = 0;
  std::uint32_t openCount = 0;
  std::uint32_t readTime = 0;
  std::uint32_t readCount = 0;
  std::uint32_t readSize = 0;
  std::uint32_t xmlTime = 0;
  std::uint32_t xmlCount = 0;
  std::uint32_t textureTime = 0;
  std::uint32_t textureCount = 0;
  std::uint32_t mainMenuTime = 0;
  std::uint32_t mapTime = 0;
  std::uint32_t gameLevelTime = 0;
};

// The one record of counters.
LoadProfile& loadProfiler();
void resetLoadProfile();

// Sizes that the resource manager and the view registries report on the last
// lines of the print-out; whoever owns those tables fills these in before
// printing (they stay 0 otherwise).
struct LoadProfileTables {
  int resources = 0;
  int resourceNames = 0;
  int createdResources = 0;
  int updateViews = 0;
  int absoluteViews = 0;
  int updateRemovals = 0;
  int absoluteRemovals = 0;
  int discardedViews = 0;
};
LoadProfileTables& loadProfileTables();
void printLoadProfile();

// Symbolic name of a graphics-device result code ("S_OK" for 0, "Unknown" for
// codes the device layer has not named through `setDeviceErrorName`).
std::string getDirect3DErrorName(std::int32_t code);
void setDeviceErrorName(std::int32_t code, const std::string& name);
// Builds "Direct3D function call failed\n" + call + "\n" + the code's name,
// writes it to the debug log and makes it the shared error text. Throws nothing.
void reportDirect3DError(std::int32_t code, const std::string& call);

}  // namespace Engine
