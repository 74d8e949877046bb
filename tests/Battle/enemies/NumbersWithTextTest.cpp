// Numbers with text after them in the game's data files: every reader that
// reports a refused number reads such a value as its longest prefix, as
// before, and now also says so in one "(WW) " line. Values a reader refuses
// (no number it can take) are reported in one line too, with the value used
// in their place. Each row writes a real unit file, world file and difficulty
// table and loads them through the real readers: the enemy units (a unit
// type's "money" and "health"), the mission ("money_start", "lives",
// "money_finish"), its wave groups (the factors) and the game state's
// difficulty table and the tower tree (read twice, as a run does).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Battle/cMissionManager.h"
#include "Battle/cWave.h"
#include "Battle/enemies/cEnemyWaveSpawner.h"
#include "EnemyFixture.h"
#include "Progress/TowersHierarchyMap.h"
#include "Progress/cNode.h"
#include "Progress/cTowersHierarchy.h"

using namespace enemytest;

namespace {

struct Row {
  const char* file;       // unit, mission, wave, complexity or hierarchy
  const char* attribute;  // as the file names it
  const char* text;
  const char* value;  // what the reader made of it; a list is space-separated
  bool warns;
  const char* quoted = nullptr;  // what the warning quotes, when not the whole text
  // The one line expected about the value, when it is not the "has text
  // after its number" one.
  const char* line = nullptr;
};

// A number of 100,001 digits, and texts whose tail is longer than a log line.
const std::string kHugeNumber = "1" + std::string(100000, '0');
const std::string kHugeQuoted = "1" + std::string(63, '0') + "... (100001 bytes)";
const std::string kLongTail = "12" + std::string(5000, 'x');
const std::string kLongTailQuoted = "12" + std::string(62, 'x') + "... (5002 bytes)";
const std::string kLongTailList = kLongTail + " 15 10 8 4";
const std::string kHugeLives =
    "(WW) mission lives '" + kHugeQuoted + "' is not a number; 20 is used";
const std::string kHugeMoney =
    "(WW) mission money_start '" + kHugeQuoted + "' is not a number; 0 is used";
const std::string kHugeFactor =
    "(WW) cWave: factor_health '" + kHugeQuoted + "' is not a number; 1 is used";

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.file << " " << row.attribute << "=\"" << row.text << "\"";
}

const Row kRows[] = {
    // A unit type's reward (an integer) and health.
    {"unit", "money", "7", "7", false},
    {"unit", "money", " 7 ", "7", false},
    {"unit", "money", "3e9", "3", true},
    {"unit", "money", "99e99", "99", true},
    {"unit", "money", "2.5", "2", true},
    {"unit", "money", "12 coins", "12", true},
    {"unit", "money", "-4x", "0", true},
    {"unit", "health", "2.5", "2.5", false},
    {"unit", "health", "1e3", "1000", false},
    {"unit", "health", "40hp", "40", true},
    {"unit", "health", "1.5.2", "1.5", true},
    {"unit", "money", kLongTail.c_str(), "12", true, kLongTailQuoted.c_str()},
    // The mission's counts and its list of five finish values.
    {"mission", "money_start", "150", "150", false},
    {"mission", "money_start", "3e9", "3", true},
    {"mission", "lives", "20 lives", "20", true},
    {"mission", "money_finish", "20 15 10 8 4", "20 15 10 8 4", false},
    {"mission", "money_finish", "20,15,10", "20 15 10 0 0", false},
    // Text after a value is part of that value: the list never moves.
    {"mission", "money_finish", "3e9 15 10 8 4", "3 15 10 8 4", true, "3e9"},
    {"mission", "money_finish", "20 15.5 10 8 4", "20 15 10 8 4", true, "15.5"},
    {"mission", "money_finish", "3% 15 10 8 4", "3 15 10 8 4", true, "3%"},
    {"mission", "money_finish", "3+4 15 10 8 4", "3 15 10 8 4", true, "3+4"},
    {"mission", "money_finish", "5/2 15 10 8 4", "5 15 10 8 4", true, "5/2"},
    {"mission", "money_finish", "12abc 15 10 8 4", "12 15 10 8 4", true, "12abc"},
    {"mission", "money_finish", "3\u0663 15 10 8 4", "3 15 10 8 4", true, "3\u0663"},
    // A no-break space is the blank it shows.
    {"mission", "money_finish", "3\u00a015 10 8 4", "3 15 10 8 4", true, nullptr,
     "(WW) money_finish has a Unicode space (U+00A0) between values; read as a blank"},
    {"mission", "money_finish", kLongTailList.c_str(), "12 15 10 8 4", true,
     kLongTailQuoted.c_str()},
    {"mission", "money_finish", "\u0663 15 10 8 4", "0 0 0 0 0", true, nullptr,
     "(WW) money_finish value 0 ('\u0663') is not a number; it and the values after it are 0"},
    {"mission", "money_finish", "20 15 10 8 4 7 9", "20 15 10 8 4", true, nullptr,
     "(WW) money_finish has more than 5 values; '7' and what follows it are ignored"},
    // Values no reader can take: each reported, and a usable value in place.
    {"mission", "lives", "\u0663", "20", true, nullptr,
     "(WW) mission lives '\u0663' is not a number; 20 is used"},
    {"mission", "lives", ".5", "20", true, nullptr,
     "(WW) mission lives '.5' is not a number; 20 is used"},
    {"mission", "lives", "inf", "20", true, nullptr,
     "(WW) mission lives 'inf' is not a number; 20 is used"},
    {"mission", "lives", kHugeNumber.c_str(), "20", true, nullptr, kHugeLives.c_str()},
    {"mission", "lives", "0", "20", true, nullptr, "(WW) mission lives 0 is below 1; 20 is used"},
    {"mission", "money_start", "\u0663", "0", true, nullptr,
     "(WW) mission money_start '\u0663' is not a number; 0 is used"},
    {"mission", "money_start", ".5", "0", true, nullptr,
     "(WW) mission money_start '.5' is not a number; 0 is used"},
    {"mission", "money_start", "inf", "0", true, nullptr,
     "(WW) mission money_start 'inf' is not a number; 0 is used"},
    {"mission", "money_start", kHugeNumber.c_str(), "0", true, nullptr, kHugeMoney.c_str()},
    // A wave group's factors (floats).
    {"wave", "factor_money", "2", "2", false},
    {"wave", "factor_money", "2x", "2", true},
    {"wave", "factor_health", "1.5 times", "1.5", true},
    {"wave", "factor_speed_move", "3e-1", "0.3", false},
    {"wave", "factor_money", "\u0663", "1", true, nullptr,
     "(WW) cWave: factor_money '\u0663' is not a number; 1 is used"},
    {"wave", "factor_money", "99e99", "1", true, nullptr,
     "(WW) cWave: factor_money '99e99' is not a number; 1 is used"},
    {"wave", "factor_health", "1e", "1", true, nullptr,
     "(WW) cWave: factor_health '1e' is not a number; 1 is used"},
    {"wave", "factor_health", kHugeNumber.c_str(), "1", true, nullptr, kHugeFactor.c_str()},
    // The difficulty table's factors.
    {"complexity", "factor_health", "1.5", "1.5", false},
    {"complexity", "factor_health", "1.5x", "1.5", true},
    {"complexity", "factor_speed_move", "2 ", "2", false},
    {"complexity", "factor_speed_move", "2;3", "2", true},
    // A tower node's count of sub-levels.
    {"hierarchy", "sub_levels", "2", "2", false},
    {"hierarchy", "sub_levels", "2 levels", "2", true},
    {"hierarchy", "sub_levels", "3.0", "3", true},
    {"hierarchy", "sub_levels", "3e9", "3", true},
};

std::string attribute(const Row& row, const char* file, const char* name, const char* fallback) {
  const bool mine = std::string(row.file) == file && std::string(row.attribute) == name;
  return std::string(" ") + name + "=\"" + (mine ? row.text : fallback) + "\"";
}

std::string formatted(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

class NumbersWithTextTest : public EnemyFixture, public ::testing::WithParamInterface<Row> {
 protected:
  void TearDown() override {
    m_spawner.reset();
    // The next row reads its own tree afresh, as a new game state would.
    unloadTowersHierarchy();
    EnemyFixture::TearDown();
  }

  // Writes the files with the row's text in its place and loads them all.
  void load(const Row& row) {
    writeData("game/units_a.xml",
              unitsFile("<grunt internal_id=\"4\" kind=\"0\" speed=\"60\" self_radius=\"6\"" +
                        attribute(row, "unit", "money", "5") +
                        attribute(row, "unit", "health", "10") + "><base/></grunt>"));
    writeData("game/w1.xml", "<w><mission" + attribute(row, "mission", "money_start", "100") +
                                 attribute(row, "mission", "lives", "20") +
                                 attribute(row, "mission", "money_finish", "20 15 10 8 4") +
                                 "><background><background rect=\"0,0,1024,768\"/><pathes>" +
                                 straightPath(1, 100.0f) +
                                 "</pathes></background><waves><wave><enemies>"
                                 "<g enemy_id=\"grunt\" path_id=\"1\" count=\"1\"" +
                                 attribute(row, "wave", "factor_money", "1") +
                                 attribute(row, "wave", "factor_health", "1") +
                                 attribute(row, "wave", "factor_speed_move", "1") +
                                 "/></enemies></wave></waves></mission></w>");
    writeData("game/complexity.xml",
              "<c><easy factor_health=\"1\" factor_hit_power=\"1\" factor_speed_attack=\"1\""
              " factor_speed_move=\"1\"/><hard factor_hit_power=\"1\" factor_speed_attack=\"1\"" +
                  attribute(row, "complexity", "factor_health", "1") +
                  attribute(row, "complexity", "factor_speed_move", "1") + "/></c>");
    writeData("game/towers_hierarchy.xml",
              "<h><worlds><world world_number=\"1\"><towers><tower tower_name=\"mg\" "
              "price=\"100 50 70\"" +
                  attribute(row, "hierarchy", "sub_levels", "3") +
                  "/></towers></world></worlds></h>");
    start();
    m_state = new cGameState();
    loadTowersHierarchy();
    // Read again, as the mission selection does on each visit.
    loadTowersHierarchy();
    m_world = std::make_unique<cWorld>();
    ASSERT_TRUE(m_world->loadWorld(0));
    m_manager = newManager();
    m_spawner = std::make_unique<cEnemyWaveSpawner>(m_world.get());
    ASSERT_TRUE(m_world->loadMission(0));
    m_state->m_lives = 20;
  }

  // What the row's reader made of the text.
  std::string valueRead(const Row& row) {
    const std::string file = row.file, name = row.attribute;
    if (file == "unit") {
      // Units of one type read the same element: one report for them all.
      cEnemyBase* unit = spawn(4);
      EXPECT_NE(spawn(4), nullptr);
      if (!unit) return "no unit";
      return name == "money" ? std::to_string(unit->getMoney()) : formatted(unit->getMaxHealth());
    }
    if (file == "mission") {
      if (name == "money_start") return std::to_string(m_world->getMoneyStart());
      if (name == "lives") return std::to_string(m_world->getStartLives());
      std::string list;
      for (int value : m_world->getLevel().moneyFinish)
        list += (list.empty() ? "" : " ") + std::to_string(value);
      return list;
    }
    if (file == "wave") {
      const cWave* wave = m_world->getMissionManager()->getWave(0);
      if (!wave || wave->getGroups().size() != 1) return "no group";
      const sWaveModifiers& factors = wave->getGroups()[0].fileModifiers;
      return formatted(name == "factor_money"    ? factors.money
                       : name == "factor_health" ? factors.health
                                                 : factors.speedMove);
    }
    if (file == "hierarchy") {
      const cTowersHierarchy* towers = getTowersHierarchy(1);
      const cNode* root = towers ? towers->getRootNode(0) : nullptr;
      return root ? std::to_string(root->getLastSublevel() + 1) : "no tree";
    }
    m_state->setComplexity(1);
    return formatted(m_state->getFactor(name == "factor_health" ? cGameState::kFactorHealth
                                                                : cGameState::kFactorSpeedMove));
  }

  std::unique_ptr<cEnemyWaveSpawner> m_spawner;
};

TEST_P(NumbersWithTextTest, AreReadAsTheirNumberAndReportedOnce) {
  const Row& row = GetParam();
  m_log.clear();
  load(row);
  EXPECT_EQ(valueRead(row), row.value);
  if (row.line) {
    std::vector<std::string> lines;
    for (std::size_t at = m_log.find("(WW) "); at != std::string::npos;
         at = m_log.find("(WW) ", at + 1)) {
      std::string line = m_log.substr(at, m_log.find('\n', at) - at);
      if (line.find(row.attribute) == std::string::npos) continue;
      // The line names the file the value came from, itself or by the note
      // the log adds; the words before the note are the reader's own.
      EXPECT_NE(line.find(".xml"), std::string::npos) << line;
      const std::size_t note = line.find(" (after reading '");
      if (note != std::string::npos) line.erase(note);
      lines.push_back(line);
    }
    EXPECT_EQ(lines, std::vector<std::string>{row.line});
    return;
  }
  // The lines about this value, and about any number with text after it.
  int about = 0, textAfter = 0;
  for (std::size_t at = m_log.find("(WW) "); at != std::string::npos;
       at = m_log.find("(WW) ", at + 1)) {
    const std::string line = m_log.substr(at, m_log.find('\n', at) - at);
    const bool mentionsText = line.find(std::string("'") + (row.quoted ? row.quoted : row.text) +
                                        "'") != std::string::npos;
    if (line.find("has text after its number") != std::string::npos) {
      ++textAfter;
      if (line.find(row.attribute) != std::string::npos && mentionsText) ++about;
    } else if (line.find(row.attribute) != std::string::npos) {
      ADD_FAILURE() << "another warning about the value: " << line;
    }
  }
  EXPECT_EQ(about, row.warns ? 1 : 0) << m_log;
  EXPECT_EQ(textAfter, about) << m_log;
}

INSTANTIATE_TEST_SUITE_P(DataReaders, NumbersWithTextTest, ::testing::ValuesIn(kRows));

}  // namespace
