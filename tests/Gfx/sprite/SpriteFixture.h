// Sprites over real services: a temporary data folder with the sprite
// fixtures (tests/fixtures/sprite) and a "textures.xml", the real file and
// resource managers, the graphics device (recording or OpenGL backend) and
// the batch renderer on it. Debug output is captured.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "../../Engine/graphics/GraphicsFixture.h"
#include "Engine/cTexture.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "RendererStage.h"
#include "resource/cResourceManager.h"

namespace spritetest {

class SpriteFixture : public gfxtest::GraphicsFixture {
 protected:
  // Starts everything on the given backend with a logical screen of w x h.
  void startSprites(pf::Backend backend, int w = 960, int h = 640) {
    writeData("ui/quad.png", spriteFixture("quadrants_64.png"));
    writeData("ui/strip.png", spriteFixture("strip_512x384.png"));
    writeData("textures.xml",
              "<textures>"
              "<t name=\"ui/sub.png\" texture1=\"ui/quad.png\" rect1=\"0 0 32 32\"/>"
              "</textures>");
    pf::selectBackend(backend);
    start("width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"");
    m_renderer = test::startRenderer(m_resources, 64, w, h);
  }
  void TearDown() override {
    test::stopRenderer(m_resources);
    GraphicsFixture::TearDown();
  }
  static std::string spriteFixture(const std::string& name) {
    std::ifstream in(test::sourceDir() + "/tests/fixtures/sprite/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A parsed element; the caller keeps the document while sprites read it.
  static std::unique_ptr<Engine::cXML> xml(const std::string& text) {
    return std::make_unique<Engine::cXML>(text.data(), text.size());
  }
  int logCount(const std::string& text) const {
    int n = 0;
    for (std::size_t at = m_log.find(text); at != std::string::npos; at = m_log.find(text, at + 1))
      ++n;
    return n;
  }

  std::unique_ptr<Engine::cResourceManager> m_resources;
  gfxRenderer* m_renderer = nullptr;
};

}  // namespace spritetest
