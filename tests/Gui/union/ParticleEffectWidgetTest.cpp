// The particle-effect widget over the real particle manager, file manager and
// renderer on the recording device.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "Gui/union/guiUnion.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "TestSupport.h"
#include "file/cFileManager.h"

namespace {

namespace fs = std::filesystem;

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
  EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  auto at = fx->getEmitter()->getPosition();
  ASSERT_TRUE(at.has_value());
  EXPECT_FLOAT_EQ(at->x, 110.0f);
  EXPECT_FLOAT_EQ(at->y, 70.0f);

  u.setPosition(Engine::cVector2(300.0f, 50.0f));
  at = fx->getEmitter()->getPosition();
  EXPECT_FLOAT_EQ(at->x, 310.0f);

  auto* nothing = dynamic_cast<cParticleEffect*>(u.getChild("nothing"));
  ASSERT_NE(nothing, nullptr);
  EXPECT_EQ(nothing->getEmitter(), nullptr);

  m_manager->update(0.016f);
  u.draw();
}

TEST_F(ParticleEffectWidgetTest, DeletingTheWidgetReleasesItsEmitter) {
  const std::string text = "<particle_effect name='spark' position='5,5' anchor='2'/>";
  Engine::cXML doc(text.data(), text.size());
  const Engine::cVector2 offset(1.0f, 2.0f);
  {
    cParticleEffect fx(0, &doc, &offset, true);
    ASSERT_NE(fx.getEmitter(), nullptr);
    // Anchored at the screen's bottom-right corner, the offset added first.
    EXPECT_FLOAT_EQ(fx.getEmitPoint().x, 960.0f - 6.0f);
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
  m_manager->update(0.016f);
  using pf::gfx::RenderState;
  m_device->setRenderState(RenderState::ColorWriteEnable, 0xF);
  m_device->clearCalls();
  fx.draw();
  bool maskedParticles = false;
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
  m_device->clearCalls();
  fx.draw();
  EXPECT_TRUE(m_device->calls().empty());
}

}  // namespace
