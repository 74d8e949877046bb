#include <gtest/gtest.h>

#include <memory>

#include "FakeClock.h"
#include "Fakes.h"
#include "logic/cTimer.h"

namespace {

using Engine::cTimer;

TEST(Timer, SlowFrameIsCappedAtMinFpsAndGrantsDrawing) {
  test::FakeClock clock;
  cTimer timer;
  timer.tick();
  timer.takeDrawPermission();
  clock.advance(500);
  timer.tick();
  EXPECT_FLOAT_EQ(timer.getRealDelta(), 1.0f / 15.0f);
  EXPECT_FLOAT_EQ(timer.getDelta(), timer.getDelta2());
  EXPECT_TRUE(timer.takeDrawPermission());
  EXPECT_FALSE(timer.takeDrawPermission());
}

TEST(Timer, PacesToMaxFpsBySleepingTheRestOfTheFrame) {
  test::FakeClock clock;
  cTimer timer;
  timer.tick();
  const std::size_t before = clock.sleeps().size();
  clock.advance(1);  // one millisecond of work
  timer.tick();
  ASSERT_EQ(clock.sleeps().size(), before + 1);
  // 5 ms frame at 200 fps, 1 ms spent: sleep the remaining 3 or 4 whole ms.
  EXPECT_GE(clock.sleeps().back(), 3u);
  EXPECT_LE(clock.sleeps().back(), 4u);
  EXPECT_NEAR(timer.getRealDelta(), 0.001f + clock.sleeps().back() * 0.001f, 1e-5);
}

TEST(Timer, OverlongWorkYieldsInsteadOfSleeping) {
  test::FakeClock clock;
  cTimer timer;
  pf::setSleeper([&](std::uint32_t ms) { FAIL() << "slept " << ms; });
  // Make the frame's work (between clock readings within tick) exceed 5 ms:
  // the first reading of the tick sees the work done since the last tick.
  clock.advance(10);
  timer.tick();
  EXPECT_GE(clock.yields(), 1);
}

TEST(Timer, TwoTicksInOneMillisecondNeverReportZero) {
  test::FakeClock clock;
  pf::setSleeper([](std::uint32_t) {});  // time stands still
  cTimer timer;
  timer.tick();
  timer.tick();
  EXPECT_FLOAT_EQ(timer.getRealDelta(), 0.000001f);
  EXPECT_GT(timer.getDelta(), 0.0f);
}

TEST(Timer, ResetZeroesThisFrameAndTheNext) {
  test::FakeClock clock;
  cTimer timer;
  timer.tick();
  clock.advance(20);
  timer.reset();
  EXPECT_EQ(timer.getDelta(), 0.0f);
  clock.advance(20);
  timer.tick();
  EXPECT_EQ(timer.getDelta(), 0.0f);
  EXPECT_EQ(timer.getRealDelta(), 0.0f);
  clock.advance(20);
  timer.tick();
  EXPECT_GT(timer.getDelta(), 0.0f);
}

TEST(Timer, ClockGoingBackwardsCountsOneMillisecond) {
  test::FakeClock clock;
  pf::setSleeper([](std::uint32_t) {});
  cTimer timer;
  const float before = timer.getTotalTime();
  clock.advance(-5000);
  timer.tick();
  EXPECT_NEAR(timer.getTotalTime() - before, 0.001f, 1e-6);
}

TEST(Timer, FramesPerSecondStayZeroUntilATenthOfASecond) {
  test::FakeClock clock;
  cTimer timer;
  float total = 0;
  while ((total = timer.getTotalTime()) <= 0.1f) {
    EXPECT_EQ(timer.getFps(), 0.0f) << "at " << total;
    timer.tick();
  }
  timer.tick();
  EXPECT_GT(timer.getFps(), 0.0f);
}

TEST(Timer, TimeScaleAppliesFromTheNextTick) {
  test::FakeClock clock;
  cTimer timer;
  timer.tick();
  timer.setTimeScale(2.0f);
  clock.advance(10);
  timer.tick();
  EXPECT_FLOAT_EQ(timer.getDelta(), 2.0f * timer.getRealDelta());
}

TEST(Timer, StaysExactAfterTwoDaysOfRunning) {
  test::FakeClock clock;
  cTimer timer;
  // 48 hours in one-minute frames (each reported as a slow frame)...
  constexpr std::int64_t kMinute = 60'000;
  for (int i = 0; i < 48 * 60; ++i) {
    clock.advance(kMinute);
    timer.tick();
  }
  EXPECT_FLOAT_EQ(timer.getRealDelta(), 1.0f / 15.0f);
  // ...then ordinary frames: no work, paced by sleeping to 5 ms each.
  for (int i = 0; i < 50; ++i) {
    timer.tick();
    EXPECT_EQ(timer.getRealDelta(), 0.005f) << "frame " << i;
    EXPECT_EQ(timer.getDelta(), 0.005f) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(timer.getFps(), 200.0f);
  EXPECT_NEAR(timer.getTotalTime(), 48.0 * 3600.0 + 0.25, 0.02);
}

struct RateRow {
  const wchar_t* minFps;
  const wchar_t* maxFps;
  float expectMin, expectMax, expectDrawRate;
};

class TimerRates : public ::testing::TestWithParam<RateRow> {};

TEST_P(TimerRates, ReadFromConstantsWithDefaults) {
  const RateRow& row = GetParam();
  auto constants = std::make_unique<test::TableConstants>();
  if (row.minFps) constants->values["Time/MinFps"] = row.minFps;
  if (row.maxFps) constants->values["Time/MaxFps"] = row.maxFps;
  test::FakeClock clock;
  cTimer timer;
  EXPECT_FLOAT_EQ(timer.getMinFps(), row.expectMin);
  EXPECT_FLOAT_EQ(timer.getMaxFps(), row.expectMax);
  EXPECT_FLOAT_EQ(timer.getDrawRate(), row.expectDrawRate);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TimerRates,
    ::testing::Values(RateRow{nullptr, nullptr, 15, 200, 200},  // defaults
                      RateRow{L"30", L"300", 30, 300, 200},     // drawing capped at 200
                      RateRow{L"15", L"60", 15, 60, 60},
                      RateRow{L"0", L"-1", 15, 200, 200},  // unusable rates keep defaults
                      // Rates frames cannot keep: none would wait, or time would stand still.
                      RateRow{L"99999999999", L"99999999999", 15, 200, 200},
                      RateRow{L"100", L"60", 15, 60, 60}, RateRow{L"15", L"10", 10, 10, 10}));

TEST(Timer, MaxFps300PacesFramesAt300) {
  auto constants = std::make_unique<test::TableConstants>();
  constants->values["Time/MaxFps"] = L"300";
  test::FakeClock clock;
  cTimer timer;
  int ticks = 0;
  const std::int64_t start = clock.now();
  while (clock.now() - start < 1000) {
    timer.tick();
    ++ticks;
  }
  // 1/300 s frames in whole milliseconds: 3 ms each, so a little above 300.
  EXPECT_GE(ticks, 300);
  EXPECT_LE(ticks, 340);
}

TEST(Timer, DrawPermissionComesAboutTwoHundredTimesASecondAtMaxFps300) {
  auto constants = std::make_unique<test::TableConstants>();
  constants->values["Time/MaxFps"] = L"300";
  test::FakeClock clock;
  cTimer timer;
  int draws = 0;
  const std::int64_t start = clock.now();
  while (clock.now() - start < 2000) {
    timer.tick();
    if (timer.takeDrawPermission()) ++draws;
  }
  EXPECT_NEAR(draws / 2.0, 200.0, 25.0);
}

}  // namespace

// A clock to the 100 ns and a sleeper that wakes a little late, as a real one
// does: frames come at MaxFps on average, not at the rate of whole-millisecond
// sleeps (16 ms frames, 62.5 a second, for 60), and with a millisecond clock
// and sleeper (the tests' and the game driver's) every frame stays 16 ms.
TEST(Timer, SixtyFramesASecondAtMaxFps60) {
  auto constants = std::make_unique<test::TableConstants>();
  constants->values["Time/MaxFps"] = L"60";
  struct Row {
    std::uint64_t lateUs;  // how far past its time each sleep wakes
    int workUs;            // work in each frame
  } rows[] = {{0, 0}, {80, 0}, {80, 2500}, {900, 4000}};
  for (const Row& row : rows) {
    std::int64_t now = 0;  // 100 ns ticks
    pf::setFineTiming([&] { return now; },
                      [&](std::uint64_t us) { now += std::int64_t(us + row.lateUs) * 10; });
    cTimer timer;
    int ticks = 0;
    while (now < 10 * 10000000LL) {
      now += std::int64_t(row.workUs) * 10;
      timer.tick();
      ++ticks;
    }
    EXPECT_NEAR(ticks, 600, 1) << row.lateUs << " us late, " << row.workUs << " us of work";
  }
  pf::setFineTiming({}, {});

  test::FakeClock clock;
  cTimer timer;
  timer.tick();
  for (int i = 0; i < 5; ++i) {
    timer.tick();
    EXPECT_EQ(clock.sleeps().back(), 16u);
    EXPECT_FLOAT_EQ(timer.getRealDelta(), 0.016f);
  }
}
