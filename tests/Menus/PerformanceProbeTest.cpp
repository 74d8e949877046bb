// The performance probe of the main menu on its own, on an injected clock:
// the time between draws 15 and 17 gives the level, and a clock that did not
// move (no time to divide by) counts as the fastest device.
#include <gtest/gtest.h>

#include <cstdint>

#include "Gfx/particles/ParticleHooks.h"
#include "Menus/PerformanceLevel.h"
#include "Menus/cMainMenu.h"
#include "Platform/pfSystem.h"

namespace {

struct ProbeCase {
  std::int64_t millisecondsBetween;  // from draw 15 to draw 17
  int level;
};

class MenuProbeTiming : public ::testing::TestWithParam<ProbeCase> {
 protected:
  void TearDown() override {
    pf::setClock(nullptr);
    resetParticleHooks();
  }
};

TEST_P(MenuProbeTiming, GivesTheLevelOfTheRate) {
  std::int64_t now = 5000;
  pf::setClock([&] { return now; });
  cMainMenu menu;
  for (int draw = 0; draw <= 15; ++draw) menu.draw();
  now += GetParam().millisecondsBetween;
  menu.draw();  // 16
  menu.draw();  // 17: measures
  EXPECT_EQ(getPerformanceLevel(), GetParam().level) << GetParam().millisecondsBetween;
  EXPECT_LT(menu.getProbeFrame(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, MenuProbeTiming,
                         ::testing::Values(ProbeCase{125, PERFOMANCE_NORMAL},
                                           ProbeCase{80, PERFOMANCE_MAX},
                                           ProbeCase{126, PERFOMANCE_LOW},
                                           ProbeCase{0, PERFOMANCE_MAX}));

}  // namespace
