// Mesh batches on the recording device: a mesh draws with its own buffers,
// format and world transform (or, skinned, with indexed vertex blending and a
// bone palette from its animation), and the 2D state comes back after it.
// Quads with vertex shaders split their batches by shader.
#include <cmath>
#include <memory>

#include "../batch/RectQuad.h"
#include "../graphics/GraphicsFixture.h"
#include "Engine/cAnimation.h"
#include "Engine/cShader.h"
#include "Engine/cXML.h"
#include "MeshBytes.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "graphics/MeshBatch.h"
#include "graphics/QuadBatch.h"
#include "logic/cLogic.h"
#include "resource/cMesh.h"
#include "resource/cResourceManager.h"
#include "ui/ViewRegistry.h"
#include "ui/cControl.h"
#include "ui/cScavenger.h"
#include "TestSupport.h"

namespace {

using namespace pf::gfx;
using namespace meshtest;

using test::u32;

Engine::SpriteQuad batchQuad() { return batchtest::rectQuad(0, 0, 10, 10); }

const char* kLights =
    "<lightConfig count=\"1\"/>"
    "<lights0 count=\"1\" ambient=\"FFFF0000\" light_0_type=\"3\" light_0_diffuse=\"FFFFFFFF\""
    " light_0_direction=\"0,0,1\"/>";

class MeshDrawTest : public gfxtest::GraphicsFixture {
 protected:
  // Runs before the start() that each test calls itself, so the backend and the desktop size are
  // settled by the time the graphics come up.
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::setHeadlessDesktop(pf::Rect{0, 0, 1920, 1080}, pf::Rect{0, 0, 1920, 1040});
  }
  // The controls go first, because they may still point at the mesh and the animation. The
  // resources follow, and the base class's teardown comes last.
  void TearDown() override {
    for (Engine::cControl* c : m_controls) Engine::cScavenger::discard(c);
    Engine::cScavenger::freeDiscarded();
    m_animation.reset();
    m_mesh.reset();
    m_resources.reset();
    GraphicsFixture::TearDown();
  }
  // Index of the first call of the kind (and render state) at or after `from`.
  std::size_t find(CallKind kind, std::size_t from = 0, int state = -1, int value = -1) {
    // A negative state or value matches any. A call that is not found gives calls().size(), which
    // is past every real index: EXPECT_LT(find(...), draw) therefore fails when the call is
    // missing as well as when it comes too late, and EXPECT_EQ with the size states that it never
    // came.
    const auto& calls = device().calls();
    for (std::size_t i = from; i < calls.size(); ++i)
      if (calls[i].kind == kind && (state < 0 || calls[i].a == std::uint32_t(state)) &&
          (value < 0 || calls[i].b == std::uint32_t(value)))
        return i;
    return calls.size();
  }
  void makeSkinned() {
    // Mesh and animation fit each other: two bind matrices in the one, two tracks in the other. A
    // test that needs a mismatch brings its own animation.
    const std::string bytes = twoBoneMesh();
    m_mesh = std::make_unique<Engine::cAniMesh>(
        "two.mesh", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    const std::string anim = twoBoneWalk();
    m_animation = std::make_unique<Engine::cAnimation>("walk.anim", anim.data(), anim.size());
  }
  void drawRecord(Engine::MeshRenderInfo& record, unsigned flags = 0) {
    // The calls are cleared after beginFrame, so the list holds just what the record and the end
    // of the frame caused. An ASSERT in here ends this helper alone, not the calling test.
    ASSERT_TRUE(m_graphics->beginFrame());
    device().clearCalls();
    m_graphics->pushRenderState(&record, flags);
    ASSERT_TRUE(m_graphics->endFrame());
  }

  // The base type lets the fixture hold a cMesh<0x112> as well as a cAniMesh.
  std::unique_ptr<Engine::iMesh> m_mesh;
  std::unique_ptr<Engine::cAnimation> m_animation;
  std::unique_ptr<Engine::cResourceManager> m_resources;
  // Freed through the scavenger in TearDown, never deleted by a test. A control is added right
  // after it is made, so a failing ASSERT further on still gets it freed.
  std::vector<Engine::cControl*> m_controls;
};

TEST_F(MeshDrawTest, StaticMeshDrawsWithItsBuffersThenThe2dStateReturns) {
  start("width=\"320\" height=\"240\"", kLights);
  // Two triangles share these four corners: six indices over four vertices, which the draw call
  // has to show below.
  const std::vector<LitVertex> v = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
  const std::string bytes = meshFile(0x112, v, {0, 1, 2, 2, 1, 3});
  m_mesh = std::make_unique<Engine::cMesh<0x112>>(
      "quad.mesh", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  Engine::MeshRenderInfo record;
  record.mesh = m_mesh.get();
  record.world = translation(10, 20, 0);
  record.lighting = true;
  record.diffuse = DXColor(0.5f, 0.25f, 1, 1);
  record.power = 3.0f;

  ASSERT_TRUE(m_graphics->beginFrame());
  device().clearCalls();
  m_graphics->pushRenderState(&record, 0);
  // The quad follows in the same frame, so the calls that restore the 2D state can be looked for
  // between the two draws.
  m_graphics->drawQuad(batchQuad(), nullptr, 0);
  ASSERT_TRUE(m_graphics->endFrame());

  const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].b, 2u);  // triangles
  EXPECT_EQ(draws[0].c, 0u);  // start index
  EXPECT_EQ(draws[0].e, 4u);  // vertices
  EXPECT_EQ(draws[0].shader, 0x112u);
  EXPECT_EQ(draws[1].shader, 0x142u);  // the quad after it, in the fixed format

  const std::size_t draw = find(CallKind::DrawIndexedPrimitive);
  const auto& calls = device().calls();
  // Bound right before the mesh's draw: its buffers with its stride, its world.
  std::size_t stream = 0, world = 0, material = 0;
  // Each match overwrites the one before, so the loop ends with the last call of each kind ahead
  // of the draw, the one in force when the mesh is drawn.
  for (std::size_t i = 0; i < draw; ++i) {
    if (calls[i].kind == CallKind::SetStreamSource) stream = i;
    if (calls[i].kind == CallKind::SetTransform && calls[i].a == u32(TransformState::World))
      world = i;
    if (calls[i].kind == CallKind::SetMaterial) material = i;
  }
  EXPECT_EQ(calls[stream].object, m_mesh->getVertexBuffer());
  EXPECT_EQ(calls[stream].b, 32u);
  // The translation sits in the fourth row of the matrix, so translation(10, 20, 0) shows up in
  // m[3][0] and m[3][1].
  EXPECT_EQ(calls[world].matrix.m[3][0], 10.0f);
  EXPECT_EQ(calls[world].matrix.m[3][1], 20.0f);
  // The index stays zero when the loop finds no SetMaterial.
  ASSERT_GT(material, 0u);
  EXPECT_LT(find(CallKind::LightEnable), draw);
  EXPECT_LT(find(CallKind::SetRenderState, 0, u32(RenderState::Ambient), 0xFF0000FF), draw);
  EXPECT_LT(find(CallKind::SetRenderState, 0, u32(RenderState::Lighting), 1), draw);
  // No blending for a mesh without animation.
  EXPECT_EQ(find(CallKind::SetRenderState, 0, u32(RenderState::VertexBlend)), calls.size());

  // Between the two draws the 2D state came back.
  const std::size_t quadDraw = find(CallKind::DrawIndexedPrimitive, draw + 1);
  // These searches start at the mesh's draw, so a matching call made before the mesh does not
  // count as restoring.
  EXPECT_LT(find(CallKind::SetRenderState, draw, u32(RenderState::Lighting), 0), quadDraw);
  EXPECT_LT(find(CallKind::SetRenderState, draw, u32(RenderState::ZEnable), 0), quadDraw);
  EXPECT_LT(find(CallKind::SetStreamSource, draw), quadDraw);
  EXPECT_EQ(m_graphics->getDevice()->getRenderState(RenderState::CullMode), u32(Cull::None));
  EXPECT_EQ(m_graphics->getDevice()->getTransform(TransformState::World), Matrix::identity());
  const Material after = m_graphics->getDevice()->getMaterial();
  // Both values differ from the record's, which had 0.25 for green and a power of 3, so the mesh's
  // material cannot have stayed on the device.
  EXPECT_EQ(after.diffuse.g, 1.0f);
  EXPECT_EQ(after.power, 7.0f);
}

TEST_F(MeshDrawTest, SkinnedMeshGetsOneWorldMatrixPerBindMatrix) {
  start("width=\"320\" height=\"240\"");
  makeSkinned();
  // Bone 1 at time 1 stands 40 units along x; a blend towards a pose 80 along
  // x moves it by a quarter of the difference.
  const struct {
    // The world adds 100 to the bone's x. With weight 0 that is 100 + 40 = 140; with 0.25 the bone
    // stands at 40 + 0.25 * (80 - 40) = 50, which gives 150.
    float weight;
    float bone1X;
  } cases[] = {{0.0f, 140.0f}, {0.25f, 150.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight);
    Engine::MeshRenderInfo record;
    record.mesh = m_mesh.get();
    record.animation = m_animation.get();
    record.animationTime = c.weight == 0.0f ? 1.0f : 3.0f;  // 3 wraps to 1
    record.world = translation(100, 50, 0);
    record.blendWeight = c.weight;
    // One matrix per bone, in bone order, so the shift of 80 belongs to bone 1. The pose is there
    // with weight 0 too and must then have no effect.
    record.blendPose = {Matrix4x4{}, translation(80, 0, 0)};
    drawRecord(record);

    const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].b, 12u);
    EXPECT_EQ(draws[0].e, 12u);
    EXPECT_EQ(draws[0].shader, 0x111Cu);
    const std::size_t draw = find(CallKind::DrawIndexedPrimitive);
    const std::size_t size = device().calls().size();
    for (auto [state, value] :
         {std::pair{RenderState::IndexedVertexBlendEnable, 1u},
          std::pair{RenderState::VertexBlend, 3u}, std::pair{RenderState::DitherEnable, 1u}}) {
      // Each state has to be on before the draw and set to 0 after it. Starting the second search
      // at the draw keeps an earlier 0 from counting.
      EXPECT_LT(find(CallKind::SetRenderState, 0, u32(state), int(value)), draw);
      EXPECT_LT(find(CallKind::SetRenderState, draw, u32(state), 0), size);
    }
    // The matrix is read after the frame has ended, so it is the last one set for bone 1. Neither
    // the animation nor the blend pose moves the bone along y, which leaves the world's 50.
    const auto palette = device().getTransform(worldMatrix(1));
    EXPECT_NEAR(palette.m[3][0], c.bone1X, 1e-3f);
    EXPECT_NEAR(palette.m[3][1], 50.0f, 1e-3f);
    EXPECT_EQ(device().getTransform(worldMatrix(2)), Matrix::identity());  // two bones only
    // These states belong to the device, not to the mesh: left on, they would apply to the next
    // quad as well.
    EXPECT_EQ(device().getRenderState(RenderState::VertexBlend), 0u);
    EXPECT_EQ(device().getRenderState(RenderState::IndexedVertexBlendEnable), 0u);
    EXPECT_EQ(device().getVertexShader(), 0x142u);
  }
}

TEST_F(MeshDrawTest, StencilWritingMeshDrawsTwice) {
  start("width=\"320\" height=\"240\"");
  makeSkinned();
  Engine::MeshRenderInfo record;
  record.mesh = m_mesh.get();
  record.animation = m_animation.get();
  // The flag makes the one record go out in two passes, and each pass has to carry all 12
  // triangles of the mesh.
  drawRecord(record, Engine::kRenderStencilWrite);
  const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].b, 12u);
  EXPECT_EQ(draws[1].b, 12u);
}

TEST_F(MeshDrawTest, MeshWithoutBuffersDrawsNothingButRestores) {
  start("width=\"320\" height=\"240\"");
  m_mesh.reset(Engine::cAniMesh::createEmpty("empty.mesh"));
  Engine::MeshRenderInfo record;
  record.mesh = m_mesh.get();
  drawRecord(record);
  EXPECT_TRUE(callsOf(CallKind::DrawIndexedPrimitive).empty());
  // Restoring must not depend on a draw having happened: the depth test is off again even though
  // the mesh had nothing to draw.
  EXPECT_EQ(device().getRenderState(RenderState::ZEnable), 0u);
}

TEST_F(MeshDrawTest, QuadBatchesSplitByVertexShader) {
  start("width=\"320\" height=\"240\"");
  const std::uint32_t tokens[] = {0xFFFE0101u, 0x0000FFFFu};
  // Both shaders are made from the same tokens and still get different handles, so the split below
  // goes by shader object and not by program.
  Engine::cShader a("a.vsh", tokens, sizeof tokens), b("b.vsh", tokens, sizeof tokens);
  ASSERT_NE(a.getHandle(), 0u);
  ASSERT_NE(a.getHandle(), b.getHandle());
  Engine::SpriteQuad withA = batchQuad(), withB = batchQuad();
  withA.setVertexShader(&a);
  withB.setVertexShader(&b);
  // One reference is the shader's own from its creation, the other the quad's. A copied quad takes
  // a third and gives it back when it is destroyed.
  EXPECT_EQ(a.getRefCount(), 2);
  {
    Engine::SpriteQuad copy = withA;
    EXPECT_EQ(a.getRefCount(), 3);
  }
  EXPECT_EQ(a.getRefCount(), 2);

  ASSERT_TRUE(m_graphics->beginFrame());
  device().clearCalls();
  // Four quads make three batches: the two with shader a are joined, then comes the one with b,
  // then the one without a shader.
  m_graphics->drawQuad(withA, nullptr, 0);
  m_graphics->drawQuad(withA, nullptr, 0);
  m_graphics->drawQuad(withB, nullptr, 0);
  m_graphics->drawQuad(batchQuad(), nullptr, 0);
  ASSERT_TRUE(m_graphics->endFrame());

  const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].shader, a.getHandle());
  EXPECT_EQ(draws[0].b, 4u);
  EXPECT_EQ(draws[1].shader, b.getHandle());
  // The second batch starts behind the indices of the first: 2 quads * 6 indices = 12.
  EXPECT_EQ(draws[1].c, 12u);
  EXPECT_EQ(draws[2].shader, 0x142u);
  // Each shader batch gets the view-projection in registers 0 to 3.
  std::size_t constants = 0;
  for (const Call& c : callsOf(CallKind::SetVertexShaderConstant))
    if (c.a == 0 && c.b == 4) ++constants;
  // Two and not three, because the last batch uses the fixed format and no shader constants.
  EXPECT_EQ(constants, 2u);
  withA.setVertexShader(nullptr);
  withB.setVertexShader(nullptr);
  // Back to the first reference: the quads have let go, and drawing has kept none.
  EXPECT_EQ(a.getRefCount(), 1);
}

TEST_F(MeshDrawTest, ControlLoadsMeshAndAnimationAndPushesItsRecord) {
  writeData("m/two.mesh", twoBoneMesh());
  writeData("m/walk.anim", twoBoneWalk());
  start("width=\"320\" height=\"240\"");
  m_resources = std::make_unique<Engine::cResourceManager>();
  // The mesh name differs in letter case from the file written above, so finding it must not
  // depend on case.
  const std::string text =
      "<c Visible=\"1\" position=\"160,120\" size=\"10,10\" Mesh=\"M/Two.mesh\""
      " Animation=\"m/walk.anim\" anim_length=\"2\"/>";
  Engine::cXML node(text.data(), text.size());
  auto* control = new Engine::cControl();
  m_controls.push_back(control);
  control->load(&node);
  ASSERT_NE(control->getMesh(), nullptr);
  ASSERT_NE(control->getAnimation(), nullptr);
  auto* mesh = static_cast<Engine::cResource*>(control->getMesh());
  auto* animation = control->getAnimation();
  EXPECT_EQ(mesh->getRefCount(), 1);  // the manager hands the state its reference
  {
    // A control is itself a state. Copying that part takes a reference to the mesh and to the
    // animation, and the end of the scope gives both back.
    Engine::cState copy(*control);
    EXPECT_EQ(mesh->getRefCount(), 2);
    EXPECT_EQ(animation->getRefCount(), 2);
  }
  EXPECT_EQ(mesh->getRefCount(), 1);

  control->setAnimTime(1.0f);
  ASSERT_TRUE(m_graphics->beginFrame());
  device().clearCalls();
  Engine::drawPass(&Engine::cLogic::drawControl);
  ASSERT_TRUE(m_graphics->endFrame());
  const auto draws = callsOf(CallKind::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].shader, 0x111Cu);
  Engine::MeshRenderInfo& record = control->getMeshRenderInfo();
  EXPECT_EQ(record.mesh, control->getMesh());
  EXPECT_FLOAT_EQ(record.animationTime, 1.0f);
  // World: y mirrored, then moved to the control's position.
  EXPECT_EQ(record.world.m[1][1], -1.0f);
  EXPECT_EQ(record.world.m[3][0], 160.0f);
  const auto palette = device().getTransform(worldMatrix(1));
  // The bone's 40 units at time 1 are added to the control's x: 160 + 40 = 200.
  EXPECT_NEAR(palette.m[3][0], 200.0f, 1e-3f);

  // Loading a node without them lets both go.
  mesh->addRef();
  animation->addRef();
  const std::string plain = "<c Visible=\"1\"/>";
  Engine::cXML plainNode(plain.data(), plain.size());
  // The extra references bring each count to 2, and this load takes it back to 1. Without them the
  // control's release could be the last one, and the counts could not be read afterwards.
  control->load(&plainNode);
  EXPECT_EQ(control->getMesh(), nullptr);
  EXPECT_EQ(control->getAnimation(), nullptr);
  EXPECT_EQ(mesh->getRefCount(), 1);
  EXPECT_EQ(animation->getRefCount(), 1);

  // A mesh name that belongs to another kind of resource leaves no mesh.
  const std::string wrong = "<c Visible=\"1\" Mesh=\"m/walk.anim\" Animation=\"m/walk.anim\"/>";
  Engine::cXML wrongNode(wrong.data(), wrong.size());
  control->load(&wrongNode);
  EXPECT_EQ(control->getMesh(), nullptr);
  // The test's own reference has kept the animation alive, so loading it by name gives the same
  // object again.
  EXPECT_EQ(control->getAnimation(), animation);
  EXPECT_NE(m_log.find("(EE) cState: mesh"), std::string::npos);
  // The control gives up its reference first; the two releases below then return those the test
  // took.
  control->setAnimation(nullptr);
  mesh->release();
  animation->release();
}

TEST_F(MeshDrawTest, AnimationChangeBlendsFromThePoseOnlyWhenTheBonesMatch) {
  start("width=\"320\" height=\"240\"");
  makeSkinned();
  const std::string oneTrack = animationFile(1.0f, {Track{{Key{Matrix4x4{}, 0.0f}}}});
  Engine::cAnimation other("other.anim", oneTrack.data(), oneTrack.size());
  // Each row plays `from`, switches to `other` and gives the blend weight expected right after the
  // switch. The blend option, a visible control and a matching number of bones have to come
  // together for a blend to start, with the full weight of 1.
  const struct {
    bool aniblend, visible;
    Engine::cAnimation* from;
    float weight;
  } cases[] = {
      {true, true, m_animation.get(), 1.0f},  // two tracks, two bind matrices
      {true, true, &other, 0.0f},             // one track against two bones
      {true, false, m_animation.get(), 0.0f},
      {false, true, m_animation.get(), 0.0f},
  };
  for (const auto& c : cases) {
    auto* control = new Engine::cControl();
    m_controls.push_back(control);
    if (c.visible) control->show();
    control->setIsAniblend(c.aniblend);
    control->setAnimBlendTime(0.5f);
    control->setMesh(m_mesh.get());
    control->setAnimation(c.from);
    control->getMeshRenderInfo();  // the record takes the mesh
    control->setAnimation(&other);
    EXPECT_EQ(control->getMeshRenderInfo().blendWeight, c.weight);
    // A blend that has just started has its whole time of 0.5 left; without a blend there is none.
    EXPECT_EQ(control->getAnimBlendTimeLeft(), c.weight > 0 ? 0.5f : 0.0f);
    if (c.weight > 0) {
      EXPECT_EQ(control->getMeshRenderInfo().blendPose.size(), 2u);
    }
    EXPECT_EQ(control->getAnimation(), &other);
    // A different mesh ends the blend.
    control->setMesh(nullptr);
    EXPECT_EQ(control->getMeshRenderInfo().blendWeight, 0.0f);
    control->setAnimation(nullptr);  // `other` goes before the control does
  }
}

}  // namespace
