// The game widgets over real services: the Gui widget fixture (files,
// graphics, resource manager, renderer, input) plus the bundled data the
// dialogs read (UI and icon atlases, fonts, strings, "common/" layouts) and
// the string manager.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "../Gui/widgets/WidgetFixture.h"
#include "Engine/iStringManager.h"
#include "GlPixelDevice.h"
#include "TestSupport.h"
#include "config/cStringManager.h"

namespace widgetstest {

class WidgetsFixture : public widgettest::WidgetFixture {
 protected:
  // Copies the bundled files the game widgets read, then starts everything.
  // With `pixels` the real OpenGL backend draws (offscreen); false when this
  // machine has no OpenGL context (the caller skips).
  bool startGameWidgets(bool pixels, int w = 1024, int h = 768, int rendererW = -1,
                        int rendererH = -1) {
    for (const char* name :
         {"atlases/ui.png", "atlases/icons.png", "textures.xml", "sys/strings.xml",
          "fonts/small.font", "fonts/small.png", "fonts/main.font", "fonts/main.png",
          "fonts/large.font", "fonts/large.png", "common/messagebox.xml",
          "common/addstarsdialog.xml", "common/fadeeffect.xml"})
      if (m_withoutFiles.count(name) == 0) copyBundled(name);
    if (pixels) test::useOffscreenGl();
    startWidgets(pixels ? pf::Backend::Sdl : pf::Backend::Headless, w, h);
    // startWidgets writes an empty substitution table: the bundled one wins.
    copyBundled("textures.xml");
    delete cTextureSubstitutions::getInstance();
    // Forget the document read at start, so the table reads the bundled file.
    delete m_resources->findResource("textures.xml");
    if (rendererW > 0) m_renderer->init(256, rendererW, rendererH);
    m_strings = std::make_unique<Engine::cStringManager>();
    return !pixels || m_graphics->hasPixels();
  }
  void TearDown() override {
    m_strings.reset();
    WidgetFixture::TearDown();
  }
  void copyBundled(const std::string& name) {
    writeData(name, test::readFile(test::sourceDir() + "/data/" + name));
  }
  // One application frame of input for dialogs: the pointer-button edges.
  void beginFrame() { beginPointerButtonsFrame(); }

  // Bundled files left out of the data folder (set before starting).
  std::set<std::string> m_withoutFiles;
  std::unique_ptr<Engine::cStringManager> m_strings;
};

}  // namespace widgetstest
