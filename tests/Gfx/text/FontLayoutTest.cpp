// Layout of bitmap-font texts: where each glyph quad lands for alignment,
// boxes, breaks, wrapping, the ellipsis, shrinking and rotation, and the
// shared glyph tables. Drawn on the recording device.
#include <cmath>

#include "Gfx/text/gfxFontCache.h"
#include "TextFixture.h"

namespace {

using texttest::DrawnGlyph;
using texttest::TextFixture;

class FontLayoutTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    startText();
  }
};

TEST_F(FontLayoutTest, GlyphQuadsComeFromTheFileAndTexture) {
  gfxFont* font = text("string=\"ABC\" align=\"1\" position=\"100,200\" color=\"80FF0000\"");
  EXPECT_FLOAT_EQ(font->getLineHeight(), texttest::kGlyphHeight);
  EXPECT_FLOAT_EQ(font->getLineWidth(L"ABC", false), 30.0f);
  EXPECT_TRUE(font->hasGlyph(L'A'));
  EXPECT_TRUE(font->hasGlyph(L' '));
  EXPECT_FALSE(font->hasGlyph(0xA0));
  EXPECT_FALSE(font->hasGlyph(L'Z'));
  EXPECT_FALSE(font->hasGlyph(0x10041));  // not folded onto 'A'

  const auto glyphs = drawn(font);
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(xs(glyphs), (std::vector<float>{100, 110, 120}));
  const DrawnGlyph& b = glyphs[1];
  EXPECT_FLOAT_EQ(b.y, 200.0f);  // the pen is the glyph's bottom-left corner
  EXPECT_FLOAT_EQ(b.w, 10.0f);
  EXPECT_FLOAT_EQ(b.h, -20.0f);  // glyphs rise above the pen
  EXPECT_FLOAT_EQ(b.u, 22.0f / texttest::kTexWidth);
  EXPECT_FLOAT_EQ(b.v, 20.0f / texttest::kTexHeight);  // v from the top: the cell's bottom
  EXPECT_EQ(b.color, 0x80FF0000u);
}

TEST_F(FontLayoutTest, HorizontalAlignmentWithAndWithoutABox) {
  struct Row {
    const char* attributes;
    float firstX;
    float y;
  };
  // "ABC" is 30 wide; a box moves the pen one line (20) down.
  const Row rows[] = {
      {"align=\"1\"", 100, 200},
      {"align=\"0\"", 85, 200},                                        // centred on the position
      {"align=\"2\"", 70, 200},                                        // ends at the position
      {"align=\"2\" size=\"100,20\" align_vertical=\"1\"", 170, 220},  // ends at the box's edge
      {"align=\"0\" size=\"100,20\" multiline=\"1\" align_vertical=\"1\"", 135, 220},
      {"align=\"1\" size=\"100,60\" align_vertical=\"0\"", 100, 240},  // (60 - 20) / 2 lower
      {"align=\"1\" size=\"100,60\" align_vertical=\"2\"", 100, 260},
      {"align=\"1\" size=\"100,10\" align_vertical=\"2\"", 100, 210},  // moves up when too low
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.attributes);
    gfxFont* font = text(std::string("string=\"ABC\" position=\"100,200\" ") + row.attributes);
    const auto glyphs = drawn(font);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].x, row.firstX);
    EXPECT_FLOAT_EQ(glyphs[0].y, row.y);
  }
}

TEST_F(FontLayoutTest, SlashNBreaksTheLineAndSpacesAdvance) {
  gfxFont* font = text(
      "string=\"AB/nC D\" align=\"1\" position=\"100,200\" interlinear=\"4\" "
      "spacewidth=\"6\" intersymbol=\"1\"");
  EXPECT_EQ(font->getText(), L"AB\nC D");
  const auto glyphs = drawn(font);
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(xs(glyphs), (std::vector<float>{100, 111, 100, 118}));  // 10 + 1; 11 + (6 + 1)
  EXPECT_FLOAT_EQ(glyphs[2].y, 224.0f);                             // (4 + 20) lower
  EXPECT_FLOAT_EQ(font->getTextHeight(font->getText().c_str()), 44.0f);
  EXPECT_FLOAT_EQ(font->getLineWidth(L"AB CD", true), 22.0f);
  EXPECT_FLOAT_EQ(font->getLineWidth(L"AB\nCD", false), 22.0f);
}

TEST_F(FontLayoutTest, MultilineWrapsAtSpacesBeforeTheBoxEdge) {
  gfxFont* font = text(
      "string=\"AB CD E\" align=\"1\" position=\"100,200\" multiline=\"1\" size=\"40,100\" "
      "spacewidth=\"5\" align_vertical=\"1\"");
  // "AB" and "CD" together fill the 40-wide box: the line ends at the space.
  EXPECT_FLOAT_EQ(font->getLineWidth(font->getText().c_str(), false), 20.0f);
  EXPECT_FLOAT_EQ(font->getTextHeight(font->getText().c_str()), 40.0f);
  const auto glyphs = drawn(font);
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_EQ(xs(glyphs), (std::vector<float>{100, 110, 100, 110, 125}));
  EXPECT_FLOAT_EQ(glyphs[1].y, 220.0f);
  EXPECT_FLOAT_EQ(glyphs[2].y, 240.0f);
  EXPECT_FLOAT_EQ(glyphs[4].y, 240.0f);
}

TEST_F(FontLayoutTest, AutoReduceEndsTheLastLineWithAnEllipsis) {
  // The ellipsis is 15 wide, a space 5: after "ABC" (30) the ellipsis still
  // fits the 45-wide box but one more space would not.
  gfxFont* font = text(
      "string=\"ABCDE\" align=\"1\" position=\"0,0\" size=\"45,20\" "
      "auto_reduce=\"1\" spacewidth=\"5\" align_vertical=\"1\"");
  const auto glyphs = drawn(font);
  ASSERT_EQ(glyphs.size(), 6u);
  EXPECT_EQ(xs(glyphs), (std::vector<float>{0, 10, 20, 30, 35, 40}));
  EXPECT_FLOAT_EQ(glyphs[3].w, 4.0f);  // a '.'

  // Wrapped text: the second line is the last that fits and is cut at its space.
  gfxFont* wrapped = text(
      "string=\"AB CD EA BC\" align=\"1\" position=\"0,0\" size=\"35,40\" multiline=\"1\" "
      "auto_reduce=\"1\" spacewidth=\"5\" align_vertical=\"1\"");
  const auto lines = drawn(wrapped);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(xs(lines), (std::vector<float>{0, 10, 0, 10, 20, 25, 30}));
  EXPECT_FLOAT_EQ(lines[6].y, 40.0f);
}

TEST_F(FontLayoutTest, AutoScaleShrinksAndNeverGrowsAgain) {
  gfxFont* font = text("string=\"ABCD\" align=\"1\" size=\"20,100\" auto_scale=\"1\"");
  EXPECT_NEAR(font->getMultiplier(), 0.5f, 0.011f);
  EXPECT_LE(font->getLineWidth(font->getText().c_str(), false), 20.0f);
  const float shrunk = font->getMultiplier();
  font->setText(L"A");
  EXPECT_FLOAT_EQ(font->getMultiplier(), shrunk);
  const auto glyphs = drawn(font);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_NEAR(glyphs[0].w, 10.0f * shrunk, 1e-4);

  // A box too small for anything stops at the smallest multiplier.
  gfxFont* tiny = text("string=\"\" size=\"-5,-5\" auto_scale=\"1\"");
  EXPECT_FLOAT_EQ(tiny->getMultiplier(), gfxFont::kMinMultiplier);
}

TEST_F(FontLayoutTest, RotationTurnsGlyphsAndPenAboutTheOrigin) {
  gfxFont* font = text("string=\"AB\" align=\"1\" position=\"100,200\" angle=\"90\"");
  EXPECT_NEAR(font->getAngle(), 1.5707964f, 1e-6);
  m_renderer->beginFrame();
  auto* device = static_cast<pf::gfx::RecordingDevice*>(m_graphics->getDevice());
  device->clearCalls();
  font->draw();
  m_renderer->endFrame();
  std::vector<gfxVertex> v;
  for (const auto& call : device->calls())
    if (call.kind == pf::gfx::CallKind::DrawIndexedPrimitiveUP) {
      const auto* p = reinterpret_cast<const gfxVertex*>(call.vertices.data());
      v.assign(p, p + call.vertices.size() / sizeof(gfxVertex));
    }
  ASSERT_EQ(v.size(), 8u);
  // Along the glyph's width is down the screen; its height points right.
  EXPECT_NEAR(v[0].x, 100, 1e-3);
  EXPECT_NEAR(v[0].y, 200, 1e-3);
  EXPECT_NEAR(v[1].x, 100, 1e-3);
  EXPECT_NEAR(v[1].y, 210, 1e-3);
  EXPECT_NEAR(v[2].x, 120, 1e-3);
  EXPECT_NEAR(v[2].y, 200, 1e-3);
  EXPECT_NEAR(v[4].x, 100, 1e-3);  // 'B' starts one advance further down
  EXPECT_NEAR(v[4].y, 210, 1e-3);
}

TEST_F(FontLayoutTest, AnchoredTextsArePlacedAgainstTheScreen) {
  gfxFont* font = text("string=\"A\" align=\"1\" position=\"10,20\" anchor=\"2\"");
  auto glyphs = drawn(font);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_FLOAT_EQ(glyphs[0].x, 950.0f);
  EXPECT_FLOAT_EQ(glyphs[0].y, 620.0f);
  bool relative = true;
  font->setAnchorRelativeParent(relative);
  glyphs = drawn(font);
  EXPECT_FLOAT_EQ(glyphs[0].x, 10.0f);
}

TEST_F(FontLayoutTest, TextureSubstitutionCanReplaceTheFont) {
  const std::string xml =
      "<text font=\"fonts/test.font\" texture=\"fonts/alias.png\" string=\"AB\" align=\"1\"/>";
  Engine::cXML node(xml.data(), xml.size());
  gfxFont font(&node);
  EXPECT_EQ(font.getFontName(), "fonts/wide.font");
  ASSERT_NE(font.getTexture(), nullptr);
  EXPECT_EQ(font.getTexture()->getTextureWidth(), 512u);
  const auto glyphs = drawn(&font);
  EXPECT_EQ(xs(glyphs), (std::vector<float>{0, 16}));
  EXPECT_FLOAT_EQ(glyphs[0].w, 10.0f);
}

TEST_F(FontLayoutTest, AlphaIsTheColoursTopByte) {
  gfxFont* font = text("color=\"FF102030\"");
  font->setAlpha(0.5f);
  EXPECT_EQ(*font->getColor(), 0x7F102030u);
  EXPECT_FLOAT_EQ(font->getAlpha(), 127.0f / 255.0f);
  font->setAlpha(1.0f);
  EXPECT_EQ(*font->getColor(), 0xFF102030u);
}

TEST_F(FontLayoutTest, TextsShareOneGlyphTableUntilTheLastIsGone) {
  gfxFont* a = text("string=\"A\"");
  gfxFont* b = text("string=\"B\"");
  EXPECT_EQ(gfxFontCache::getRefCount("fonts/test.font"), 2);
  m_texts.erase(m_texts.begin());
  EXPECT_EQ(gfxFontCache::getRefCount("fonts/test.font"), 1);
  EXPECT_FLOAT_EQ(b->getLineWidth(L"AB", false), 20.0f);
  (void)a;

  // While a text holds the table, a changed file is not read again.
  writeData("fonts/test.font", texttest::testFontBytes(16.0f));
  gfxFont* c = text("");
  EXPECT_FLOAT_EQ(c->getLineWidth(L"A", false), 10.0f);
  m_texts.clear();
  EXPECT_EQ(gfxFontCache::getRefCount("fonts/test.font"), 0);
  EXPECT_EQ(gfxFontCache::size(), 0u);
  // The last text gone, the next one reads the file afresh.
  gfxFont* d = text("");
  EXPECT_FLOAT_EQ(d->getLineWidth(L"A", false), 16.0f);
}

TEST_F(FontLayoutTest, BrokenFontsAreReportedOnceAndDrawWithAFontBesideThem) {
  writeData("fonts/bad.font", "not a font file");
  auto bytes = Engine::writeFontFile({{65, 69, 0}}, {});
  bytes[4] = 9;  // the range count runs past the end
  writeData("fonts/cut.font", std::string(bytes.begin(), bytes.end()));
  // The same damage in a folder with no other font: nothing stands in.
  writeData("lone/bad.font", "not a font file");
  m_files.reset();  // indexes the new files when made again
  m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring() + L"/", "pack");
  struct Case {
    const char* font;
    const char* line;
    bool drawn;  // with fonts/test.font, whose picture fonts/test.png is there
  };
  const Case cases[] = {
      {"fonts/none.font",
       "(WW) Specified font 'fonts/none.font' not found. Its texts are drawn with "
       "'fonts/test.font' instead.",
       true},
      {"fonts/bad.font",
       "(WW) Specified font 'fonts/bad.font' is not valid. It begins with 0x20746F6E, not the "
       "font magic 0x666F6E74. Its texts are drawn with 'fonts/test.font' instead.",
       true},
      {"fonts/cut.font",
       "(WW) Specified font 'fonts/cut.font' is not valid. Range count 9 needs 54 bytes from "
       "byte 8, but the file ends at byte 18. Its texts are drawn with 'fonts/test.font' "
       "instead.",
       true},
      {"lone/bad.font",
       "(WW) Specified font 'lone/bad.font' is not valid. It begins with 0x20746F6E, not the "
       "font magic 0x666F6E74. Its texts draw nothing.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    m_log.clear();
    const std::string xml = std::string("<text font=\"") + c.font +
                            "\" texture=\"fonts/test.png\" string=\"A B\" spacewidth=\"7\"/>";
    Engine::cXML node(xml.data(), xml.size());
    gfxFont font(&node);
    gfxFont again(&node);
    std::string warnings;
    for (std::size_t at = m_log.find("(WW)"); at != std::string::npos;
         at = m_log.find("(WW)", at + 1))
      warnings += m_log.substr(at, m_log.find('\n', at) + 1 - at);
    EXPECT_EQ(warnings, std::string(c.line) + "\n");
    EXPECT_EQ(font.hasGlyph(L'A'), c.drawn);
    EXPECT_EQ(drawn(&font).size(), c.drawn ? 2u : 0u);
    EXPECT_EQ(drawn(&again).size(), c.drawn ? 2u : 0u);
    // Spaces still count when nothing draws.
    EXPECT_FLOAT_EQ(font.getLineWidth(L"A B", false), c.drawn ? 27.0f : 7.0f);
    EXPECT_EQ(gfxFontCache::getRefCount("fonts/test.font"), c.drawn ? 2 : 0);
  }
  EXPECT_EQ(gfxFontCache::size(), 0u);

  // A missing child: no texture, no glyphs.
  const std::string xml = "<layout><other/></layout>";
  Engine::cXML node(xml.data(), xml.size());
  gfxFont none(&node, "caption");
  EXPECT_EQ(none.getTexture(), nullptr);
  EXPECT_FLOAT_EQ(none.getTextHeight(L""), 0.0f);
  EXPECT_TRUE(drawn([&] { none.drawString({0, 0}, L"ABC"); }).empty());
}

}  // namespace
