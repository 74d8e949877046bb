// The countdown behind the edit box's cursor: it starts expired, counts only
// while time remains, and a new period waits for the next restart.
#include <gtest/gtest.h>

#include "Gui/panels/cCountDown.h"

namespace {

TEST(CountDownTest, StartsExpiredAndCountsDownFromEachRestart) {
  cCountDown timer(0.5f);
  EXPECT_TRUE(timer.isExpired());
  EXPECT_TRUE(timer.update(0.0f));
  timer.restart();
  struct Step {
    float elapsed;
    bool expired;
    float remaining;
  };
  const Step steps[] = {{0.2f, false, 0.3f},
                        {0.2f, false, 0.1f},
                        {0.2f, true, -0.1f},
                        {0.2f, true, -0.1f}};  // nothing is taken once expired
  for (const auto& s : steps) {
    EXPECT_EQ(timer.update(s.elapsed), s.expired);
    EXPECT_NEAR(timer.getRemaining(), s.remaining, 1e-6f);
  }
  timer.setPeriod(2.0f);
  EXPECT_NEAR(timer.getRemaining(), -0.1f, 1e-6f);
  timer.restart();
  EXPECT_FLOAT_EQ(timer.getRemaining(), 2.0f);
  EXPECT_FALSE(timer.update(1.0f));
}

}  // namespace
