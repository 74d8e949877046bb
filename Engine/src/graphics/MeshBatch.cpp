// Drawing one mesh batch's geometry. The mesh's own buffers replace the quad
// buffers on the device for the one indexed draw; the caller binds the quad
// buffers again afterwards. A skinned mesh (an animation and bind matrices)
// is drawn with indexed vertex blending: the animation is evaluated at the
// record's time and world matrix i becomes bone i x world x screen transform,
// where bone i fades towards the record's blend pose while a blend runs.
#include "graphics/MeshBatch.h"

#include <algorithm>
#include <cstring>

#include "Engine/cAnimation.h"
#include "Engine/cTexture.h"
#include "Engine/iMesh.h"
#include "Platform/device/gfxMath.h"
#include "graphics/cGraphics.h"

namespace Engine {

using namespace pf::gfx;

namespace {

Matrix toDevice(const Matrix4x4& m) {
  Matrix out;
  std::memcpy(out.m, m.m, sizeof out.m);
  return out;
}

ColorValue toDevice(const DXColor& c) { return ColorValue{c.r, c.g, c.b, c.a}; }

}  // namespace

bool cGraphics::drawMesh(MeshRenderInfo& record, bool full) {
  iMesh* mesh = record.mesh;
  if (!mesh) return false;
  VertexBuffer* vertices = mesh->getVertexBuffer();
  IndexBuffer* indices = mesh->getIndexBuffer();
  const std::uint32_t* format = mesh->getVertexFormat();
  if (!vertices || !indices || !format) return false;

  Texture* texture = record.texture ? record.texture->getTexture() : nullptr;
  if (m_device->getTexture(0) != texture) m_device->setTexture(0, texture);
  m_device->setIndices(indices, 0);
  m_device->setStreamSource(0, vertices, mesh->getVertexSize());
  if (m_device->getVertexShader() != *format) m_device->setVertexShader(*format);
  if (full) {
    Material material;
    material.diffuse = toDevice(record.diffuse);
    material.ambient = toDevice(record.ambient);
    material.specular = toDevice(record.specular);
    material.emissive = toDevice(record.emissive);
    material.power = record.power;
    m_device->setMaterial(material);
  }

  const Matrix world = matrixMultiply(toDevice(record.world), m_screenTransform);
  const std::vector<Matrix4x4>* bind = mesh->getBindMatrices();
  const bool skinned = record.animation && bind;
  if (skinned) {
    // Set on every skinned mesh, whatever the device holds.
    m_device->setRenderState(RenderState::IndexedVertexBlendEnable, 1);
    m_device->setRenderState(RenderState::VertexBlend,
                             static_cast<std::uint32_t>(VertexBlend::Weights3));
    m_device->setRenderState(RenderState::DitherEnable, 1);
    record.animation->update(record.animationTime, bind);
    const std::vector<Matrix4x4>& frame = record.animation->getCurrentFrame();
    const float w = record.blendWeight;
    const std::size_t bones = std::min<std::size_t>(bind->size(), kMaxWorldMatrices);
    for (std::size_t i = 0; i < bones; ++i) {
      // A bone the animation has no track for stays at its bind pose.
      Matrix4x4 bone = i < frame.size() ? frame[i] : Matrix4x4{};
      if (full && w > 0.0f && i < record.blendPose.size()) {
        Matrix4x4 pose;
        record.blendPose[i].scaled(pose, w);
        bone.scaled(bone, 1.0f - w);
        bone.add(bone, pose);
      }
      m_device->setTransform(worldMatrix(static_cast<unsigned>(i)),
                             matrixMultiply(toDevice(bone), world));
    }
  } else {
    m_device->setTransform(TransformState::World, world);
  }

  const std::uint32_t triangles = mesh->getTriangleCount();
  m_device->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, mesh->getVertexCount(), 0,
                                 triangles);
  m_triangles += triangles;

  if (skinned) {
    m_device->setRenderState(RenderState::DitherEnable, 0);
    m_device->setRenderState(RenderState::VertexBlend,
                             static_cast<std::uint32_t>(VertexBlend::Disable));
    m_device->setRenderState(RenderState::IndexedVertexBlendEnable, 0);
  }
  return true;
}

}  // namespace Engine
