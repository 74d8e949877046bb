// Particles and sprites in one frame on the real OpenGL backend (SDL's
// offscreen driver): quad A, then an effect, then quad B, checked by the
// pixels read back. Each batcher must draw what it holds before the other
// draws, or B ends up under the particles (or the particles under A).
#include <cstdlib>
#include <memory>

#include "../../Engine/graphics/GraphicsFixture.h"
#include "../render/RendererFixture.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "GlPixelDevice.h"
#include "Platform/pfParticlesLibrary.h"

namespace {

using rendertest::rectQuad;

// One square particle of 40 pixels that stays where it was born, green at
// half opacity for the whole of its (long) life.
const char* kBlockLibrary =
    "<particles version=\"1\"><emitter name=\"block\" duration=\"5\">"
    "<layer blend=\"normal\" shape=\"square\" burst=\"1\" rate=\"0\" life=\"30\" speed=\"0\""
    " size=\"40\" color=\"00FF00\" alpha=\"0.5\"/></emitter></particles>";

class ParticlePixelTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    resetParticleHooks();
    writeData("particles/particles.xml",
              "<root><particles><effect name=\"block\" filename=\"fx/block.xml\"/>"
              "</particles></root>");
    writeData("fx/block.xml", kBlockLibrary);
    test::useOffscreenGl();
    start("width=\"160\" height=\"120\"");
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
    m_renderer = new gfxRenderer();
    m_renderer->init(100, 160, 120);
    m_manager = std::make_unique<cExplodingManager>();
    pf::particles::Options options;
    options.seed = 7;
    options.headless = true;
    m_manager->getLibrary()->setOptions(options);
  }
  void TearDown() override {
    cExplodingManager::setDrawGroupsEnabled(true);
    m_manager.reset();
    gfxRenderer::destroyInstance();
    gfxRenderer::s_stencilRef = 1;
    resetParticleHooks();
    GraphicsFixture::TearDown();
  }
  std::uint32_t at(int x, int y) { return m_pixels.at(m_graphics->getDevice(), 160, x, y); }

  gfxRenderer* m_renderer = nullptr;
  std::unique_ptr<cExplodingManager> m_manager;
  test::FramePixels m_pixels;
};

TEST_F(ParticlePixelTest, ParticlesLieBetweenTheQuadsDrawnBeforeAndAfterThem) {
  // The particle covers (60, 40)-(100, 80).
  const Engine::cVector2 centre{80.0f, 60.0f};
  cEmitter* emitter = m_manager->spawnEffect("block", &centre, true);
  ASSERT_NE(emitter, nullptr) << m_log;
  m_manager->update(0.1f);
  ASSERT_EQ(emitter->isAlive(), true);

  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  m_renderer->addQuad(rectQuad(20, 30, 80, 90, 0xFFFF0000u));  // A: red, below
  m_manager->drawEffects();
  m_renderer->addQuad(rectQuad(90, 50, 140, 100, 0xFF0000FFu));  // B: blue, above
  m_renderer->endFrame();

  const std::uint32_t kPlain = 0xFFFF0000u, kOverA = 0xFF808000u, kOverBlack = 0xFF008000u;
  const std::uint32_t kB = 0xFF0000FFu, kBlack = 0xFF000000u;
  struct Probe {
    int x, y;
    std::uint32_t expected;
    const char* what;
  };
  const Probe probes[] = {
      {30, 60, kPlain, "A alone"},
      {70, 60, kOverA, "particle over A"},
      {95, 45, kOverBlack, "particle alone"},
      {95, 70, kB, "B over the particle"},
      {120, 90, kB, "B alone"},
      {60 - 5, 40 - 5, kPlain, "A just outside the particle"},
      {150, 10, kBlack, "nothing"},
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(test::nearColor(at(p.x, p.y), p.expected))
        << p.what << " at (" << p.x << ", " << p.y << "): " << std::hex << at(p.x, p.y);
  EXPECT_EQ(m_log.find("(EE)"), std::string::npos) << m_log;
  EXPECT_EQ(m_log.find("(WW)"), std::string::npos) << m_log;
}

// In a draw group the particles are held back and merged, but a quad drawn
// over a held particle still lies over it, and a particle after the quad
// over the quad: the picture is the one drawn without the group. Particle P1
// covers (40, 40)-(80, 80), P2 (80, 40)-(120, 80), the red quad between them
// (70, 50)-(110, 70).
TEST_F(ParticlePixelTest, InADrawGroupAQuadLiesBetweenTheParticlesBeforeAndAfterIt) {
  const Engine::cVector2 left{60.0f, 60.0f}, right{100.0f, 60.0f};
  std::unique_ptr<cEmitter> p1(m_manager->createExternalEmitter("block", &left, true));
  std::unique_ptr<cEmitter> p2(m_manager->createExternalEmitter("block", &right, true));
  ASSERT_TRUE(p1 && p2) << m_log;
  m_manager->update(0.1f);
  const std::uint32_t kRed = 0xFFFF0000u, kOverRed = 0xFF808000u, kOverBlack = 0xFF008000u;
  struct Probe {
    int x, y;
    std::uint32_t expected;
    const char* what;
  };
  const Probe probes[] = {
      {50, 60, kOverBlack, "P1 alone"},          {75, 60, kRed, "the quad over P1"},
      {95, 60, kOverRed, "P2 over the quad"},    {115, 60, kOverBlack, "P2 alone"},
      {60, 75, kOverBlack, "P1 below the quad"},
  };
  for (const bool grouped : {true, false}) {
    cExplodingManager::setDrawGroupsEnabled(grouped);
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    cExplodingManager::beginDrawGroup();
    p1->draw(-1);
    m_renderer->addQuad(rectQuad(70, 50, 110, 70, kRed));
    p2->draw(-1);
    cExplodingManager::endDrawGroup();
    m_renderer->endFrame();
    const test::BackBuffer frame = test::readBackBuffer(m_renderer->getDevice(), 160);
    for (const Probe& p : probes)
      EXPECT_TRUE(test::nearColor(frame.at(p.x, p.y), p.expected))
          << (grouped ? "grouped: " : "not grouped: ") << p.what << " at (" << p.x << ", " << p.y
          << "): " << std::hex << frame.at(p.x, p.y);
  }
  p1.reset();
  p2.reset();
  EXPECT_EQ(m_log.find("(EE)"), std::string::npos) << m_log;
}

// An effect drawn last in a frame (a screen's top layer, with no quad after
// it) is in that frame's picture, over what was drawn before it.
TEST_F(ParticlePixelTest, AnEffectDrawnLastIsInItsOwnFrame) {
  const Engine::cVector2 centre{80.0f, 60.0f};
  ASSERT_NE(m_manager->spawnEffect("block", &centre, true), nullptr) << m_log;
  m_manager->update(0.1f);

  m_renderer->beginFrame();
  m_renderer->clear(0, 0, 0, 1);
  m_renderer->applyViewTransform();
  m_renderer->addQuad(rectQuad(0, 0, 160, 120, 0xFFFF0000u));
  m_manager->drawEffects();
  m_renderer->endFrame();
  EXPECT_TRUE(test::nearColor(at(80, 60), 0xFF808000u)) << std::hex << at(80, 60);
  EXPECT_EQ(m_log.find("(EE)"), std::string::npos) << m_log;
}

}  // namespace

namespace {

// A scaled effect grows or shrinks about its translation point: the 40-pixel
// block at half scale covers 20 pixels, at one and a half 60.
TEST_F(ParticlePixelTest, AScaledEffectGrowsAboutItsTranslation) {
  const Engine::cVector2 origin;
  cEmitter* emitter = m_manager->createExternalEmitter("block", &origin, false);
  ASSERT_NE(emitter, nullptr) << m_log;
  m_manager->update(0.1f);
  emitter->setTranslation(Engine::cVector2(80.0f, 60.0f));
  struct Row {
    float scale;
    int inX, outX;  // a column inside the block and one just outside, on y 60
  };
  for (const Row& row : {Row{0.5f, 88, 92}, Row{1.5f, 108, 112}, Row{1.0f, 98, 102}}) {
    emitter->setScale(row.scale);
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
    emitter->draw(-1);
    m_renderer->addQuad(rectQuad(0, 0, 4, 4, 0xFF0000FFu));  // the kit draws first
    m_renderer->endFrame();
    m_pixels = test::FramePixels();  // read this frame
    EXPECT_TRUE(test::nearColor(at(row.inX, 60), 0xFF008000u))
        << row.scale << ": " << std::hex << at(row.inX, 60);
    EXPECT_TRUE(test::nearColor(at(row.outX, 60), 0xFF000000u))
        << row.scale << ": " << std::hex << at(row.outX, 60);
    EXPECT_TRUE(test::nearColor(at(80 - (row.inX - 80), 60), 0xFF008000u)) << row.scale;
  }
  delete emitter;
}

}  // namespace
