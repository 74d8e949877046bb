// MeshRenderInfo: what a control hands the graphics device to draw its mesh.
//
// The device keeps a pointer to the record until its batch is drawn at the
// end of the frame, so the record lives in the control and must outlive the
// frame it was pushed in. The mesh, animation and texture are borrowed.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/Matrix4x4.h"

namespace Engine {

class iMesh;
class cAnimation;
class cTexture;

struct MeshRenderInfo {
  iMesh* mesh = nullptr;
  cAnimation* animation = nullptr;
  cTexture* texture = nullptr;
  int reserved0 = 0;
  float animationTime = 0.0f;  // in the animation's own time
  Matrix4x4 world;
  int reserved1 = 0;
  DXColor diffuse, ambient, specular, emissive;
  float power = 0.0f;
  bool lighting = false;
  int lightTable = 0;
  // Bone matrices blended from while an animation change fades in.
  std::vector<Matrix4x4> blendPose;
  float blendWeight = 0.0f;  // 1 when a blend starts, falling to 0
  std::uint32_t color = 0;   // ARGB, alpha times the root alpha
};

}  // namespace Engine
