// Texts over the real services: a temporary data folder read by the file
// manager, the resource manager, the graphics device (recording or OpenGL)
// and the batch renderer. The test font "fonts/test.font" sits on a
// 512 x 128 texture: '.' is 4 px wide with an advance of 5, 'A'..'E' are
// 10 px wide with an advance of 10, every glyph is 20 px high.
// "fonts/wide.font" is the same with an advance of 16 for the letters; the
// texture name "fonts/alias.png" stands for "fonts/test.png" with that font.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../../Engine/graphics/GraphicsFixture.h"
#include "Engine/FontFile.h"
#include "Engine/cTexture.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/cXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/text/gfxFont.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "resource/cResourceManager.h"

namespace texttest {

constexpr float kTexWidth = 512.0f;
constexpr float kTexHeight = 128.0f;
constexpr float kGlyphHeight = 20.0f;

// A glyph of w x h pixels at (x, y) in the texture (y from the top), with
// its advance in pixels, as the file stores it.
inline Engine::FontGlyphRecord glyphAt(float x, float y, float w, float h, float advance) {
  return {x / kTexWidth, 1.0f - (y + h) / kTexHeight, (x + w) / kTexWidth, 1.0f - y / kTexHeight,
          advance / kTexWidth};
}

inline std::string testFontBytes(float letterAdvance = 10.0f) {
  std::vector<Engine::FontGlyphRecord> glyphs = {glyphAt(0, 0, 4, kGlyphHeight, 5)};
  for (int i = 0; i < 5; ++i)
    glyphs.push_back(glyphAt(10.0f + 12.0f * i, 0, 10, kGlyphHeight, letterAdvance));
  const auto bytes = Engine::writeFontFile({{65, 69, 0}, {46, 46, 0}}, glyphs);
  return std::string(bytes.begin(), bytes.end());
}

// Vertex 0 (the pen point), the size, and the texture coordinates of vertex 0.
struct DrawnGlyph {
  float x, y, w, h, u, v;
  std::uint32_t color;
};

class TextFixture : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::setHeadlessDesktop(pf::Rect{0, 0, 1920, 1080}, pf::Rect{0, 0, 1920, 1040});
  }
  void startText() {
    writeData("fonts/test.font", testFontBytes());
    writeData("fonts/wide.font", testFontBytes(16.0f));
    writeData("fonts/test.png", test::readFile(test::sourceDir() + "/data/fonts/small.png"));
    writeData("textures.xml",
              "<textures><t name=\"fonts/alias.png\" texture1=\"fonts/test.png\" "
              "font1=\"fonts/wide.font\"/></textures>");
    start("width=\"960\" height=\"640\"");
    m_resources = std::make_unique<Engine::cResourceManager>();
    delete cTextureSubstitutions::getInstance();
    m_renderer = new gfxRenderer();
    m_renderer->init(1000, 960, 640);
  }
  void TearDown() override {
    m_texts.clear();
    delete cTextureSubstitutions::getInstance();
    gfxRenderer::destroyInstance();
    m_resources.reset();
    GraphicsFixture::TearDown();
  }

  // A text made from the attributes, using the test font.
  gfxFont* text(const std::string& attributes) {
    const std::string xml =
        "<text font=\"fonts/test.font\" texture=\"fonts/test.png\" localized=\"0\" " + attributes +
        "/>";
    Engine::cXML node(xml.data(), xml.size());
    m_texts.push_back(std::make_unique<gfxFont>(&node));
    return m_texts.back().get();
  }

  // What one call of `draw` hands to the device, glyph by glyph.
  template <class F>
  std::vector<DrawnGlyph> drawn(F&& draw) {
    m_renderer->beginFrame();
    auto* device = static_cast<pf::gfx::RecordingDevice*>(m_graphics->getDevice());
    device->clearCalls();
    draw();
    m_renderer->endFrame();
    std::vector<DrawnGlyph> out;
    for (const auto& call : device->calls()) {
      if (call.kind != pf::gfx::CallKind::DrawIndexedPrimitiveUP) continue;
      const auto* v = reinterpret_cast<const gfxVertex*>(call.vertices.data());
      const std::size_t n = call.vertices.size() / sizeof(gfxVertex);
      for (std::size_t i = 0; i + 3 < n; i += 4)
        out.push_back(
            {v[i].x, v[i].y, v[i + 1].x - v[i].x, v[i + 2].y - v[i].y, v[i].u, v[i].v, v[i].color});
    }
    return out;
  }
  std::vector<DrawnGlyph> drawn(gfxFont* font) {
    return drawn([font] { font->draw(); });
  }
  static std::vector<float> xs(const std::vector<DrawnGlyph>& glyphs) {
    std::vector<float> out;
    for (const auto& g : glyphs) out.push_back(g.x);
    return out;
  }

  std::unique_ptr<Engine::cResourceManager> m_resources;
  gfxRenderer* m_renderer = nullptr;
  std::vector<std::unique_ptr<gfxFont>> m_texts;
};

}  // namespace texttest
