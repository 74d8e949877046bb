// The screens' precaching loader over precache documents read through the
// real resource manager of a running game: what a document contributes, the
// two ways of loading, the progress it reports and the hand-back.
#include <gtest/gtest.h>

#include "App/cResourceLoader.h"
#include "Engine/ImagePrefetch.h"
#include "Engine/cResource.h"
#include "Engine/cTexture.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "GameDriver.h"
#include "StubScreens.h"

namespace {

using List = std::vector<std::string>;

List listOf(const std::list<std::string>& names) { return List(names.begin(), names.end()); }

// A loader reached from outside: the protected parts a screen uses.
class TestLoader : public cResourceLoader {
 public:
  explicit TestLoader(iLoadingProgress* bar = nullptr) {
    if (bar) m_progressBar = bar;
  }
  void setDirs(const List& dirs) { m_precacheDirs = dirs; }
};

class ResourceLoader : public ::testing::Test {
 protected:
  void start(std::map<std::string, std::string> data) {
    test::GameDriver::Options options;
    options.dataFiles = std::move(data);
    m_game = std::make_unique<test::GameDriver>(std::move(options));
    m_game->step();  // the first frame: the resource manager and the renderer exist
  }
  int references(const std::string& name) {
    auto* resource = dynamic_cast<Engine::cResource*>(
        Engine::iResourceManager::getInstance()->findResource(name));
    return resource ? resource->getRefCount() : 0;
  }

  std::unique_ptr<test::GameDriver> m_game;
};

TEST_F(ResourceLoader, DocumentsContributeTexturesAtAnyDepthOnceEach) {
  start({{"p/one.xml", R"(<root>
      <a texture="t/a.xml" filename="t/a_file.xml"/>
      <b><c><d texture="t/deep.xml"/></c></b>
      <e filename="t/only_filename.xml"/>
      <f texture="t/a.xml"/>
      <g texture="t/new.xml" filename="t/a_file.xml"/>
      <h texture="t/a_file.xml"/>
    </root>)"},
         {"p/two.xml", R"(<r><x texture="t/deep.xml"/><y texture="t/two.xml"/></r>)"}});
  TestLoader loader;
  loader.setDirs({"p/one.xml", "p/missing.xml", "p/two.xml"});
  loader.collectPrecacheList();
  // Children come in element-name order. A texture with a pending filename
  // adds neither; a filename alone adds nothing; a missing document nothing.
  EXPECT_EQ(listOf(loader.getPending()),
            (List{"t/a.xml", "t/a_file.xml", "t/deep.xml", "t/two.xml"}));
  EXPECT_EQ(loader.getTotal(), 4);
}

TEST_F(ResourceLoader, GroupsOfThePrecacheFileNameTheDocumentsToRead) {
  start({{"common/precached_pathes.xml", R"(<groups>
      <options><precache_dirs><d path="p/o1.xml"/><d/><d path="p/o2.xml"/></precache_dirs></options>
      <game><precache_dirs><d path="p/g.xml"/></precache_dirs></game>
    </groups>)"}});
  TestLoader loader;
  loader.loadPrecacheGroup("options");
  EXPECT_EQ(loader.getPrecacheDirs(), (List{"p/o1.xml", "", "p/o2.xml"}));
  loader.loadPrecacheGroup("no_such_group");
  EXPECT_EQ(loader.getPrecacheDirs().size(), 3u) << "a missing group changes nothing";
  loader.loadPrecacheGroup("game");
  EXPECT_EQ(loader.getPrecacheDirs(), (List{"p/g.xml"}));
}

TEST_F(ResourceLoader, TheBundledGroupsOfEveryScreenExist) {
  start({});
  for (const char* group :
       {"main_menu", "selectionmanager", "game", "shop_extended_view", "options"}) {
    TestLoader loader;
    loader.loadPrecacheGroup(group);
    EXPECT_FALSE(loader.getPrecacheDirs().empty()) << group;
    loader.collectPrecacheList();
    EXPECT_GT(loader.getTotal(), 0) << group;
  }
}

TEST_F(ResourceLoader, ProgressModeLoadsOneNamePerStepLastCollectedFirst) {
  start({{"p/five.xml",
          R"(<r><a texture="t/1.xml"/><b texture="t/2.xml"/><c texture="t/3.xml"/>
             <d texture="t/4.xml"/><e texture="t/5.xml"/></r>)"}});
  test::StubScript script;
  test::StubProgressBar bar(script);
  TestLoader loader(&bar);
  loader.setDirs({"p/five.xml"});
  loader.collectPrecacheList();
  std::vector<bool> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(loader.loadStep());
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true}));
  ASSERT_EQ(bar.values.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(bar.values[i], 0.2f * float(i + 1));
  EXPECT_EQ(listOf(loader.getLoaded()),
            (List{"t/5.xml", "t/4.xml", "t/3.xml", "t/2.xml", "t/1.xml"}));
  EXPECT_EQ(references("t/3.xml"), 1);
  // Given back once each, and a second hand-back does nothing.
  loader.unloadResources();
  loader.unloadResources();
  EXPECT_EQ(references("t/3.xml"), 0);
  EXPECT_TRUE(loader.getLoaded().empty());
}

TEST_F(ResourceLoader, OneCallModeLoadsEverythingAndLeavesTheBarAlone) {
  start({{"p/two.xml", R"(<r><a texture="t/1.xml"/><b texture="t/2.xml"/></r>)"}});
  test::StubScript script;
  test::StubProgressBar bar(script);
  TestLoader loader(&bar);
  // Asking for progress still switches to loading at once.
  loader.setShowProgress(true);
  loader.setDirs({"p/two.xml"});
  loader.collectPrecacheList();
  EXPECT_EQ(script.calls.back(), "bar.hidden");
  EXPECT_TRUE(loader.loadStep());
  EXPECT_TRUE(bar.values.empty());
  EXPECT_EQ(loader.getLoaded().size(), 2u);
  loader.unloadResources();
}

TEST_F(ResourceLoader, AnEmptyListIsLoadedAtOnce) {
  start({});
  test::StubScript script;
  test::StubProgressBar bar(script);
  TestLoader loader(&bar);
  loader.collectPrecacheList();
  EXPECT_EQ(loader.getTotal(), 0);
  EXPECT_TRUE(loader.loadStep());
  EXPECT_TRUE(bar.values.empty());
}

TEST_F(ResourceLoader, CollectingAgainWithoutUnloadingHoldsEveryLoadOnce) {
  start({{"p/one.xml", R"(<r><a texture="t/1.xml"/></r>)"}});
  TestLoader loader;
  loader.setShowProgress(false);
  loader.setDirs({"p/one.xml"});
  for (int visit = 0; visit < 2; ++visit) {
    loader.collectPrecacheList();
    loader.loadStep();
  }
  EXPECT_EQ(references("t/1.xml"), 2);
  loader.unloadResources();
  EXPECT_EQ(references("t/1.xml"), 0) << "every load given back";
}

// A name of no known kind loads nothing: the loader holds no reference for
// it, and leaves alone the stand-in a sprite holds by that name.
TEST_F(ResourceLoader, ANameOfNoKnownKindIsNeitherLoadedNorGivenBack) {
  struct Row {
    const char* what;
    std::map<std::string, std::string> data;
    List loaded;
  };
  const Row rows[] = {
      // A damaged document names a texture by plain text.
      {"a layout's texture given text",
       {{"p/one.xml", R"(<r><a texture="abc"/><b texture="t/1.xml"/></r>)"}},
       {"t/1.xml"}},
      // textures.xml with an entry's texture made text: the picture the
      // layout names stands for "abc" (giving that back once more freed the
      // stand-in under the sprite, which crashed when the sprite went).
      {"a substitution's texture given text",
       {{"textures.xml",
         R"(<t><Texture name="hud/seven.png" texture1="abc" rect1="0,0,8,8"/></t>)"},
        {"p/one.xml", R"(<r><a texture="hud/seven.png"/></r>)"}},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    m_game.reset();  // one game at a time
    start(row.data);
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    Engine::cTexture* held = resources->getTexture("abc");
    TestLoader loader;
    loader.setShowProgress(false);
    loader.setDirs({"p/one.xml"});
    loader.collectPrecacheList();
    EXPECT_TRUE(loader.loadStep());
    EXPECT_EQ(listOf(loader.getLoaded()), row.loaded);
    EXPECT_EQ(references("abc"), 1);
    loader.unloadResources();
    EXPECT_EQ(references("abc"), 1) << "the sprite's reference is still its own";
    held->release();
  }
}

// A picture that cannot be loaded is traced to the file that made the
// loader ask for it: the layout that names it, or the texture table where
// the table puts another picture in the layout's one's place.
TEST_F(ResourceLoader, APictureThatCannotLoadIsTracedToTheFileThatChoseIt) {
  struct Row {
    const char* what;
    std::map<std::string, std::string> data;
    std::string picture;  // the file that cannot load
    std::string tracedTo;
  };
  const Row rows[] = {
      {"named by the layout",
       {{"p/one.xml", R"(<r><a texture="t/gone.png"/></r>)"}},
       "t/gone.png",
       "p/one.xml"},
      {"put in its place by the texture table",
       {{"textures.xml",
         R"(<t><Texture name="hud/seven.png" texture1="t/gone.png" rect1="0,0,8,8"/></t>)"},
        {"p/one.xml", R"(<r><a texture="hud/seven.png"/></r>)"}},
       "t/gone.png",
       "textures.xml"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    m_game.reset();  // one game at a time
    start(row.data);
    const std::size_t before = m_game->log().size();
    TestLoader loader;
    loader.setShowProgress(false);
    loader.setDirs({"p/one.xml"});
    loader.collectPrecacheList();
    EXPECT_TRUE(loader.loadStep());
    std::vector<std::string> lines(m_game->log().begin() + std::ptrdiff_t(before),
                                   m_game->log().end());
    std::string said;
    for (const std::string& line : lines) said += line + "\n";
    ASSERT_FALSE(lines.empty()) << "nothing said of the picture";
    for (const std::string& line : lines) {
      EXPECT_NE(line.find(row.picture), std::string::npos) << said;
      EXPECT_NE(line.find("(after reading '" + row.tracedTo + "')"), std::string::npos) << said;
    }
    loader.unloadResources();
  }
}

bool takeDecoded(const std::string& file, unsigned* width = nullptr) {
  Engine::cDecodedImage image;
  if (!Engine::takePrefetchedImage(file, image)) return false;
  if (width) *width = image.width;
  return true;
}

TEST_F(ResourceLoader, AGroupsPicturesAreDecodedAheadForTheTexturesItWillLoad) {
  const std::string png =
      test::readFile(test::sourceDir() + "/tests/fixtures/graphics/red_100x50.png");
  start({{"common/precached_pathes.xml",
          R"(<groups><g><precache_dirs><d path="p/pics.xml"/></precache_dirs></g></groups>)"},
         {"p/pics.xml",
          R"(<r><a texture="T/One.png"/><b texture="t/held.png"/><c texture="t/doc.xml"/></r>)"},
         {"t/one.png", png},
         {"t/held.png", png},
         {"t/doc.xml", "<doc/>"}});
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  Engine::cTexture* held = resources->getTexture("t/held.png");
  const int heldReferences = references("t/held.png");

  cResourceLoader::decodeGroupPicturesAhead("g");
  unsigned width = 0;
  EXPECT_TRUE(takeDecoded("t/one.png", &width)) << "by the name its texture loads";
  EXPECT_EQ(width, 100u);
  EXPECT_FALSE(takeDecoded("t/held.png")) << "its texture is there already";
  EXPECT_FALSE(takeDecoded("t/doc.xml"));
  // Only decoded: nothing was loaded or taken.
  EXPECT_EQ(resources->findResource("t/one.png"), nullptr);
  EXPECT_EQ(references("t/held.png"), heldReferences);

  // The group's loading takes the pixels for its texture.
  cResourceLoader::decodeGroupPicturesAhead("g");
  TestLoader loader;
  loader.loadPrecacheGroup("g");
  loader.setShowProgress(false);
  loader.collectPrecacheList();
  EXPECT_TRUE(loader.loadStep());
  EXPECT_FALSE(takeDecoded("t/one.png"));
  auto* one = dynamic_cast<Engine::cTexture*>(resources->findResource("t/one.png"));
  ASSERT_NE(one, nullptr);
  EXPECT_NE(one->getTexture(), nullptr);
  EXPECT_EQ(one->getImageWidth(), 100u);
  loader.unloadResources();
  held->release();
}

TEST_F(ResourceLoader, TheMainMenusPicturesAreDecodedAheadByTheirAtlasFiles) {
  start({});
  // Atlas members are decoded as their atlas sheet, the file the texture loads.
  cResourceLoader::decodeGroupPicturesAhead("main_menu");
  EXPECT_TRUE(takeDecoded("atlases/ui.png"));
  EXPECT_TRUE(takeDecoded("mainmenu/background.png"));
  Engine::dropPrefetchedImageData();
}

}  // namespace
