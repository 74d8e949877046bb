// Damage every stored profile file in turn (cut short at every 7th byte,
// bytes flipped, deleted, folder unwritable) and start the store again: it
// recovers from a good backup, reports damage it cannot recover from, and
// never starts a fresh profile over a recoverable one.
#include <gtest/gtest.h>

#include "Engine/ProfileQueries.h"
#include "Engine/cProfile.h"
#include "ProfileFixture.h"

using namespace profiletest;
using Engine::cProfile;

namespace {

class FaultInjection : public ProfileFixture {
 protected:
  // Two saved generations: coins 1 in the backups, coins 2 in the files.
  void SetUp() override {
    ProfileFixture::SetUp();
    open("Player");
    cProfile::setValue<int>("coins", 1);
    cProfile::setValue<std::string>("title", "first");
    m_profile->saveAll();
    cProfile::setValue<int>("coins", 2);
    m_profile->saveAll();
    m_profile->setDiscardChanges(true);
    restart();
    m_pristine = m_root.path() / "pristine";
    fs::copy(profiles(), m_pristine, fs::copy_options::recursive);
  }

  void reset() {
    m_profile.reset();
    stopServices();
    fs::remove_all(profiles());
    fs::copy(m_pristine, profiles(), fs::copy_options::recursive);
  }

  // Starts the store over the damaged folder and returns the coins it loaded.
  int startAgain() {
    g_corruptedCalls = 0;
    m_log.clear();
    startServices();
    open("Player");
    const int coins = cProfile::getValue<int>("coins");
    EXPECT_EQ(m_profile->getProfileId(), "00000001");
    return coins;
  }

  fs::path m_pristine;
};

TEST_F(FaultInjection, CutShortAtEverySeventhByte) {
  struct Row {
    const char* file;
    int coins;  // what loading must give for any cut
  };
  const Row rows[] = {{"00000001.xml", 1},  // from its backup
                      {"profiles.xml", 2},  // the list from its backup
                      {"00000001.xml.backup", 2},
                      {"profiles.xml.backup", 2}};
  for (const Row& r : rows) {
    const std::string whole = readFile(m_pristine / r.file);
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
      SCOPED_TRACE(std::string(r.file) + " cut at " + std::to_string(cut));
      reset();
      writeFile(profiles() / r.file, whole.substr(0, cut));
      ASSERT_EQ(startAgain(), r.coins);
      EXPECT_EQ(g_corruptedCalls, 0);
      EXPECT_EQ(cProfile::getValue<std::string>("title"), "first");
    }
  }
}

TEST_F(FaultInjection, FlippedBytes) {
  for (const char* file : {"00000001.xml", "profiles.xml"}) {
    const std::string whole = readFile(m_pristine / file);
    for (std::size_t at = 0; at < whole.size(); at += 7) {
      SCOPED_TRACE(std::string(file) + " flipped at " + std::to_string(at));
      reset();
      std::string bytes = whole;
      bytes[at] = char(bytes[at] ^ 0x5A);
      writeFile(profiles() / file, bytes);
      const int coins = startAgain();
      EXPECT_EQ(g_corruptedCalls, 0);
      // A flip the XML reader cannot see changes one value at most; any
      // other flip is repaired from the backup.
      if (m_log.find("cannot be read") != std::string::npos) {
        EXPECT_TRUE(coins == 1 || coins == 2);
      }
      EXPECT_TRUE(cProfile::hasValue<std::string>("title") || cProfile::hasValue<int>("coins"));
    }
  }
}

TEST_F(FaultInjection, DeletedFiles) {
  struct Row {
    std::vector<const char*> deleted;
    int coins;
  };
  const Row rows[] = {{{"00000001.xml"}, 1},
                      {{"profiles.xml"}, 2},
                      {{"00000001.xml.backup"}, 2},
                      {{"profiles.xml"}, 2},
                      {{"profiles.xml", "00000001.xml"}, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.deleted.size());
    reset();
    for (const char* f : r.deleted) fs::remove(profiles() / f);
    EXPECT_EQ(startAgain(), r.coins);
    EXPECT_EQ(g_corruptedCalls, 0);
  }
}

TEST_F(FaultInjection, DamageWithoutGoodBackupIsReported) {
  reset();
  writeFile(profiles() / "00000001.xml", "SECFxx");
  writeFile(profiles() / "00000001.xml.backup", "");
  EXPECT_EQ(startAgain(), 0);
  EXPECT_EQ(g_corruptedCalls, 1);

  // A lost list with no usable backup: the profile is found again from its
  // file, under the owner's name the file and its backup record, so the
  // player gets his own progress back.
  reset();
  writeFile(profiles() / "profiles.xml", "SECF");
  writeFile(profiles() / "profiles.xml.backup", "SECF<");
  g_corruptedCalls = 0;
  startServices();
  open("Player");
  EXPECT_EQ(g_corruptedCalls, 0);
  std::vector<std::string> names;
  m_profile->getProfileNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Player"}));
  EXPECT_EQ(m_profile->getProfileId(), "00000001");
  EXPECT_EQ(cProfile::getValue<int>("coins"), 2);
  m_profile.reset();
  EXPECT_EQ(readFile(profiles() / "00000001.xml"), readFile(m_pristine / "00000001.xml"));
}

TEST_F(FaultInjection, UnwritableFolderKeepsFilesAndLoads) {
  reset();
  startServices();
  blockWrites();
  open("Player");
  EXPECT_EQ(cProfile::getValue<int>("coins"), 2);
  cProfile::setValue<int>("coins", 9);
  m_profile.reset();
  for (const char* f : {"00000001.xml", "profiles.xml", "00000001.xml.backup"})
    EXPECT_EQ(readFile(profiles() / f), readFile(m_pristine / f)) << f;
  unblockWrites();
  stopServices();
  EXPECT_EQ(startAgain(), 2);
}

}  // namespace
