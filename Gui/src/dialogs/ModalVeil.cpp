/*
 * Queues one quad in kModalVeilColor over the whole screen, its corners in the order (0, 0), (w,
 * 0), (0, h), (w, h); without a renderer it does nothing.
 */
#include "Gui/dialogs/ModalVeil.h"

#include "Gfx/render/gfxRenderer.h"

namespace gui {

void drawModalVeil() {
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (!renderer) return;
  const float w = static_cast<float>(gfxRenderer::screenWidth());
  const float h = static_cast<float>(gfxRenderer::screenHeight());
  const float xs[4] = {0.0f, w, 0.0f, w};
  const float ys[4] = {0.0f, 0.0f, h, h};
  gfxQuad veil;
  for (int i = 0; i < 4; ++i) {
    veil.vertex[i].x = xs[i];
    veil.vertex[i].y = ys[i];
    veil.vertex[i].color = kModalVeilColor;
  }
  renderer->addQuad(veil);
}

}  // namespace gui
