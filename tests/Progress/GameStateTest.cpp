// The game state over the real profile store in a temporary user folder:
// what a save writes comes back from disk, a new profile holds exactly its
// defaults, currencies never go negative nor wrap, and a damaged profile
// loads what is sound.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "Progress/Currencies.h"
#include "Progress/GameStateKey.h"
#include "Progress/MissionScore.h"
#include "Progress/Supplies.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"
#include "ProgressFixture.h"

using Engine::cProfile;
using progresstest::ProgressFixture;

namespace {

cHeroTowerProperties record(int type, float experience, int depth, int sublevel, const char* path,
                            unsigned world) {
  cHeroTowerProperties r(type, experience, depth, sublevel);
  r.m_path = path;
  r.m_world = world;
  return r;
}

std::vector<cHeroTowerProperties> collection(cGameState& state) {
  std::vector<cHeroTowerProperties> out;
  for (unsigned i = 0; i < state.getCollectionSize(); ++i)
    out.push_back(*state.getCollectionHeroTower(i));
  return out;
}

// Every name the key table forms (with the arguments 1, 2, 3), in all four maps.
struct NamedValues {
  std::map<std::string, int> ints;
  std::map<std::string, long> longs;
  std::map<std::string, float> floats;
  std::map<std::string, std::string> strings;
};

NamedValues readAllKeys(cGameState& state) {
  NamedValues v;
  for (unsigned k = 0; k < GameStateKeys::kCount; ++k) {
    const std::string name = formatGameStateKey3(k, 1, 2, 3);
    v.ints[name] = state.getIntValue(name.c_str(), INT_MIN);
    v.longs[name] = state.getLongValue(name.c_str(), LONG_MIN);
    v.floats[name] = state.getFloatValue(name.c_str(), -1e30f);
    const char* text = state.getStringValue(name.c_str(), nullptr);
    v.strings[name] = text ? text : "<absent>";
  }
  return v;
}

}  // namespace

// Every field the save carries and every key pattern in all four maps: save,
// a new start that reads the files, and all is as it was, collection order too.
TEST_F(ProgressFixture, SaveAndLoadGiveBackEverything) {
  start();
  cGameState& state = boot();
  state.setStars(12);
  state.setCoins(34);
  state.m_currentWorld = 1;
  state.m_currentMission = 2;
  state.setComplexity(1);
  state.setWorldScore(0, 10);
  state.setWorldScore(2, 30);
  state.setSlotHeroTower(1, record(2, 350.5f, 2, 1, "10", 1));
  state.setSlotHeroTower(3, record(0, 12.25f, 1, 0, "/1", 2));
  const std::vector<cHeroTowerProperties> owned = {
      record(1, 1.5f, 0, 1, "", 1), record(3, 99.0f, 2, 2, "01", 2), record(0, 7.0f, 1, 0, "1", 1)};
  for (unsigned i = 0; i < owned.size(); ++i) state.insertCollectionHeroTower(i, owned[i]);
  for (unsigned k = 0; k < GameStateKeys::kCount; ++k) {
    const std::string name = formatGameStateKey3(k, 1, 2, 3);
    state.setIntValue(name.c_str(), 1000 + static_cast<int>(k));
    state.setLongValue(name.c_str(), 2000 + static_cast<long>(k));
    state.setFloatValue(name.c_str(), static_cast<float>(k) + 0.5f);
    state.setStringValue(name.c_str(), ("text " + std::to_string(k) + " <&\"'>").c_str());
  }
  // A mission state is one the game writes (1000 + k would be mended on load).
  state.setIntValue(formatGameStateKey3(GameStateKeys::kWorldMissionState, 1, 2, 3), 4);
  state.saveGame();
  NamedValues saved = readAllKeys(state);
  // The missions count of a world is the world's own, stored again at every load.
  saved.ints.erase(formatGameStateKey1(21, 1));

  cGameState& again = restart();
  EXPECT_EQ(again.getStars(), 12);
  EXPECT_EQ(again.getCoins(), 34);
  EXPECT_EQ(again.m_currentWorld, 1);
  EXPECT_EQ(again.m_currentMission, 2);
  EXPECT_EQ(again.getComplexity(), 1);
  EXPECT_EQ(again.getWorldScores(), (std::vector<int>{10, 0, 30}));
  ASSERT_EQ(again.getDeck().size(), 2u);
  EXPECT_EQ(again.getDeck().at(1), record(2, 350.5f, 2, 1, "10", 1));
  EXPECT_EQ(again.getDeck().at(3), record(0, 12.25f, 1, 0, "/1", 2));
  EXPECT_EQ(collection(again), owned);
  NamedValues loaded = readAllKeys(again);
  loaded.ints.erase(formatGameStateKey1(21, 1));
  EXPECT_EQ(loaded.ints, saved.ints);
  EXPECT_EQ(loaded.longs, saved.longs);
  EXPECT_EQ(loaded.floats, saved.floats);
  EXPECT_EQ(loaded.strings, saved.strings);
}

// A first start leaves a complete profile on disk holding exactly the
// new-profile values, and the next start reads it back.
TEST_F(ProgressFixture, NewProfileHoldsExactlyItsDefaults) {
  start();
  boot();
  EXPECT_TRUE(std::filesystem::exists(profiles() / "profiles.xml"));
  EXPECT_TRUE(std::filesystem::exists(profiles() / "00000001.xml"));
  cGameState& state = restart();
  EXPECT_FALSE(state.isProfileMissingOrDamaged());

  const std::map<std::string, int> ints = {
      {"stars", 0},
      {"last_world", 0},
      {"last_mission", 0},
      {"unlocked_worlds", 1},
      {"hero_towers_count", 0},
      {"hero_towers_in_collection", 0},
      {"enemy_soldiers_died_from_fire", 0},
      {"security_strike_used_count", 0},
      {"page_upgrades_locked_state", 0},
      {"page_supplies_locked_state", 0},
      {"page_base_upgrades_locked_state", 0},
      {"page_collections_locked_state", 0},
      {"tutorial_available", 0},
      {"ads_disabled", 1},
      {"world_1_missions_count", 3},
      {"world_2_missions_count", 2},
      {"world_5_missions_count", 0},
  };
  for (const auto& [name, value] : ints) {
    ASSERT_TRUE(cProfile::hasValue<int>(name)) << name;
    EXPECT_EQ(cProfile::getValue<int>(name), value) << name;
  }
  EXPECT_EQ(cProfile::countValues<int>(), ints.size());
  EXPECT_STREQ(state.getStringValue("shop_last_opened_page", nullptr), "towers");
  EXPECT_EQ(cProfile::countValues<std::string>(), 1u);
  EXPECT_EQ(cProfile::countValues<float>(), 0u);
  EXPECT_EQ(cProfile::countValues<long>(), 0u);
  EXPECT_EQ(state.m_speedUpFactor, 6);
  EXPECT_TRUE(state.getDeck().empty());
  EXPECT_EQ(state.getCollectionSize(), 0u);
}

// Currencies and counters: never below 0, and sums past the int range
// saturate instead of wrapping (a wrapped sum clamped to 0 would wipe them).
TEST_F(ProgressFixture, CurrenciesNeverGoNegativeNorWrap) {
  start();
  cGameState& state = boot();
  struct Row {
    int currency;
    int start;
    int amount;
    int expected;
    bool result;
  };
  const Row rows[] = {
      {1, 10, -15, 0, false},
      {1, 10, -10, 0, true},
      {1, INT_MAX - 1, 5, INT_MAX, true},
      {2, 2000000000, 2000000000, INT_MAX, true},
      {2, 5, INT_MIN, 0, false},
      {3, 5, 5, 5, false},
  };
  for (const Row& row : rows) {
    state.setStars(row.start);
    state.setCoins(row.start);
    EXPECT_EQ(addCurrency(row.currency, row.amount), row.result)
        << row.currency << " " << row.amount;
    EXPECT_EQ(row.currency == 2 ? state.getCoins() : state.getStars(), row.expected);
  }
  EXPECT_FALSE(state.setCoins(-5));
  EXPECT_EQ(state.getCoins(), 0);
  EXPECT_TRUE(state.setCoins(0));
  EXPECT_FALSE(state.setMoney(-1));
  EXPECT_EQ(state.getMoney(), 0);

  state.setStars(INT_MAX);
  addStars(INT_MAX);
  EXPECT_EQ(state.getStars(), INT_MAX);
  EXPECT_TRUE(logged("(II) Stars added:"));

  addSupplyCount(0, 2);
  addSupplyCount(0, -5);
  EXPECT_EQ(getSupplyCount(0), 0);
  EXPECT_TRUE(cProfile::hasValue<int>("autorepairs"));
  addSupplyCount(1, INT_MAX);
  addSupplyCount(1, INT_MAX);
  EXPECT_EQ(getSupplyCount(1), INT_MAX);
  state.setIntValue("finish_missions_count", INT_MAX);
  state.addIntValue("finish_missions_count", 1);
  EXPECT_EQ(state.getIntValue("finish_missions_count", 0), INT_MAX);
}

// The currency module: earning saturates, spending what is not there is
// refused and changes nothing, amounts from outside are clamped.
TEST_F(ProgressFixture, CurrencyEarnSpendAndSetKeepTheLimits) {
  start();
  cGameState& state = boot();
  enum Op { kEarn, kSpend, kSet };
  struct Row {
    ePlayerCurrency currency;
    Op op;
    int start;
    long long amount;
    bool result;
    int expected;
  };
  const Row rows[] = {
      {ePlayerCurrency::kStars, kEarn, INT_MAX - 1, 5, true, INT_MAX},
      {ePlayerCurrency::kCoins, kEarn, 7, 1LL << 40, true, INT_MAX},
      {ePlayerCurrency::kMoney, kEarn, 7, -1, false, 7},
      {ePlayerCurrency::kStars, kSpend, 10, 10, true, 0},
      {ePlayerCurrency::kStars, kSpend, 10, 11, false, 10},
      {ePlayerCurrency::kCoins, kSpend, 10, -3, false, 10},
      {ePlayerCurrency::kMoney, kSpend, INT_MAX, 1LL << 40, false, INT_MAX},
      {ePlayerCurrency::kMoney, kSet, 3, -4, false, 0},
      {ePlayerCurrency::kMoney, kSet, 3, 1LL << 33, false, INT_MAX},
      {ePlayerCurrency::kCoins, kSet, 3, 9, true, 9},
  };
  for (const Row& row : rows) {
    currency::set(row.currency, row.start);
    const bool result = row.op == kEarn    ? currency::earn(row.currency, row.amount)
                        : row.op == kSpend ? currency::spend(row.currency, row.amount)
                                           : currency::set(row.currency, row.amount);
    EXPECT_EQ(result, row.result) << int(row.op) << " " << row.amount;
    EXPECT_EQ(currency::balance(row.currency), row.expected) << int(row.op) << " " << row.amount;
  }
  EXPECT_EQ(state.getMoney(), INT_MAX) << "the module changes the game state's own balance";
  EXPECT_EQ(currency::sum(INT_MAX, INT_MAX), INT_MAX);
  EXPECT_EQ(currency::sum(LLONG_MIN, LLONG_MAX), 0);
  EXPECT_EQ(currency::clampAmount(1e300), INT_MAX);
  EXPECT_EQ(currency::clampAmount(std::nan("")), 0);
}

// A damaged or edited profile: what is bad is repaired with a warning, the
// rest is kept, and nothing takes long (counts of 2e9 are not walked).
TEST_F(ProgressFixture, DamagedValuesLoadWhatIsSound) {
  start();
  m_sound = std::make_unique<progresstest::VolumeRecorder>();
  cGameState& state = boot();
  struct Entry {
    const char* type;
    const char* name;
    const char* value;
  };
  struct Row {
    const char* what;
    std::vector<Entry> entries;
    bool warns;
    std::function<void(cGameState&)> check;
  };
  const std::vector<Row> rows = {
      {"stars of the wrong type",
       {{"String", "stars", "12"}},
       false,
       [](cGameState& s) { EXPECT_EQ(s.getStars(), 0); }},
      {"negative stars and coins",
       {{"Int", "stars", "-5"}, {"Int", "coins", "-1"}},
       true,
       [](cGameState& s) {
         EXPECT_EQ(s.getStars(), 0);
         EXPECT_EQ(s.getCoins(), 0);
       }},
      {"deck count -1",
       {{"Int", "hero_towers_count", "-1"}},
       true,
       [](cGameState& s) { EXPECT_TRUE(s.getDeck().empty()); }},
      {"deck count 2e9",
       {{"Int", "hero_towers_count", "2000000000"},
        {"String", "hero_tower_0_slot", "1 5 0 0 0 1 "},
        {"Int", "hero_tower_0_slot_id", "1"}},
       true,
       [](cGameState& s) {
         ASSERT_EQ(s.getDeck().size(), 1u);
         EXPECT_EQ(s.getDeck().at(1).m_type, 1);
       }},
      {"collection count 2e9",
       {{"Int", "hero_towers_in_collection", "2000000000"}},
       true,
       [](cGameState& s) { EXPECT_EQ(s.getCollectionSize(), 0u); }},
      {"world scores 2e9",
       {{"Int", "worlds_score_count", "2000000000"}},
       true,
       [](cGameState& s) { EXPECT_LE(s.getWorldScores().size(), 3u); }},
      {"complexity 7",
       {{"Int", "complexity", "7"}},
       true,
       [](cGameState& s) {
         EXPECT_EQ(s.getComplexity(), 0);
         EXPECT_FLOAT_EQ(s.getFactor(cGameState::kFactorHealth), 0.8f);
       }},
      {"volumes 5 and -3",
       {{"Float", "Music", "5"}, {"Float", "Sound", "-3"}},
       true,
       [this](cGameState&) {
         EXPECT_EQ(m_sound->music, 1.0f);
         EXPECT_EQ(m_sound->sound, 0.0f);
       }},
      {"garbage record texts and a slot without text",
       {{"Int", "hero_towers_count", "3"},
        {"String", "hero_tower_0_slot", "\x01zz;; 9e99999 --"},
        {"Int", "hero_tower_0_slot_id", "1"},
        {"Int", "hero_tower_1_slot_id", "2"},
        {"String", "hero_tower_2_slot", "3 1e40 -7 2 2 x"},
        {"Int", "hero_tower_2_slot_id", "3"},
        {"Int", "hero_towers_in_collection", "2"},
        {"String", "hero_towers_in_collection_1_slot", "4"}},
       true,
       [](cGameState& s) {
         ASSERT_EQ(s.getDeck().size(), 2u);  // slot 2 had no record: not an empty tower
         EXPECT_EQ(s.getDeck().at(1).m_type, 0);
         EXPECT_EQ(s.getDeck().at(3).m_type, 3);
         EXPECT_EQ(s.getCollectionSize(), 1u);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    cProfile::clearAllValues();
    m_log.clear();
    cProfile::readEntry("Int", "coins", "42");
    cProfile::readEntry("Int", "last_mission", "4");
    for (const Entry& e : row.entries) cProfile::readEntry(e.type, e.name, e.value);
    state.loadGame();
    row.check(state);
    EXPECT_EQ(logged("(WW) "), row.warns) << m_log;
    if (std::string(row.what) != "negative stars and coins") {
      EXPECT_EQ(state.getCoins(), 42);
    }
    EXPECT_EQ(state.m_currentMission, 4);
  }

  // A volume that is not a number plays at the default.
  cProfile::setValue<float>("Music", std::numeric_limits<float>::quiet_NaN());
  state.loadGame();
  EXPECT_FLOAT_EQ(m_sound->music, cGameState::kDefaultVolume);
}

// Deck slot ids: a list saved from 0 moves up by one from its first 0 on.
TEST_F(ProgressFixture, DeckSlotIdsFromZeroMoveUp) {
  start();
  cGameState& state = boot();
  const std::vector<std::pair<std::vector<int>, std::vector<int>>> rows = {
      {{0, 1, 2}, {1, 2, 3}}, {{1, 2, 3}, {1, 2, 3}}, {{2, 0, 1}, {1, 2}}};
  for (const auto& [ids, slots] : rows) {
    cProfile::clearAllValues();
    state.setIntValue("hero_towers_count", static_cast<int>(ids.size()));
    for (unsigned i = 0; i < ids.size(); ++i) {
      state.setIntValue(formatGameStateKey1(7, i), ids[i]);
      state.setStringValue(formatGameStateKey1(6, i), (std::to_string(i) + " 0 0 0 0 1 ").c_str());
    }
    state.loadGame();
    std::vector<int> got;
    for (const auto& [slot, r] : state.getDeck()) got.push_back(slot);
    EXPECT_EQ(got, slots);
  }
  // In the last row the third entry (id 1 + 1) replaced the first (id 2).
  EXPECT_EQ(state.getDeck().at(2).m_type, 2);
}

// A collection saved without insert positions loads in file order; a stored
// position past the end drops the entry.
TEST_F(ProgressFixture, CollectionWithoutPositionsLoadsInFileOrder) {
  start();
  cGameState& state = boot();
  cProfile::clearAllValues();
  state.setIntValue("hero_towers_in_collection", 4);
  for (int j = 0; j < 4; ++j)
    state.setStringValue(formatGameStateKey1(41, j), (std::to_string(j) + " 0 0 0 0 1 ").c_str());
  state.setIntValue(formatGameStateKey1(41, 3), 9);
  state.loadGame();
  std::vector<int> types;
  for (const auto& r : collection(state)) types.push_back(r.m_type);
  EXPECT_EQ(types, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(logged("(WW) "));
}

// World scores live for the worlds there are: past the count a read is 0 and
// a write changes nothing (the list never grows to a wild index).
TEST_F(ProgressFixture, WorldScoresStayWithinTheWorlds) {
  start();
  cGameState& state = boot();
  EXPECT_EQ(state.getWorldsCount(), 3);
  EXPECT_EQ(state.getWorldScore(2), 0);
  EXPECT_EQ(state.getWorldScores().size(), 3u);
  state.setWorldScore(4000000000u, 5);
  EXPECT_EQ(state.getWorldScore(4000000000u), 0);
  EXPECT_EQ(state.getWorldScores().size(), 3u);
  int missions = -1;
  state.getWorldMissionsCount(1, missions);
  EXPECT_EQ(missions, 2);
  EXPECT_TRUE(state.isWorldComingSoon(2));
  EXPECT_FALSE(state.isWorldComingSoon(0));
}

// Another profile: the store is made anew, the trees are read again with that
// player's unlocked levels, and nothing of the first player remains.
TEST_F(ProgressFixture, SwitchingProfilesKeepsPlayersApart) {
  start();
  cGameState& first = boot();
  first.setStars(5);
  first.setIntValue("world_1_tower_0_level_1_max_sublevel", 2);
  first.setStringValue("hero_towers_additional", "1 ");
  first.saveGame();
  loadTowersHierarchy();
  EXPECT_EQ(getTowersHierarchy(1)->getRootNode(0)->getChild(0)->getMaxSublevel(), 2);

  dropGame();
  new Engine::cProfile("second");
  cGameState& second = boot();
  EXPECT_EQ(second.getStars(), 0);
  EXPECT_EQ(second.getStringValue("hero_towers_additional", nullptr), nullptr);
  EXPECT_EQ(getTowersHierarchy(1)->getRootNode(0)->getChild(0)->getMaxSublevel(), -1);
  EXPECT_EQ(getTowersHierarchy(1)->getRootNode(0)->getMaxSublevel(), 1);

  dropGame();
  new Engine::cProfile("user");
  cGameState& back = boot();
  EXPECT_EQ(back.getStars(), 5);
  EXPECT_EQ(getTowersHierarchy(1)->getRootNode(0)->getChild(0)->getMaxSublevel(), 2);
}

TEST_F(ProgressFixture, MissingOrDamagedProfileList) {
  start();
  auto* state = new cGameState();
  EXPECT_TRUE(state->isProfileMissingOrDamaged());
  state->loadGame();
  state->setStars(9);
  state->saveGame();
  EXPECT_FALSE(state->isProfileMissingOrDamaged());
  dropGame();
  static int shown = 0;
  shown = 0;
  setDamagedProfileHandler([] { ++shown; });
  // Both lists damaged: the profile is found again from its file.
  test::writeFile(profiles() / "profiles.xml", "<profiles><broken");
  test::writeFile(profiles() / "profiles.xml.backup", "<also broken");
  stop();
  start();
  state = new cGameState();
  EXPECT_FALSE(state->isProfileMissingOrDamaged());
  EXPECT_EQ(shown, 0);
  state->loadGame();
  EXPECT_EQ(state->getStars(), 9);
  dropGame();
  // With no profile file left there is nothing to find: the player is told.
  for (const char* file : {"00000001.xml", "00000001.xml.backup"})
    std::filesystem::remove(profiles() / file);
  test::writeFile(profiles() / "profiles.xml", "<profiles><broken");
  test::writeFile(profiles() / "profiles.xml.backup", "<also broken");
  stop();
  start();
  state = new cGameState();
  EXPECT_TRUE(state->isProfileMissingOrDamaged());
  EXPECT_EQ(shown, 1);
  setDamagedProfileHandler(nullptr);
}

// Values the game stores before any profile exists (a first run, before the
// profile is made) are the player's: the first save makes the profile with
// them instead of wiping them; a profile already on disk is not overwritten.
TEST_F(ProgressFixture, FirstSaveKeepsValuesStoredBeforeTheProfile) {
  start();
  auto* state = new cGameState();
  ASSERT_EQ(cProfile::getInstance(), nullptr);
  state->setIntValue("finish_missions_count", 3);
  state->setStringValue("shop_last_opened_page", "supplies");
  state->setStars(4);
  state->saveGame();
  EXPECT_EQ(state->getIntValue("finish_missions_count", -1), 3);
  cGameState& again = restart();
  EXPECT_EQ(again.getIntValue("finish_missions_count", -1), 3);
  EXPECT_STREQ(again.getStringValue("shop_last_opened_page", ""), "supplies");
  EXPECT_EQ(again.getStars(), 4);

  // With the profile on disk, a store filled before the profile object is
  // made gives way to what the file holds.
  stop();
  cProfile::clearAllValues();
  start();
  state = new cGameState();
  state->setIntValue("finish_missions_count", 7);
  state->loadGame();
  EXPECT_EQ(state->getIntValue("finish_missions_count", -1), 3);
}

// Recreating a profile wipes its progress and saves the defaults at once.
TEST_F(ProgressFixture, RecreateProfileStartsAfresh) {
  start();
  cGameState& state = boot();
  state.setStars(9);
  state.setIntValue("finish_missions_count", 3);
  state.saveGame();
  state.recreateProfile();
  EXPECT_EQ(state.getStars(), 0);
  EXPECT_FALSE(cProfile::hasValue<int>("finish_missions_count"));
  cGameState& again = restart();
  EXPECT_EQ(again.getStars(), 0);
  EXPECT_EQ(again.getIntValue("finish_missions_count", -1), -1);
}

TEST_F(ProgressFixture, ScoreRanksAndDifficulty) {
  start();
  cGameState& state = boot();
  for (auto [score, rank] :
       std::vector<std::pair<int, int>>{{150, 1}, {100, 1}, {99, 0}, {1000, 4}, {-5, 0}})
    EXPECT_EQ(state.getScoreRank(score), rank) << score;
  int a = 0, b = 0, c = 0;
  state.getScoreRangeWidths(a, b, c);
  EXPECT_EQ(std::vector<int>({a, b, c}), (std::vector<int>{100, 100, 101}));
  state.setComplexity(1);
  EXPECT_FLOAT_EQ(state.getFactor(cGameState::kFactorHealth), 1.5f);
  EXPECT_FLOAT_EQ(state.getFactor(cGameState::kFactorSpeedMove), 1.0f);  // not in the file
}

// Scores are formed in 64 bits and kept in the int range: counts at the top
// of that range saturate instead of wrapping, a negative count adds nothing,
// and a damaged stored best (below 0) counts as none.
TEST(MissionScore, ScoresSaturateInsteadOfWrapping) {
  struct Row {
    long long enemies, lives;
    int score;
  };
  const Row scores[] = {{3, 2, 230},
                        {0, 0, 0},
                        {-5, 1, 100},
                        {0, INT_MAX, INT_MAX},
                        {INT_MAX, 0, INT_MAX},
                        {INT_MAX, INT_MAX, INT_MAX},
                        {0, 21474836, 2147483600},
                        {1, 21474836, 2147483610},
                        {0, 21474837, INT_MAX}};
  for (const Row& row : scores)
    EXPECT_EQ(score::missionScore(row.enemies, row.lives), row.score)
        << row.enemies << " enemies, " << row.lives << " lives";
  struct WorldRow {
    long long world, previousBest, best;
    int raised;
  };
  const WorldRow worlds[] = {
      {77, 0, 230, 307},         {500, 200, 230, 530},       {77, -2147483647LL - 1, 230, 307},
      {77, 0, INT_MAX, INT_MAX}, {INT_MAX, 10, 20, INT_MAX}, {-40, 0, 230, 230}};
  for (const WorldRow& row : worlds)
    EXPECT_EQ(score::raisedWorldScore(row.world, row.previousBest, row.best), row.raised)
        << row.world << " " << row.previousBest << " " << row.best;
}

// Difficulty factors the table does not give, or gives as values no wave can
// use, are 1 with a warning: a factor of 0 would send enemies with no health
// and no speed, and every mission would be won at once. Guns may be harmless.
TEST_F(ProgressFixture, DifficultyFactorsMissingOrUnusableAreOne) {
  struct Row {
    const char* file;               // null: no table at all
    std::vector<float> easy, hard;  // health, hit power, attack speed, move speed
    const char* warning;
  };
  const Row rows[] = {
      {nullptr, {1, 1, 1, 1}, {1, 1, 1, 1}, "(WW) cGameState: no difficulty table"},
      {"<c/>", {1, 1, 1, 1}, {1, 1, 1, 1}, "has no 'easy' row"},
      {"<c><easy factor_health=\"2\" factor_hit_power=\"0\" factor_speed_attack=\"0.5\""
       " factor_speed_move=\"3\"/><hard factor_health=\"0\" factor_hit_power=\"-1\""
       " factor_speed_attack=\"nan\" factor_speed_move=\"0\"/></c>",
       {2, 0, 0.5f, 3},
       {1, 1, 1, 1},
       "hard factor_health, factor_hit_power, factor_speed_attack, factor_speed_move of "
       "'game/complexity.xml' are missing or out of range; 1 is used"},
      {"<c><easy factor_health=\"1.5\" factor_hit_power=\"1\" factor_speed_attack=\"1\""
       " factor_speed_move=\"1\"/><hard factor_health=\"inf\" factor_hit_power=\"x\"/></c>",
       {1.5f, 1, 1, 1},
       {1, 1, 1, 1},
       "hard factor_health, factor_hit_power, factor_speed_attack, factor_speed_move of"},
  };
  for (const Row& row : rows) {
    const std::filesystem::path table = m_root.path() / "data" / "game" / "complexity.xml";
    if (row.file)
      writeData("game/complexity.xml", row.file);
    else
      std::filesystem::remove(table);
    m_log.clear();
    start();
    cGameState& state = boot();
    for (int complexity : {0, 1}) {
      state.setComplexity(complexity);
      const std::vector<float>& expected = complexity == 0 ? row.easy : row.hard;
      for (int f = 0; f < cGameState::kFactorCount; ++f)
        EXPECT_FLOAT_EQ(state.getFactor(cGameState::Factor(f)), expected[f])
            << (row.file ? row.file : "no table") << " row " << complexity << " factor " << f;
    }
    EXPECT_TRUE(logged(row.warning)) << m_log;
    stop();
  }
}

// Fewer than five ranges: only those present take part; none at all gives
// rank 0; a missing or reversed range has width 1.
TEST_F(ProgressFixture, ScoreRanksWithFewRanges) {
  writeData("game/mission_score_ranges.xml",
            "<r><a value_min=\"0\" value_max=\"9\"/><a value_min=\"50\" value_max=\"10\"/></r>");
  writeData("game/complexity.xml", "<c/>");
  start();
  cGameState& state = boot();
  EXPECT_EQ(state.getScoreRank(5), 0);
  EXPECT_EQ(state.getScoreRank(10), 1);
  EXPECT_EQ(state.getScoreRank(11), 4);
  int a = 0, b = 0, c = 0;
  state.getScoreRangeWidths(a, b, c);
  EXPECT_EQ(std::vector<int>({a, b, c}), (std::vector<int>{1, 1, 1}));
  EXPECT_FLOAT_EQ(state.getFactor(cGameState::kFactorHealth), 1.0f);  // no "easy" row
  dropGame();
  writeData("game/mission_score_ranges.xml", "<r/>");
  stop();
  start();
  EXPECT_EQ(boot().getScoreRank(123), 0);
}

TEST_F(ProgressFixture, DeckCollectionAndExtraSlots) {
  start();
  cGameState& state = boot();
  state.getSlotHeroTower(2);
  state.setSlotHeroTower(1, cHeroTowerProperties(1));
  EXPECT_EQ(state.getDeck().size(), 2u);
  EXPECT_EQ(state.getSlotHeroTowersCount(), 1);
  EXPECT_EQ(state.setSlotHeroTower(1, cHeroTowerProperties(3)).m_type, 1);

  state.insertCollectionHeroTower(0, cHeroTowerProperties(1));
  state.insertCollectionHeroTower(1, cHeroTowerProperties(2));
  state.insertCollectionHeroTower(3, cHeroTowerProperties(3));  // past the end: nothing
  EXPECT_EQ(state.getCollectionSize(), 2u);
  EXPECT_EQ(state.getCollectionHeroTower(2), nullptr);
  state.removeCollectionHeroTower(0);
  EXPECT_EQ(state.getCollectionHeroTower(0)->m_type, 2);

  state.unlockAdditionalHeroSlot(1, 3);
  EXPECT_STREQ(state.getStringValue("hero_towers_additional", nullptr), "0 1 0 ");
  // A slot past a shorter list pads it with unbought flags first.
  state.unlockAdditionalHeroSlot(4, 3);
  EXPECT_STREQ(state.getStringValue("hero_towers_additional", nullptr), "0 1 0 0 1 ");
  state.unlockAdditionalHeroSlot(-1, 3);
  state.unlockAdditionalHeroSlot(64, 3);
  EXPECT_STREQ(state.getStringValue("hero_towers_additional", nullptr), "0 1 0 0 1 ");
  state.setStringValue("hero_towers_additional", "x 0");
  state.unlockAdditionalHeroSlot(1, 3);
  EXPECT_STREQ(state.getStringValue("hero_towers_additional", nullptr), "x 1 ");
}

// While a battle is loaded its hero slots are saved in place of the deck.
TEST_F(ProgressFixture, SaveDuringBattleWritesTheBattleSlots) {
  start();
  cGameState& state = boot();
  state.setSlotHeroTower(4, cHeroTowerProperties(0));
  state.setSlotHeroTower(7, cHeroTowerProperties(1));
  const std::vector<cHeroTowerProperties> battle = {cHeroTowerProperties(2),
                                                    cHeroTowerProperties(3)};
  state.setBattleHeroSlots(&battle);
  state.saveGame();
  state.setBattleHeroSlots(nullptr);
  cGameState& again = restart();
  ASSERT_EQ(again.getDeck().size(), 2u);
  EXPECT_EQ(again.getDeck().at(1).m_type, 2);
  EXPECT_EQ(again.getDeck().at(2).m_type, 3);
}

namespace {

// One profile "Player" on disk whose file holds the given entry lines.
void writeProfileFiles(const std::filesystem::path& folder, const std::string& entries) {
  test::writeFile(folder / "profiles.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Profiles NextID=\"2\" "
                  "CurrentUser=\"Player\" NowPlaying=\"0\" >\n<Profile Name=\"Player\" ID=\"1\" "
                  "/>\n</Profiles>");
  test::writeFile(folder / "00000001.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<props>\n"
                  "<p n=\"last_mission\" v=\"2\" t=\"Int\" />\n" +
                      entries + "</props>");
}

}  // namespace

// Values in a profile file that the game never writes: each is named in one
// line with the file and the value, loads as a value in range, and that value
// is what the next save stores.
TEST_F(ProgressFixture, ProfileValuesOutOfRangeAreNamedAndMended) {
  struct Row {
    const char* entries;
    const char* value;  // as the line quotes it
    const char* key;
    int loaded;
  };
  const Row rows[] = {
      {"<p n=\"world_1_mission_0_state\" v=\"99\" t=\"Int\" />\n", "99", "world_1_mission_0_state",
       5},
      {"<p n=\"world_1_mission_1_state\" v=\"-3\" t=\"Int\" />\n", "-3", "world_1_mission_1_state",
       0},
      {"<p n=\"world_1_mission_1_state\" v=\"-3\" t=\"Int\" />\n"
       "<p n=\"world_1_mission_1_stars\" v=\"12\" t=\"Int\" />\n",
       "-3", "world_1_mission_1_state", 5},
      {"<p n=\"coins\" v=\"abc\" t=\"Int\" />\n", "'abc'", "coins", 0},
      {"<p n=\"coins\" v=\"12abc\" t=\"Int\" />\n", "'12abc'", "coins", 12},
      {"<p n=\"coins\" v=\"-500\" t=\"Int\" />\n", "-500", "coins", 0},
      {"<p n=\"stars\" v=\"-45\" t=\"Int\" />\n", "-45", "stars", 0},
      {"<p n=\"stars\" v=\"45\" t=\"Int\" />\n<p n=\"stars\" v=\"7\" t=\"Int\" />\n", "'7'",
       "stars", 45},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entries);
    stop();
    cProfile::clearAllValues();
    std::filesystem::remove_all(profiles());
    writeProfileFiles(profiles(), row.entries);
    m_log.clear();
    start();
    auto* state = new cGameState();
    EXPECT_FALSE(state->isProfileMissingOrDamaged());
    m_log.clear();
    state->loadGame();
    EXPECT_EQ(state->getIntValue(row.key, -1000), row.loaded);
    if (std::string(row.key) == "stars") {
      EXPECT_EQ(state->getStars(), row.loaded);
    }
    if (std::string(row.key) == "coins") {
      EXPECT_EQ(state->getCoins(), row.loaded);
    }
    EXPECT_EQ(state->m_currentMission, 2);
    int warnings = 0;
    std::string line;
    for (std::size_t at = m_log.find("(WW) "); at != std::string::npos;
         at = m_log.find("(WW) ", at + 1), ++warnings)
      line = m_log.substr(at, m_log.find('\n', at) - at);
    EXPECT_EQ(warnings, 1) << m_log;
    EXPECT_NE(line.find("profiles/00000001.xml"), std::string::npos) << line;
    EXPECT_NE(line.find(row.value), std::string::npos) << line;
    state->saveGame();

    // The next start reads the mended value, without a word.
    m_log.clear();
    cGameState& again = restart();
    EXPECT_EQ(again.getIntValue(row.key, -1000), row.loaded);
    EXPECT_EQ(m_log.find("(WW) Profile file"), std::string::npos) << m_log;
  }
}

// Damage to the values of a profile file the game saved (with its backup
// from the save before): the earned state loads exactly as saved, from the
// backup, with one line naming the file.
TEST_F(ProgressFixture, DamagedProfileValuesLoadTheEarnedStateFromTheBackup) {
  struct Row {
    const char* what;
    const char* from;
    const char* to;
  };
  const Row rows[] = {
      {"coins as text", "n=\"coins\" v=\"57\"", "n=\"coins\" v=\"lots\""},
      {"huge mission stars", "n=\"world_1_mission_0_stars\" v=\"20\"",
       "n=\"world_1_mission_0_stars\" v=\"99999999999\""},
      {"mission state -1", "n=\"world_1_mission_0_state\" v=\"4\"",
       "n=\"world_1_mission_0_state\" v=\"-1\""},
      {"stars type as text", "n=\"stars\" v=\"20\" t=\"Int\"", "n=\"stars\" v=\"20\" t=\"lots\""},
      {"stars name as text", "n=\"stars\"", "n=\"lots\""},
      {"mission name as text", "n=\"world_1_mission_0_state\"", "n=\"lots\""},
      {"deck name as text", "n=\"hero_tower_0_slot_id\"", "n=\"lots\""},
      {"deck slot -1", "n=\"hero_tower_0_slot_id\" v=\"1\"", "n=\"hero_tower_0_slot_id\" v=\"-1\""},
      {"stars -20", "n=\"stars\" v=\"20\"", "n=\"stars\" v=\"-20\""},
      {"coins -57", "n=\"coins\" v=\"57\"", "n=\"coins\" v=\"-57\""},
      {"mission stars -20", "n=\"world_1_mission_0_stars\" v=\"20\"",
       "n=\"world_1_mission_0_stars\" v=\"-20\""},
      {"difficulty -1", "n=\"complexity\" v=\"0\"", "n=\"complexity\" v=\"-1\""},
      {"deck count -1", "n=\"hero_towers_count\" v=\"1\"", "n=\"hero_towers_count\" v=\"-1\""},
      {"deck record as text", "v=\"2 350.5 2 1 0 1 10\"", "v=\"abc\""},
  };
  const cHeroTowerProperties tower = record(2, 350.5f, 2, 1, "10", 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    stop();
    cProfile::clearAllValues();
    std::filesystem::remove_all(profiles());
    start();
    cGameState& state = boot();
    state.setStars(20);
    state.setCoins(57);
    state.setIntValue("world_1_mission_0_state", 4);
    state.setIntValue("world_1_mission_0_stars", 20);
    state.setSlotHeroTower(1, tower);
    state.saveGame();
    state.saveGame();  // the backup holds the same values
    std::string text = cProfile::renderProps();
    const std::size_t at = text.find(row.from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, std::string(row.from).size(), row.to);
    stop();
    cProfile::clearAllValues();
    test::writeFile(profiles() / "00000001.xml", text);
    m_log.clear();
    start();
    cGameState& again = boot();
    EXPECT_EQ(again.getStars(), 20);
    EXPECT_EQ(again.getCoins(), 57);
    EXPECT_EQ(again.getIntValue("world_1_mission_0_state", -1000), 4);
    EXPECT_EQ(again.getIntValue("world_1_mission_0_stars", -1000), 20);
    ASSERT_EQ(again.getDeck().size(), 1u);
    EXPECT_EQ(again.getDeck().at(1), tower);
    int lines = 0;
    for (std::size_t found = m_log.find("00000001.xml"); found != std::string::npos;
         found = m_log.find("00000001.xml", m_log.find('\n', found)))
      ++lines;
    EXPECT_EQ(lines, 1) << m_log;
  }
}
