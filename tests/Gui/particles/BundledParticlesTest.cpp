// The particle atlas writer, the generator's committed atlas, and the bundled
// effect sets (normal and simplified) loaded through the real kit, the
// manager, the atlas loader and the file manager over the data folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Engine/PlatformHelpers.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/particles/gfxParticleDevice.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/particles/guiParticleAtlas.h"
#include "Gui/particles/guiParticleAtlasWriter.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfParticlesLibrary.h"
#include "TestSupport.h"
#include "file/cFileManager.h"

namespace {

namespace fs = std::filesystem;

// These tests check the path from guiParticleAtlasWriter through files on disk to
// guiParticleAtlasLoader, then play the bundled effects. AtlasFiles collects the debug log and
// holds the recording device; startFiles runs once the files a test needs are in place, and
// loading goes through the file manager it creates. BundledEffects adds a renderer and a loader
// factory, which must both be in place before a test creates its cExplodingManager. Failures are
// read partly from return values and partly from the shared log.
class AtlasFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::setDebugSink([this](const std::string& line) { m_log += line + "\n"; });
    ::setenv("XDG_DATA_HOME", (m_temp.path() / "user").c_str(), 1);
    m_device.reset(pf::gfx::createRecordingDeviceForTests(pf::gfx::PresentParams{}));
  }
  void TearDown() override {
    m_files.reset();
    // The sink captures this fixture, so it is removed before m_log is destroyed with the other
    // members.
    Engine::setDebugSink({});
  }
  // The file manager over a data folder below `root`.
  void startFiles(const fs::path& root) {
    m_files = std::make_unique<Engine::cFileManager>(root.wstring(), "pack");
  }

  test::TempDir m_temp;
  std::string m_log;
  std::unique_ptr<pf::gfx::RecordingDevice> m_device;
  std::unique_ptr<Engine::cFileManager> m_files;
};

TEST_F(AtlasFiles, WrittenAtlasReadsBackImageByImage) {
  std::vector<std::uint8_t> pixels(256 * 128 * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  guiParticleAtlasWriter writer(256, 128, pixels);
  // Rectangles are left, top, right, bottom as fractions of the texture: 0.25 to 0.5 of 256 and
  // 0.5 to 1.0 of 128 give the 64 x 64 frame expected below.
  ASSERT_TRUE(writer.addImage({"zeta", {{0.25f, 0.5f, 0.5f, 1.0f}}}));
  ASSERT_TRUE(writer.addImage({"alpha", {{0, 0, 0.125f, 0.25f}, {0.125f, 0, 0.25f, 0.25f}}}));
  ASSERT_TRUE(writer.addImage({"\xC3\xA9t\xC3\xA9", {{0.5f, 0, 1, 1}}}));  // bytes above 0x7F
  const std::vector<std::uint8_t> bytes = writer.write();
  test::writeFile(m_temp.path() / "data/a.atlas", std::string(bytes.begin(), bytes.end()));
  test::writeFile(m_temp.path() / "data/sys/constants.xml",
                  "<c><game app_directory=\"AtlasTest\"/></c>");
  startFiles(m_temp.path());

  gfxParticleDevice adapter(m_device.get(), 4);
  guiParticleAtlasLoader loader(&adapter);
  pf::particles::iAtlas* atlas = loader.loadAtlas("a.atlas", nullptr);
  ASSERT_NE(atlas, nullptr) << m_log;
  struct Row {
    const char* name;
    int frame, frames, width, height;
    float left, bottom;
  };
  const Row rows[] = {{"zeta", 0, 1, 64, 64, 0.25f, 1.0f},
                      {"alpha", 1, 2, 32, 32, 0.125f, 0.25f},
                      {"\xC3\xA9t\xC3\xA9", 0, 1, 128, 128, 0.5f, 1.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(atlas->getFrameCount(r.name), r.frames);
    int w = 0, h = 0;
    // The starting values differ from what each row expects, so an output left unset cannot pass
    // for a right one.
    float left = -1, top = -1, right = -1, bottom = -1;
    EXPECT_NE(atlas->getFrame(r.name, r.frame, &w, &h, &left, &top, &right, &bottom), nullptr);
    EXPECT_EQ(w, r.width);
    EXPECT_EQ(h, r.height);
    EXPECT_FLOAT_EQ(left, r.left);
    EXPECT_FLOAT_EQ(bottom, r.bottom);
  }
  EXPECT_EQ(atlas->getFrameCount("beta"), 0);
  loader.releaseAtlas(atlas);
}

TEST_F(AtlasFiles, WriterRefusesWhatTheReaderCouldNotUse) {
  guiParticleAtlasWriter writer(4, 4, std::vector<std::uint8_t>(4 * 4 * 4));
  ASSERT_TRUE(writer.addImage({"dot", {{0, 0, 1, 1}}}));
  EXPECT_FALSE(writer.addImage({"dot", {{0, 0, 1, 1}}})) << "same name, same hash";
  EXPECT_FALSE(writer.addImage({"empty", {}}));
  EXPECT_FALSE(writer.addImage({"outside", {{0, 0, 1.5f, 1}}}));
  EXPECT_FALSE(writer.addImage({"inverted", {{0.5f, 0, 0.25f, 1}}}));
  // Only "dot" may be in the output: image count 4, one entry of hash, first frame and frame count
  // 12, rectangle count 4, one rectangle 16, width and height 8, and 4 x 4 pixels of 4 bytes 64,
  // which makes 108.
  EXPECT_EQ(writer.write().size(), 4u + 12 + 4 + 16 + 8 + 64);
  // A 4 x 4 texture needs 64 pixel bytes; with 10 the writer gives back nothing at all.
  EXPECT_TRUE(guiParticleAtlasWriter(4, 4, std::vector<std::uint8_t>(10)).write().empty());
}

// The bundled atlas is made by tools/particle_atlas; running it again must
// give the committed bytes.
TEST_F(AtlasFiles, BundledAtlasIsWhatTheGeneratorWrites) {
  const fs::path generator = std::string(GAME_BINARY_DIR) + "/bin/particle_atlas";
  ASSERT_TRUE(fs::exists(generator)) << "particle_atlas not built";
  const fs::path out = m_temp.path() / "particles.atlas";
  // The quotes keep a path with spaces as one shell argument.
  const std::string command = "'" + generator.string() + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string committed =
      test::readFile(test::sourceDir() + "/data/particles/particles.atlas");
  // Without this check an empty committed file would match an empty generated one.
  ASSERT_FALSE(committed.empty());
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files.
  EXPECT_TRUE(committed == test::readFile(out)) << "data/particles/particles.atlas is stale";

  startFiles(test::sourceDir());
  gfxParticleDevice adapter(m_device.get(), 4);
  guiParticleAtlasLoader loader(&adapter);
  pf::particles::iAtlas* atlas = loader.loadAtlas("particles/particles.atlas", nullptr);
  ASSERT_NE(atlas, nullptr) << m_log;
  for (const auto& [name, frames] :
       {std::pair{"dot", 1}, std::pair{"spark", 4}, std::pair{"smoke", 4}, std::pair{"flame", 4}})
    EXPECT_EQ(atlas->getFrameCount(name), frames) << name;
  loader.releaseAtlas(atlas);
}

// The manager over the real data folder, with the GUI's atlas loader.
class BundledEffects : public AtlasFiles {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates the device that the renderer is given.
    AtlasFiles::SetUp();
    resetParticleHooks();
    (new gfxRenderer(m_device.get()))->init(100, 800, 600);
    cExplodingManager::setAtlasLoaderFactory([this](gfxParticleDevice& device) {
      // The manager owns the loader, so this pointer may be used only while that manager lives;
      // each new call of the factory replaces it.
      m_loader = new guiParticleAtlasLoader(&device);
      return m_loader;
    });
    startFiles(test::sourceDir());
  }
  void TearDown() override {
    // The manager goes first, while the renderer, the file manager and the log sink still exist.
    // The factory is cleared next because it captures this fixture.
    m_manager.reset();
    cExplodingManager::setAtlasLoaderFactory({});
    gfxRenderer::destroyInstance();
    resetParticleHooks();
    AtlasFiles::TearDown();
  }
  // Spawns every described effect once, runs and draws them for a while.
  std::set<std::string> spawnAll() {
    std::set<std::string> names;
    const Engine::cVector2 at{400, 300};
    for (const auto& entry : m_manager->getEffects()) {
      names.insert(entry.first);
      EXPECT_NE(m_manager->spawnEffect(entry.first.c_str(), &at, true), nullptr) << entry.first;
    }
    // Thirty steps of 1/30 add up to one second of effect time, with a draw in each step.
    for (int frame = 0; frame < 30; ++frame) {
      m_manager->update(1.0f / 30);
      gfxRenderer::getInstance()->beginFrame();
      m_manager->drawEffects();
      gfxRenderer::getInstance()->endFrame();
    }
    return names;
  }

  std::unique_ptr<cExplodingManager> m_manager;
  guiParticleAtlasLoader* m_loader = nullptr;  // owned by the manager
};

TEST_F(BundledEffects, EveryEffectLoadsCleanlyAtEachPerformanceLevel) {
  std::set<std::string> normalNames;
  // The normal level has to come first: its names are what the simplified set is compared with.
  for (int level : {PERFOMANCE_NORMAL, PERFOMANCE_LOW}) {
    SCOPED_TRACE(level);
    // The level is set before the manager is created, and the folder check below expects the set
    // that belongs to it.
    g_devicePerformanceLevel = level;
    m_log.clear();
    m_manager = std::make_unique<cExplodingManager>();
    ASSERT_FALSE(m_manager->getEffects().empty());
    // The trailing slash matters: "particles" alone would also match the start of
    // "particlesSimplified/". The rfind from position 0 below is a starts-with test.
    const std::string folder = level == PERFOMANCE_LOW ? "particlesSimplified/" : "particles/";
    for (const auto& entry : m_manager->getEffects())
      EXPECT_EQ(entry.second->m_fileName.rfind(folder, 0), 0u) << entry.second->m_fileName;
    const std::set<std::string> names = spawnAll();
    // The log is searched after spawnAll, so messages from creating the manager, spawning,
    // updating and drawing all count.
    EXPECT_EQ(m_log.find("(WW)"), std::string::npos) << m_log;
    EXPECT_EQ(m_log.find("(EE)"), std::string::npos) << m_log;
    EXPECT_EQ(m_log.find("can't be loaded"), std::string::npos) << m_log;
    // A silent log would also fit effects that never appear, so some quads must really have been
    // drawn.
    EXPECT_GT(m_manager->getLibrary()->getStats().quadsDrawn, 0u);
    if (level == PERFOMANCE_NORMAL) {
      normalNames = names;
      ASSERT_NE(m_loader, nullptr);
      EXPECT_EQ(m_loader->getCacheSize(), 1u) << "the effects share the bundled atlas";
    } else {
      EXPECT_EQ(names, normalNames) << "the simplified set has the same effect names";
    }
    m_manager.reset();
  }
}

}  // namespace
