// Pack entries read through minizip with the engine's callbacks, checked byte
// for byte against `unzip -p` on packs made by the real `zip` tool.
#include <gtest/gtest.h>

#include <map>

#include "Engine/EngineErrors.h"
#include "FileTestHelpers.h"
#include "file/cZipFile.h"

using namespace filetest;
using Engine::cZipFile;
using Engine::PackEntryPos;

namespace {

// Packs a small tree of files with the real zip tool, reads it back through the engine and
// compares names and bytes with what unzip reports. For the parameterised tests SetUp writes the
// tree and zips it with the current case's options. Each of them then lists the pack first,
// because a cZipFile is opened with the position that listing gave for its entry. The two error
// tests build packs of their own, take the position while the pack is whole, and damage the file
// or the position afterwards.
struct PackCase {
  const char* label;
  const char* options;  // zip options
  // Must agree with the options: true makes SetUp name the top folders, which zip stores as
  // entries of their own, while false goes with -D and names the files singly.
  bool folderEntries;
};

class ZipPackTest : public ::testing::TestWithParam<PackCase> {
 protected:
  void SetUp() override {
    // The seeds are fixed, so the bytes are the same in each run. The set mixes data that deflate
    // cannot shrink, compressible text, an empty file, a nested path and names in mixed case.
    m_files = {
        {"Textures/Big.PNG", noiseBytes(300000, 1)}, {"sys/Constants.xml", textBytes(100000, 2)},
        {"a/b/c/deep.txt", textBytes(5000, 3)},      {"empty.txt", ""},
        {"Mixed/CaseName.Txt", textBytes(777, 4)},
    };
    for (auto& [name, bytes] : m_files) writeFile(m_dir.path() / "src" / name, bytes);
    m_pack = m_dir.path() / "test.pack";
    std::vector<std::string> names;
    if (GetParam().folderEntries)
      names = {"Textures", "sys", "a", "empty.txt", "Mixed"};
    else
      for (auto& [n, b] : m_files) names.push_back(n);
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // pack.
    ASSERT_TRUE(
        makePack(m_dir.path() / "src", m_pack, std::string("-r ") + GetParam().options, names));
  }

  // Maps entry names to their positions. The map sorts by name, and a name listed twice would keep
  // its later position.
  std::map<std::string, PackEntryPos> list() {
    std::map<std::string, PackEntryPos> entries;
    Engine::listPack(m_pack.wstring(), nullptr,
                     [&](const std::string& n, const PackEntryPos& p) { entries[n] = p; });
    return entries;
  }

  test::TempDir m_dir;
  fs::path m_pack;
  std::map<std::string, std::string> m_files;
};

TEST_P(ZipPackTest, ListsEveryEntryAsZipInfoDoes) {
  auto entries = list();
  std::string expected = capture("unzip -Z1 " + quote(m_pack.string()));
  std::string got;
  for (auto& [n, p] : entries) got += n + "\n";
  std::vector<std::string> exp;
  std::stringstream ss(expected);
  for (std::string line; std::getline(ss, line);) exp.push_back(line);
  // std::sort on strings and the map's keys use the same order, so the two lists can be compared
  // as plain text whatever the order inside the pack.
  std::sort(exp.begin(), exp.end());
  std::string expSorted;
  for (auto& l : exp) expSorted += l + "\n";
  EXPECT_EQ(got, expSorted);
  // Folder entries carry a trailing slash.
  EXPECT_EQ(entries.count("Textures/"), GetParam().folderEntries ? 1u : 0u);
}

TEST_P(ZipPackTest, ReadsEveryEntryLikeUnzipAtAnyChunkSize) {
  auto entries = list();
  for (auto& [name, bytes] : m_files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(entries.count(name));
    const std::string expected = unzipP(m_pack, name);
    // Ties unzip's output to the source bytes first; a failed unzip would otherwise pass off an
    // empty string as the expected content.
    ASSERT_EQ(expected, bytes);
    for (std::uint32_t chunk : {1u, 7u, 4096u, 65536u, 1u << 20}) {
      // One-byte reads are tried only on the small files: of the five, the 300000 and 100000 byte
      // ones are skipped.
      if (chunk == 1 && bytes.size() > 10000) continue;
      cZipFile f(m_pack.wstring(), name, entries[name]);
      ASSERT_EQ(f.getSize(), expected.size());
      std::string got;
      std::vector<char> buf(chunk);
      for (;;) {
        // Only a count of 0 ends the loop, so short reads are accepted. The 1 MiB chunk asks for
        // more than any file here holds.
        std::uint32_t n = f.read(buf.data(), chunk);
        if (n == 0) break;
        got.append(buf.data(), n);
      }
      // Compared inside EXPECT_TRUE so that a mismatch prints the chunk size and not up to 300000
      // bytes of content.
      EXPECT_TRUE(got == expected) << "chunk " << chunk;
    }
  }
}

TEST_P(ZipPackTest, SeeksForwardBackwardAndFromTheEnd) {
  auto entries = list();
  const std::string name = "sys/Constants.xml";
  const std::string expected = unzipP(m_pack, name);
  cZipFile f(m_pack.wstring(), name, entries[name]);
  auto readN = [&](std::uint32_t n) {
    std::string s(n, '\0');
    s.resize(f.read(s.data(), n));
    return s;
  };
  // Positions include the 1000 bytes read after the step before: 50000 + 1000 - 30000 gives 21000,
  // and 70000 + 1000 + 5000 gives 76000. An offset from the end counts backwards, so 100 means
  // size - 100. Targets outside the entry are clamped: -5 lands on 0 and size + 10 on size.
  struct Step {
    std::int32_t offset;
    std::uint32_t origin;
    std::int32_t position;
  };
  const std::int32_t size = static_cast<std::int32_t>(expected.size());
  // Each step: seek, check the position, then read 1000 bytes from there.
  const Step steps[] = {
      {50000, Engine::kSeekSet, 50000}, {-30000, Engine::kSeekCur, 21000},
      {0, Engine::kSeekSet, 0},         {100, Engine::kSeekEnd, size - 100},
      {70000, Engine::kSeekSet, 70000}, {5000, Engine::kSeekCur, 76000},
      {-5, Engine::kSeekSet, 0},        {size + 10, Engine::kSeekSet, size},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.offset << "/" << s.origin);
    ASSERT_EQ(f.seek(s.offset, s.origin), s.position);
    // At the end of the entry both sides are empty: the read returns 0, and substr accepts a start
    // equal to the size.
    EXPECT_EQ(readN(1000), expected.substr(s.position, 1000));
  }
  f.close();
  // A second close must do no harm. After it reads give 0 without touching the buffer, and the
  // size is still known.
  f.close();
  EXPECT_EQ(f.read(nullptr, 10), 0u);
  EXPECT_EQ(f.seek(0, Engine::kSeekSet), 0);
  EXPECT_EQ(f.getSize(), expected.size());
}

TEST_P(ZipPackTest, EntriesOfOnePackOpenAtTheSameTimeReadIndependently) {
  auto entries = list();
  const std::string a = unzipP(m_pack, "sys/Constants.xml"), b = unzipP(m_pack, "Textures/Big.PNG");
  for (int round = 0; round < 3; ++round) {  // later rounds reuse closed pack handles
    cZipFile fa(m_pack.wstring(), "sys/Constants.xml", entries["sys/Constants.xml"]);
    cZipFile fb(m_pack.wstring(), "Textures/Big.PNG", entries["Textures/Big.PNG"]);
    std::string ga, gb;
    std::vector<char> buf(3000);
    for (;;) {
      const std::uint32_t na = fa.read(buf.data(), 3000);
      // Both entries share one buffer, so each result is stored before the other file reads.
      ga.append(buf.data(), na);
      const std::uint32_t nb = fb.read(buf.data(), 3000);
      gb.append(buf.data(), nb);
      // The text is a third as long as the picture, so it must go on returning 0 until the picture
      // is finished.
      if (na == 0 && nb == 0) break;
    }
    EXPECT_TRUE(ga == a);
    EXPECT_TRUE(gb == b);
  }
}

INSTANTIATE_TEST_SUITE_P(Packs, ZipPackTest,
                         ::testing::Values(PackCase{"stored", "-0", true},
                                           PackCase{"deflated", "-9", true},
                                           PackCase{"storedNoFolders", "-0 -D", false},
                                           PackCase{"deflatedNoFolders", "-6 -D", false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ZipPackErrors, TruncatedPackCannotBeListedOrOpened) {
  test::TempDir dir;
  writeFile(dir.path() / "src/x.txt", textBytes(20000, 9));
  const fs::path pack = dir.path() / "t.pack";
  ASSERT_TRUE(makePack(dir.path() / "src", pack, "-0", {"x.txt"}));
  PackEntryPos pos;
  Engine::listPack(pack.wstring(), nullptr,
                   [&](const std::string&, const PackEntryPos& p) { pos = p; });
  std::string bytes = readFile(pack);
  // A zip's directory stands at its end, so the first half of the file has lost it.
  writeFile(pack, bytes.substr(0, bytes.size() / 2));

  try {
    Engine::listPack(pack.wstring(), nullptr, [](const std::string&, const PackEntryPos&) {});
    FAIL() << "a truncated pack was listed";
  } catch (const Engine::cError& error) {
    EXPECT_EQ(error.wideText(), pack.wstring() + L" is cannot be opened.");
  }
  try {
    cZipFile f(pack.wstring(), "x.txt", pos);
    FAIL() << "a truncated pack was opened";
  } catch (const Engine::cError& error) {
    EXPECT_EQ(error.text(), "Cant't open pack file '" + pack.string() + "'");
    EXPECT_EQ(Engine::getErrorText(), error.text());
  }
}

TEST(ZipPackErrors, WrongPositionAndCorruptDataFailSafely) {
  test::TempDir dir;
  const std::string content = textBytes(50000, 5);
  writeFile(dir.path() / "src/x.txt", content);
  const fs::path pack = dir.path() / "c.pack";
  ASSERT_TRUE(makePack(dir.path() / "src", pack, "-9", {"x.txt"}));
  PackEntryPos pos;
  Engine::listPack(pack.wstring(), nullptr,
                   [&](const std::string&, const PackEntryPos& p) { pos = p; });

  // Three bytes off the listed offset, where no directory record starts.
  PackEntryPos wrong{pos.directoryOffset + 3, 0};
  EXPECT_THROW(cZipFile(pack.wstring(), "x.txt", wrong), Engine::cError);
  EXPECT_EQ(Engine::getErrorText(),
            "Cant't find file 'x.txt' in the '" + pack.string() + "' pack.");

  // Damage the compressed data (after the 30-byte local header and the name).
  std::string bytes = readFile(pack);
  // With a five-letter name the data starts at byte 35, so bytes 60 to 399 are all compressed
  // data. The directory stays whole, and the entry can still be opened.
  for (size_t i = 60; i < 400; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
  writeFile(pack, bytes);
  cZipFile f(pack.wstring(), "x.txt", pos);
  std::string got(content.size(), '\0');
  // Corrupt data has to show as a short count; an exception from read would fail the test.
  EXPECT_LT(f.read(got.data(), (std::uint32_t)got.size()), content.size());
}

}  // namespace
