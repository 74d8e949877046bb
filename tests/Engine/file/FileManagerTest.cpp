// The file manager over a real data folder, real packs made by `zip` and a
// user folder under a temporary XDG data home.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"
#include "FileTestHelpers.h"
#include "file/cFileManager.h"

using namespace filetest;
using namespace Engine;

namespace {

// Names the folder "TestGame", which must match the last part of m_user or the tests would look in
// the wrong place.
const char* kConstants = "<constants><game app_directory=\"TestGame\"/></constants>";

// Gives each test a fresh data folder and user folder. Tests normally lay out their files first
// and then call start(), because the manager builds its index of names when it is constructed.
// What is put on disk behind its back later stays out of the index until the next start().
class FileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_data = m_root.path() / "data";
    m_user = m_root.path() / "xdg" / "TestGame";
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    // The sink captures this fixture, so TearDown must remove it before the fixture dies.
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    writeFile(m_data / "Sys" / "Constants.XML", kConstants);
  }
  void TearDown() override {
    // The collected log is shown only for a failed test, where it tells what the manager decided.
    if (HasFailure()) std::cerr << m_log;
    m_fm.reset();
    Engine::setDebugSink({});
  }

  // Makes a pack `packRel` (relative to `base`) holding the given entries.
  void pack(const fs::path& base, const std::string& packRel,
            const std::vector<std::pair<std::string, std::string>>& entries,
            const std::string& options = "-D") {
    // Entries are first written as loose files in a folder of their own, so they never appear
    // beside the pack in the folder being indexed.
    test::TempDir staging;
    std::vector<std::string> names;
    for (auto& [n, b] : entries) {
      writeFile(staging.path() / n, b);
      names.push_back(n);
    }
    fs::create_directories((base / packRel).parent_path());
    // A fatal assertion in a helper leaves only the helper: the test is marked as failed but runs
    // on without the pack.
    ASSERT_TRUE(makePack(staging.path(), base / packRel, options, names));
  }

  void start(PackFilter filter = {}) {
    // The new manager is built before the assignment destroys the old one, and a second instance
    // throws. A test that starts again must therefore reset m_fm first.
    m_fm = std::make_unique<cFileManager>(m_root.path().wstring(), "Pack", filter);
  }

  // The content of an indexed name, or "<null>".
  std::string content(const std::string& name) {
    // A name outside the index gives a null pointer, not an exception, and the caller owns the
    // file it gets.
    std::unique_ptr<iFile> f(m_fm->openRead(name));
    if (!f) return "<null>";
    std::string s(f->getSize(), '\0');
    s.resize(f->read(s.data(), (std::uint32_t)s.size()));
    return s;
  }

  // Declared first and so destroyed last, after the members that work with files below it.
  test::TempDir m_root;
  fs::path m_data, m_user;
  std::string m_log;
  std::unique_ptr<cFileManager> m_fm;
};

// The order of strength is loose user files, user packs, data packs, loose data files. Among packs
// of one folder the one that sorts later wins: "y.xml" is in s.pack and in sub/x.PACK, and gives
// "sub".
TEST_F(FileManagerTest, PrecedenceOfUserFolderPacksAndDataFolder) {
  writeFile(m_data / "Textures" / "A.png", "loose-data");
  writeFile(m_data / "only_loose.txt", "loose");
  writeFile(m_data / "x.xml", "loose-x");
  writeFile(m_data / ".hidden" / "secret.txt", "hidden");
  writeFile(m_data / ".dot.txt", "dot");
  // "-r" replaces the default "-D", which keeps folder entries out of a pack. The row for
  // "folder/" checks that no folder can be opened by name.
  pack(m_data, "a.pack", {{"x.xml", "a"}, {"textures/a.png", "pack-a"}, {"Folder/Mixed.TXT", "m"}},
       "-r");
  pack(m_data, "b.pack", {{"x.xml", "b"}});
  pack(m_data, "Z.pack", {{"x.xml", "Z"}});  // sorts before a.pack
  pack(m_data, "s.pack", {{"y.xml", "s"}});
  pack(m_data, "sub/x.PACK", {{"y.xml", "sub"}});  // sub/ sorts after s.pack
  pack(m_user, "user.pack", {{"Textures/A.png", "user-pack"}, {"u.txt", "user-pack-u"}});
  writeFile(m_user / "X.xml", "user-loose");
  start();

  const std::pair<const char*, const char*> rows[] = {
      {"x.xml", "user-loose"},
      {"y.xml", "sub"},
      {"textures/a.png", "user-pack"},
      {"TEXTURES/A.PNG", "user-pack"},
      {"only_loose.txt", "loose"},
      {"folder/mixed.txt", "m"},
      {"u.txt", "user-pack-u"},
      {"sys/constants.xml", kConstants},
      {".hidden/secret.txt", "<null>"},
      {".dot.txt", "<null>"},
      {"a.pack", "<null>"},
      {"sub/x.pack", "<null>"},
      {"folder/", "<null>"},
      {"sys\\constants.xml", "<null>"},
  };
  // Lookups ignore case but do not turn a backslash into a slash, so "sys\\constants.xml" is
  // missing though "sys/constants.xml" is there. Packs themselves and names starting with a dot
  // are not in the index.
  for (auto& [name, expected] : rows) EXPECT_EQ(content(name), expected) << name;
  EXPECT_NE(m_log.find("File 'sys\\constants.xml' not found."), std::string::npos);

  EXPECT_EQ(m_fm->findEntry("textures/a.png")->container, "user.pack");
  EXPECT_EQ(m_fm->findEntry("textures/a.png")->inDataFolder, 0);
  // The container keeps the spelling it has on disk, unlike the lower-case names of the index.
  EXPECT_EQ(m_fm->findEntry("y.xml")->container, "sub/x.PACK");
  EXPECT_EQ(m_fm->getDataFolder(), m_data.wstring() + L"/");
  EXPECT_EQ(m_fm->getUserFolder(), m_user.wstring() + L"/");
}

TEST_F(FileManagerTest, PackEntriesReadLikeUnzipAfterSeeks) {
  const std::string big = noiseBytes(200000, 11);
  pack(m_data, "big.pack", {{"snd/Big.ogg", big}, {"t.txt", textBytes(50000, 12)}}, "-9");
  start();
  for (const char* name : {"snd/Big.ogg", "t.txt"}) {
    // The expected bytes come from unzip and not from the strings above, so the reader is checked
    // against an independent tool.
    const std::string expected = unzipP(m_data / "big.pack", name);
    std::unique_ptr<iFile> f(m_fm->openRead(name));
    ASSERT_TRUE(f);
    for (std::uint32_t chunk : {13u, 8192u}) {
      // The second pass starts with the entry already read to its end, so this seek must bring a
      // finished stream back to its beginning. The odd chunk of 13 makes reads stop at places
      // unrelated to block sizes.
      f->seek(0, kSeekSet);
      std::string got;
      std::vector<char> buf(chunk);
      while (std::uint32_t n = f->read(buf.data(), chunk)) got.append(buf.data(), n);
      EXPECT_TRUE(got == expected) << name << " chunk " << chunk;
    }
    // Another step backwards from the end, this time into the middle; bytes 0 to 1233 must be
    // skipped without showing up in the result.
    f->seek(1234, kSeekSet);
    std::string part(500, '\0');
    part.resize(f->read(part.data(), 500));
    EXPECT_EQ(part, expected.substr(1234, 500));
  }
}

TEST_F(FileManagerTest, WrittenFilesAreSignedAndDeletingRestoresTheShadowedEntry) {
  writeFile(m_data / "sys" / "settings.xml", "data-settings");
  pack(m_data, "p.pack", {{"packed.txt", "packed"}});
  start();
  EXPECT_FALSE(m_fm->isUserFile("sys/settings.xml"));
  {
    // Writing, unlike reading, accepts backslashes, and it lowers the case: the file lands in
    // sys/settings.xml. The inner scope closes it before the checks below read it.
    std::unique_ptr<iFile> w(m_fm->openWrite("sys\\Settings.XML", true));
    EXPECT_EQ(w->write("user-settings", 13), 13u);
  }
  EXPECT_EQ(readFile(m_user / "sys" / "settings.xml").substr(0, 4), "SECF");
  EXPECT_EQ(content("sys/settings.xml"), "user-settings");
  EXPECT_TRUE(m_fm->isUserFile("sys/settings.xml"));
  // This query compares the name as it stands, so a capital letter misses, whereas fileExists
  // further down ignores case.
  EXPECT_FALSE(m_fm->isUserFile("Sys/settings.xml"));

  EXPECT_TRUE(m_fm->deleteFile("sys/settings.xml"));
  // The index must fall back to the entry the user file had hidden, within the same run and
  // without a new scan.
  EXPECT_EQ(content("sys/settings.xml"), "data-settings");
  EXPECT_FALSE(m_fm->deleteFile("sys/settings.xml"));  // nothing left on disk
  EXPECT_FALSE(m_fm->deleteFile("packed.txt"));        // only a pack holds it

  // A written file with no shadowed entry disappears from the index.
  delete m_fm->openWrite("fresh.txt");
  EXPECT_TRUE(m_fm->fileExists("FRESH.TXT"));
  EXPECT_TRUE(m_fm->deleteFile("fresh.txt"));
  EXPECT_FALSE(m_fm->fileExists("fresh.txt"));
}

TEST_F(FileManagerTest, WrittenFilesSurviveARestart) {
  start();
  {
    std::unique_ptr<iFile> w(m_fm->openWrite("profiles/P1.xml"));
    w->write("<profile/>", 10);
  }
  // The second manager knows nothing of the write, so it has to find the file by scanning the user
  // folder and recognise its signature when reading.
  m_fm.reset();
  start();
  EXPECT_TRUE(m_fm->isUserFile("profiles/p1.xml"));
  EXPECT_EQ(content("profiles/p1.xml"), "<profile/>");
}

TEST_F(FileManagerTest, UnsafeNamesNeverLeaveTheUserFolder) {
  start();
  writeFile(m_root.path() / "xdg" / "victim.txt", "keep");
  // The cases are a step to the parent, an absolute path, an empty part, a "." part, an empty
  // name, a parent step hidden behind a folder, and one spelled with a backslash. The last matters
  // because writing treats a backslash as a separator.
  for (const char* name : {"../victim.txt", "/tmp/abs.txt", "a//b.txt", "a/./b.txt", "",
                           "dir/../../victim.txt", "..\\victim.txt"}) {
    SCOPED_TRACE(name);
    // The delete only runs if the call wrongly returns a file, so that nothing leaks then. Writing
    // and moving throw on such a name, while deleting answers false.
    EXPECT_THROW(delete m_fm->openWrite(name), Engine::cError);
    EXPECT_FALSE(m_fm->deleteFile(name));
    EXPECT_THROW(m_fm->moveFile(name, "moved.txt"), Engine::cError);
    EXPECT_THROW(m_fm->moveFile("moved.txt", name), Engine::cError);
  }
  EXPECT_EQ(readFile(m_root.path() / "xdg" / "victim.txt"), "keep");
  EXPECT_NE(m_log.find("(EE) Refused to write"), std::string::npos);
}

TEST_F(FileManagerTest, CreatedFoldersArePrivate) {
  start();
  delete m_fm->openWrite("deep/er/file.txt");
  // Each level is checked, because one call made both nested folders and start() made the user
  // folder. All must be open to their owner alone.
  for (const fs::path& p : {m_user, m_user / "deep", m_user / "deep" / "er"}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
}

TEST_F(FileManagerTest, MoveReplacesTheTargetAndAFailedMoveKeepsIt) {
  start();
  for (auto [name, text] : {std::pair{"a.txt", "from-a"}, std::pair{"b.txt", "old-b"}}) {
    std::unique_ptr<iFile> w(m_fm->openWrite(name));
    w->write(text, (std::uint32_t)std::strlen(text));
  }
  // The target's name is lowered like that of a written file, and its folder is made on the way.
  // The source must leave both the index and the disk.
  m_fm->moveFile("a.txt", "Sub/B.txt");
  EXPECT_EQ(content("sub/b.txt"), "from-a");
  EXPECT_FALSE(m_fm->fileExists("a.txt"));
  EXPECT_FALSE(fs::exists(m_user / "a.txt"));

  m_fm->moveFile("sub/b.txt", "b.txt");
  EXPECT_EQ(content("b.txt"), "from-a");

  // A missing source has to be noticed before the target is touched; otherwise the old content of
  // b.txt would be lost with nothing to replace it.
  EXPECT_THROW(m_fm->moveFile("missing.txt", "b.txt"), Engine::cError);
  EXPECT_EQ(content("b.txt"), "from-a");
  EXPECT_THROW(m_fm->moveFileW(L"missing.txt", L"b.txt"), Engine::cError);
  EXPECT_EQ(content("b.txt"), "from-a");
}

TEST_F(FileManagerTest, MoveAcrossFileSystemsCopiesInPieces) {
  // A file system mounted inside the user folder makes rename fail; links are
  // never followed, so only a real mount point shows it.
  start();
  const fs::path mount = m_user / "elsewhere";
  fs::create_directory(mount);
  // Mounting needs privileges that an ordinary test run may lack, so the test is skipped then and
  // does not fail.
  if (::mount("none", mount.c_str(), "tmpfs", 0, "size=8m") != 0)
    GTEST_SKIP() << "no permission to mount a second file system";
  // Unmounts on every way out of the test, before the temporary folder is removed. MNT_DETACH lets
  // it succeed even if a file there is still open.
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mount};
  // Two pieces cover 2 * 131072 = 262144 bytes, so 37856 bytes of the payload remain for a last,
  // partly filled piece.
  const std::string big = noiseBytes(300000, 21);  // more than two 128 KiB pieces
  {
    std::unique_ptr<iFile> w(m_fm->openWrite("big.bin"));
    w->write(big.data(), (std::uint32_t)big.size());
  }
  // Written after start(), so the index does not know this target; the move must replace it all
  // the same.
  writeFile(mount / "big.bin", "old target");
  m_fm->moveFile("big.bin", "elsewhere/big.bin");
  EXPECT_EQ(content("elsewhere/big.bin"), big);
  // The copy goes through a neighbouring name ending in ".moving", which must not be left behind.
  EXPECT_FALSE(fs::exists(mount / "big.bin.moving"));
  EXPECT_EQ(content("big.bin"), big);  // a copied source stays where it was
}

// Links planted in the user folder: to a file and to a folder outside it.
class UserFolderLinks : public FileManagerTest {
 protected:
  // start() comes before the links because it creates the user folder they are put in. The running
  // manager therefore has not seen them; a test that wants them found during the scan resets the
  // manager and starts again.
  void SetUp() override {
    FileManagerTest::SetUp();
    m_outside = m_root.path() / "outside";
    writeFile(m_outside / "secret.txt", "outside file");
    writeFile(m_outside / "profiles" / "00000001.xml", "outside profile");
    start();
    fs::create_symlink(m_outside / "secret.txt", m_user / "note.txt");
    fs::create_directory_symlink(m_outside / "profiles", m_user / "profiles");
  }
  void expectOutsideUntouched() {
    EXPECT_EQ(readFile(m_outside / "secret.txt"), "outside file");
    EXPECT_EQ(readFile(m_outside / "profiles" / "00000001.xml"), "outside profile");
    // The contents alone would not show a new file created through the folder link, so the number
    // of entries is checked too.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_outside / "profiles"), {}), 1);
  }
  void write(const std::string& name, const std::string& text) {
    std::unique_ptr<iFile> w(m_fm->openWrite(name));
    w->write(text.data(), (std::uint32_t)text.size());
  }
  fs::path m_outside;
};

TEST_F(UserFolderLinks, WritesAndMovesReplaceTheLinkWithTheGamesOwn) {
  // Here the link is a folder on the way, and in the next write it is the file itself. Both are
  // replaced by real ones, so the later move into "profiles" meets an ordinary folder.
  write("profiles/00000001.xml", "game profile");
  write("note.txt", "game note");
  write("a.txt", "moved");
  m_fm->moveFile("a.txt", "profiles/00000002.xml");
  expectOutsideUntouched();
  EXPECT_FALSE(fs::is_symlink(m_user / "profiles"));
  EXPECT_FALSE(fs::is_symlink(m_user / "note.txt"));
  EXPECT_EQ(content("profiles/00000001.xml"), "game profile");
  EXPECT_EQ(content("profiles/00000002.xml"), "moved");
  EXPECT_EQ(content("note.txt"), "game note");
  EXPECT_NE(m_log.find("(WW) A link on the way to 'profiles/00000001.xml'"), std::string::npos);
}

TEST_F(UserFolderLinks, OpeningAnExistingFileAndDeletingRefuseALinkOnTheWay) {
  m_fm.reset();
  start();  // leaves note.txt, a link to a file, out of the index
  // The link is a parent folder here, so deleting would remove a file outside; the call refuses.
  // Further down note.txt is itself the link, and removing it touches only the user folder.
  EXPECT_FALSE(m_fm->deleteFile("profiles/00000001.xml"));
  // With false the existing file is to be opened and not replaced, so the link cannot be swapped
  // for a new file and the call throws.
  EXPECT_THROW(delete m_fm->openWrite("note.txt", false), Engine::cError);
  // The restart left the link out of the index, so this is an unknown name and gives null, not an
  // exception.
  EXPECT_EQ(m_fm->openRead("note.txt", kFileAccessRead | kFileAccessWrite), nullptr);
  EXPECT_THROW(m_fm->moveFile("profiles/00000001.xml", "taken.xml"), Engine::cError);
  expectOutsideUntouched();
  // Deleting the name of a link deletes the link, never what it names.
  EXPECT_TRUE(m_fm->deleteFile("note.txt"));
  EXPECT_FALSE(fs::is_symlink(m_user / "note.txt"));
  expectOutsideUntouched();
}

// Reading never follows a link planted in the user folder: links found at
// the start are left out of the index with a warning, and a file swapped for
// a link while the game runs is refused when it is opened.
TEST_F(UserFolderLinks, ReadsNeverFollowAPlantedLink) {
  writeFile(m_outside / "settings.xml", "outside settings");
  writeFile(m_outside / "linked.pack", "not a pack");
  fs::create_directories(m_user / "sys");
  fs::create_symlink(m_outside / "settings.xml", m_user / "sys" / "settings.xml");
  fs::create_symlink(m_outside / "linked.pack", m_user / "linked.pack");
  // An ordinary file beside the links, to show that the scan leaves out the links alone and goes
  // on with the rest.
  writeFile(m_user / "events.xml", "game events");
  m_fm.reset();
  start();
  const char* planted[] = {"note.txt", "profiles/00000001.xml", "sys/settings.xml"};
  for (const char* name : planted) {
    EXPECT_FALSE(m_fm->fileExists(name)) << name;
    EXPECT_EQ(content(name), "<null>") << name;
  }
  // A linked folder is reported once under its own name, and the files behind it are never
  // visited.
  for (const char* link : {"note.txt", "profiles", "sys/settings.xml", "linked.pack"})
    EXPECT_NE(m_log.find("(WW) '" + (m_user / link).string() + "' in the user folder is a link"),
              std::string::npos)
        << link;
  std::vector<std::string> listed;
  m_fm->listUserFolder("", listed);
  EXPECT_EQ(listed, std::vector<std::string>{"events.xml"});

  // Swapped for a link after the start: the indexed name is refused.
  EXPECT_EQ(content("events.xml"), "game events");
  // The index still holds the entry from the start, so the link can only be noticed on opening.
  // That is why this throws, where a link found by the scan gives null.
  fs::remove(m_user / "events.xml");
  fs::create_symlink(m_outside / "secret.txt", m_user / "events.xml");
  EXPECT_THROW(delete m_fm->openRead("events.xml"), Engine::cError);
  expectOutsideUntouched();
}

// A pack of the user folder swapped for a link (or moved behind a linked
// folder) while the game runs is refused when an entry is opened, even where
// the link names a pack with the very same layout.
TEST_F(UserFolderLinks, PacksSwappedForALinkAreNotFollowed) {
  pack(m_user, "user.pack", {{"u.txt", "user-u"}});
  pack(m_user, "sub/deep.pack", {{"d.txt", "user-d"}});
  // The entry names and the lengths of the contents match those of the user's packs ("user-u" and
  // "evil-u" have 6 characters each). Positions remembered from the first pack would fit this one,
  // so reading it would succeed if the link were followed.
  pack(m_outside, "user.pack", {{"u.txt", "evil-u"}});
  pack(m_outside, "sub/deep.pack", {{"d.txt", "evil-d"}});
  m_fm.reset();
  start();
  EXPECT_EQ(content("u.txt"), "user-u");
  EXPECT_EQ(content("d.txt"), "user-d");

  fs::remove(m_user / "user.pack");
  fs::create_symlink(m_outside / "user.pack", m_user / "user.pack");
  // In the second case the pack's own name is no link; only its parent folder is, so the whole
  // path must be checked.
  fs::remove_all(m_user / "sub");
  fs::create_directory_symlink(m_outside / "sub", m_user / "sub");
  for (const char* name : {"u.txt", "d.txt"})
    EXPECT_THROW(delete m_fm->openRead(name), Engine::cError) << name;

  // The data folder's packs are read as ever.
  fs::remove(m_user / "user.pack");
  pack(m_data, "data.pack", {{"x.txt", "data-x"}});
  m_fm.reset();
  start();
  EXPECT_EQ(content("x.txt"), "data-x");
}

TEST_F(UserFolderLinks, HardLinksAndPipesAreNotWrittenThrough) {
  // A hard link is a second name for the same file and does not look like a link. Writing in place
  // would change secret.txt, so a new file takes over the name, and its link count drops from 2 to
  // 1.
  fs::create_hard_link(m_outside / "secret.txt", m_user / "hard.txt");
  // Opening a pipe for writing normally waits until somebody reads from it, so a plain open would
  // block the test forever.
  ASSERT_EQ(::mkfifo((m_user / "pipe.txt").c_str(), 0600), 0);
  write("hard.txt", "game file");  // a file of its own replaces the second name
  EXPECT_EQ(content("hard.txt"), "game file");
  EXPECT_EQ(fs::hard_link_count(m_user / "hard.txt"), 1u);
  EXPECT_THROW(delete m_fm->openWrite("pipe.txt"), Engine::cError);  // and does not hang
  expectOutsideUntouched();
}

TEST_F(FileManagerTest, CopyFromAPackLandsSignedInTheUserFolder) {
  pack(m_data, "p.pack", {{"levels/one.xml", "<level/>"}});
  start();
  // Source and target share a name: the content is read from the pack, and the copy in the user
  // folder then hides the pack's entry.
  m_fm->copyFile("levels/one.xml", "levels/one.xml");
  EXPECT_TRUE(m_fm->isUserFile("levels/one.xml"));
  EXPECT_EQ(readFile(m_user / "levels" / "one.xml").substr(0, 4), "SECF");
  EXPECT_EQ(content("levels/one.xml"), "<level/>");
  m_fm->copyFile("no/such.xml", "copy.xml");  // quietly nothing
  EXPECT_FALSE(m_fm->fileExists("copy.xml"));
}

TEST_F(FileManagerTest, FindAndListOperations) {
  writeFile(m_data / "Sounds" / "a.ogg", "1");
  writeFile(m_data / "Sounds" / "b.ogg", "2");
  // Begins with "sounds" as well but lacks the slash, so a search for "Sounds/" must not return
  // it.
  writeFile(m_data / "soundsx.txt", "3");
  writeFile(m_user / "profiles" / "1.xml", "p");
  writeFile(m_user / "profiles" / "extra.pack", "not a zip");
  writeFile(m_user / "profiles" / "deeper" / "2.xml", "q");
  start();

  std::vector<std::string> found;
  // With true the name is a prefix, with false it must match a whole entry. That is why "Sounds/"
  // finds two files here and none below.
  m_fm->findFiles("Sounds/", found, true);
  EXPECT_EQ(found, (std::vector<std::string>{"sounds/a.ogg", "sounds/b.ogg"}));
  found.clear();
  m_fm->findFiles("Sounds/", found, false);
  EXPECT_TRUE(found.empty());
  m_fm->findFiles("sounds/b.ogg", found, false);
  EXPECT_EQ(found, std::vector<std::string>{"sounds/b.ogg"});

  // The name put in beforehand must be gone from the result. The listing also leaves out packs and
  // anything in a deeper folder, so only 1.xml remains.
  std::vector<std::string> names{"keep.pack"};
  m_fm->listUserFolder("profiles/", names);
  EXPECT_EQ(names, std::vector<std::string>{"1.xml"});

  std::vector<std::wstring> paths;
  m_fm->listFolder((m_user / "profiles").wstring(), paths, true);
  // A directory is read in no fixed order, so the paths are sorted before they are compared.
  std::sort(paths.begin(), paths.end());
  const std::wstring base = (m_user / "profiles").wstring() + L"/";
  EXPECT_EQ(paths, (std::vector<std::wstring>{base + L"1.xml", base + L"deeper/2.xml",
                                              base + L"extra.pack"}));
  EXPECT_NE(m_log.find("(EE) Pack 'profiles/extra.pack' skipped"), std::string::npos);
}

TEST_F(FileManagerTest, BadPacksAreSkippedAndFiltersApply) {
  pack(m_data, "good.pack", {{"good.txt", "good"}});
  pack(m_data, "bad.pack", {{"bad.txt", "bad"}});
  pack(m_data, "skip.pack", {{"skipped.txt", "s"}});
  const std::string bytes = readFile(m_data / "bad.pack");
  // A zip ends with a record of 22 bytes that leads to its directory. Cutting 30 bytes removes
  // that record and the last 8 bytes of the directory.
  writeFile(m_data / "bad.pack", bytes.substr(0, bytes.size() - 30));
  // A zip with no entries at all: minizip refuses to open it; nothing to index.
  writeFile(m_data / "empty.pack", std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  // The filter answers true for a pack to keep. The pack it drops is simply absent, while the
  // damaged ones are named in the log, and neither keeps good.pack from loading.
  start([](const std::string& name) { return name != "skip.pack"; });
  EXPECT_EQ(content("good.txt"), "good");
  EXPECT_FALSE(m_fm->fileExists("bad.txt"));
  EXPECT_FALSE(m_fm->fileExists("skipped.txt"));
  EXPECT_NE(m_log.find("(EE) Pack 'bad.pack' skipped"), std::string::npos);
  EXPECT_NE(m_log.find("(EE) Pack 'empty.pack' skipped"), std::string::npos);
}

TEST_F(FileManagerTest, UserFolderNameComesFromTheConstants) {
  struct Row {
    const char* game;    // the "game" element a pack brings
    const char* folder;  // the user folder's name
  };
  // Data names one plain folder; anything else falls back to the built-in name.
  const Row rows[] = {
      {"<game app_directory=\"Mine\" window_title=\"T\"/>", "Mine"},
      {"<game window_title=\"Title Only\"/>", "Title Only"},
      {"<game app_directory=\"..\"/>", "BastionLine"},
      {"<game app_directory=\".\"/>", "BastionLine"},
      {"<game app_directory=\"../../escaped\"/>", "BastionLine"},
      {"<game app_directory=\"Vendor\\Game\"/>", "BastionLine"},
      {"<game app_directory=\"Vendor/Game\"/>", "BastionLine"},
      {"<game app_directory=\"/tmp/absolute\"/>", "BastionLine"},
      {"<game app_directory=\"\" window_title=\"\"/>", "BastionLine"},
      // An emptied folder name keeps the player's folder, not the title's.
      {"<game app_directory=\"\" window_title=\"Title\"/>", "BastionLine"},
      {"<game window_title=\"..\\..\"/>", "BastionLine"},
      {"<game/>", "BastionLine"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.game);
    m_log.clear();
    // A pack beats a loose data file, so its constants replace those that SetUp wrote for this
    // row.
    pack(m_data, "config.pack", {{"sys/constants.xml", std::string("<c>") + r.game + "</c>"}});
    start();
    const fs::path expected = m_root.path() / "xdg" / r.folder;
    EXPECT_EQ(m_fm->getUserFolder(), expected.wstring() + L"/");
    EXPECT_TRUE(fs::is_directory(expected));
    // Ties the two together in both directions: a fallback must be logged, and an accepted name
    // must not be.
    EXPECT_EQ(m_log.find("(EE) The game's folder name") != std::string::npos,
              std::string(r.folder) == "BastionLine");
    // The manager goes first, since the next row's start() would throw beside a living instance.
    // Removing the pack lets each row begin with its own constants alone.
    m_fm.reset();
    fs::remove(m_data / "config.pack");
  }
  // Nothing was made outside the application-data folder.
  EXPECT_FALSE(fs::exists(m_root.path() / "escaped"));
  EXPECT_FALSE(fs::exists("/tmp/absolute"));
  EXPECT_FALSE(fs::exists(m_root.path() / "xdg" / "Vendor"));

  // Constants that give no "game" element (none in them, damaged, gone)
  // keep nothing from starting: the built-in folder, said in a line that
  // names the document, as is all that is said about it.
  const struct {
    const char* name;
    std::optional<std::string> text;  // none: the document is gone
  } damaged[] = {
      {"no game element", "<c/>"},
      {"emptied", ""},
      {"cut short", "<c><game app_dir"},
      {"gone", std::nullopt},
  };
  // Keeps the data folder from being empty in the "gone" case, which would otherwise be the same
  // as having no game data and would throw.
  writeFile(m_data / "textures.xml", "<t/>");  // the rest of the data
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.name);
    if (d.text)
      writeFile(m_data / "Sys" / "Constants.XML", *d.text);
    else
      fs::remove(m_data / "Sys" / "Constants.XML");
    m_log.clear();
    start();
    EXPECT_EQ(m_fm->getUserFolder(), (m_root.path() / "xdg" / "BastionLine").wstring() + L"/");
    EXPECT_NE(m_log.find("(EE) \"sys/constants.xml\" has no \"game\" element; the game's folder "
                         "is 'BastionLine'."),
              std::string::npos);
    std::istringstream lines(m_log);
    for (std::string line; std::getline(lines, line);) {
      // rfind with position 0 tests for a prefix. Each warning or error line has to name the
      // document, so a reader of the log knows which file to look at.
      if (line.rfind("(WW)", 0) == 0 || line.rfind("(EE)", 0) == 0) {
        EXPECT_NE(line.find("sys/constants.xml"), std::string::npos) << line;
      }
    }
    m_fm.reset();
  }

  // No data at all (the program copied alone) is no game to start.
  fs::remove_all(m_data);
  try {
    start();
    FAIL() << "no data folder, yet construction succeeded";
  } catch (const Engine::cError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("No game data in \"", 0), 0u) << error.what();
  }
  // A constructor that throws must not leave itself registered as the instance, or later starts
  // would be refused.
  EXPECT_EQ(iFileManager::getInstance(), nullptr);
}

TEST_F(FileManagerTest, OneInstanceAtATime) {
  start();
  try {
    cFileManager second(m_root.path().wstring(), "pack");
    FAIL();
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Object already exist.");
  }
  // The failed second construction must leave the first manager registered and not clear the
  // shared pointer.
  EXPECT_EQ(iFileManager::getInstance(), m_fm.get());
}

TEST(FileNameHelpers, ExtensionAndFileName) {
  EXPECT_EQ(getExtension("Music.PACK"), "pack");
  // The extension is whatever follows the last dot of the whole name, so a dot in a folder's name
  // counts and the slash ends up in the result.
  EXPECT_EQ(getExtension("a.b/c"), "b/c");
  EXPECT_EQ(getExtension("noext"), "");
  // The file name is what follows the last slash, hence empty for a folder. Both helpers return
  // lower case, like the names in the index.
  EXPECT_EQ(getFileName("Textures/"), "");
  EXPECT_EQ(getFileName("Textures/A.PNG"), "a.png");
  EXPECT_EQ(getFileName("Plain"), "plain");
}

}  // namespace
