// The busy battle the benchmarks measure (tests/support/game/BusyBattle.h),
// replayed for its fixed number of steps, ends in the same state in every
// build: the fingerprints below are the ones bench_battle_frame's
// BM_BusyBattleReplay prints in its label ("state ..."), and this test runs
// in the sanitizer build and in the optimised one alike. A battle whose
// course hangs on memory addresses, on values never set or on undefined
// behaviour ends elsewhere in one of the two.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Battle/cGame.h"
#include "BusyBattle.h"

namespace {

struct Replay {
  int scale;
  std::uint32_t fingerprint;
};

class BusyBattleFingerprint : public ::testing::TestWithParam<Replay> {};

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", unsigned(value));
  return text;
}

TEST_P(BusyBattleFingerprint, TheReplayEndsInTheSameStateInEveryBuild) {
  const Replay replay = GetParam();
  test::BusyBattle scene(replay.scale);
  ASSERT_TRUE(scene.ready()) << "the battle did not start";
  for (int i = 0; i < test::BusyBattle::kReplaySteps; ++i) {
    scene.step();
    scene.topUp();
  }
  EXPECT_EQ(hex(test::battleFingerprint(scene.game())), hex(replay.fingerprint));
}

INSTANTIATE_TEST_SUITE_P(Scales, BusyBattleFingerprint,
                         ::testing::Values(Replay{1, 0xcf79e792u}, Replay{2, 0x214d68dcu},
                                           Replay{4, 0x75b4f4b7u}),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           return "Scale" + std::to_string(info.param.scale);
                         });

}  // namespace
