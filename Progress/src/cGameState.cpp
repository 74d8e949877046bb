// The game state's fields and its access to the profile's named values.
// Loading and saving are in GameStateSave.cpp.
#include "Progress/cGameState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cProfile.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"
#include "Progress/Currencies.h"
#include "Progress/GameStateKey.h"
#include "Progress/WorldsTable.h"
#include "Progress/cTutorialManager.h"

using Engine::cProfile;

namespace {

constexpr const char* kComplexityFile = "game/complexity.xml";
constexpr const char* kScoreRangesFile = "game/mission_score_ranges.xml";
// Ranks run 0..4: at most five ranges take part in a rank.
constexpr std::size_t kRankedRanges = 5;

// Where getStringValue's answer lives until its next call that finds a value.
std::string g_stringValue;

}  // namespace

// Adds in 64 bits, where two ints cannot overflow, then clamps to the int range: 2147483647 plus 1
// stays 2147483647.
int saturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  sum =
      std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return static_cast<int>(sum);
}

// Reads the data tables first and hooks into the profile last, so the callbacks are registered
// only once the tables and the tutorial manager exist.
cGameState::cGameState() {
  loadDifficulty();
  loadScoreRanges();
  loadWorldsTable(this);
  m_tutorials = new cTutorialManager();
  cProfile::setResetCallback(onNewProfileCreated);
  cProfile::setCorruptedCallback(onProfileDamaged);
  cProfile::setLossCallback(describeBackupLoss);
}

// The callbacks are static to cProfile and would outlive this object, so they are taken back
// before anything is deleted.
cGameState::~cGameState() {
  cProfile::setResetCallback(nullptr);
  cProfile::setCorruptedCallback(nullptr);
  cProfile::setLossCallback(nullptr);
  delete m_tutorials;
  m_tutorials = nullptr;
}

// Named values ---------------------------------------------------------------

int cGameState::getIntValue(const char* name, int defaultValue) const {
  // Presence is asked separately, so a stored 0 is returned as 0 and not mistaken for an absent
  // value.
  return cProfile::hasValue<int>(name) ? cProfile::getValue<int>(name) : defaultValue;
}

void cGameState::setIntValue(const char* name, int value) { cProfile::setValue<int>(name, value); }

// An absent value counts as 0, and the sum stops at the int limits instead of wrapping.
void cGameState::addIntValue(const char* name, int delta) {
  setIntValue(name, saturatingAdd(getIntValue(name, 0), delta));
}

long cGameState::getLongValue(const char* name, long defaultValue) const {
  return cProfile::hasValue<long>(name) ? cProfile::getValue<long>(name) : defaultValue;
}

void cGameState::setLongValue(const char* name, long value) {
  cProfile::setValue<long>(name, value);
}

float cGameState::getFloatValue(const char* name, float defaultValue) const {
  return cProfile::hasValue<float>(name) ? cProfile::getValue<float>(name) : defaultValue;
}

void cGameState::setFloatValue(const char* name, float value) {
  cProfile::setValue<float>(name, value);
}

// The answers for different names share one buffer, so a caller that needs two values at once must
// copy the first. When the name is absent, defaultValue itself is returned, null included.
const char* cGameState::getStringValue(const char* name, const char* defaultValue) const {
  if (!cProfile::hasValue<std::string>(name)) return defaultValue;
  g_stringValue = cProfile::getValue<std::string>(name);
  return g_stringValue.c_str();
}

// A null value is stored as an empty string, since std::string cannot be built from null.
void cGameState::setStringValue(const char* name, const char* value) {
  cProfile::setValue<std::string>(name, value ? std::string(value) : std::string());
}

// Currencies -----------------------------------------------------------------

bool cGameState::setStars(int value) {
  // A negative value is stored as 0 and reported by the result: setStars(-3) leaves 0 stars and
  // returns false. Coins and money follow the same rule.
  m_stars = std::max(value, 0);
  return value >= 0;
}

bool cGameState::setCoins(int value) {
  m_coins = std::max(value, 0);
  return value >= 0;
}

bool cGameState::setMoney(int value) {
  m_money = std::max(value, 0);
  return value >= 0;
}

// Currency 1 is stars and 2 is coins; any other number is refused. Gains and spending take
// different paths: an amount of 0 or more goes through currency::earn, a negative one lowers the
// balance through currency::set.
bool addCurrency(const int& currency, const int& amount) {
  if (currency != 1 && currency != 2) return false;
  const ePlayerCurrency which = currency == 1 ? ePlayerCurrency::kStars : ePlayerCurrency::kCoins;
  if (amount >= 0) return currency::earn(which, amount);
  // The balance is widened before the addition, so a large negative amount cannot overflow an int.
  // Without a game state nothing is set and the result is false.
  return cGameState::getInstance() &&
         currency::set(which, static_cast<long long>(currency::balance(which)) + amount);
}

// Unlike addCurrency, this sets the balance directly even for a gain, and saves the game at once.
// The log shows the amount asked for, not the resulting balance.
void addStars(int amount) {
  cGameState* state = cGameState::getInstance();
  if (!state) return;
  currency::set(ePlayerCurrency::kStars, static_cast<long long>(state->getStars()) + amount);
  Engine::debugPrint("(II) Stars added: %d", amount);
  state->saveGame();
}

cTutorialManager* getTutorialManager() {
  cGameState* state = cGameState::getInstance();
  return state ? state->getTutorialManager() : nullptr;
}

// Deck and collection ----------------------------------------------------------

cHeroTowerProperties* cGameState::getSlotHeroTower(int slotId) { return &m_deck[slotId]; }

// Puts the record in the slot and returns what was there. The old record must be copied before the
// assignment, because slot is a reference into the deck. A slot not yet in the deck is created by
// the lookup.
cHeroTowerProperties cGameState::setSlotHeroTower(int slotId, const cHeroTowerProperties& record) {
  cHeroTowerProperties& slot = m_deck[slotId];
  cHeroTowerProperties before = slot;
  slot = record;
  return before;
}

// The size of the deck is not the answer: a slot can have an entry whose m_type is -1, which
// counts as holding no tower.
int cGameState::getSlotHeroTowersCount() const {
  return static_cast<int>(std::count_if(
      m_deck.begin(), m_deck.end(), [](const auto& entry) { return entry.second.m_type != -1; }));
}

// Null for an index past the end. The pointer refers to the record inside the collection, so
// changes made through it change the collection.
cHeroTowerProperties* cGameState::getCollectionHeroTower(unsigned index) {
  if (index >= m_collection.size()) return nullptr;
  return &*std::next(m_collection.begin(), index);
}

// A position equal to the size appends; a larger one is ignored, because stepping past the end is
// undefined.
void cGameState::insertCollectionHeroTower(unsigned position, const cHeroTowerProperties& record) {
  if (position > m_collection.size()) return;
  m_collection.insert(std::next(m_collection.begin(), position), record);
}

void cGameState::removeCollectionHeroTower(const unsigned& index) {
  if (index < m_collection.size()) m_collection.erase(std::next(m_collection.begin(), index));
}

// Records a bought slot in a text of flags, two characters for each slot: a digit and a space. The
// digit of slot i therefore stands at character 2 * i, and the padding below keeps that layout.
void cGameState::unlockAdditionalHeroSlot(const int& slotIndex, const int& slotCount) {
  // A count or index from a caller's data; more extra slots than this make no sense.
  constexpr int kMaxExtraSlots = kMaxAdditionalHeroSlots;
  // Checked before anything else, because the index becomes a character offset and sets how far
  // the text is padded.
  if (!isAdditionalHeroSlotIndex(slotIndex)) return;
  const char* name = getGameStateKeyName(GameStateKeys::kHeroTowersAdditional);
  std::string flags = getStringValue(name, "");
  if (flags.empty())
    for (int i = 0; i < std::min(slotCount, kMaxExtraSlots); ++i) flags += "0 ";
  // A list shorter than the slot (the layout gained slots after it was
  // stored) is padded with unbought flags first.
  if (flags.size() % 2 != 0) flags += ' ';
  while (flags.size() < static_cast<std::size_t>(slotIndex + 1) * 2) flags += "0 ";
  // For slot 2 and a stored "1 0", the text becomes "1 0 " and then "1 0 0 ", and setting
  // character 4 gives "1 0 1 ".
  flags[static_cast<std::size_t>(slotIndex) * 2] = '1';
  setStringValue(name, flags.c_str());
}

// Worlds -----------------------------------------------------------------------

int cGameState::getWorldScore(unsigned worldIndex) {
  // The count is raised to at least 0 before the cast, since a negative one would become a huge
  // unsigned limit. The list then grows on demand: asking for index 3 of an empty list makes four
  // zeros.
  if (worldIndex >= static_cast<unsigned>(std::max(getWorldsCount(), 0))) return 0;
  if (m_worldScores.size() <= worldIndex) m_worldScores.resize(worldIndex + 1, 0);
  return m_worldScores[worldIndex];
}

// Accepts the same indexes as getWorldScore; a score for any other world is logged and dropped, so
// the list never outgrows the number of worlds at the time of the call.
void cGameState::setWorldScore(unsigned worldIndex, int score) {
  if (worldIndex >= static_cast<unsigned>(std::max(getWorldsCount(), 0))) {
    Engine::debugPrint("(WW) cGameState: world score of world index %u ignored", worldIndex);
    return;
  }
  if (m_worldScores.size() <= worldIndex) m_worldScores.resize(worldIndex + 1, 0);
  m_worldScores[worldIndex] = score;
}

int cGameState::getWorldsCount() const { return getWorldsTableCount(); }

// A count stored in the profile takes precedence over the catalogue's. The key is built from the
// world's number, not its index, so it still fits when the catalogue's order changes.
void cGameState::getWorldMissionsCount(int worldIndex, int& count) const {
  count = getIntValue(
      formatGameStateKey1(GameStateKeys::kWorldMissionsCount, getWorldNumber(worldIndex)),
      getWorldMissionCount(worldIndex));
}

bool cGameState::isWorldComingSoon(int worldIndex) const {
  return isWorldComingSoonInTable(worldIndex);
}

// Difficulty and score ranges --------------------------------------------------

void cGameState::setComplexity(int complexity) {
  // The complexity picks a row of the factor table, so a value outside it must not be kept.
  if (complexity < 0 || complexity >= kComplexityCount) {
    Engine::debugPrint("(WW) cGameState: complexity %d is not 0 or 1, easy is used", complexity);
    complexity = 0;
  }
  m_complexity = complexity;
}

// Every factor the file does not give, or gives as a value no wave can use,
// is 1: the waves keep their own strength. A factor of 0 would give every
// enemy no health and no speed, and every mission would be won at once.
void cGameState::loadDifficulty() {
  // Filled before anything can fail, so each early return below leaves a complete table of ones.
  for (auto& row : m_factors) std::fill(std::begin(row), std::end(row), 1.0f);
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!files || !resources) return;
  Engine::cResourceHandle<Engine::cXML> doc;
  if (files->fileExists(kComplexityFile)) doc.adopt(resources->getXML(kComplexityFile));
  if (!doc) {
    Engine::debugPrint("(WW) cGameState: no difficulty table in '%s'; every factor is 1",
                       kComplexityFile);
    return;
  }
  // The position is the complexity value: 0 is easy and 1 is hard.
  const char* const rows[kComplexityCount] = {"easy", "hard"};
  // The order here is the column order of m_factors and of mustBePositive; a change has to be made
  // in all of them.
  const char* const attributes[kFactorCount] = {"factor_health", "factor_hit_power",
                                                "factor_speed_attack", "factor_speed_move"};
  // Enemies need some health and some speed; their guns may be harmless.
  const bool mustBePositive[kFactorCount] = {true, false, false, true};
  for (int row = 0; row < kComplexityCount; ++row) {
    Engine::iXML* node = nullptr;
    if (!doc->getChild(rows[row], node) || !node) {
      Engine::debugPrint("(WW) cGameState: '%s' has no '%s' row; its factors are 1",
                         kComplexityFile, rows[row]);
      continue;
    }
    std::string unusable;  // the row's factors that are missing or out of range
    for (int f = 0; f < kFactorCount; ++f) {
      // Starts as not-a-number, so a read that leaves it untouched fails the isfinite test below
      // and is listed as unusable.
      float value = std::numeric_limits<float>::quiet_NaN();
      const std::string_view text = node->getAttributeUtf8(attributes[f]);
      const Engine::eNumberText read = Engine::readNumber(value, text);
      // A health factor of 0 is refused, while a hit power of 0 is accepted. Negative and infinite
      // values are refused for every factor.
      if (std::isfinite(value) && (mustBePositive[f] ? value > 0.0f : value >= 0.0f)) {
        m_factors[row][f] = value;
        if (read == Engine::eNumberText::kTextAfter)
          Engine::debugPrint(
              "(WW) cGameState: %s %s '%s' of '%s' has text after its number; %g is used",
              rows[row], attributes[f], Engine::logExcerpt(text).c_str(), kComplexityFile,
              double(value));
        continue;
      }
      if (!unusable.empty()) unusable += ", ";
      unusable += attributes[f];
    }
    // The names are joined with commas, and the message looks for a comma to choose between "is"
    // and "are".
    if (!unusable.empty())
      Engine::debugPrint("(WW) cGameState: %s %s of '%s' %s missing or out of range; 1 is used",
                         rows[row], unusable.c_str(), kComplexityFile,
                         unusable.find(',') == std::string::npos ? "is" : "are");
  }
}

// Keeps one range for each child of the root, in file order, because getScoreRank returns the
// position in this list as the rank. If the document cannot be loaded, the list stays as it was.
void cGameState::loadScoreRanges() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  Engine::cResourceHandle<Engine::cXML> doc;
  doc.adopt(resources->getXML(kScoreRangesFile));
  if (!doc) return;
  const int count = doc->getChildCount();
  // Filled up front, so a child that cannot be read leaves a 0..0 range in its place and the later
  // ones keep their ranks.
  m_scoreRanges.assign(std::max(count, 0), {0, 0});
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!doc->getChildAt(i, child, nullptr) || !child) continue;
    int low = -1;
    int high = -1;
    Engine::parseInt(low, child->getAttributeUtf8("value_min"));
    Engine::parseInt(high, child->getAttributeUtf8("value_max"));
    m_scoreRanges[i] = {low, high};
  }
}

// Takes the first range whose upper end reaches the score; the lower ends are not looked at, so
// the file must list the ranges in rising order. With upper ends 100, 200 and 300, a score of 100
// is rank 0, 150 is rank 1, and 301 is rank 4, although there are only three ranges. With no
// ranges at all the rank is 0.
int cGameState::getScoreRank(int score) const {
  const std::size_t ranked = std::min(m_scoreRanges.size(), kRankedRanges);
  if (ranked == 0) return 0;
  for (std::size_t i = 0; i < ranked; ++i)
    if (m_scoreRanges[i].second >= score) return static_cast<int>(i);
  return 4;
}

// Gives the widths of ranges 1, 2 and 3; range 0 has no part in it. A range of 101..200 as range 1
// is 100 wide, counting both ends, while range 3 gets one more than that.
void cGameState::getScoreRangeWidths(int& a, int& b, int& c) const {
  auto width = [this](std::size_t i, int extra) {
    // A missing range, like an empty or reversed one below, counts as 1, so no width is ever 0 or
    // negative.
    if (i >= m_scoreRanges.size()) return 1;
    // Subtracted in 64 bits, since the ends come from a file and their difference may not fit an
    // int.
    const long long w =
        static_cast<long long>(m_scoreRanges[i].second) - m_scoreRanges[i].first + extra;
    return w > 0 ? static_cast<int>(std::min<long long>(w, std::numeric_limits<int>::max())) : 1;
  };
  a = width(1, 1);
  b = width(2, 1);
  c = width(3, 2);
}
