// The particle-effect widget over the real particle manager, file manager and
// renderer on the recording device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../../Gfx/particles/ParticleFixture.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/union/cParticleEffect.h"
#include "Gui/union/cStencilMask.h"
#include "Gui/union/guiUnion.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "ScaledGraphics.h"
#include "TestSupport.h"
#include "file/cFileManager.h"

namespace {

namespace fs = std::filesystem;

// Runs the widget against a started renderer and particle manager. The effect file and the index
// that maps the name spark to it are both written before the manager starts. The effect has one
// layer with a burst of 1 and a rate of 0.
class ParticleEffectWidgetTest : public particletest::ParticleFixture {
 protected:
  void SetUp() override {
    startRenderer(960, 640, "UnionParticleTest");
    write("fx/spark.xml",
          "<particles><emitter name=\"s\"><layer burst=\"1\" rate=\"0\" life=\"0.5\"/>"
          "</emitter></particles>");
    write("particles/particles.xml",
          "<root><particles><e name=\"spark\" filename=\"fx/spark.xml\"/></particles></root>");
    startManager();
  }
};

TEST_F(ParticleEffectWidgetTest, EffectInAUnionEmitsAtItsPlaceAndFollowsTheUnion) {
  const std::string text =
      "<u hotspot='0,0' size='200,100' position='100,50'>"
      "<particle_effect tag='fx' name='spark' position='10,20' deep='3'/>"
      "<particle_effect tag='nothing' name='no_such_effect'/></u>";
  Engine::cXML doc(text.data(), text.size());
  guiUnion u(1);
  u.load(&doc);
  auto* fx = dynamic_cast<cParticleEffect*>(u.getChild("fx"));
  ASSERT_NE(fx, nullptr) << m_log;
  ASSERT_NE(fx->getEmitter(), nullptr) << m_log;
  EXPECT_EQ(fx->m_depth, 3.0f);
  // Two elements but one emitter, because the unknown effect name creates none.
  EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  // Made at (0, 0) and translated to its place.
  ASSERT_TRUE(fx->getEmitter()->getPosition().has_value());
  // The emitter's own position stays at the origin; the placement carries the offset, 100 + 10 =
  // 110 across and 50 + 20 = 70 down.
  EXPECT_FLOAT_EQ(fx->getEmitter()->getPosition()->x, 0.0f);
  EXPECT_FLOAT_EQ(fx->getPlacedAt().x, 110.0f);
  EXPECT_FLOAT_EQ(fx->getPlacedAt().y, 70.0f);

  u.setPosition(Engine::cVector2(300.0f, 50.0f));
  // The union moved 200 to the right and the effect follows at once, without an update or a draw.
  EXPECT_FLOAT_EQ(fx->getPlacedAt().x, 310.0f);

  auto* nothing = dynamic_cast<cParticleEffect*>(u.getChild("nothing"));
  ASSERT_NE(nothing, nullptr);
  // An unknown effect still yields a widget that can be found by name, only without an emitter.
  EXPECT_EQ(nothing->getEmitter(), nullptr);

  m_manager->update(0.016f);
  // Drawing has to cope with the child that has no emitter as well.
  u.draw();
}

TEST_F(ParticleEffectWidgetTest, DeletingTheWidgetReleasesItsEmitter) {
  const std::string text = "<particle_effect name='spark' position='5,5' anchor='2'/>";
  Engine::cXML doc(text.data(), text.size());
  const Engine::cVector2 offset(1.0f, 2.0f);
  {
    // The inner scope ends the widget's life before the manager's list is read again.
    cParticleEffect fx(0, &doc, &offset, true);
    ASSERT_NE(fx.getEmitter(), nullptr);
    // Anchored at the screen's bottom-right corner, the offset added first.
    EXPECT_FLOAT_EQ(fx.getEmitPoint().x, 960.0f - 6.0f);
    // Position and offset add up to (6, 7), counted inwards from the corner, which gives (954,
    // 633).
    EXPECT_FLOAT_EQ(fx.getEmitPoint().y, 640.0f - 7.0f);
    EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  }
  EXPECT_TRUE(m_manager->getExternalEmitters().empty());
}

TEST_F(ParticleEffectWidgetTest, MaskedEffectLeavesTheDeviceStateAsItFoundIt) {
  const std::string text =
      "<particle_effect name='spark' position='50,50'><mask rect='0,0,16,16'/></particle_effect>";
  Engine::cXML doc(text.data(), text.size());
  cParticleEffect fx(0, &doc, nullptr, true);
  ASSERT_NE(fx.getEmitter(), nullptr);
  // Lets the manager advance the effect once before it is drawn.
  m_manager->update(0.016f);
  using pf::gfx::RenderState;
  // Writing the mask turns colour writes off, so the test starts from a known value and can tell
  // whether the draw puts it back.
  m_device->setRenderState(RenderState::ColorWriteEnable, 0xF);
  m_device->clearCalls();
  fx.draw();
  bool maskedParticles = false;
  // The final state cannot show that the mask was used, as the draw resets it. The recorded calls
  // can: in a SetRenderState call, a is the state and b its value, and an Equal stencil test marks
  // the masked drawing.
  for (const pf::gfx::Call& call : m_device->calls()) {
    if (call.kind == pf::gfx::CallKind::SetRenderState &&
        call.a == std::uint32_t(RenderState::StencilFunc) &&
        call.b == std::uint32_t(pf::gfx::Cmp::Equal)) {
      maskedParticles = true;
    }
  }
  EXPECT_TRUE(maskedParticles);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilEnable), 0u);
  EXPECT_EQ(m_device->getRenderState(RenderState::ColorWriteEnable), 0xFu);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaTestEnable), 0u);

  // Hidden: nothing reaches the device.
  fx.m_visible = false;
  // Drops the calls of the visible draw, so that whatever remains would come from the hidden one.
  m_device->clearCalls();
  fx.draw();
  EXPECT_TRUE(m_device->calls().empty());
}

TEST_F(ParticleEffectWidgetTest, ElementsThatStayInert) {
  struct Row {
    const char* what;
    const char* layout;
    bool mask;
  };
  const Row rows[] = {
      {"no name, though all else is there",
       "<particle_effect name='' position='5,5'><mask rect='0,0,8,8'/></particle_effect>", false},
      {"an effect the manager does not know",
       "<particle_effect name='nothing_here'><mask rect='0,0,8,8'/></particle_effect>", true},
  };
  for (const Row& row : rows) {
    Engine::cXML doc(row.layout, std::strlen(row.layout));
    cParticleEffect fx(0, &doc, nullptr, true);
    EXPECT_EQ(fx.getEmitter(), nullptr) << row.what;
    // The two cases stop at different points: an empty name builds not even the mask, while an
    // unknown effect has its mask but no emitter. Neither may draw anything.
    EXPECT_EQ(fx.getMask() != nullptr, row.mask) << row.what;
    // Clears whatever building the widget recorded, so only the draw is judged.
    m_device->clearCalls();
    fx.draw();
    EXPECT_TRUE(m_device->calls().empty()) << row.what;
  }
  EXPECT_TRUE(m_manager->getExternalEmitters().empty());
}

TEST_F(ParticleEffectWidgetTest, AnAnchorChangeWaitsForTheNextPlacementAndAResizeIsOne) {
  const std::string text =
      "<particle_effect name='spark' position='10,20' anchor='1'>"
      "<mask rect='0,0,8,8' position='-4,-4'/></particle_effect>";
  Engine::cXML doc(text.data(), text.size());
  test::ScaledGraphics graphics;
  graphics.width = 960;
  graphics.height = 640;
  gfxRenderer* renderer = gfxRenderer::getInstance();
  // An empty frame makes the renderer take the 960 by 640 size before the widget is placed.
  renderer->beginFrame();
  renderer->endFrame();
  cParticleEffect fx(0, &doc, nullptr, true);
  // Anchor 1: measured from the top-right corner.
  EXPECT_FLOAT_EQ(fx.getPlacedAt().x, 950.0f);
  // The mask's own position is added to the placement: 950 - 4 = 946.
  EXPECT_FLOAT_EQ(fx.getMask()->getPosition()->x, 946.0f);
  fx.setAnchor(0);
  EXPECT_FLOAT_EQ(fx.getPlacedAt().x, 950.0f) << "moved by the anchor change alone";
  // Put back before the resize, so that the new placement is measured from the right edge again.
  fx.setAnchor(1);
  graphics.width = 800;
  renderer->beginFrame();
  fx.draw();  // the frame that brings the new size places it there
  renderer->endFrame();
  // 800 - 10 = 790, and the mask keeps its distance of 4 at 786.
  EXPECT_FLOAT_EQ(fx.getPlacedAt().x, 790.0f);
  EXPECT_FLOAT_EQ(fx.getMask()->getPosition()->x, 786.0f);
  fx.setOrigin(Engine::cVector2(0.0f, 100.0f));
  // Setting the origin places the effect at once, with no draw in between: 100 + 20 = 120.
  EXPECT_FLOAT_EQ(fx.getPlacedAt().y, 120.0f);
}

// The mask's states in order on the recording device, without a clip.
TEST_F(ParticleEffectWidgetTest, StencilMaskPresetsWithoutAClip) {
  using pf::gfx::RenderState;
  // The counter is static, so it is set to a known value here; the mask should take this 7 and
  // leave 8 for the next user.
  gfxRenderer::s_stencilRef = 7;
  m_device->clearCalls();
  cStencilMask mask;
  mask.clear();
  EXPECT_EQ(mask.getClipRef(), 0u);
  EXPECT_EQ(mask.getMaskRef(), 7u) << "the mask takes a value no clip holds";
  EXPECT_EQ(gfxRenderer::s_stencilRef, 8);
  // While the mask is written, each pixel whose alpha is above 0x88 puts 7 into the stencil, and
  // with colour writes off nothing shows on screen.
  mask.beginMaskWrite();
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilEnable), 1u);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilFunc),
            std::uint32_t(pf::gfx::Cmp::Always));
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilRef), 7u);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilPass),
            std::uint32_t(pf::gfx::StencilOp::Replace));
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaTestEnable), 1u);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaFunc), std::uint32_t(pf::gfx::Cmp::Greater));
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaRef), 0x88u);
  EXPECT_EQ(m_device->getRenderState(RenderState::ColorWriteEnable), 0u);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaBlendEnable), 0u);
  mask.endMaskWrite();
  mask.beginMaskedDraw();
  // Now only pixels that hold the mask's 7 pass, and Keep leaves the stencil as it is while the
  // contents are drawn.
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilFunc), std::uint32_t(pf::gfx::Cmp::Equal));
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilPass),
            std::uint32_t(pf::gfx::StencilOp::Keep));
  mask.endMaskedDraw();
  // With no clip active, ending the masked draw switches the stencil off and returns the reference
  // to 0.
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilEnable), 0u);
  EXPECT_EQ(m_device->getRenderState(RenderState::StencilRef), 0u);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaRef), 0u);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaTestEnable), 0u);
  EXPECT_EQ(m_device->getRenderState(RenderState::ColorWriteEnable), 0xFu);
  // Counts the clears of the whole sequence, from the mask's construction to the end of the masked
  // draw.
  int stencilClears = 0;
  for (const pf::gfx::Call& call : m_device->calls())
    if (call.kind == pf::gfx::CallKind::Clear) ++stencilClears;
  EXPECT_EQ(stencilClears, 2);
  // The static counter outlives this test, so it is set to 1 for those that follow. The checks
  // above are all EXPECT, which carry on after a failure, so this line is still reached.
  gfxRenderer::s_stencilRef = 1;
}

}  // namespace
