// The game state on a stored profile of any bytes, and a hero tower's save
// record of any bytes. The input gives the profile's values file, then the
// save record. Loading must end in a usable state (no currency below 0, the
// deck and collection no larger than the texts stored) and save again; a
// save record is read within its own bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/cProfile.h"
#include "FuzzSupport.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace {

const char* const kProfileList =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" CurrentUser=\"user\""
    " NowPlaying=\"0\" >\n<Profile Name=\"user\" ID=\"1\" />\n</Profiles>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::fs::path folder = fuzz::root() / "xdg" / "Fuzz" / "profiles";
  fuzz::clearFolder(folder);
  const std::vector<std::string> parts = fuzz::split(data, size, 2);
  fuzz::writeFile(folder / "profiles.xml", kProfileList);
  fuzz::writeFile(folder / "00000001.xml", parts[0]);
  {
    Engine::cFileManager files(fuzz::root().wstring(), "pack");
    Engine::cConstants constants("sys/constants.xml");
    Engine::cResourceManager resources;
    auto* state = new cGameState();
    state->loadGame();
    const std::size_t texts = Engine::cProfile::countValues<std::string>();
    if (state->getStars() < 0 || state->getCoins() < 0 || state->getDeck().size() > texts ||
        state->getCollectionSize() > texts || state->getComplexity() < 0 ||
        state->getComplexity() > 1)
      __builtin_trap();
    state->saveGame();
    delete state;
    delete Engine::cProfile::getInstance();
    unloadTowersHierarchy();
    clearWorldsTable();
  }
  Engine::cProfile::clearAllValues();

  if (parts.size() > 1) {
    fuzz::MemoryFile file(reinterpret_cast<const std::uint8_t*>(parts[1].data()), parts[1].size());
    cHeroTowerProperties record;
    record.restoreChecked(&file);
    cHeroTowerProperties back;
    back.fromString(record.toString().c_str());
  }
  return 0;
}
