// A particle effect cut by its mask on the real OpenGL backend (SDL's
// offscreen driver), checked by the pixels read back: particles only where
// the mask's alpha is above 0x88, nothing of the mask itself, drawing after
// the mask unmasked, and a clip rectangle (also kept in the stencil) still
// clipping the masked effect and what follows it.
#include <cstring>
#include <memory>

#include "../../Engine/graphics/GraphicsFixture.h"
#include "../../Gfx/render/RendererFixture.h"
#include "Engine/cRect.h"
#include "Engine/cXML.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "GlPixelDevice.h"
#include "Gui/union/cParticleEffect.h"
#include "Platform/pfParticlesLibrary.h"
#include "RendererStage.h"

namespace {

// One opaque green square particle of 40 pixels that stays where it is born.
const char* kMaskBlockLibrary =
    "<particles version=\"1\"><emitter name=\"block\" duration=\"5\">"
    "<layer blend=\"normal\" shape=\"square\" burst=\"1\" rate=\"0\" life=\"30\" speed=\"0\""
    " size=\"40\" color=\"00FF00\" alpha=\"1\"/></emitter></particles>";

// The particle covers (60, 40)-(100, 80); the mask (48, 28)-(112, 92), its
// left half opaque, its right half of alpha 0x80.
const char* kMaskedEffect =
    "<particle_effect name=\"block\" position=\"80,60\">"
    "<mask texture=\"fx/mask.png\" rect=\"0,0,64,64\" position=\"-32,-32\"/></particle_effect>";

constexpr std::uint32_t kGreen = 0xFF00FF00u, kRed = 0xFFFF0000u, kBlack = 0xFF000000u;

class ParticleMaskPixelTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    resetParticleHooks();
    writeData("particles/particles.xml",
              "<root><particles><effect name=\"block\" filename=\"fx/block.xml\"/>"
              "</particles></root>");
    writeData("fx/block.xml", kMaskBlockLibrary);
    writeData("fx/mask.png",
              test::readFile(test::sourceDir() + "/tests/fixtures/union/mask_half_64.png"));
    test::useOffscreenGl();
    start("width=\"160\" height=\"120\"");
    if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
    m_renderer = test::startRenderer(m_resources, 100, 160, 120);
    m_manager = std::make_unique<cExplodingManager>();
    pf::particles::Options options;
    options.seed = 7;
    options.headless = true;
    m_manager->getLibrary()->setOptions(options);
    m_doc = std::make_unique<Engine::cXML>(kMaskedEffect, std::strlen(kMaskedEffect));
    m_effect = std::make_unique<cParticleEffect>(0, m_doc.get(), nullptr, true);
    ASSERT_NE(m_effect->getEmitter(), nullptr) << m_log;
    m_manager->update(0.1f);
  }
  void TearDown() override {
    m_effect.reset();
    m_manager.reset();
    test::stopRenderer(m_resources);
    gfxRenderer::s_stencilRef = 1;
    resetParticleHooks();
    GraphicsFixture::TearDown();
  }
  void beginFrame() {
    m_renderer->beginFrame();
    m_renderer->clear(0, 0, 0, 1);
    m_renderer->applyViewTransform();
  }
  struct Probe {
    int x, y;
    std::uint32_t expected;
    const char* what;
  };
  void expectPixels(std::initializer_list<Probe> probes) {
    const test::BackBuffer frame = test::readBackBuffer(m_graphics->getDevice(), 160);
    for (const Probe& p : probes)
      EXPECT_TRUE(test::nearColor(frame.at(p.x, p.y), p.expected))
          << p.what << " at (" << p.x << ", " << p.y << "): " << std::hex << frame.at(p.x, p.y);
  }

  gfxRenderer* m_renderer = nullptr;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  std::unique_ptr<cExplodingManager> m_manager;
  std::unique_ptr<Engine::cXML> m_doc;
  std::unique_ptr<cParticleEffect> m_effect;
};

TEST_F(ParticleMaskPixelTest, ParticlesShowOnlyOverTheOpaqueMaskAndLaterDrawingIsNotMasked) {
  beginFrame();
  m_effect->draw();
  // Over the mask's opaque half, where the stencil holds the mask now.
  m_renderer->addQuad(rendertest::rectQuad(50, 84, 75, 110, kRed));
  m_renderer->endFrame();
  expectPixels({
      {70, 50, kGreen, "particle over the opaque half"},
      {90, 50, kBlack, "particle over alpha 0x80"},
      {55, 50, kBlack, "opaque mask without particle: the mask draws nothing"},
      {105, 35, kBlack, "transparent half without particle"},
      {60, 88, kRed, "a sprite drawn after the mask, over the marked stencil"},
      {70, 105, kRed, "the same sprite outside the mask"},
  });
  EXPECT_EQ(m_log.find("(EE)"), std::string::npos) << m_log;
}

TEST_F(ParticleMaskPixelTest, AMaskedEffectInsideAClipStaysInsideItAndTheClipHolds) {
  beginFrame();
  cRect clip;
  clip.left = 0;
  clip.top = 0;
  clip.right = 76;
  clip.bottom = 120;
  m_renderer->flush();
  m_renderer->setClipRect(&clip);
  m_effect->draw();
  m_renderer->addQuad(rendertest::rectQuad(0, 100, 160, 120, kRed));
  m_renderer->flush();
  m_renderer->setClipRect(nullptr);
  m_renderer->endFrame();
  expectPixels({
      {70, 50, kGreen, "particle over the opaque half inside the clip"},
      {78, 50, kBlack, "particle over the opaque half outside the clip"},
      {90, 50, kBlack, "particle over alpha 0x80"},
      {20, 110, kRed, "drawing after the mask inside the clip"},
      {60, 110, kRed, "drawing after the mask inside the clip, below the mask"},
      {120, 110, kBlack, "drawing after the mask outside the clip"},
  });
  EXPECT_EQ(m_log.find("(EE)"), std::string::npos) << m_log;
}

}  // namespace
