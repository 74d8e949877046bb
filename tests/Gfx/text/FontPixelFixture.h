// Texts of the bundled fonts drawn through the real OpenGL backend (SDL's
// offscreen driver). A test's SetUp writes the font files it wants, starts
// the graphics and the renderer; the fixture makes the texts and stops
// everything again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../Engine/graphics/GraphicsFixture.h"
#include "Engine/cXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "RendererStage.h"
#include "resource/cResourceManager.h"

namespace gfxtest {

class FontPixelFixture : public GraphicsFixture {
 protected:
  void TearDown() override {
    m_texts.clear();
    test::stopRenderer(m_resources);
    GraphicsFixture::TearDown();
  }
  // A text in "fonts/main.font" with the attributes given; the fixture keeps it.
  gfxFont* text(const std::string& attributes) {
    const std::string xml =
        "<t font=\"fonts/main.font\" texture=\"fonts/main.png\" localized=\"0\" align=\"1\" " +
        attributes + "/>";
    Engine::cXML node(xml.data(), xml.size());
    m_texts.push_back(std::make_unique<gfxFont>(&node));
    return m_texts.back().get();
  }

  std::unique_ptr<Engine::cResourceManager> m_resources;
  gfxRenderer* m_renderer = nullptr;
  std::vector<std::unique_ptr<gfxFont>> m_texts;
};

}  // namespace gfxtest
