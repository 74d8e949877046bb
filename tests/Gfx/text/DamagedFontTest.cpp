// A damaged copy of the bundled main font (cut, counts changed, magic
// swapped, ...) beside the intact small font, drawn through the real OpenGL
// backend: the file is reported once, in one line that names it and its
// fault, however many texts ask for it, and every text in it still draws, with
// the small font's glyphs and picture.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/TextUtils.h"
#include "Engine/cXML.h"
#include "FontPixelFixture.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "Gfx/text/gfxFontCache.h"
#include "GlPixelDevice.h"
#include "RendererStage.h"
#include "resource/cResourceManager.h"

namespace {

void putU32At(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

struct FontDamage {
  const char* name;
  std::function<void(std::string&)> damage;  // null: the file is taken away
  const char* fault;                         // what the line must say
};

void PrintTo(const FontDamage& damage, std::ostream* out) { *out << damage.name; }

const FontDamage kFontDamages[] = {
    {"CutAtByte3000", [](std::string& b) { b.resize(3000); }, "the file ends at byte 3000"},
    {"CutInsideTheRanges", [](std::string& b) { b.resize(20); },
     "range count 8 needs 48 bytes from byte 8, but the file ends at byte 20"},
    {"CutInsideTheMagic", [](std::string& b) { b.resize(3); },
     "ends at byte 3, inside the font magic"},
    {"Empty", [](std::string& b) { b.clear(); }, "the file is empty"},
    {"RangeCountZero", [](std::string& b) { putU32At(b, 4, 0); }, "(range count 0)"},
    {"RangeCountAllOnes", [](std::string& b) { putU32At(b, 4, 0xFFFFFFFFu); },
     "range count 4294967295 needs 25769803770 bytes"},
    {"MagicSwapped", [](std::string& b) { std::swap(b[0], b[3]), std::swap(b[1], b[2]); },
     "it begins with 0x746e6f66, not the font magic 0x666f6e74"},
    // Whole, but each range's first code lies above its last: no character
    // receives a glyph.
    {"NoCharacterHasAGlyph",
     [](std::string& b) {
       for (std::size_t i = 0; i < 8; ++i) b[8 + 6 * i] = b[9 + 6 * i] = char(0xFF);
     },
     "no glyph record receives a character code (range count 8, glyph count 198)"},
    {"Missing", nullptr, "not found"},
};

class DamagedFontTest : public gfxtest::FontPixelFixture,
                        public ::testing::WithParamInterface<FontDamage> {
 protected:
  void SetUp() override {
    test::useOffscreenGl();
    for (const char* name : {"main.png", "small.font", "small.png"})
      writeData(std::string("fonts/") + name, test::bundledFile(std::string("fonts/") + name));
    if (GetParam().damage) {
      std::string bytes = test::bundledFile("fonts/main.font");
      GetParam().damage(bytes);
      writeData("fonts/main.font", bytes);
    }
    start("width=\"160\" height=\"120\"");
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
    m_renderer = test::startRenderer(m_resources, 200, 160, 120);
  }
  // The warning and error lines that name this.
  std::vector<std::string> problemsNaming(const std::string& part) const {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = m_log.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = m_log.substr(start, end - start);
      if ((line.rfind("(WW)", 0) == 0 || line.rfind("(EE)", 0) == 0) &&
          line.find(part) != std::string::npos)
        out.push_back(line);
    }
    return out;
  }
};

TEST_P(DamagedFontTest, IsReportedOnceAndItsTextsDrawWithAnotherFont) {
  gfxFont* first = text("string=\"HI\" position=\"20,50\"");
  gfxFont* second = text("string=\"H\" position=\"20,100\"");
  for (int i = 0; i < 5; ++i) text("string=\"more\"");

  const std::vector<std::string> lines = problemsNaming("font");
  ASSERT_EQ(lines.size(), 1u) << m_log;
  EXPECT_EQ(lines[0].rfind("(WW) Specified font 'fonts/main.font' ", 0), 0u) << lines[0];
  EXPECT_NE(Engine::asciiLower(lines[0]).find(GetParam().fault), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("drawn with 'fonts/small.font' instead"), std::string::npos) << lines[0];

  // The texts keep the font they asked for and draw with the small one.
  EXPECT_EQ(first->getFontName(), "fonts/main.font");
  EXPECT_TRUE(first->hasGlyph(L'H'));
  EXPECT_GT(first->getLineHeight(), 10.0f);
  EXPECT_EQ(gfxFontCache::getRefCount("fonts/small.font"), 7);
  EXPECT_EQ(gfxFontCache::getRefCount("fonts/main.font"), 0);

  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  first->draw();
  second->draw();
  m_renderer->endFrame();
  const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 160);
  ASSERT_FALSE(HasFailure());
  const int top = int(50 - first->getLineHeight());
  const float width = first->getLineWidth(L"HI", false);
  int firstLit = 0, secondLit = 0, strayLit = 0;
  for (int y = 0; y < int(frame.height); ++y) {
    for (int x = 0; x < int(frame.width); ++x) {
      if (((frame.at(x, y) >> 8) & 0xFF) < 128) continue;
      if (x >= 20 && x <= 20 + int(width) && y >= top && y < 50)
        ++firstLit;
      else if (x >= 20 && x <= 40 && y >= top + 50 && y < 100)
        ++secondLit;
      else
        ++strayLit;
    }
  }
  EXPECT_GT(firstLit, 30);
  EXPECT_GT(secondLit, 15);
  EXPECT_EQ(strayLit, 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamagedFontTest, ::testing::ValuesIn(kFontDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
