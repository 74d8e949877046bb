// The towers' stream in the mid-mission save: standing and dead towers, a
// control tower with its interceptors, restored and saved again to the same
// bytes; damaged streams are refused by the check before anything is read.
#include <vector>

#include "Battle/cSaveBuffer.h"
#include "Battle/cSaveReader.h"
#include "Battle/towers/cGun.h"
#include "TowersFixture.h"

namespace towerstest {
namespace {

class TowerSaveTest : public TowersFixture {
 protected:
  void SetUp() override {
    TowersFixture::SetUp();
    startTowers();
    unlockAll();
    startInterceptors();
  }
  // The health of each of the tower's interceptors, in their filed order.
  std::vector<float> planes(cTowerBase* tower) const {
    std::vector<float> out;
    for (const auto& entry : m_interceptors->collectTowerInterceptors(tower->getTargetId()))
      out.push_back(entry.second->getHealth());
    return out;
  }
  std::vector<std::uint8_t> saved() {
    cSaveBuffer buffer;
    m_towers->save(&buffer);
    return buffer.bytes();
  }
  // A battle with a damaged upgraded gun tower, a control tower with two
  // interceptors (one worn), a rocket tower on level 2 and a dead gun tower.
  void populate() {
    cTowerBase* gun = build(0, cell(3, 3));
    gun->fillExperience();
    m_towers->upgradeTower(gun, true);
    gun->setHealth(123.5f);
    gun->addExperience(42.0f);
    cTowerBase* radar = build(1, cell(6, 3));
    radar->setLevel(1);
    m_interceptors->collectTowerInterceptors(radar->getTargetId())
        .begin()
        ->second->setHealth(37.0f);
    cTowerBase* rocket = build(2, cell(9, 3));
    rocket->setLevel(2);
    rocket->getHeroProperties().setBranch(0, 1);
    cTowerBase* dead = build(0, cell(12, 3));
    dead->takeDamage(1000.0f, dead->getPosition(), 0);
    m_towers->update(0.0f);
  }
};

TEST_F(TowerSaveTest, RestoresAndSavesTheSameBytes) {
  populate();
  const std::vector<std::uint8_t> first = saved();
  cSaveReader reader(first.data(), first.size());
  ASSERT_TRUE(cTowersManager::check(reader));
  EXPECT_EQ(reader.remaining(), 0u);

  m_towers->clear();
  ASSERT_TRUE(m_interceptors->getInterceptors().empty());
  cSaveBuffer in(first);
  m_towers->restore(&in);
  ASSERT_EQ(m_towers->getTowers().size(), 3u);
  ASSERT_EQ(m_towers->getDeadTowers().size(), 1u);
  cTowerBase* gun = m_towers->getTowers().front();
  EXPECT_EQ(gun->getLevel(), 1u);
  EXPECT_FLOAT_EQ(gun->getHealth(), 123.5f);
  EXPECT_EQ(gun->getPosition(), cell(3, 3));
  // The control tower has exactly the interceptors of its record.
  cTowerBase* radar = *std::next(m_towers->getTowers().begin());
  EXPECT_EQ(planes(radar), (std::vector<float>{37.0f, 150.0f}));
  EXPECT_EQ(saved(), first);
}

struct DamageRow {
  const char* name;
  std::size_t offset;  // byte changed in the stream
  std::int32_t value;  // written as int32 there
};

class TowerSaveCheckTest : public TowerSaveTest, public ::testing::WithParamInterface<DamageRow> {};

TEST_P(TowerSaveCheckTest, RefusesADamagedStream) {
  const DamageRow row = GetParam();
  cTowerBase* radar = build(1, cell(6, 3));
  ASSERT_NE(radar, nullptr);
  std::vector<std::uint8_t> bytes = saved();
  // Layout: count(4) type(4) record length(4) text(n) depth(4) tower(31) planes(4) ...
  std::int32_t length = 0;
  std::memcpy(&length, bytes.data() + 8, 4);
  const std::size_t depthAt = 12 + std::size_t(length);
  const std::size_t planesAt = depthAt + 4 + 31;
  const std::size_t at = row.offset == 1 ? depthAt : row.offset == 2 ? planesAt : row.offset;
  std::memcpy(bytes.data() + at, &row.value, 4);
  cSaveReader reader(bytes.data(), bytes.size());
  EXPECT_FALSE(cTowersManager::check(reader) && reader.remaining() == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, TowerSaveCheckTest,
    ::testing::Values(DamageRow{"TypeOutOfRange", 4, 9},
                      DamageRow{"DepthBeyondTheTree", 1, 5},
                      DamageRow{"CountBeyondTheBytes", 0, 3},
                      DamageRow{"HugeRecord", 8, 1 << 30},
                      DamageRow{"TooManyInterceptors", 2, 100000},
                      DamageRow{"InterceptorsBeyondTheBytes", 2, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Without an interceptors manager to read them back a record that lists
// interceptors is refused, never half read.
TEST_F(TowerSaveTest, InterceptorRecordsWithoutAnInterceptorsManagerAreRefused) {
  populate();
  const std::vector<std::uint8_t> bytes = saved();
  delete m_interceptors;
  m_interceptors = nullptr;
  cSaveReader reader(bytes.data(), bytes.size());
  EXPECT_FALSE(cTowersManager::check(reader));
}

}  // namespace
}  // namespace towerstest
