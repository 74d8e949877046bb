// Atlases ("atlases.xml" and their maps) and substitutions ("textures.xml")
// from the fixture data set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "ResourceFixture.h"

using namespace restest;
using Engine::iResource;

class AtlasSubstitutionTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    copyFixtureData();
    start();
  }
  void TearDown() override { ResourceFixture::TearDown(); }
  ScaleGraphics m_graphics;
};

TEST_F(AtlasSubstitutionTest, SubTexturesGiveTheirAtlasTextureMarkedAsAtlas) {
  EXPECT_TRUE(res().isAtlasName("ui/atlas1.png"));   // lower-cased, "\" as "/"
  EXPECT_FALSE(res().isAtlasName("UI/atlas1.png"));  // exact

  iResource* plain = asResource(res().getTexture("ui/atlas1.png"));
  EXPECT_FALSE(res().isAtlasTexture(Engine::resourceFactory::toTexture(plain)));

  Engine::cTexture* button = res().getTexture("UI/Button.png");
  EXPECT_EQ(asResource(button), plain);
  EXPECT_TRUE(res().isAtlasTexture(button));
  EXPECT_EQ(asResource(res().getTexture("ui/icon.png")), plain);
  EXPECT_EQ(refCount(plain), 3);
  EXPECT_FALSE(res().isAtlasTexture(nullptr));
  EXPECT_FALSE(res().isSubTextureResource(plain));

  // The first atlas that defines a name wins.
  const Engine::SubTextureInfo* info = res().getSubTextureInfo("UI/BUTTON.PNG");
  EXPECT_EQ(info->atlasIndex, 0);
  EXPECT_EQ(info->pos.x, 0.0f);
  EXPECT_EQ(info->size.x, 64.0f);
  EXPECT_EQ(info->size.y, 32.0f);
  info = res().getSubTextureInfo("ui/star.png");
  EXPECT_EQ(info->atlasIndex, 1);
  EXPECT_EQ(info->pos.x, 8.0f);
  EXPECT_EQ(info->size.y, 12.0f);

  const Engine::SubTextureInfo* none = res().getSubTextureInfo("nothing.png");
  EXPECT_EQ(none->atlasIndex, 0);
  EXPECT_EQ(none->size.x, 0.0f);
  EXPECT_TRUE(res().isSubTexture("UI/Icon.png"));
  EXPECT_FALSE(res().isSubTexture("ui/atlas1.png"));

  std::set<std::string> names;
  res().getResourceNames(names);
  for (const char* doc : {"atlases.xml", "textures.xml", "ui/atlas1.xml", "ui/atlas2.xml"})
    EXPECT_EQ(names.count(doc), 1u) << doc;
}

// loop/map.xml makes "loop/a.png" a sub-texture of the atlas "loop/a.png".
TEST_F(AtlasSubstitutionTest, AtlasChainsThatLoopStopWithAnError) {
  iResource* texture = asResource(res().getTexture("loop/a.png"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(res().getResourceName(texture), "loop/a.png");
  EXPECT_TRUE(logged("(EE) Texture names loop"));

  m_debug.clear();
  EXPECT_TRUE(res().resolveTextureFiles({"loop/a.png"}).empty());
  EXPECT_TRUE(logged("(EE) Texture names loop"));
}

TEST_F(AtlasSubstitutionTest, ResolvingTextureFilesAppliesSubstitutionsAndAtlases) {
  const std::set<std::string> files =
      res().resolveTextureFiles({"UI/Button.png", "ui/atlas1.png", "ui/icon.png", "menu/bg.png",
                                 "to_sub.png", "doc.xml", "http://host/a.png", "noext"});
  EXPECT_EQ(files, (std::set<std::string>{"menu/bg_sd.png", "ui/atlas1.png", "ui/atlas2.png"}));
  int wrong = 0;
  for (const std::string& line : m_debug)
    if (line.find("Assert Message('wrong texture')") != std::string::npos) ++wrong;
  EXPECT_EQ(wrong, 3);
}

// Display scales around the high-resolution limit: 1.9 itself keeps the first set.
TEST_F(AtlasSubstitutionTest, SubstitutionsFollowTheDisplayScale) {
  struct Row {
    float scale;
    const char* name;
    const char* texture;  // name after substitution
    cRect rect;           // rectangle after substitution of {9, 9, 9, 9}
    const char* font;
  };
  const cRect keep(9, 9, 0, 0);
  const Row rows[] = {
      {1.0f, "menu/bg.png", "menu/bg_sd.png", cRect(0, 0, 64, 32), "f1.fnt"},
      {1.9f, "menu/bg.png", "menu/bg_sd.png", cRect(0, 0, 64, 32), "f1.fnt"},
      {2.0f, "menu/bg.png", "menu/bg_hd.png", cRect(0, 0, 128, 64), "f2.fnt"},
      {1.0f, "only1.png", "one.png", cRect(1, 2, 2, 2), "keep"},
      {2.0f, "only1.png", "one.png", cRect(1, 2, 2, 2), "keep"},
      {1.0f, "only2.png", "only2.png", keep, "keep"},
      {2.0f, "only2.png", "two.png", cRect(5, 6, 2, 2), "keep"},
      {1.0f, "dup.png", "second.png", cRect(), "keep"},  // no rect1: the zero rectangle
      {1.0f, "none.png", "none.png", keep, "keep"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(row.scale));
    m_graphics.scale = row.scale;
    std::string name = row.name;
    res().substituteTextureName(name);
    EXPECT_EQ(name, row.texture);
    cRect rect = keep;
    res().getSubstitutionRect(row.name, rect);
    EXPECT_EQ(rect, row.rect);
    std::string font = "keep";
    res().getSubstitutionFont(row.name, font);
    EXPECT_EQ(font, row.font);
  }

  // Only the four edges are read: the rectangle's empty flag stays set.
  cRect rect;
  m_graphics.scale = 1.0f;
  res().getSubstitutionRect("menu/bg.png", rect);
  EXPECT_TRUE(rect.isEmpty);

  // Keys are exact: an upper-case key never matches inside getTexture.
  EXPECT_TRUE(res().hasSubstitution("Upper.png"));
  EXPECT_FALSE(res().hasSubstitution("upper.png"));
  iResource* upper = asResource(res().getTexture("Upper.png"));
  EXPECT_EQ(res().getResourceName(upper), "upper.png");

  m_graphics.scale = 2.0f;
  iResource* hd = asResource(res().getTexture("MENU/BG.PNG"));
  EXPECT_EQ(res().getResourceName(hd), "menu/bg_hd.png");
  // A substitution that names a sub-texture gives its atlas.
  EXPECT_EQ(res().getResourceName(asResource(res().getTexture("to_sub.png"))), "ui/atlas2.png");
}

TEST_F(AtlasSubstitutionTest, TheLayoutTableFixesItsChoiceWhenBuilt) {
  m_graphics.scale = 2.0f;
  cTextureSubstitutions table;
  m_graphics.scale = 1.0f;
  std::string name = "menu/bg.png";
  table.substituteTexture(name);
  EXPECT_EQ(name, "menu/bg_hd.png");
  cRect rect;
  table.getRect("only1.png", rect);
  EXPECT_EQ(rect, cRect(1, 2, 2, 2));
  std::string font;
  table.getFont("menu/bg.png", font);
  EXPECT_EQ(font, "f2.fnt");
  EXPECT_TRUE(table.hasEntry("Upper.png"));
  EXPECT_FALSE(table.hasEntry("upper.png"));
}

// An entry whose texture is a file of another kind (by its extension) would
// load that file as a picture under its own name, where the manager keeps the
// document or sound of that name: it is left out with one line, and its name
// stands for itself in both tables.
TEST_F(AtlasSubstitutionTest, EntriesNamingAnotherKindOfFileAreLeftOutWithOneLineEach) {
  writeFile(data() / "textures.xml",
            "<textures>"
            "<t name=\"a.png\" texture1=\"layout.xml\"/>"
            "<t name=\"b.png\" texture1=\"b_sd.png\" texture2=\"sounds/click.OGG\"/>"
            "<t name=\"c.png\" texture1=\"glyphs.fnt\"/>"
            "<t name=\"d.png\" texture1=\"http://host/d.xml\"/>"
            "<t name=\"e.png\" texture1=\"e_sd.png\"/>"
            "</textures>");
  writeFile(data() / "layout.xml", "<layout/>");
  m_resources.reset();
  m_files.reset();  // indexes the new files when made again
  m_debug.clear();
  start();
  EXPECT_EQ(m_debug, (std::vector<std::string>{
                         "(WW) textures.xml: the entry 'a.png' names 'layout.xml' as its texture, "
                         "which is no picture; the entry is ignored.",
                         "(WW) textures.xml: the entry 'b.png' names 'sounds/click.OGG' as its "
                         "texture, which is no picture; the entry is ignored.",
                         "(WW) textures.xml: the entry 'c.png' names 'glyphs.fnt' as its texture, "
                         "which is no picture; the entry is ignored.",
                     }));
  m_debug.clear();

  Engine::cXML* layout = res().getXML("layout.xml");
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(res().getResourceName(asResource(res().getTexture("a.png"))), "a.png");
  EXPECT_EQ(res().findResource("layout.xml"), static_cast<Engine::cResource*>(layout));
  for (const char* name : {"a.png", "b.png", "c.png"}) EXPECT_FALSE(res().hasSubstitution(name));
  std::string web = "d.png", plain = "e.png";
  res().substituteTextureName(web);
  res().substituteTextureName(plain);
  EXPECT_EQ(web, "http://host/d.xml");
  EXPECT_EQ(plain, "e_sd.png");

  // The layouts' table leaves out the same entries and says nothing more.
  m_debug.clear();
  cTextureSubstitutions table;
  EXPECT_FALSE(table.hasEntry("a.png"));
  EXPECT_FALSE(table.hasEntry("b.png"));
  EXPECT_TRUE(table.hasEntry("d.png"));
  EXPECT_TRUE(table.hasEntry("e.png"));
  for (const std::string& line : m_debug) EXPECT_EQ(line.find("(WW)"), std::string::npos) << line;
}

// An atlas whose map is a picture, or whose picture is a document, would hold
// that file as the wrong kind of resource: it is left out with one line, its
// files stay what they are, and the atlases after it keep their pictures.
TEST_F(AtlasSubstitutionTest, AtlasesNamingAnotherKindOfFileAreLeftOutWithOneLineEach) {
  writeFile(data() / "atlases.xml",
            "<atlases>"
            "<atlas><Path>ui/atlas2.png</Path><Map>ui/atlas2.png</Map></atlas>"
            "<atlas><Path>ui/atlas2.xml</Path><Map>ui/atlas2.xml</Map></atlas>"
            "<atlas><Path>ui/atlas1.png</Path><Map>ui/atlas1.xml</Map></atlas>"
            "</atlases>");
  m_resources.reset();
  m_files.reset();
  m_debug.clear();
  start();
  EXPECT_EQ(m_debug, (std::vector<std::string>{
                         "(WW) atlases.xml: atlas 1 names 'ui/atlas2.png' as its map, which is no "
                         "XML document; the atlas is left out.",
                         "(WW) atlases.xml: atlas 2 names 'ui/atlas2.xml' as its picture, which is "
                         "no picture; the atlas is left out.",
                     }));

  Engine::cTexture* picture = nullptr;
  EXPECT_NO_THROW(picture = res().getTexture("ui/atlas2.png"));
  EXPECT_EQ(res().getResourceName(asResource(picture)), "ui/atlas2.png");
  EXPECT_NE(res().getXML("ui/atlas2.xml"), nullptr);
  EXPECT_FALSE(res().isAtlasName("ui/atlas2.png"));
  EXPECT_FALSE(res().isAtlasName("ui/atlas2.xml"));
  EXPECT_FALSE(res().isSubTexture("ui/star.png"));  // only atlas 2's map has it
  // The third atlas is the only one, and its pictures come from it.
  EXPECT_EQ(res().getSubTextureInfo("ui/button.png")->atlasIndex, 0);
  EXPECT_EQ(asResource(res().getTexture("ui/button.png")),
            asResource(res().getTexture("ui/atlas1.png")));
}

TEST(TextureSubstitutionsWithoutData, SaysTheFileIsMissing) {
  std::vector<std::string> debug;
  Engine::setDebugSink([&](const std::string& line) { debug.push_back(line); });
  cTextureSubstitutions table;
  Engine::setDebugSink({});
  EXPECT_EQ(debug, std::vector<std::string>{"(WW) textures.xml not found!"});
  std::string name = "a.png";
  table.substituteTexture(name);
  EXPECT_EQ(name, "a.png");
}
