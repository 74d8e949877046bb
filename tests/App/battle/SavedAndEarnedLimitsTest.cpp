// The battle against numbers it was never meant to see: a player at the star
// limit winning a mission, a stored per-mission count below 0, and a
// mid-mission save whose check sum is right but whose values no battle can
// reach (edited by hand, the check sum recomputed).
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "App/AppHooks.h"
#include "Battle/BattleSave.h"
#include "BattleInPlay.h"
#include "Engine/iFileManager.h"
#include "Progress/GameStateKey.h"

namespace {

class SavedAndEarnedLimits : public BattleInPlay {
 protected:
  // Runs the battle headless until it leaves play (won or lost).
  bool playOut(float limitSeconds) {
    const float dt = 0.25f;
    for (float t = 0.0f; t < limitSeconds; t += dt) {
      if (game()->getState() != cGame::kPlaying && game()->getState() != cGame::kWaveFinished)
        return true;
      if (state()->m_paused) game()->setPause(false);
      App::onUpdate(dt);
    }
    return false;
  }

  // The save as the game reads it (descrambled), or empty.
  static std::vector<std::uint8_t> saveBytes() {
    std::string path;
    getBattleSavePath(path);
    std::unique_ptr<Engine::iFile> file(Engine::iFileManager::getInstance()->openRead(path));
    if (!file) return {};
    std::vector<std::uint8_t> bytes(file->getSize());
    file->read(bytes.data(), std::uint32_t(bytes.size()));
    return bytes;
  }
  static void putInt(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
  }
  static std::int32_t getInt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::int32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
  }
  // Puts a new check sum at the end, as the game computes it.
  static void reseal(std::vector<std::uint8_t>& bytes) {
    const std::uint32_t sum =
        battleSaveChecksum(getBattleSaveProfileId(), bytes.data(), bytes.size() - 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &sum, 4);
  }
};

TEST_F(SavedAndEarnedLimits, AWinAtTheStarLimitStaysAtTheLimit) {
  test::GameDriver::setDrawing(false);
  cWorld* world = game()->getWorld();
  const int number = world->getWorldNumber();
  state()->setStars(INT_MAX - 1);
  // An edited profile: this mission "paid" fewer than no stars so far.
  const char* paidKey = formatGameStateKey2(GameStateKeys::kWorldMissionStars, number, 0);
  state()->setIntValue(paidKey, INT_MIN);
  state()->m_lives = 100000;
  ASSERT_TRUE(game()->beginWave(int(world->getWaveCount()) - 1));
  ASSERT_TRUE(playOut(3600.0f));
  ASSERT_EQ(game()->getState(), cGame::kCollectionWithManagement) << "won";
  EXPECT_GT(game()->getStarsEarned(), 0);
  EXPECT_LE(game()->getStarsEarned(), world->getMoneyFinishTotal());
  EXPECT_EQ(state()->getStars(), INT_MAX) << "never wrapped to 0";
  EXPECT_EQ(state()->getIntValue(paidKey, 0), game()->getStarsEarned());
  test::GameDriver::setDrawing(true);
}

TEST_F(SavedAndEarnedLimits, ASaveWithValuesNoBattleReachesIsRefused) {
  test::GameDriver::setDrawing(false);
  cWorld* world = game()->getWorld();
  const int number = world->getWorldNumber();
  const std::int32_t waves = std::int32_t(world->getWaveCount());
  state()->setMoney(345);
  state()->m_lives = 7;
  state()->m_skipNextBattleSave = false;
  ASSERT_TRUE(game()->writeSave());
  const std::vector<std::uint8_t> saved = saveBytes();
  ASSERT_GT(saved.size(), 64u);
  // Header (8 bytes), the battle's record: state, wave, wave countdown, base
  // health, two empty tower lists and four effects (40 bytes), then the
  // statistics: money, money spent, lives, enemies destroyed.
  constexpr std::size_t kWave = 12, kMoney = 48, kLives = 56, kDestroyed = 60;
  ASSERT_EQ(getInt(saved, kMoney), 345);
  ASSERT_EQ(getInt(saved, kLives), 7);
  auto accepted = [&](const std::vector<std::uint8_t>& bytes) {
    return checkBattleSave(bytes.data(), bytes.size(), number, 0, game()->saveSections());
  };
  EXPECT_TRUE(accepted(saved));

  struct Edit {
    const char* what;
    std::size_t at;
    std::int32_t value;
    bool accepted;
  };
  const Edit edits[] = {
      {"last wave", kWave, waves - 1, true},
      {"wave past the last", kWave, waves, false},
      {"wave far past the last", kWave, INT32_MAX, false},
      {"negative wave", kWave, -1, false},
      {"negative money", kMoney, -1, false},
      {"money at the limit", kMoney, INT32_MAX, true},
      {"negative lives", kLives, -5, false},
      {"lives bought in the bank", kLives, 500, true},
      {"negative enemies destroyed", kDestroyed, INT32_MIN, false},
  };
  for (const Edit& edit : edits) {
    std::vector<std::uint8_t> bytes = saved;
    putInt(bytes, edit.at, edit.value);
    reseal(bytes);
    EXPECT_EQ(accepted(bytes), edit.accepted) << edit.what;
  }

  // Through the game: the edited save on disk is refused like a damaged one,
  // deleted, and the mission starts afresh.
  std::vector<std::uint8_t> bytes = saved;
  putInt(bytes, kMoney, -1000);
  reseal(bytes);
  {
    std::string path;
    getBattleSavePath(path);
    std::unique_ptr<Engine::iFile> out(Engine::iFileManager::getInstance()->openWrite(path, true));
    out->write(bytes.data(), std::uint32_t(bytes.size()));
  }
  state()->m_skipNextBattleSave = true;  // the fresh start writes no new save
  ASSERT_TRUE(game()->startMission(0));
  EXPECT_FALSE(hasBattleSave());
  EXPECT_TRUE(m_game->logContains("battle save"));
  EXPECT_EQ(state()->m_currentWave, 0);
  EXPECT_EQ(state()->getMoney(), world->getMoneyStart());
  test::GameDriver::setDrawing(true);
}

}  // namespace
