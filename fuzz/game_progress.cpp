// The game state on a stored profile of any bytes, and a hero tower's save
// record of any bytes. The input gives the profile's values file (read by
// the profile store's own reader), then the save record. Loading must end in
// a usable state: no currency below 0, a known difficulty, no more deck or
// collection entries than record texts stored, and world scores only for
// the worlds there are. A save record is read within its own bytes.
//
// The services and the profile object are made once; each input replaces
// the profile's values, as a profile read from disk does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/cProfile.h"
#include "Engine/cXML.h"
#include "FuzzSupport.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace {

struct Game {
  Game() {
    fuzz::writeFile(fuzz::root() / "data" / "game" / "worlds.xml",
                    "<c><worlds><w world_number=\"1\"/><w world_number=\"4\"/></worlds></c>");
    files = new Engine::cFileManager(fuzz::root().wstring(), "pack");
    constants = new Engine::cConstants("sys/constants.xml");
    resources = new Engine::cResourceManager();
    state = new cGameState();
    state->ensureProfile();
  }
  Engine::cFileManager* files;
  Engine::cConstants* constants;
  Engine::cResourceManager* resources;
  cGameState* state;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game game;
  const std::vector<std::string> parts = fuzz::split(data, size, 2);

  Engine::cProfile::clearAllValues();
  Engine::cXML props(parts[0].data(), parts[0].size());
  Engine::cProfile::readProps(props);
  cGameState& state = *game.state;
  state.loadGame();
  const std::size_t texts = Engine::cProfile::countValues<std::string>();
  if (state.getStars() < 0 || state.getCoins() < 0 || state.getDeck().size() > texts ||
      state.getCollectionSize() > texts || state.getComplexity() < 0 || state.getComplexity() > 1 ||
      state.getWorldScores().size() > static_cast<std::size_t>(getWorldsTableCount()))
    __builtin_trap();

  if (parts.size() > 1) {
    fuzz::MemoryFile file(reinterpret_cast<const std::uint8_t*>(parts[1].data()), parts[1].size());
    cHeroTowerProperties record;
    if (record.restoreChecked(&file)) {
      // What was read writes and reads back unchanged.
      cHeroTowerProperties back;
      back.fromString(record.toString().c_str());
      if (back.toString() != record.toString()) __builtin_trap();
    }
  }
  return 0;
}
