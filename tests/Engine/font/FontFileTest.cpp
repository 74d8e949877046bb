// The binary font file: parsing with counts checked against the bytes
// present, the codes glyph records receive, and the font resource over it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Engine/FontFile.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cError.h"
#include "Engine/cFont.h"
#include "TestSupport.h"

namespace {

using Engine::FontFileStatus;
using Engine::FontGlyphRecord;
using Engine::FontRange;

// Checks the font format by writing files with writeFontFile, sometimes altering their bytes, and
// parsing them again. The parser tests work in memory and look at the status, the two tables and
// the code each glyph record receives. The font resource tests put the same bytes into a temporary
// folder and load them through cFont, watching the debug log. The last tests need the source tree:
// they compare data/fonts with fresh generator output and check which characters the bundled fonts
// cover.
FontGlyphRecord record(float n) { return {n, n + 0.1f, n + 0.2f, n + 0.3f, n + 0.4f}; }

// Record i holds i, i + 0.1 and so on up to i + 0.4, so each field of each record has its own
// value and a mixed-up index or field order shows: the fourth field of record 2 is 2.3.
std::vector<FontGlyphRecord> records(int count) {
  std::vector<FontGlyphRecord> out;
  for (int i = 0; i < count; ++i) out.push_back(record(float(i)));
  return out;
}

// Collects the code to record index pairs in a map, so tests compare the assignment itself and not
// the order of the callbacks.
std::map<int, std::size_t> codesOf(const Engine::FontFileData& data) {
  std::map<int, std::size_t> out;
  Engine::forEachGlyphCode(data, [&](std::uint16_t code, std::size_t index) { out[code] = index; });
  return out;
}

// A wrong status is recorded without stopping the test, because a fatal assertion cannot be used
// in a function that returns a value. The caller still gets whatever was parsed.
Engine::FontFileData parse(const std::vector<unsigned char>& bytes,
                           FontFileStatus expected = FontFileStatus::Ok) {
  Engine::FontFileData data;
  EXPECT_EQ(Engine::parseFontFile(bytes.data(), bytes.size(), data), expected);
  return data;
}

// Stores the value lowest byte first over four bytes that must already exist; 4 becomes 04 00 00
// 00.
void putU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(FontFile, WrittenFileReadsBackWithItsLayout) {
  const auto bytes = Engine::writeFontFile({{65, 67, 9}}, records(3));
  // Magic, range count, one range of three 16-bit values, glyph count and three records of 20
  // bytes: 78 bytes in all.
  ASSERT_EQ(bytes.size(), 4u + 4 + 6 + 4 + 3 * 20);
  // Little-endian magic: the file begins "tnof".
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "tnof");
  const auto data = parse(bytes);
  ASSERT_EQ(data.ranges.size(), 1u);
  // Ranges are keyed by their last code, so the range 65 to 67 is found under 67.
  EXPECT_EQ(data.ranges.at(67).first, 65);
  EXPECT_EQ(data.ranges.at(67).extra, 9);
  ASSERT_EQ(data.glyphs.size(), 3u);
  EXPECT_FLOAT_EQ(data.glyphs[2].uLeft, 2.0f);
  EXPECT_FLOAT_EQ(data.glyphs[2].vTop, 2.3f);
  EXPECT_FLOAT_EQ(data.glyphs[2].advance, 2.4f);
  EXPECT_EQ(codesOf(data), (std::map<int, std::size_t>{{65, 0}, {66, 1}, {67, 2}}));
}

TEST(FontFile, MalformedFilesAreRejectedWholeAndTheFaultIsNamed) {
  // 4 + 4 + 12 + 4 + 60 = 84 bytes.
  const auto good = Engine::writeFontFile({{65, 66, 0}, {70, 70, 0}}, records(3));
  // The fault only has to occur somewhere in the message, so the message may say more than the
  // text given here.
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    FontFileStatus status;
    const char* fault;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}, FontFileStatus::BadMagic, "the file is empty"});
  cases.push_back({"three bytes",
                   {0x74, 0x6E, 0x6F},
                   FontFileStatus::BadMagic,
                   "the file ends at byte 3, inside the font magic"});
  auto wrongMagic = good;
  // The first byte is the lowest one of the little-endian magic, so 'x' (0x78) changes the last
  // two digits of the value reported.
  wrongMagic[0] = 'x';
  cases.push_back({"wrong magic", wrongMagic, FontFileStatus::BadMagic,
                   "it begins with 0x666F6E78, not the font magic 0x666F6E74"});
  cases.push_back({"magic only",
                   {good.begin(), good.begin() + 4},
                   FontFileStatus::Truncated,
                   "the file ends at byte 4, inside its range count"});
  auto manyRanges = good;
  // At 6 bytes a range this needs 25769803770 bytes, more than 32 bits can hold, so the size has
  // to be worked out in a wider type.
  putU32(manyRanges, 4, 0xFFFFFFFFu);
  cases.push_back({"range count past the end", manyRanges, FontFileStatus::Truncated,
                   "range count 4294967295 needs 25769803770 bytes from byte 8, but the file "
                   "ends at byte 84"});
  auto manyGlyphs = good;
  // The glyph count sits at byte 20, after the magic, the range count and two ranges of 6 bytes.
  // The records start at byte 24 and 60 bytes are left, which is room for three and not four.
  putU32(manyGlyphs, 8 + 12, 4);
  cases.push_back({"glyph count one past the end", manyGlyphs, FontFileStatus::Truncated,
                   "glyph count 4 needs 80 bytes from byte 24, but the file ends at byte 84 "
                   "(range count 2)"});
  auto hugeGlyphs = good;
  // In 32 bits the product would be 4, which fits the 60 bytes left, so a check done in that width
  // would let this count through.
  putU32(hugeGlyphs, 8 + 12, 0xCCCCCCCDu);  // x 20 wraps to a small 32-bit value
  cases.push_back({"glyph count that wraps", hugeGlyphs, FontFileStatus::Truncated,
                   "glyph count 3435973837 needs 68719476740 bytes"});
  cases.push_back({"no glyph count",
                   {good.begin(), good.begin() + 8 + 12 + 2},
                   FontFileStatus::Truncated,
                   "the file ends at byte 22, inside its glyph count (range count 2)"});
  cases.push_back({"last record cut",
                   {good.begin(), good.end() - 1},
                   FontFileStatus::Truncated,
                   "glyph count 3 needs 60 bytes from byte 24, but the file ends at byte 83"});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::FontFileData data;
    data.glyphs.resize(2);  // left over from before: must be emptied
    std::string fault;
    EXPECT_EQ(Engine::parseFontFile(c.bytes.data(), c.bytes.size(), data, &fault), c.status);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    // Where the glyph count or the records are at fault the ranges were already complete, yet they
    // must be dropped as well: a caller never sees half a font.
    EXPECT_TRUE(data.ranges.empty());
    EXPECT_TRUE(data.glyphs.empty());
  }
  // Bytes after the last record are ignored.
  auto trailing = good;
  trailing.push_back(0);
  EXPECT_EQ(parse(trailing).glyphs.size(), 3u);
}

TEST(FontFile, CodesFollowTheRangesInOrderOfTheirLastCodes) {
  // Ranges listed descending, with arbitrary third values.
  const auto data = parse(Engine::writeFontFile({{200, 201, 7}, {65, 66, 0xFFFF}}, records(4)));
  // Records are dealt out by ascending last code, not in file order: 65 to 66 comes second in the
  // file but takes records 0 and 1. The third value of a range plays no part.
  EXPECT_EQ(codesOf(data), (std::map<int, std::size_t>{{65, 0}, {66, 1}, {200, 2}, {201, 3}}));
}

TEST(FontFile, DuplicateLastCodeKeepsTheLaterRange) {
  const auto data = parse(Engine::writeFontFile({{60, 70, 0}, {68, 70, 0}}, records(3)));
  ASSERT_EQ(data.ranges.size(), 1u);
  // Both ranges have the key 70, so the second replaces the first. Codes 60 to 67 get nothing, and
  // record 0 goes to 68.
  EXPECT_EQ(data.ranges.at(70).first, 68);
  EXPECT_EQ(codesOf(data), (std::map<int, std::size_t>{{68, 0}, {69, 1}, {70, 2}}));
}

TEST(FontFile, RecordsAndRangesThatDoNotMatchUp) {
  // More records than codes: the rest get none. An inverted range gives none.
  auto data = parse(Engine::writeFontFile({{70, 60, 0}, {65, 65, 0}}, records(3)));
  // The inverted range sorts first, by its last code 60, but uses up no record, so 65 still gets
  // record 0.
  EXPECT_EQ(codesOf(data), (std::map<int, std::size_t>{{65, 0}}));
  // Fewer records than codes; a range ending at the last 16-bit code does not wrap.
  data = parse(Engine::writeFontFile({{0xFFFE, 0xFFFF, 0}}, records(5)));
  // A 16-bit counter would run from 0xFFFF on to 0 and hand the three spare records to codes
  // outside the range.
  EXPECT_EQ(codesOf(data), (std::map<int, std::size_t>{{0xFFFE, 0}, {0xFFFF, 1}}));
  data = parse(Engine::writeFontFile({{1, 40000, 0}}, records(2)));
  // The walk stops when the two records are used up, not at the end of the 40000 codes.
  EXPECT_EQ(codesOf(data).size(), 2u);
}

// Loads fonts from files in a temporary folder and gathers the engine's debug lines in m_log.
class FontResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
  }
  // The sink holds a pointer to this fixture and must be removed before the fixture goes away.
  void TearDown() override { Engine::setDebugSink({}); }
  std::string write(const std::string& name, const std::vector<unsigned char>& bytes) {
    const auto path = m_dir.path() / name;
    test::writeFile(path, std::string(bytes.begin(), bytes.end()));
    return path.string();
  }

  test::TempDir m_dir;
  std::string m_log;
};

TEST_F(FontResourceTest, KeepsTheTablesAsStored) {
  const std::string path =
      write("a.font", Engine::writeFontFile({{65, 66, 3}, {48, 50, 0}, {40, 66, 0}}, records(4)));
  Engine::cFont font(path);
  EXPECT_EQ(font.getType(), 2);
  ASSERT_EQ(font.getRanges().size(), 2u);
  EXPECT_EQ(font.getRanges().at(66).first, 40);  // the later range of last code 66
  EXPECT_EQ(font.getRanges().at(50).first, 48);
  ASSERT_EQ(font.getGlyphs().size(), 4u);
  EXPECT_FLOAT_EQ(font.getGlyphs()[3].vBottom, 3.1f);
}

TEST_F(FontResourceTest, WrongMagicThrowsTheResourceText) {
  auto bytes = Engine::writeFontFile({{65, 65, 0}}, records(1));
  // Only the last byte of the magic changes. The rest of the file is valid, so the magic alone
  // causes the exception.
  bytes[3] = 0;
  const std::string path = write("bad.font", bytes);
  try {
    Engine::cFont font(path);
    FAIL() << "no exception";
  } catch (const Engine::cError& error) {
    EXPECT_EQ(error.text(), "Specified resourse (" + path + ") is not font.");
  }
  // The same bad path does not throw here: the empty font takes the path as its name and no glyphs
  // from the file. The caller owns the returned pointer.
  std::unique_ptr<Engine::cFont> font(Engine::cFont::createEmpty(path));
  EXPECT_EQ(font->getName(), path);
  EXPECT_EQ(font->getType(), 2);
  EXPECT_TRUE(font->getGlyphs().empty());
}

TEST_F(FontResourceTest, MissingOrCutShortFilesLeaveAnEmptyFont) {
  auto bytes = Engine::writeFontFile({{65, 70, 0}}, records(6));
  // Takes off exactly one 20-byte record, while the file still declares six.
  bytes.resize(bytes.size() - 20);
  const std::string cut = write("cut.font", bytes);
  for (const std::string& path : {cut, (m_dir.path() / "none.font").string()}) {
    // Unlike a wrong magic, neither file may throw; the font is simply left empty.
    Engine::cFont font(path);
    EXPECT_TRUE(font.getRanges().empty());
    EXPECT_TRUE(font.getGlyphs().empty());
  }
  // Both loads write to the same log, so their lines are looked for after the loop.
  EXPECT_NE(m_log.find("(EE) Font file '" + cut + "' is cut short"), std::string::npos) << m_log;
  EXPECT_NE(m_log.find("(WW) Font file '"), std::string::npos) << m_log;
}

// The bundled fonts are generated by the build and kept in data/fonts for
// ./run; generating them again must give the same bytes.
TEST(BundledFonts, RegeneratingGivesTheCommittedBytes) {
  const std::filesystem::path generator = std::string(GAME_BINARY_DIR) + "/bin/font_gen";
  if (!std::filesystem::exists(generator)) GTEST_SKIP() << "font_gen not built";
  test::TempDir out;
  // The generator writes to a temporary folder, so the committed files are only read.
  const std::string command =
      "'" + generator.string() + "' --bundled '" + out.path().string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name :
       {"main.font", "main.png", "small.font", "small.png", "large.font", "large.png"}) {
    SCOPED_TRACE(name);
    const std::string committed = test::readFile(test::sourceDir() + "/data/fonts/" + name);
    // Without this check two empty strings would count as equal.
    ASSERT_FALSE(committed.empty());
    EXPECT_TRUE(committed == test::readFile(out.path() / name)) << "data/fonts is stale";
  }
}

TEST(BundledFonts, CoverTheCharacterSet) {
  for (const char* name : {"main.font", "small.font", "large.font"}) {
    SCOPED_TRACE(name);
    const std::string bytes = test::readFile(test::sourceDir() + "/data/fonts/" + name);
    const auto data = parse({bytes.begin(), bytes.end()});
    const auto codes = codesOf(data);
    // Each glyph record must have received a code of its own; a record beyond the ranges would
    // make the two counts differ.
    EXPECT_EQ(codes.size(), data.glyphs.size());
    for (int code : {int('A'), int('z'), int('~'), 0xE9, 0xFF, 0x2026, 0x2014, 0x20AC})
      EXPECT_EQ(codes.count(code), 1u) << std::hex << code;
    EXPECT_EQ(codes.count(' '), 0u);  // spaces are gaps, never glyphs
  }
}

}  // namespace
