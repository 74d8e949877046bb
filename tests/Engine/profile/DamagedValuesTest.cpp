// A profile file that parses but holds values the store cannot take as their
// type, or an entry renamed or changed into another that reads (its digest
// tells): the earned values come back from the backup, with one line naming
// the file. Damaged alike in the file and its backup, the values are read
// as they stand, with one line that says what is lost.
#include <gtest/gtest.h>

#include <sstream>

#include "Engine/cProfile.h"
#include "ProfileFixture.h"

using namespace profiletest;
using Engine::cProfile;

namespace {

class DamagedValues : public ProfileFixture {
 protected:
  // Writes plain text back into a stored file the way the store signs it.
  void writeStored(const std::string& name, const std::string& text) {
    fs::remove(profiles() / name);
    Engine::cCryptFile file((profiles() / name).string(),
                            Engine::kFileAccessRead | Engine::kFileAccessWrite,
                            Engine::kFileCreateAlways);
    ASSERT_EQ(file.write(text.data(), std::uint32_t(text.size())), text.size());
  }
  // An empty profiles folder with the player "P" opened anew in it.
  void startAnew() {
    m_profile.reset();
    stopServices();
    fs::remove_all(profiles());
    startServices();
    open("P");
  }
  // The player's file written over with `text` (the session's own values
  // dropped), and "P" opened anew from it with an empty log.
  void reopenOver(const std::string& text) {
    m_profile->setDiscardChanges(true);
    restart();
    writeStored("00000001.xml", text);
    restart();
    Engine::cProfile::clearAllValues();
    m_log.clear();
    open("P");
  }
  int linesNaming(const std::string& file) const {
    std::istringstream lines(m_log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
      if (line.find(file) != std::string::npos) ++count;
    return count;
  }
};

void setEarnedState() {
  cProfile::setValue<int>("coins", 57);
  cProfile::setValue<int>("stars", 20);
  cProfile::setValue<int>("mission_0_0_stars", 3);
  cProfile::setValue<int>("mission_0_0_state", 2);
  cProfile::setValue<int>("hero_towers_count", 1);
  cProfile::setValue<int>("hero_tower_slot_id_0", 1);
  cProfile::setValue<std::string>("hero_tower_slot_0", "tower=archer;level=2");
  cProfile::setValue<unsigned>("unlocked", 7);
  cProfile::setValue<bool>("music", true);
}

struct Damage {
  const char* what;
  const char* from;
  const char* to;
};

TEST_F(DamagedValues, EarnedValuesComeBackFromTheBackupWithOneLineNamingTheFile) {
  const Damage rows[] = {
      {"value as text", "n=\"coins\" v=\"57\"", "n=\"coins\" v=\"lots\""},
      {"huge value", "n=\"stars\" v=\"20\"", "n=\"stars\" v=\"99999999999\""},
      {"unsigned value below zero", "n=\"unlocked\" v=\"7\"", "n=\"unlocked\" v=\"-1\""},
      {"bool out of range", "n=\"music\" v=\"1\"", "n=\"music\" v=\"5\""},
      {"type as text", "v=\"20\" t=\"Int\"", "v=\"20\" t=\"garbage\""},
      {"stars name as text", "n=\"stars\"", "n=\"garbage\""},
      {"mission name as text", "n=\"mission_0_0_state\"", "n=\"garbage\""},
      {"deck name as text", "n=\"hero_tower_slot_id_0\"", "n=\"garbage\""},
      {"value changed into another", "n=\"coins\" v=\"57\"", "n=\"coins\" v=\"5\""},
  };
  for (const Damage& row : rows) {
    SCOPED_TRACE(row.what);
    startAnew();
    setEarnedState();
    m_profile->saveAll();
    m_profile->saveAll();  // the backup holds the same values
    const std::string good = plain("00000001.xml");
    std::string damaged = good;
    const std::size_t at = damaged.find(row.from);
    ASSERT_NE(at, std::string::npos) << good;
    damaged.replace(at, std::string(row.from).size(), row.to);
    reopenOver(damaged);
    EXPECT_EQ(cProfile::getValue<int>("coins"), 57);
    EXPECT_EQ(cProfile::getValue<int>("stars"), 20);
    EXPECT_EQ(cProfile::getValue<int>("mission_0_0_stars"), 3);
    EXPECT_EQ(cProfile::getValue<int>("mission_0_0_state"), 2);
    EXPECT_EQ(cProfile::getValue<int>("hero_tower_slot_id_0"), 1);
    EXPECT_EQ(cProfile::getValue<std::string>("hero_tower_slot_0"), "tower=archer;level=2");
    EXPECT_EQ(cProfile::getValue<unsigned>("unlocked"), 7u);
    EXPECT_EQ(cProfile::getValue<bool>("music"), true);
    EXPECT_EQ(linesNaming("00000001.xml"), 1) << m_log;
    EXPECT_EQ(g_corruptedCalls, 0);
    // The sound values are on disk again; the damaged text is kept aside.
    EXPECT_EQ(plain("00000001.xml"), good);
    EXPECT_EQ(plain("00000001.xml1.7"), damaged);
  }
}

// A name damaged in the backup, the file sound: the file's values are the
// player's, and one line names the backup the next save replaces.
TEST_F(DamagedValues, AnEntryRenamedInTheBackupLeavesTheFilesValues) {
  open("P");
  setEarnedState();
  m_profile->saveAll();
  m_profile->saveAll();
  std::string damaged = plain("00000001.xml.backup");
  damaged.replace(damaged.find("n=\"stars\""), 9, "n=\"garbage\"");
  m_profile->setDiscardChanges(true);
  restart();
  writeStored("00000001.xml.backup", damaged);
  restart();
  Engine::cProfile::clearAllValues();
  m_log.clear();
  open("P");
  EXPECT_EQ(cProfile::getValue<int>("stars"), 20);
  EXPECT_EQ(cProfile::getValue<int>("coins"), 57);
  EXPECT_EQ(linesNaming("00000001.xml.backup"), 1) << m_log;
}

// Without a sound backup the values that read are kept and the loss is named.
TEST_F(DamagedValues, WithoutASoundBackupTheReadableValuesStay) {
  open("P");
  setEarnedState();
  m_profile->saveAll();
  std::string damaged = plain("00000001.xml");
  damaged.replace(damaged.find("v=\"57\""), 6, "v=\"lots\"");
  m_profile->setDiscardChanges(true);
  restart();
  fs::remove(profiles() / "00000001.xml.backup");
  writeStored("00000001.xml", damaged);
  restart();
  Engine::cProfile::clearAllValues();
  m_log.clear();
  open("P");
  EXPECT_EQ(cProfile::getValue<int>("stars"), 20);
  EXPECT_EQ(cProfile::getValue<int>("mission_0_0_state"), 2);
  EXPECT_EQ(linesNaming("00000001.xml"), 1) << m_log;
  EXPECT_NE(m_log.find("00000001.xml': the Int value 'lots' of 'coins' cannot be read; 0 is used"),
            std::string::npos)
      << m_log;
}

// Changes to a saved file that are no damage: the file's own values load,
// nothing is said, and the backup (an older save) stays unread.
struct Harmless {
  const char* what;
  void (*apply)(std::string& text);
};

void swapLines(std::string& text, const std::string& a, const std::string& b) {
  auto lineOf = [&](const std::string& part) {
    const std::size_t at = text.rfind('\n', text.find(part)) + 1;
    return text.substr(at, text.find('\n', at) + 1 - at);
  };
  const std::string first = lineOf(a), second = lineOf(b);
  text.replace(text.find(first), first.size(), "@");
  text.replace(text.find(second), second.size(), first);
  text.replace(text.find("@"), 1, second);
}

TEST_F(DamagedValues, EntriesInAnotherOrderOrAStaleDigestEntryAreNoDamage) {
  const Harmless rows[] = {
      {"two entries swapped", [](std::string& t) { swapLines(t, "n=\"stars\"", "n=\"coins\""); }},
      {"first and last swapped",
       [](std::string& t) { swapLines(t, "n=\"profile_owner\"", "n=\"hero_tower_slot_0\""); }},
      // The previous version keeps an entry it does not know (the digest as
      // one version wrote it) and writes it back unchanged: stale.
      {"a stale digest entry, the root's digest gone",
       [](std::string& t) {
         t.erase(t.find(" digest=\""), 26);
         t.replace(t.find("</props>"), 0,
                   "<p n=\"profile_digest\" v=\"0123456789abcdef\" t=\"String\" />\n");
       }},
  };
  for (const Harmless& row : rows) {
    SCOPED_TRACE(row.what);
    startAnew();
    setEarnedState();
    cProfile::setValue<int>("stars", 5);
    m_profile->saveAll();
    cProfile::setValue<int>("stars", 20);
    m_profile->saveAll();  // the backup holds 5 stars
    std::string text = plain("00000001.xml");
    row.apply(text);
    reopenOver(text);
    EXPECT_EQ(cProfile::getValue<int>("stars"), 20);
    EXPECT_EQ(cProfile::getValue<int>("coins"), 57);
    EXPECT_EQ(cProfile::getValue<std::string>("hero_tower_slot_0"), "tower=archer;level=2");
    EXPECT_FALSE(cProfile::hasValue<std::string>("profile_digest"));
    EXPECT_EQ(linesNaming("00000001.xml"), 0) << m_log;
    EXPECT_FALSE(fs::exists(profiles() / "00000001.xml1.7"));
  }
}

}  // namespace
