// The tournament countdown on the injected wall clock: the split into days,
// hours, minutes and seconds, a reading after time passed (also across the
// 2^32 ms mark and 60 days after the start, which a 32-bit stamp gets
// wrong), and the restart from the tournament manager's time once run out.
#include <gtest/gtest.h>

#include <cstdint>

#include "Menus/selection/TournamentSelectorLink.h"
#include "Menus/selection/cTournamentCountdown.h"
#include "Platform/pfSystem.h"

namespace {

class TournamentCountdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setClock([this] { return m_now; });
  }
  void TearDown() override {
    pf::setClock(nullptr);
    tournamentSelectorLink() = TournamentSelectorLink();
  }
  std::int64_t m_now = 1'773'144'000'000;  // 2026-03-10 12:00 UTC
};

TEST_F(TournamentCountdownTest, SplitsTheTimeLeftByTheClock) {
  struct Case {
    std::int64_t startMs;
    float seconds;
    std::int64_t laterMs;
    int days, hours, minutes, secs;
  };
  const std::int64_t wrap = std::int64_t(1) << 32;
  const Case cases[] = {
      {m_now, 90061.0f, 0, 1, 1, 1, 1},
      {m_now, 59.9f, 0, 0, 0, 0, 59},  // the fraction is cut off
      {m_now, 3600.0f, 1500, 0, 0, 59, 58},
      {wrap - 500, 3600.0f, 1500, 0, 0, 59, 58},  // across the 2^32 ms mark
      // 60 days in: 10 of 70 days are left (a 32-bit difference would wrap).
      {m_now, 70.0f * 86400.0f + 30.5f, 60ll * 86400 * 1000, 10, 0, 0, 30},
      {m_now, 100.0f, 200'000, 0, 0, 0, 0},  // run out: zeros, never negative
      {m_now, -5.0f, 0, 0, 0, 0, 0},
      {m_now, 123.0f * 86400.0f, 0, 123, 0, 0, 0},
  };
  for (const Case& c : cases) {
    m_now = c.startMs;
    cTournamentCountdown countdown;
    countdown.start(c.seconds);
    m_now += c.laterMs;
    cTournamentCountdown::TimeLeft left;
    countdown.getTimeLeft(left);
    EXPECT_EQ(left.days, c.days) << c.seconds << " after " << c.laterMs;
    EXPECT_EQ(left.hours, c.hours) << c.seconds << " after " << c.laterMs;
    EXPECT_EQ(left.minutes, c.minutes) << c.seconds << " after " << c.laterMs;
    EXPECT_EQ(left.seconds, c.secs) << c.seconds << " after " << c.laterMs;
  }
}

TEST_F(TournamentCountdownTest, RestartsFromTheManagersTimeOnceRunOut) {
  float managerSeconds = 0.0f;
  tournamentSelectorLink().getSecondsToFinish = [&] { return managerSeconds; };
  cTournamentCountdown countdown;
  countdown.start(10.0f);
  EXPECT_TRUE(countdown.update(123.0f)) << "time left, whatever dt";
  m_now += 11'000;
  cTournamentCountdown::TimeLeft left;
  countdown.getTimeLeft(left);
  EXPECT_FALSE(countdown.update(0.0f));
  // The manager has no new period yet: zeros and another restart.
  countdown.getTimeLeft(left);
  EXPECT_EQ(left.seconds, 0);
  EXPECT_FALSE(countdown.update(0.0f));
  managerSeconds = 7200.0f;
  EXPECT_FALSE(countdown.update(0.0f));  // picks the new period up
  EXPECT_TRUE(countdown.update(0.0f));
  countdown.getTimeLeft(left);
  EXPECT_EQ(left.hours, 2);
  // A negative start restarts at once.
  countdown.start(-1.0f);
  EXPECT_FALSE(countdown.update(0.0f));
  EXPECT_TRUE(countdown.update(0.0f));
}

}  // namespace
