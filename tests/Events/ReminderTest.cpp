// The reminder: a 120-second cycle on the wall clock and its texts from the
// seeded generator.
#include <gtest/gtest.h>

#include "Engine/MathHelpers.h"
#include "Engine/cXML.h"
#include "Events/cReminder.h"
#include "EventsFixture.h"
#include "config/cStringManager.h"

namespace eventstest {

namespace {

// Only three texts are written, for indices 0 to 2, so a draw of 3 has no string to find.
class Reminder : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    writeData("common/messages.xml",
              "<m><starsevent0 string=\"r0\"/><starsevent1 string=\"r1\"/>"
              "<starsevent2 string=\"r2\"/></m>");
  }
  static Engine::cXML config(const char* text) { return Engine::cXML(text, std::strlen(text)); }
};

TEST_F(Reminder, TheCycleEndsEvery120SecondsOnTheWallClockAndOnlyOnceAfterAPause) {
  start();
  Engine::cXML document("<r><event string=\"hello\" stars=\"10\"/></r>", 42);
  cReminder reminder(&document);
  EXPECT_EQ(reminder.getStars(), 10);
  EXPECT_EQ(reminder.getStartupPeriod(), 0) << "missing: 0";
  EXPECT_EQ(reminder.getText(), L"hello");
  reminder.update(0.0f);
  EXPECT_FLOAT_EQ(reminder.getCountdown().getRemaining(), 120.0f);
  // The clock counts milliseconds: 119'000 of them leave 120 - 119 = 1 second. The 5.0f passed
  // next must not count, or the remainder would differ.
  clock() += 119'000;
  reminder.update(5.0f);
  EXPECT_FLOAT_EQ(reminder.getCountdown().getRemaining(), 1.0f);
  clock() += 1'000;
  reminder.update(0.0f);
  EXPECT_FLOAT_EQ(reminder.getCountdown().getRemaining(), 120.0f);
  // A long pause: the overdue cycle ends at once, one cycle only.
  clock() += 3'600'000;
  // An hour holds thirty cycles, yet this single update already leaves a full 120 seconds instead
  // of working them off one by one.
  reminder.update(0.0f);
  EXPECT_FLOAT_EQ(reminder.getCountdown().getRemaining(), 120.0f);
}

TEST_F(Reminder, TextsComeFromTheSeededGeneratorAndAMissingOneIsEmpty) {
  start();
  cReminder reminder(nullptr);
  EXPECT_TRUE(reminder.getText().empty());
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    Engine::seedRandom(seed);
    // Draws the expected index first, then seeds again so that getMessageText meets the same
    // number. The draw is modulo 4 over three texts: 0 to 2 give r0 to r2, and 3 gives the empty
    // string.
    const int n = Engine::nextRandom() % 4;
    Engine::seedRandom(seed);
    const std::wstring text = reminder.getMessageText();
    EXPECT_EQ(text, n == 3 ? L"" : L"r" + std::to_wstring(n)) << seed;
  }
}

}  // namespace
}  // namespace eventstest
