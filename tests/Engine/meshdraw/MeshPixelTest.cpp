// A skinned two-bone mesh drawn by a control through the real OpenGL backend
// (SDL's offscreen driver) in two poses of its animation: what hangs on the
// moving bone moves, what hangs on the still one stays, and a half-weighted
// square moves half as far.
#include <cstdlib>
#include <memory>

#include "../graphics/GraphicsFixture.h"
#include "Engine/cAnimation.h"
#include "Engine/cXML.h"
#include "GlPixelDevice.h"
#include "MeshBytes.h"
#include "logic/cLogic.h"
#include "resource/cMesh.h"
#include "ui/ViewRegistry.h"
#include "ui/cControl.h"
#include "ui/cScavenger.h"

namespace {

using namespace meshtest;

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class MeshPixelTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override { test::useOffscreenGl(); }
  void TearDown() override {
    if (m_control) Engine::cScavenger::discard(m_control);
    Engine::cScavenger::freeDiscarded();
    m_animation.reset();
    m_mesh.reset();
    GraphicsFixture::TearDown();
  }
  test::BackBuffer drawAt(float time) {
    m_control->setAnimTime(time);
    EXPECT_TRUE(m_graphics->beginFrame());
    Engine::drawPass(&Engine::cLogic::drawControl);
    EXPECT_TRUE(m_graphics->endFrame());
    return test::readBackBuffer(m_graphics->getDevice(), 160);
  }

  std::unique_ptr<Engine::cAniMesh> m_mesh;
  std::unique_ptr<Engine::cAnimation> m_animation;
  Engine::cControl* m_control = nullptr;
};

TEST_F(MeshPixelTest, BonesMoveTheirVerticesBetweenPoses) {
  start("width=\"160\" height=\"120\"", "<graphics back_color=\"FFFF0000\"/>");
  if (!m_graphics->hasPixels()) GTEST_SKIP() << "no OpenGL context here";
  const std::string mesh = twoBoneMesh();
  m_mesh = std::make_unique<Engine::cAniMesh>(
      "two.mesh", reinterpret_cast<const std::uint8_t*>(mesh.data()), mesh.size());
  const std::string anim = twoBoneWalk();
  m_animation = std::make_unique<Engine::cAnimation>("walk.anim", anim.data(), anim.size());

  // Mesh units land on screen at (80 + x, 60 - y).
  const std::string text = "<c Visible=\"1\" position=\"80,60\" size=\"1,1\" anim_length=\"2\"/>";
  Engine::cXML node(text.data(), text.size());
  m_control = new Engine::cControl();
  m_control->load(&node);
  m_control->setMesh(m_mesh.get());
  m_control->setAnimation(m_animation.get());

  struct Probe {
    int x, y;
    std::uint32_t atRest, moved;
  };
  const Probe probes[] = {
      {35, 60, kWhite, kWhite},  // A, on the still bone
      {65, 60, kWhite, kRed},    // B at rest ...
      {105, 60, kRed, kWhite},   // ... and 40 further right
      {65, 35, kWhite, kRed},    // C at rest ...
      {85, 35, kRed, kWhite},    // ... and half as far
      {125, 35, kRed, kRed},
  };
  const auto rest = drawAt(0.0f);
  const auto moved = drawAt(1.0f);
  for (const Probe& p : probes) {
    EXPECT_EQ(rest.at(p.x, p.y), p.atRest)
        << p.x << "," << p.y << " " << std::hex << rest.at(p.x, p.y);
    EXPECT_EQ(moved.at(p.x, p.y), p.moved)
        << p.x << "," << p.y << " " << std::hex << moved.at(p.x, p.y);
  }
}

}  // namespace
