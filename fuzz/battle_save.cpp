// The mid-mission save reader on a save file of any bytes, through the file
// manager as the game reads it. The first input byte chooses whether the
// rest is taken as the whole file or as header and streams whose check sum
// is added here, so the streams' own checks are reached too. The streams are
// the battle's state and wave, the real world stream (wave countdown, base
// health) and hero-slot records. Whatever the bytes, the reader either
// refuses the file (and deletes it) or restores values within their ranges.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Battle/BattleSave.h"
#include "Battle/cMissionManager.h"
#include "Battle/cSaveReader.h"
#include "Battle/cWorld.h"
#include "Battle/iWaveSpawner.h"
#include "Engine/cProfile.h"
#include "FuzzSupport.h"
#include "Progress/cGameState.h"
#include "Progress/cHeroTowerProperties.h"
#include "Progress/iSerializable.h"
#include "config/cConstants.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace {

class Spawner : public iWaveSpawner {
 public:
  bool findUnitType(const std::string&, int& type, int& kind) override {
    type = 0;
    kind = 0;
    return true;
  }
  int getUnitKind(int) override { return 0; }
  const std::vector<cPath*>& getPaths() override { return m_none; }
  sResult spawn(const sRequest&) override { return {true, 0}; }
  std::vector<cPath*> m_none;
};

bool checkHero(cSaveReader& r) {
  std::string text;
  return r.readString(text, cHeroTowerProperties::kMaxRecordText);
}

// The battle's state and wave around the world's stream.
class Battle : public iSerializable {
 public:
  explicit Battle(cWorld* world) : m_world(world) {}
  void save(Engine::iFile*) override {}
  void restore(Engine::iFile* f) override {
    std::int32_t state = 0, wave = 0;
    f->read(&state, 4);
    f->read(&wave, 4);
    m_world->startWave(wave);
    m_world->restore(f);
  }
  bool check(cSaveReader& r) const {
    std::int32_t v = 0;
    return r.readIntIn(v, 0, 9) &&
           r.readIntIn(v, 0, static_cast<std::int32_t>(m_world->getWaveCount()) - 1) &&
           cWorld::check(r);
  }
  cWorld* m_world;
};

class Slots : public iSerializable {
 public:
  void save(Engine::iFile*) override {}
  void restore(Engine::iFile* f) override {
    std::int32_t count = 0;
    f->read(&count, 4);
    slots.assign(static_cast<std::size_t>(count), cHeroTowerProperties());
    for (auto& s : slots) s.restore(f);
  }
  static bool check(cSaveReader& r) {
    std::int32_t count = 0;
    if (!r.readIntIn(count, 0, 16)) return false;
    for (int i = 0; i < count; ++i)
      if (!checkHero(r)) return false;
    return true;
  }
  std::vector<cHeroTowerProperties> slots;
};

struct Game {
  Game() {
    std::string waves;
    for (int i = 0; i < 5; ++i) waves += "<wave><enemies><g enemy_id=\"a\"/></enemies></wave>";
    fuzz::writeFile(fuzz::root() / "data" / "game" / "worlds.xml",
                    "<c><cell cell_size=\"40\"/><worlds><w world_number=\"3\" path=\"game/w.xml\"/>"
                    "</worlds></c>");
    fuzz::writeFile(fuzz::root() / "data" / "game" / "w.xml",
                    "<w><m lives=\"10\"><waves>" + waves + "</waves></m></w>");
    files = new Engine::cFileManager(fuzz::root().wstring(), "pack");
    constants = new Engine::cConstants("sys/constants.xml");
    resources = new Engine::cResourceManager();
    state = new cGameState();
    profile = new Engine::cProfile("fuzz");
    spawner = new Spawner();
    world = new cWorld();
    world->loadWorld(0);
    world->loadMission(0);
  }
  Engine::cFileManager* files;
  Engine::cConstants* constants;
  Engine::cResourceManager* resources;
  cGameState* state;
  Engine::cProfile* profile;
  Spawner* spawner;
  cWorld* world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Game game;
  if (size == 0) return 0;
  std::vector<std::uint8_t> file(data + 1, data + size);
  if (data[0] & 1) {
    const std::uint32_t sum =
        battleSaveChecksum(getBattleSaveProfileId(), file.data(), file.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&sum);
    file.insert(file.end(), bytes, bytes + 4);
  }
  std::string path;
  getBattleSavePath(path);
  {
    std::unique_ptr<Engine::iFile> out(game.files->openWrite(path, true));
    if (!file.empty()) out->write(file.data(), static_cast<std::uint32_t>(file.size()));
  }
  Battle battle(game.world);
  Slots slots;
  const std::vector<sBattleSaveSection> sections = {
      {&battle, [&battle](cSaveReader& r) { return battle.check(r); }}, {&slots, Slots::check}};
  if (readBattleSave(3, 0, sections)) {
    const int countdown = game.world->getWaveCountdown();
    const float health = game.world->getMissionManager()->getBox().getHealth();
    if (countdown < -1 || countdown > 2 || !(health >= 0.0f && health <= 1.0f) ||
        game.world->getCurrentWaveIndex() >= game.world->getWaveCount() || slots.slots.size() > 16)
      __builtin_trap();
    deleteBattleSave();
  } else if (hasBattleSave()) {
    __builtin_trap();  // a refused save must be gone
  }
  return 0;
}
