// A damaged profile list never costs a player the progress kept in the
// profile files: the list comes back from its backup, or is mended, or is
// found again from the files themselves, with one line saying what was
// wrong and what was done, and no other profile's file is touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "Engine/ProfileQueries.h"
#include "Engine/cProfile.h"
#include "ProfileFixture.h"

using namespace profiletest;
using Engine::cProfile;

namespace {

class ListRecovery : public ProfileFixture {
 protected:
  // Two players, each saved twice so every file has its backup: "Alice"
  // (ID 1, 45 stars, two missions, the current user) and "Bob" (ID 2).
  void SetUp() override {
    ProfileFixture::SetUp();
    open("Alice");
    cProfile::setValue<int>("stars", 45);
    cProfile::setValue<int>("world_1_mission_0_state", 4);
    cProfile::setValue<int>("world_1_mission_1_state", 3);
    m_profile->saveAll();
    m_profile->saveAll();
    open("Bob");
    cProfile::setValue<int>("stars", 3);
    m_profile->saveAll();
    m_profile->saveAll();
    open("Alice");
    m_profile->saveAll();
    restart();
    m_profile.reset();
    stopServices();
    for (const auto& entry : fs::directory_iterator(profiles()))
      m_pristine[entry.path().filename().string()] = readFile(entry.path());
  }

  void reset() {
    m_profile.reset();
    stopServices();
    fs::remove_all(profiles());
    for (const auto& [name, bytes] : m_pristine) writeFile(profiles() / name, bytes);
  }

  // The list as a person editing it would leave it: plain text.
  void editList(const std::string& from, const std::string& to) {
    std::string text = plain("profiles.xml");
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << text;
    writeFile(profiles() / "profiles.xml", text.replace(at, from.size(), to));
  }

  int countLines(const std::string& text) const {
    int count = 0;
    for (std::size_t at = m_log.find(text); at != std::string::npos; at = m_log.find(text, at + 1))
      ++count;
    return count;
  }

  std::map<std::string, std::string> m_pristine;
};

std::string cutEnd(std::string bytes) { return bytes.substr(0, bytes.size() - 3); }

TEST_F(ListRecovery, EachDamageKeepsTheProgressAndTheOtherProfile) {
  struct Row {
    const char* damage;
    std::function<void()> apply;
    const char* line;  // the one line expected, in part
  };
  const std::vector<Row> rows = {
      {"cut",
       [this] { writeFile(profiles() / "profiles.xml", cutEnd(m_pristine["profiles.xml"])); },
       "does not parse"},
      {"swapped bytes",
       [this] {
         std::string bytes = m_pristine["profiles.xml"];
         std::swap(bytes[4], bytes[5]);  // the first two bytes after the signature
         writeFile(profiles() / "profiles.xml", bytes);
       },
       "does not parse"},
      {"cut header",
       [this] { writeFile(profiles() / "profiles.xml", m_pristine["profiles.xml"].substr(10)); },
       "does not parse"},
      {"empty", [this] { writeFile(profiles() / "profiles.xml", ""); }, "is empty"},
      {"unknown ID", [this] { editList("ID=\"1\"", "ID=\"99999999\""); },
       "does not list the profile file '00000001.xml'"},
      {"current user naming nobody",
       [this] { editList("CurrentUser=\"Alice\"", "CurrentUser=\"Nobody\""); },
       "names the current user 'Nobody', whom it does not list"},
      {"two names on one ID", [this] { editList("ID=\"2\"", "ID=\"1\""); },
       "lists ID 1 for both 'Alice' and 'Bob'"},
      {"two names on one ID, the backup cut",
       [this] {
         editList("ID=\"2\"", "ID=\"1\"");
         writeFile(profiles() / "profiles.xml.backup", cutEnd(m_pristine["profiles.xml.backup"]));
       },
       "lists ID 1 for both 'Alice' and 'Bob'"},
      {"one name twice, the backup cut",
       [this] {
         editList("Name=\"Bob\"", "Name=\"Alice\"");
         writeFile(profiles() / "profiles.xml.backup", cutEnd(m_pristine["profiles.xml.backup"]));
       },
       "lists the name 'Alice' twice"},
      {"the current user on an ID with no file, the backup cut",
       [this] {
         editList("ID=\"1\"", "ID=\"99999999\"");
         writeFile(profiles() / "profiles.xml.backup", cutEnd(m_pristine["profiles.xml.backup"]));
       },
       "lists 'Alice' under ID 99999999, which has no file"},
      {"the current user on an ID with no file, no backup",
       [this] {
         editList("ID=\"1\"", "ID=\"99999999\"");
         fs::remove(profiles() / "profiles.xml.backup");
       },
       "lists 'Alice' under ID 99999999, which has no file"},
      {"list and backup damaged",
       [this] {
         writeFile(profiles() / "profiles.xml", cutEnd(m_pristine["profiles.xml"]));
         writeFile(profiles() / "profiles.xml.backup", cutEnd(m_pristine["profiles.xml.backup"]));
       },
       "found again from their files"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.damage);
    reset();
    row.apply();
    g_corruptedCalls = 0;
    m_log.clear();
    startServices();

    // The start-up mends the list before anything reads it.
    EXPECT_TRUE(Engine::repairProfileList());
    EXPECT_EQ(countLines("(WW) Profile list"), 1) << m_log;
    EXPECT_EQ(countLines(row.line), 1) << m_log;
    bool readable = false, fileExists = false;
    std::string current;
    Engine::readCurrentProfileName(current, &readable, &fileExists, "");
    EXPECT_TRUE(readable);
    EXPECT_TRUE(fileExists);
    EXPECT_EQ(current, "Alice");

    open(current);
    EXPECT_EQ(m_profile->getProfileId(), "00000001");
    EXPECT_EQ(cProfile::getValue<int>("stars"), 45);
    EXPECT_EQ(cProfile::getValue<int>("world_1_mission_1_state"), 3);
    std::vector<std::string> names;
    m_profile->getProfileNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(g_corruptedCalls, 0);
    EXPECT_EQ(countLines("(WW) Profile list"), 1) << m_log;

    // A new player gets an ID of its own; Bob's files are never written.
    m_profile->saveAll();
    open("Carol");
    EXPECT_EQ(m_profile->getProfileId(), "00000003");
    m_profile.reset();
    for (const char* file : {"00000002.xml", "00000002.xml.backup"})
      EXPECT_EQ(readFile(profiles() / file), m_pristine[file]) << file;
    stopServices();
  }
}

// Neither list can be read and the names are lost with them: the profiles
// are still found again from their files, under the owners' names the files
// record, and a new profile takes an ID no file has.
TEST_F(ListRecovery, ProfilesWithoutAnyListAreFoundAgain) {
  reset();
  writeFile(profiles() / "profiles.xml", "SECF");
  fs::remove(profiles() / "profiles.xml.backup");
  m_log.clear();
  startServices();
  EXPECT_TRUE(Engine::repairProfileList());
  EXPECT_EQ(countLines("2 profile(s) found again from their files"), 1) << m_log;
  open("Carol");
  std::vector<std::string> names;
  m_profile->getProfileNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Bob", "Carol"}));
  EXPECT_EQ(m_profile->getProfileId(), "00000003");
  m_profile.reset();
  open("Alice");
  EXPECT_EQ(cProfile::getValue<int>("stars"), 45);
  EXPECT_EQ(g_corruptedCalls, 0);
}

}  // namespace
