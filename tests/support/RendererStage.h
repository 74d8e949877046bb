// The 2D renderer over the graphics service a fixture has started, with a
// resource manager and a fresh texture substitution table. Only tests that
// link the Gfx library include this.
#pragma once

#include <memory>

#include "Engine/cTextureSubstitutions.h"
#include "Gfx/render/gfxRenderer.h"
#include "resource/cResourceManager.h"

namespace test {

inline gfxRenderer* startRenderer(std::unique_ptr<Engine::cResourceManager>& resources, int quads,
                                  int width, int height) {
  resources = std::make_unique<Engine::cResourceManager>();
  delete cTextureSubstitutions::getInstance();
  gfxRenderer* renderer = new gfxRenderer();
  renderer->init(quads, width, height);
  return renderer;
}

// Deletes the renderer (its screen size goes with it, back to the built-in
// one), so the next test starts as a new process would.
inline void stopRenderer(std::unique_ptr<Engine::cResourceManager>& resources) {
  delete cTextureSubstitutions::getInstance();
  gfxRenderer::destroyInstance();
  resources.reset();
}

}  // namespace test
