// Meshes, animations and shaders loaded by name through the real file
// manager, resource manager and graphics device (recording backend).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/meshfiles/MeshFileWriter.h"
#include "../graphics/GraphicsFixture.h"
#include "Engine/cAnimation.h"
#include "Engine/cError.h"
#include "Engine/cShader.h"
#include "Engine/iMesh.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "resource/cResourceManager.h"

namespace {

// Built from iterators, so zero bytes inside the file are kept.
std::string str(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

// Fixture that puts good and damaged files in the data directory, then starts graphics on the
// recording backend, so that tests can read buffers back and inspect the device calls.
class MeshDevice : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    writeData("meshes/cube.mesh", str(meshfiles::litCube()));
    writeData("meshes/strip.mesh", str(meshfiles::skinnedStrip()));
    writeData("meshes/strip_bend.anim", str(meshfiles::stripBendAnimation()));
    std::vector<std::uint8_t> f142 = meshfiles::texturedQuad();
    // Bytes 4 and 5 are the low half of the little-endian format field, which turns the quad's
    // 0x102 into 0x142, a format no mesh class handles. The rest of the file stays valid.
    f142[4] = 0x42;
    f142[5] = 0x01;
    writeData("meshes/f142.mesh", str(f142));
    // The header takes 20 bytes, so a cut at 30 falls inside the first 20-byte vertex.
    writeData("meshes/cut.mesh", str(meshfiles::texturedQuad()).substr(0, 30));
    writeData("meshes/cut.anim", "kuzo\x01\0\0\0");
    // The explicit length keeps the zero bytes, where a plain C string would end.
    writeData("shaders/s.vsh", std::string("\x01\x01\xFE\xFF\x00\x00\xFF\xFF", 8));
    // The backend has to be chosen before start() creates the device.
    pf::selectBackend(pf::Backend::Headless);
    start("width=\"800\" height=\"600\"");
    // A fatal failure here makes gtest skip the test body, so no test runs with a null
    // m_resources. TearDown still runs, and resetting an empty pointer does nothing.
    ASSERT_NE(dynamic_cast<pf::gfx::RecordingDevice*>(m_graphics->getDevice()), nullptr);
    m_resources = std::make_unique<Engine::cResourceManager>();
  }
  void TearDown() override {
    // The manager goes first, while the device its resources were made on still exists. Left to
    // the destructor, it would outlive the base fixture's TearDown.
    m_resources.reset();
    GraphicsFixture::TearDown();
  }
  // The bytes of a vertex or index buffer.
  template <class Buffer>
  static std::vector<std::uint8_t> readBack(Buffer* b) {
    void* p = nullptr;
    // Offset 0 and size 0 lock the whole buffer, which the copy of sizeBytes() below relies on.
    EXPECT_FALSE(pf::gfx::failed(b->lock(0, 0, &p, pf::gfx::LOCK_READONLY)));
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(p),
                                  static_cast<std::uint8_t*>(p) + b->sizeBytes());
    // The locked pointer is valid only until this call, so the copy is made first.
    b->unlock();
    return out;
  }
  // Compares what the device holds with the bytes the mesh keeps in memory. A failed ASSERT leaves
  // only this helper; the calling test goes on.
  void expectFilled(Engine::iMesh* mesh) {
    ASSERT_NE(mesh->getVertexBuffer(), nullptr);
    ASSERT_NE(mesh->getIndexBuffer(), nullptr);
    EXPECT_EQ(mesh->getVertexBuffer()->vertexFormat(), *mesh->getVertexFormat());
    EXPECT_EQ(readBack(mesh->getVertexBuffer()), mesh->getVertexData());
    EXPECT_EQ(readBack(mesh->getIndexBuffer()), mesh->getIndexData());
  }
  bool logged(const std::string& text) const { return m_log.find(text) != std::string::npos; }

  std::unique_ptr<Engine::cResourceManager> m_resources;
};

TEST_F(MeshDevice, BuffersAreFilledAndSurviveUnloadLoad) {
  for (const char* name : {"meshes/cube.mesh", "meshes/strip.mesh"}) {
    SCOPED_TRACE(name);
    // Loaded past the manager, so the test owns the mesh and deletes it below.
    Engine::iMesh* mesh = Engine::loadMeshFile(name);
    expectFilled(mesh);
    mesh->unload();
    EXPECT_EQ(mesh->getVertexBuffer(), nullptr);
    EXPECT_EQ(mesh->getIndexBuffer(), nullptr);
    // Marks the end of the call record, so that only what load() does is counted.
    const std::size_t before = device().calls().size();
    mesh->load();
    expectFilled(mesh);
    int created = 0;
    for (std::size_t i = before; i < device().calls().size(); ++i) {
      const pf::gfx::Call& c = device().calls()[i];
      if (c.kind == pf::gfx::CallKind::CreateVertexBuffer) {
        ++created;
        EXPECT_EQ(c.a, mesh->getVertexCount() * mesh->getVertexSize());
        EXPECT_EQ(c.b, *mesh->getVertexFormat());
      }
      if (c.kind == pf::gfx::CallKind::CreateIndexBuffer) {
        ++created;
        // Three 16-bit indices per triangle make 6 bytes.
        EXPECT_EQ(c.a, mesh->getTriangleCount() * 6);
      }
    }
    EXPECT_EQ(created, 2);
    delete mesh;
  }
}

TEST_F(MeshDevice, FileErrorsCarryTheName) {
  // Gives the error text, or "loaded" if nothing was thrown; in that case the mesh is deleted at
  // once.
  auto thrown = [](const char* name) -> std::string {
    try {
      delete Engine::loadMeshFile(name);
    } catch (const Engine::cError& error) {
      return error.text();
    }
    return "loaded";
  };
  EXPECT_EQ(thrown("meshes/f142.mesh"), "Undefined vertex format. Resource:meshes/f142.mesh");
  // An animation starts with the same signature as a mesh, so the check that fails is the next
  // one: its bone count, 2, is read as the vertex format.
  EXPECT_EQ(thrown("meshes/strip_bend.anim"),
            "Undefined vertex format. Resource:meshes/strip_bend.anim");
  // The shader's first four bytes are not the signature, so it is refused before any format is
  // read.
  EXPECT_EQ(thrown("shaders/s.vsh"), "Invalid mesh format. File:shaders/s.vsh");
  EXPECT_EQ(thrown("meshes/cut.mesh"), "Unexpected end of source");
}

TEST_F(MeshDevice, ManagerSharesMeshesAndAnimations) {
  // The two spellings differ only in case and must reach one shared mesh, with each request adding
  // a reference.
  Engine::iMesh* a = m_resources->getMesh("Meshes/Strip.mesh");
  Engine::iMesh* b = m_resources->getMesh("meshes/strip.mesh");
  ASSERT_EQ(a, b);
  EXPECT_EQ(a->getRefCount(), 2);
  EXPECT_EQ(a->getBindMatrices()->size(), 2u);
  expectFilled(a);

  Engine::cAnimation* anim = m_resources->getAnimation("meshes/strip_bend.anim");
  EXPECT_EQ(anim, m_resources->getAnimation("meshes/strip_bend.anim"));
  ASSERT_EQ(anim->getBoneCount(), 2u);
  // At 1 s the tip bone is bent by 60 degrees about its bind point (1, 0, 0):
  // the strip's far end (2, 0, 0) moves to (1.5, 0.866, 0).
  anim->update(1.0f, a->getBindMatrices());
  Vector3 end;
  // The frame matrix includes the inverse bind matrix, so it takes points in mesh space: (2, 0, 0)
  // becomes (1, 0, 0) relative to the bone, turns to (0.5, 0.866, 0), and moves back by 1 along x.
  anim->getFrameMatrix(1)->transformPoint(end, Vector3{2, 0, 0});
  EXPECT_NEAR(end.x, 1.5f, 1e-4f);
  EXPECT_NEAR(end.y, 0.8660254f, 1e-4f);
  // The root bone does not move.
  anim->getFrameMatrix(0)->transformPoint(end, Vector3{0.5f, 0.25f, 0});
  EXPECT_NEAR(end.x, 0.5f, 1e-5f);
  EXPECT_NEAR(end.y, 0.25f, 1e-5f);
}

TEST_F(MeshDevice, MissingOrMalformedFilesGiveEmptyResourcesAndALogLine) {
  // The manager does not pass load errors on: callers get an object with no content, never null,
  // and the reason goes to the log.
  Engine::iMesh* missing = m_resources->getMesh("meshes/none.mesh");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getType(), 5);
  EXPECT_EQ(missing->getVertexCount(), 0u);
  EXPECT_EQ(missing->getTriangleCount(), 0u);
  EXPECT_EQ(missing->getVertexBuffer(), nullptr);
  EXPECT_TRUE(logged("(EE) Can't load mesh 'meshes/none.mesh'"));

  Engine::iMesh* cut = m_resources->getMesh("meshes/cut.mesh");
  EXPECT_EQ(cut->getTriangleCount(), 0u);
  EXPECT_TRUE(logged("(EE) Can't load mesh 'meshes/cut.mesh': Unexpected end of source"));

  Engine::cAnimation* anim = m_resources->getAnimation("meshes/cut.anim");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->getType(), 6);
  EXPECT_EQ(anim->getBoneCount(), 0u);
  EXPECT_TRUE(logged("(EE) Can't load animation 'meshes/cut.anim': Unexpected end of source"));

  Engine::cShader* shader = m_resources->getShader("shaders/none.vsh");
  ASSERT_NE(shader, nullptr);
  // Handle 0 means that no device shader exists.
  EXPECT_EQ(shader->getHandle(), 0u);
  EXPECT_TRUE(logged("(EE) Can't load shader 'shaders/none.vsh'"));

  // A reload over the empty ones does nothing harmful.
  m_resources->unloadAll();
  // Empty meshes are reloaded with the rest and must still create no buffer.
  m_resources->reloadAll();
  EXPECT_EQ(missing->getVertexBuffer(), nullptr);
}

TEST_F(MeshDevice, ShaderKeepsItsBytesAcrossUnloadLoad) {
  Engine::cShader* shader = m_resources->getShader("shaders/s.vsh");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->getType(), 3);
  EXPECT_EQ(shader->getBytes().size(), 8u);
  // Kept because unload() sets the handle to 0, and the recorded delete call must name the old
  // one.
  const std::uint32_t first = shader->getHandle();
  EXPECT_NE(first, 0u);
  shader->unload();
  EXPECT_EQ(shader->getHandle(), 0u);
  EXPECT_EQ(device().calls().back().kind, pf::gfx::CallKind::DeleteVertexShader);
  EXPECT_EQ(device().calls().back().a, first);
  shader->load();
  EXPECT_NE(shader->getHandle(), 0u);
  EXPECT_EQ(device().calls().back().kind, pf::gfx::CallKind::CreateVertexShader);
  shader->unload();  // the device shader is deleted only by unload
}

}  // namespace
