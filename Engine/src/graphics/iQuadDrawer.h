// What the view passes draw controls with: sprite quads and meshes queued
// into the frame's batches. The engine's graphics device implements it next
// to iGraphics; a stand-in device without it draws no controls.
#pragma once

#include <string>

namespace Engine {

struct SpriteQuad;
struct MeshRenderInfo;
class cTexture;

class iQuadDrawer {
 public:
  virtual ~iQuadDrawer() = default;
  // Sprite drawing between beginFrame and endFrame; `flags` are render-type
  // bits. Consecutive quads with equal texture, flags and shader share one
  // draw call. Outside a frame drawQuad does nothing. A null texture draws
  // untextured.
  virtual void drawQuad(const SpriteQuad& quad, cTexture* texture, unsigned flags) = 0;
  // As drawQuad with the resource manager's texture of that name (none when
  // the name is empty).
  virtual void drawQuadByTextureName(const SpriteQuad& quad, const std::string& textureName,
                                     unsigned flags) = 0;
  // Queues a mesh as a batch of its own; the record must stay valid until
  // endFrame.
  virtual void pushRenderState(MeshRenderInfo* record, unsigned flags) = 0;
};

}  // namespace Engine
