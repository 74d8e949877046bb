// Questions asked of the stored list without a profile object.
#include <gtest/gtest.h>

#include "Engine/ProfileQueries.h"
#include "Engine/cProfile.h"
#include "ProfileFixture.h"

using namespace profiletest;
using Engine::cProfile;

namespace {

// Puts a profile list on disk, or leaves it out, and checks what the free query functions report
// about it: a name, and two flags passed back through pointers. The disk state comes from
// m_profile and its saveAll(), or from files written by hand with a restart() before the question.
// ask() starts both flags at false, so a true one must have been set by the query.
class ProfileQueries : public ProfileFixture {
 protected:
  struct Answer {
    std::string name;
    bool readable = false, fileExists = false;
  };
  Answer ask(const std::string& useBackup = "") {
    Answer a;
    Engine::readCurrentProfileName(a.name, &a.readable, &a.fileExists, useBackup);
    return a;
  }
};

TEST_F(ProfileQueries, AnswersFromTheList) {
  // No list: empty name, flags untouched.
  Answer none;
  // Both flags start as true here, because a query that wrote false could not be told from one
  // that left false alone.
  none.readable = none.fileExists = true;
  Engine::readCurrentProfileName(none.name, &none.readable, &none.fileExists, "");
  EXPECT_EQ(none.name, "");
  EXPECT_TRUE(none.readable && none.fileExists);
  EXPECT_FALSE(Engine::isProfileListPresent());

  open("Two Words");
  Answer a = ask();
  EXPECT_EQ(a.name, "Two Words");
  EXPECT_TRUE(a.readable);
  EXPECT_FALSE(a.fileExists);  // not saved yet
  m_profile->saveAll();
  a = ask();
  EXPECT_TRUE(a.fileExists);
  EXPECT_TRUE(Engine::isProfileListBackupPresent());
  EXPECT_EQ(ask("backup").name, "Two Words");
}

TEST_F(ProfileQueries, NamesMatchWithLetterCase) {
  // CurrentUser differs from the listed name by case alone. 00000001.xml is present, so fileExists
  // is false through the failed match and not for want of a file.
  writeFile(profiles() / "profiles.xml",
            "<Profiles NextID=\"2\" CurrentUser=\"anna\" NowPlaying=\"0\" >"
            "<Profile Name=\"Anna\" ID=\"1\" /></Profiles>");
  writeFile(profiles() / "00000001.xml", "<props/>");
  restart();
  const Answer a = ask();
  EXPECT_EQ(a.name, "anna");
  EXPECT_TRUE(a.readable);
  EXPECT_FALSE(a.fileExists);
}

TEST_F(ProfileQueries, TruncatedListIsUnreadableAndBackupRestores) {
  open("P");
  m_profile->saveAll();
  m_profile.reset();
  const std::string whole = readFile(profiles() / "profiles.xml");
  writeFile(profiles() / "profiles.xml", whole.substr(0, whole.size() - 5));
  restart();
  Answer a = ask();
  EXPECT_FALSE(a.readable);
  EXPECT_EQ(a.name, "P");  // named by the backup
  bool readable = false, fileExists = false;
  Engine::restoreProfileListFromBackup(&readable, &fileExists);
  EXPECT_TRUE(readable && fileExists);
  EXPECT_TRUE(ask().readable);
}

}  // namespace
