// cBanner: one full-screen banner of the battle: an image with an optional
// caption ("caption", a font element) and optional particle effects behind
// it ("particles"). The widget colour (white with the current alpha) tints
// the image and the caption. Built hidden. Owns its caption and particles.
#pragma once

#include <cstdint>
#include <memory>

#include "Gui/widgets/guiImage.h"

class cBackground;
class gfxFont;

class cBanner : public guiImage {
 public:
  cBanner(std::int32_t id, Engine::iXML* parent, const char* childName);
  ~cBanner() override;

  void load(Engine::iXML* node);
  void draw() override;
  // Restarts the particle effects.
  void clear() override { restartParticles(); }
  void restartParticles();

  gfxFont* getCaption() const { return m_caption.get(); }
  cBackground* getParticles() const { return m_particles.get(); }

 private:
  std::unique_ptr<gfxFont> m_caption;
  std::unique_ptr<cBackground> m_particles;
};
