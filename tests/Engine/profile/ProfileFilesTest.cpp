// The profile list and the profile files on disk, through the real file
// manager: first run, generations, recovery, deletion, and what other tools
// (xmllint, Python's XML parser) make of the stored files.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "Engine/ProfileQueries.h"
#include "Engine/TextUtils.h"
#include "Engine/cError.h"
#include "Engine/cProfile.h"
#include "ProfileFixture.h"

using namespace profiletest;
using Engine::cProfile;
using Engine::cVector2;

namespace {

const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// One value of every type, with the edges of each range.
void setEveryType() {
  cProfile::setValue<float>("float", -0.25f);
  cProfile::setValue<double>("double", 12345.5);
  cProfile::setValue<int>("int", std::numeric_limits<int>::min());
  cProfile::setValue<unsigned>("uint", 4294967295u);
  cProfile::setValue<long>("long", 2147483647L);
  cProfile::setValue<unsigned long>("ulong", 4000000000ul);
  cProfile::setValue<long long>("longlong", -9000000000000000000LL);
  DXColor colour;
  colour.setARGB(0x7F102030u);
  cProfile::setValue<DXColor>("colour", colour);
  cProfile::setValue<bool>("bool", true);
  cProfile::setValue<std::uint16_t>("uint16", 65535);
  cProfile::setValue<cVector2>("vector", cVector2(3.5f, -0.125f));
  cProfile::setValue<std::string>("string", "Tom & \"Jerry\" <3 \xF0\x9F\x90\xB1");
  cProfile::setValue<std::wstring>("wstring", L"\u00e9t\u00e9 & \U0001F600");
}

void expectEveryType() {
  EXPECT_EQ(cProfile::getValue<float>("float"), -0.25f);
  EXPECT_EQ(cProfile::getValue<double>("double"), 12345.5);
  EXPECT_EQ(cProfile::getValue<int>("int"), std::numeric_limits<int>::min());
  EXPECT_EQ(cProfile::getValue<unsigned>("uint"), 4294967295u);
  EXPECT_EQ(cProfile::getValue<long>("long"), 2147483647L);
  EXPECT_EQ(cProfile::getValue<unsigned long>("ulong"), 4000000000ul);
  EXPECT_EQ(cProfile::getValue<long long>("longlong"), -9000000000000000000LL);
  EXPECT_EQ(cProfile::getValue<DXColor>("colour").toARGB(), 0x7F102030u);
  EXPECT_EQ(cProfile::getValue<bool>("bool"), true);
  EXPECT_EQ(cProfile::getValue<std::uint16_t>("uint16"), 65535);
  EXPECT_EQ(cProfile::getValue<cVector2>("vector").x, 3.5f);
  EXPECT_EQ(cProfile::getValue<cVector2>("vector").y, -0.125f);
  EXPECT_EQ(cProfile::getValue<std::string>("string"), "Tom & \"Jerry\" <3 \xF0\x9F\x90\xB1");
  EXPECT_EQ(cProfile::getValue<std::wstring>("wstring"), L"\u00e9t\u00e9 & \U0001F600");
}

class ProfileFiles : public ProfileFixture {};

TEST_F(ProfileFiles, FirstRunWritesListAndProfileFile) {
  open("Player One");
  EXPECT_EQ(m_profile->getProfileId(), "00000001");
  EXPECT_EQ(plain("profiles.xml"),
            std::string(kDeclaration) +
                "<Profiles NextID=\"2\" CurrentUser=\"Player One\" NowPlaying=\"1\" >\n"
                "<Profile Name=\"Player One\" ID=\"1\" />\n</Profiles>");
  // Stored signed: the raw bytes start with the signature, not with XML.
  EXPECT_EQ(readFile(profiles() / "profiles.xml").substr(0, 4), "SECF");
  EXPECT_FALSE(fs::exists(profiles() / "00000001.xml"));
  cProfile::setValue<int>("coins", 30);
  m_profile->saveAll();
  // The file records the digest of its entries on its root and whose it
  // is, then the values.
  const std::string stored = plain("00000001.xml");
  const std::size_t digest = stored.find("<props digest=\"") + 15;
  EXPECT_EQ(stored, std::string(kDeclaration) + "<props digest=\"" + stored.substr(digest, 16) +
                        "\">\n<p n=\"profile_owner\" v=\"Player One\" t=\"String\" />\n"
                        "<p n=\"coins\" v=\"30\" t=\"Int\" />\n</props>");
  EXPECT_EQ(stored.substr(digest, 16).find_first_not_of("0123456789abcdef"), std::string::npos);
  restart();
  EXPECT_NE(plain("profiles.xml").find("NowPlaying=\"0\""), std::string::npos);
  EXPECT_FALSE(fs::exists(profiles() / "profiles.xml.tmp"));
}

TEST_F(ProfileFiles, EveryValueTypeRoundTripsThroughTheFile) {
  open("P");
  setEveryType();
  restart();
  EXPECT_FALSE(cProfile::hasValue<int>("int"));  // destroying empties the store
  open("P");
  expectEveryType();
}

// Values the store writes in full (64-bit Long and ULong, infinite Float and
// Double) read back as written, not as 0.
TEST_F(ProfileFiles, WideAndInfiniteNumbersReadBackAsWritten) {
  const float inf = std::numeric_limits<float>::infinity();
  open("P");
  cProfile::setValue<long>("big", 1L << 40);
  cProfile::setValue<long>("small", -(1L << 40));
  cProfile::setValue<unsigned long>("huge", 18446744073709551615ul);
  cProfile::setValue<float>("up", inf);
  cProfile::setValue<float>("down", -inf);
  cProfile::setValue<double>("far", -std::numeric_limits<double>::infinity());
  restart();
  open("P");
  EXPECT_EQ(cProfile::getValue<long>("big"), 1L << 40);
  EXPECT_EQ(cProfile::getValue<long>("small"), -(1L << 40));
  EXPECT_EQ(cProfile::getValue<unsigned long>("huge"), 18446744073709551615ul);
  EXPECT_EQ(cProfile::getValue<float>("up"), inf);
  EXPECT_EQ(cProfile::getValue<float>("down"), -inf);
  EXPECT_EQ(cProfile::getValue<double>("far"), -std::numeric_limits<double>::infinity());
}

TEST_F(ProfileFiles, NumbersAreStoredWithADecimalPointUnderACommaLocale) {
  test::CommaDecimalLocale german;
  ASSERT_TRUE(german.active()) << "de_DE.UTF-8 is missing: run scripts/install-deps.sh";
  open("P");
  setEveryType();
  m_profile->saveAll();
  const std::string stored = plain("00000001.xml");
  EXPECT_NE(stored.find("v=\"-0.25\""), std::string::npos) << stored;
  EXPECT_NE(stored.find("v=\"3.5 -0.125\""), std::string::npos) << stored;
  restart();
  open("P");
  expectEveryType();
}

// The stored files, descrambled, are plain XML for other tools: xmllint
// accepts them and Python's parser reads the same values back.
TEST_F(ProfileFiles, DescrambledFilesAreStandardXml) {
  if (!haveTool("python3") || !haveTool("xmllint")) GTEST_SKIP() << "python3 or xmllint missing";
  open("Ana \xF0\x9F\x98\x80 & <Bo>");
  setEveryType();
  m_profile->saveAll();
  for (const char* name : {"profiles.xml", "00000001.xml"}) {
    writeFile(m_root.path() / name, plainByTool(name));
    EXPECT_EQ(plainByTool(name), plain(name));
    int status = -1;
    capture("xmllint --noout " + quote((m_root.path() / name).string()) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << name;
  }
  const std::string script =
      "import sys, xml.etree.ElementTree as E\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "for p in r: sys.stdout.write(p.get('t') + '\\x1f' + p.get('n') + '\\x1f' + p.get('v') + "
      "'\\x1e')\n"
      "l = E.parse(sys.argv[2]).getroot()\n"
      "sys.stdout.write(l.get('CurrentUser'))\n";
  writeFile(m_root.path() / "read.py", script);
  int status = -1;
  const std::string out = capture("python3 " + quote((m_root.path() / "read.py").string()) + " " +
                                      quote((m_root.path() / "00000001.xml").string()) + " " +
                                      quote((m_root.path() / "profiles.xml").string()),
                                  &status);
  ASSERT_EQ(status, 0) << out;
  // What Python read goes into an emptied store: the same values come out.
  cProfile::clearAllValues();
  std::size_t start = 0;
  int entries = 0;
  for (std::size_t end; (end = out.find('\x1e', start)) != std::string::npos; start = end + 1) {
    const std::string entry = out.substr(start, end - start);
    const auto a = entry.find('\x1f'), b = entry.find('\x1f', a + 1);
    cProfile::readEntry(entry.substr(0, a), entry.substr(a + 1, b - a - 1), entry.substr(b + 1));
    ++entries;
  }
  EXPECT_EQ(entries, 14);  // a value of each type and the owner's record
  expectEveryType();
  EXPECT_EQ(out.substr(start), "Ana \xF0\x9F\x98\x80 & <Bo>");
}

TEST_F(ProfileFiles, SecondSaveKeepsFirstAsBackup) {
  open("P");
  cProfile::setValue<int>("coins", 1);
  m_profile->saveAll();
  const std::string first = plain("00000001.xml");
  cProfile::setValue<int>("coins", 2);
  m_profile->saveAll();
  EXPECT_EQ(plain("00000001.xml.backup"), first);
  EXPECT_NE(plain("00000001.xml"), first);
}

TEST_F(ProfileFiles, DamagedProfileFileIsRecoveredFromBackupAndKeptOnce) {
  open("P");
  cProfile::setValue<int>("coins", 1);
  m_profile->saveAll();
  cProfile::setValue<int>("coins", 2);
  m_profile->setDiscardChanges(true);
  m_profile->saveAll();  // backup: coins 1
  const std::string good = readFile(profiles() / "00000001.xml");
  const std::string damaged = good.substr(0, good.size() / 2);
  writeFile(profiles() / "00000001.xml", damaged);
  restart();
  open("P");
  EXPECT_EQ(cProfile::getValue<int>("coins"), 1);
  EXPECT_EQ(g_corruptedCalls, 0);
  EXPECT_NE(m_log.find("00000001.xml' cannot be read (it does not parse"), std::string::npos);
  EXPECT_EQ(readFile(profiles() / "00000001.xml1.7"), damaged);
  EXPECT_EQ(plain("00000001.xml"), plain("00000001.xml.backup"));
  // A second damage leaves the keep-copy as it was.
  m_profile->setDiscardChanges(true);
  writeFile(profiles() / "00000001.xml", "SECF garbage");
  restart();
  open("P");
  EXPECT_EQ(readFile(profiles() / "00000001.xml1.7"), damaged);
  EXPECT_EQ(cProfile::getValue<int>("coins"), 1);
}

TEST_F(ProfileFiles, DamagedFileWithoutGoodBackupReportsAndStartsFromReset) {
  open("P");
  cProfile::setValue<int>("coins", 5);
  m_profile->saveAll();
  m_profile->setDiscardChanges(true);
  writeFile(profiles() / "00000001.xml", "");
  restart();
  g_resetCalls = 0;
  open("P");
  EXPECT_EQ(g_corruptedCalls, 1);
  EXPECT_FALSE(cProfile::hasValue<int>("coins"));
  EXPECT_EQ(g_resetCalls, 1);
  // The damaged file never replaces a backup; a good save replaces the file.
  m_profile->saveAll();
  EXPECT_FALSE(fs::exists(profiles() / "00000001.xml.backup"));
  EXPECT_NE(plain("00000001.xml").find("<props digest="), std::string::npos);
}

TEST_F(ProfileFiles, DeletingTheOnlyProfileRemovesItsFiles) {
  open("P");
  m_profile->saveAll();
  m_profile->saveAll();
  writeFile(profiles() / "00000001.save", "x");
  writeFile(profiles() / "00000001_event_storage.xml", "x");
  writeFile(profiles() / "000000010.xml", "other");  // another ID's file stays
  m_profile->deleteProfile("P");
  EXPECT_EQ(m_profile->getName(), "");
  EXPECT_FALSE(fs::exists(profiles() / "profiles.xml"));
  EXPECT_TRUE(fs::exists(profiles() / "profiles.xml.backup"));
  for (const char* gone :
       {"00000001.xml", "00000001.xml.backup", "00000001.save", "00000001_event_storage.xml"})
    EXPECT_FALSE(fs::exists(profiles() / gone)) << gone;
  EXPECT_TRUE(fs::exists(profiles() / "000000010.xml"));
  fs::remove(profiles() / "000000010.xml");
  // The left-over list backup names no profile with files: a new start.
  restart();
  open("Q");
  EXPECT_EQ(m_profile->getProfileId(), "00000001");
  std::vector<std::string> names;
  m_profile->getProfileNames(names);
  EXPECT_EQ(names, std::vector<std::string>{"Q"});
}

// A file whose backup names another owner may hold that player's progress:
// neither copy is believed, and deleting the player the list puts on it
// sets the ID's files aside instead of removing them.
TEST_F(ProfileFiles, DeletingAPlayerWhoseCopiesNameDifferentOwnersSetsTheFilesAside) {
  open("A");
  m_profile->saveAll();
  restart();
  open("B");
  m_profile->saveAll();
  // A's backup is a sound save of B's: each copy reads, and they disagree.
  fs::copy_file(profiles() / "00000002.xml", profiles() / "00000001.xml.backup",
                fs::copy_options::overwrite_existing);
  m_profile->deleteProfile("A");
  for (const char* kept : {"00000001.xml", "00000001.xml.backup"}) {
    EXPECT_FALSE(fs::exists(profiles() / kept)) << kept;
    EXPECT_TRUE(fs::exists(profiles() / (std::string(kept) + ".unclaimed"))) << kept;
  }
  EXPECT_NE(m_log.find("or its copies name different players"), std::string::npos) << m_log;
}

// Deleting a profile while another is live: the values in the store belong
// to the live profile and never go into another profile's file.
TEST_F(ProfileFiles, DeletedProfileValuesNeverReachAnotherProfile) {
  open("A");
  cProfile::setValue<int>("coins", 100);
  restart();
  open("B");
  cProfile::setValue<int>("coins", 7);
  m_profile->deleteProfile("B");  // the object now names "A"
  EXPECT_EQ(m_profile->getName(), "A");
  m_profile->saveAll();
  restart();
  open("A");
  EXPECT_EQ(cProfile::getValue<int>("coins"), 100);
  // Deleting another profile keeps what the live one earned since its load.
  cProfile::setValue<int>("coins", 150);
  restart();
  open("C");
  restart();
  open("A");
  cProfile::setValue<int>("coins", 175);
  m_profile->deleteProfile("C");
  restart();
  open("A");
  EXPECT_EQ(cProfile::getValue<int>("coins"), 175);
}

TEST_F(ProfileFiles, NamesAndIds) {
  open("b");
  restart();
  open("Zed");
  restart();
  open("two words");
  std::vector<std::string> names;
  m_profile->getProfileNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", "b", "two words"}));
  EXPECT_EQ(m_profile->getProfileId(), "00000003");
  EXPECT_EQ(Engine::profileIdToText(123456789), "123456789");
  // A listed profile without an ID lives in the file of eight zeros. (The
  // list is the folder's only one: a list lacking profile files that lie in
  // the folder is not taken as it stands.)
  m_profile.reset();
  restart();
  fs::remove_all(profiles());
  writeFile(profiles() / "profiles.xml",
            std::string(kDeclaration) +
                "<Profiles NextID=\"5\" CurrentUser=\"x\" NowPlaying=\"0\" >\n"
                "<Profile Name=\"x\" />\n</Profiles>");
  restart();
  open("x");
  EXPECT_EQ(m_profile->getProfileId(), "00000000");
  m_profile->setDiscardChanges(true);
  m_profile->deleteProfile("nobody");
  try {
    m_profile->deleteProfile("x");
    m_profile->getProfileId();
    FAIL();
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "ProfileID error.");
  }
}

// A file named for the highest ID there is: new IDs do not turn round to 0
// onto one player's files, each new player gets an ID of his own.
TEST_F(ProfileFiles, AFileOfTheHighestIdGivesNewPlayersIdsOfTheirOwn) {
  writeFile(profiles() / "4294967295.txt", "x");
  open("aaa");
  m_profile->saveAll();
  const std::string first = m_profile->getProfileId();
  restart();
  open("bbb");
  m_profile->saveAll();
  EXPECT_NE(m_profile->getProfileId(), first);
  EXPECT_NE(m_profile->getProfileId(), "4294967295");
  restart();
  open("ccc");
  std::set<std::string> ids{first};
  for (const char* name : {"bbb", "ccc"}) {
    restart();
    open(name);
    EXPECT_TRUE(ids.insert(m_profile->getProfileId()).second) << name << " shares an ID";
  }
}

TEST_F(ProfileFiles, SecondObjectThrowsAndWideNameConverts) {
  open("P");
  EXPECT_THROW({ cProfile second("Q"); }, Engine::cError);
  m_profile.reset();
  m_profile = std::make_unique<cProfile>(std::wstring(L"\u00c9lise"));
  EXPECT_EQ(m_profile->getName(), "\xC3\x89lise");
}

TEST_F(ProfileFiles, ANameWithAnEmojiSurvivesASaveAndARestart) {
  // As the edit box hands it over: wide text with whole code points.
  m_profile = std::make_unique<cProfile>(std::wstring(L"Zo\u00eb \U0001F600"));
  cProfile::setValue<int>("coins", 7);
  restart();
  std::string name;
  Engine::readCurrentProfileName(name, nullptr, nullptr, "");
  EXPECT_EQ(name, "Zo\xC3\xAB \xF0\x9F\x98\x80");
  open(name);
  EXPECT_EQ(m_profile->getProfileId(), "00000001");  // the same profile, not a new one
  EXPECT_EQ(cProfile::getValue<int>("coins"), 7);
}

TEST_F(ProfileFiles, TemporariesOfASaveCutShortAreRemovedAtTheNextStart) {
  open("P");
  cProfile::setValue<int>("coins", 3);
  m_profile->saveAll();
  m_profile.reset();
  // What a save killed before its rename leaves behind.
  writeFile(profiles() / "00000001.xml.tmp", "<props>\n<p n=\"coi");
  writeFile(profiles() / "profiles.xml.tmp", "");
  restart();
  open("P");
  EXPECT_FALSE(fs::exists(profiles() / "00000001.xml.tmp"));
  EXPECT_FALSE(fs::exists(profiles() / "profiles.xml.tmp"));
  EXPECT_TRUE(fs::exists(profiles() / "00000001.xml"));
  EXPECT_EQ(cProfile::getValue<int>("coins"), 3);
}

TEST_F(ProfileFiles, ALinkedProfilesFolderIsReplacedAndNeverWrittenThrough) {
  // Someone links the profiles folder to a folder of the player's elsewhere.
  const fs::path outside = m_root.path() / "documents";
  writeFile(outside / "profiles.xml", "the player's own file");
  writeFile(outside / "00000001.xml", "another of them");
  writeFile(outside / "notes.tmp", "not a save's leftover");
  fs::create_directory_symlink(outside, profiles());
  restart();  // the game starts over the link
  open("P");
  cProfile::setValue<int>("coins", 5);
  m_profile->saveAll();
  restart();
  EXPECT_EQ(readFile(outside / "profiles.xml"), "the player's own file");
  EXPECT_EQ(readFile(outside / "00000001.xml"), "another of them");
  EXPECT_EQ(readFile(outside / "notes.tmp"), "not a save's leftover");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 3);
  // The game keeps its profile in a real folder of its own.
  EXPECT_FALSE(fs::is_symlink(profiles()));
  open("P");
  EXPECT_EQ(cProfile::getValue<int>("coins"), 5);
  EXPECT_NE(plain(m_profile->getProfileId() + ".xml").find("coins"), std::string::npos);
}

TEST_F(ProfileFiles, AProfilesFolderNameFromDataStaysInTheUserFolder) {
  struct Row {
    const char* profiles;  // the constants value
    const char* folder;    // where the profile list lands, below the user folder
    bool refused;
  };
  const Row rows[] = {
      {"saves/", "saves/", false},
      {"", "profiles/", true},  // an emptied name keeps the player's folder
      {"..", "profiles/", true},
      {"../../escaped", "profiles/", true},
      {"/tmp/absolute", "profiles/", true},
      {"a\\b", "profiles/", true},
  };
  const fs::path user = m_root.path() / "xdg" / "Game";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.profiles);
    m_profile.reset();
    fs::remove_all(user);
    m_log.clear();
    writeFile(m_root.path() / "data" / "sys" / "constants.xml",
              std::string("<constants><game app_directory=\"Game\" profiles=\"") + r.profiles +
                  "\"/></constants>");
    restart();
    open("P").saveAll();
    EXPECT_EQ(Engine::getProfilesFolder(), r.folder);
    EXPECT_TRUE(fs::exists(user / r.folder / "profiles.xml"));
    // Said once, naming the constants, however often the folder is asked for.
    const std::size_t said = m_log.find("(EE) The profiles folder name");
    EXPECT_EQ(said != std::string::npos, r.refused);
    if (said != std::string::npos) {
      EXPECT_EQ(m_log.find("(EE) The profiles folder name", said + 1), std::string::npos);
      EXPECT_NE(m_log.find("in \"sys/constants.xml\"", said), std::string::npos);
    }
  }
  EXPECT_FALSE(fs::exists(m_root.path() / "escaped"));
  EXPECT_FALSE(fs::exists("/tmp/absolute"));
}

TEST_F(ProfileFiles, UnwritableFolderLosesNothingAndDoesNotThrowFromLifecycle) {
  open("P");
  cProfile::setValue<int>("coins", 1);
  m_profile->saveAll();
  const std::string list = readFile(profiles() / "profiles.xml");
  const std::string file = readFile(profiles() / "00000001.xml");
  blockWrites();
  cProfile::setValue<int>("coins", 2);
  EXPECT_ANY_THROW(m_profile->saveAll());
  restart();  // the destructor's save fails and is logged
  EXPECT_NE(m_log.find("(EE) Profile 'P' could not save"), std::string::npos);
  open("P");  // loading still works; writing the list fails and is logged
  EXPECT_EQ(cProfile::getValue<int>("coins"), 1);
  m_profile.reset();
  EXPECT_EQ(readFile(profiles() / "profiles.xml"), list);
  EXPECT_EQ(readFile(profiles() / "00000001.xml"), file);
  unblockWrites();
}

}  // namespace
