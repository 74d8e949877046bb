// The chest roulette in the running game: a chest's prizes on distinct
// sectors, a spin paid by exactly one chest, prizes won once, a seeded spin
// that ends the same way, and a view closed mid-spin that still pays out
// what the arrows stop on.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BankGame.h"
#include "Engine/MathHelpers.h"
#include "Progress/Supplies.h"
#include "Shop/Roulette/cPrize.h"
#include "Shop/Roulette/cRoulette.h"

namespace bankgame {

constexpr int kElite = 9;   // "elite_chest"
constexpr int kRepair = 0;  // "auto_repair"

struct Outcome {
  std::vector<float> angles;
  int stars = 0;
  int repairs = 0;
  int prizesLeft = 0;
  bool operator==(const Outcome&) const = default;
};

int prizesOn(const cRoulette& wheel) {
  int n = 0;
  for (const cRouletteSector* sector : wheel.getSectors()) n += sector->m_prize != nullptr;
  return n;
}

// Seeds the generator, lays out the elite chest and spins it to the end.
Outcome seededSpin(BankGame& play, cRoulette& wheel, int seed) {
  Engine::randomInt(0, 1, seed);
  openRoulette("elite_chest");
  const int stars = play.state().getStars();
  const int repairs = getSupplyCount(kRepair);
  EXPECT_TRUE(wheel.startSpin());
  for (int i = 0; i < 2000 && wheel.isSpinning(); ++i) wheel.update(1.0f / 60.0f);
  Outcome outcome;
  for (const cRouletteArrow* arrow : wheel.getActiveArrows()) outcome.angles.push_back(arrow->m_angle);
  outcome.stars = play.state().getStars() - stars;
  outcome.repairs = getSupplyCount(kRepair) - repairs;
  outcome.prizesLeft = prizesOn(wheel);
  return outcome;
}

TEST(Roulette, ChestPutsEachPrizeOnASectorOfItsOwnAndItsArrowsOnTheWheel) {
  BankGame play;
  cRoulette& wheel = *play.makeRoulette().getRoulette();
  openRoulette("elite_chest");
  EXPECT_TRUE(cRouletteView::getInstance()->isVisible());
  EXPECT_EQ(prizesOn(wheel), 6);
  EXPECT_EQ(wheel.getActiveArrows().size(), 3u);
  EXPECT_EQ(wheel.getSectors().size(), 12u);
  EXPECT_FLOAT_EQ(wheel.getSectors()[0]->m_angle, 15.0f);
  EXPECT_FLOAT_EQ(wheel.getSectors()[11]->m_angle, 345.0f);
  for (float angle : {370.0f, -350.0f, -0.00001f, 720.0f, 0.0f}) EXPECT_EQ(wheel.sectorAt(angle), 0u) << angle;
  EXPECT_EQ(wheel.sectorAt(-15.0f), 11u);

  openRoulette("newby_chest");
  EXPECT_EQ(prizesOn(wheel), 3);
  EXPECT_EQ(wheel.getActiveArrows().size(), 1u);
  openRoulette("no_such_chest");
  EXPECT_EQ(prizesOn(wheel), 0);
  EXPECT_TRUE(wheel.getActiveArrows().empty());
}

TEST(Roulette, SpinTakesExactlyOneChestAndNeedsOne) {
  BankGame play;
  cRoulette& wheel = *play.makeRoulette().getRoulette();
  openRoulette("elite_chest");
  ASSERT_EQ(getSupplyCount(kElite), 0);
  // The spin button does nothing without a chest: nothing is spent.
  ASSERT_TRUE(play.game->clickWidget("shop_extended/roulette/roulette.xml", "btnrunroulette"));
  play.game->step(1);
  EXPECT_FALSE(wheel.isSpinning());
  EXPECT_EQ(getSupplyCount(kElite), 0);

  addSupplyCount(kElite, 1);
  ASSERT_TRUE(play.game->clickWidget("shop_extended/roulette/roulette.xml", "btnrunroulette"));
  play.game->step(1);
  EXPECT_TRUE(wheel.isSpinning());
  EXPECT_EQ(getSupplyCount(kElite), 0);
  // Clicking again while it spins takes nothing.
  addSupplyCount(kElite, 1);
  ASSERT_TRUE(play.game->clickWidget("shop_extended/roulette/roulette.xml", "btnrunroulette"));
  play.game->step(1);
  EXPECT_EQ(getSupplyCount(kElite), 1);
  // The chest taken was saved with the game at once: a new run has one left.
  play.game->stop();
  BankGame again({}, play.game->userFiles());
  EXPECT_EQ(getSupplyCount(kElite), 1);
}

TEST(Roulette, SeededSpinEndsTheSameWayAndPaysEachPrizeOnce) {
  BankGame play;
  cRoulette& wheel = *play.makeRoulette().getRoulette();
  addSupplyCount(kElite, 3);
  const Outcome first = seededSpin(play, wheel, 4242);
  const Outcome again = seededSpin(play, wheel, 4242);
  EXPECT_EQ(first, again);
  EXPECT_EQ(getSupplyCount(kElite), 1);
  // Whatever was won left the wheel (three arrows win at most three prizes).
  const int won = 6 - first.prizesLeft;
  EXPECT_LE(won, 3);
  EXPECT_LE(first.repairs, won);
  EXPECT_EQ(won > 0, first.stars > 0 || first.repairs > 0);
}

TEST(Roulette, ClosingMidSpinPaysWhatTheArrowsStopOnAndEmptiesTheWheel) {
  BankGame play;
  cRouletteView& view = play.makeRoulette();
  cRoulette& wheel = *view.getRoulette();
  addSupplyCount(kElite, 1);
  Engine::randomInt(0, 1, 77);
  openRoulette("elite_chest");
  // What lies where: stars by their count, a repair as -1.
  std::map<unsigned, int> prizes;
  for (const cRouletteSector* sector : wheel.getSectors()) {
    if (auto* stars = dynamic_cast<cPrizeStars*>(sector->m_prize))
      prizes[sector->m_index] = int(stars->getStarCount());
    else if (sector->m_prize)
      prizes[sector->m_index] = -1;
  }
  const int stars = play.state().getStars();
  const int repairs = getSupplyCount(kRepair);
  ASSERT_TRUE(play.game->clickWidget("shop_extended/roulette/roulette.xml", "btnrunroulette"));
  play.game->step(30);
  ASSERT_TRUE(wheel.isSpinning());
  ASSERT_TRUE(play.game->clickWidget("shop_extended/roulette/roulette.xml", "close"));
  play.game->step(2);
  EXPECT_FALSE(view.isVisible());
  EXPECT_FALSE(wheel.isSpinning());
  EXPECT_EQ(prizesOn(wheel), 0);
  EXPECT_EQ(getSupplyCount(kElite), 0);
  // The three arrows came to rest; each sector they point at paid once.
  std::set<unsigned> hit;
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(wheel.getArrows()[std::size_t(i)]->m_speed, 0.0f);
    hit.insert(wheel.sectorAt(wheel.getArrows()[std::size_t(i)]->m_angle));
  }
  int expectedStars = 0, expectedRepairs = 0;
  for (unsigned index : hit) {
    const auto prize = prizes.find(index);
    if (prize == prizes.end()) continue;
    if (prize->second < 0) ++expectedRepairs;
    else expectedStars += prize->second;
  }
  EXPECT_EQ(play.state().getStars() - stars, expectedStars);
  EXPECT_EQ(getSupplyCount(kRepair) - repairs, expectedRepairs);

  // Reopened, the wheel stays empty until a chest is chosen.
  view.open();
  play.game->step(1);
  EXPECT_EQ(prizesOn(wheel), 0);
}

TEST(Roulette, ArrowSlowsToAStopAndTheSpinEndsOnTheNextUpdate) {
  BankGame play;
  cRoulette& wheel = *play.makeRoulette().getRoulette();
  openRoulette("newby_chest");
  ASSERT_EQ(getSupplyTypeByName("newby_chest"), 6);
  addSupplyCount(6, 1);
  ASSERT_TRUE(wheel.startSpin());
  cRouletteArrow& arrow = *wheel.getActiveArrows()[0];
  arrow.m_clockwise = false;
  arrow.m_speed = 200.0f;
  arrow.m_slowCoof = 100.0f;
  arrow.m_angle = 100.0f;
  wheel.update(0.5f);
  EXPECT_FLOAT_EQ(arrow.m_angle, 0.0f);
  EXPECT_FLOAT_EQ(arrow.m_speed, 150.0f);
  wheel.update(1.5f);
  EXPECT_FLOAT_EQ(arrow.m_speed, 0.0f);
  EXPECT_TRUE(wheel.isSpinning());
  wheel.update(0.016f);
  EXPECT_FALSE(wheel.isSpinning());
}

TEST(Roulette, DamagedWheelLayoutsStayUsable) {
  // No sectors asked for, arrows without speeds or slowing, equal speeds, a
  // chest asking for more arrows than the wheel has and more prizes than it
  // has sectors.
  const std::string wheelLayout =
      "<roulette_dialog><roulette_back size=\"1024,768\" hotspot=\"0,0\"/>"
      "<roulette sectors_count=\"0\">"
      "<image texture=\"shop_extended/roulette/wheel.png\" rect=\"0,0,360,360\" hotspot=\"180,180\""
      " anchor=\"4\"/><arrows>"
      "<a min_arrow_speed=\"300\" max_arrow_speed=\"300\" slow_coof=\"0\">"
      "<image texture=\"shop_extended/roulette/arrow.png\" rect=\"0,0,48,24\" anchor=\"4\"/></a>"
      "</arrows></roulette></roulette_dialog>";
  const std::string chests =
      "<c><chests><elite_chest arrows=\"5\"><a name=\"stars\" star_count=\"3\"/>"
      "<b name=\"rashodka\"/><c name=\"unknown\"/></elite_chest></chests>"
      "<sprites><stars texture=\"icons/star.png\" rect=\"0,0,48,48\"/>"
      "<repair texture=\"icons/repair.png\" rect=\"0,0,48,48\"/></sprites></c>";
  BankGame play({{"shop_extended/roulette/roulette.xml", wheelLayout},
                 {"shop_extended/roulette/chests_and_prizes.xml", chests}});
  cRoulette& wheel = *play.makeRoulette().getRoulette();
  openRoulette("elite_chest");
  ASSERT_EQ(wheel.getSectors().size(), 1u);
  EXPECT_EQ(wheel.getActiveArrows().size(), 1u);
  EXPECT_EQ(prizesOn(wheel), 1);
  addSupplyCount(kElite, 1);
  const int stars = play.state().getStars();
  ASSERT_TRUE(wheel.startSpin());
  EXPECT_FLOAT_EQ(wheel.getActiveArrows()[0]->m_speed, 300.0f);
  for (int i = 0; i < 2000 && wheel.isSpinning(); ++i) wheel.update(1.0f / 60.0f);
  EXPECT_FALSE(wheel.isSpinning());
  // One sector: the arrow always wins the prize on it.
  EXPECT_EQ(play.state().getStars(), stars + 3);
}

}  // namespace bankgame
