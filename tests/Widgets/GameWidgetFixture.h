// Game widgets over real services: the widget fixture of the toolkit tests
// (files, graphics, resources, renderer, input on the headless backend) plus
// the widget fixtures of tests/fixtures/widgets in the data folder, and
// helpers to read layouts and step frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../Gui/widgets/WidgetFixture.h"
#include "GlPixelDevice.h"
#include "TestSupport.h"

namespace slidertest {

// The named child of a document's root; fails the test when it is missing.
inline Engine::iXML* child(Engine::cXML& doc, const char* name) {
  Engine::iXML* out = nullptr;
  EXPECT_TRUE(doc.getChild(name, out)) << name;
  return out;
}

inline std::string fixtureText(const std::string& name) {
  return test::readFile(test::sourceDir() + "/tests/fixtures/widgets/" + name);
}

class GameWidgetFixture : public widgettest::WidgetFixture {
 protected:
  // The toolkit's widgets plus "widgets/white.png" (64 x 64, opaque white).
  void startGame(pf::Backend backend, int w = 960, int h = 640) {
    writeData("widgets/white.png", fixtureText("white.png"));
    startWidgets(backend, w, h);
  }
  std::unique_ptr<Engine::cXML> layout(const std::string& fixtureName) {
    return xml(fixtureText(fixtureName));
  }
  // One application frame without a manager: the pointer buttons' edges.
  void beginFrame() { beginPointerButtonsFrame(); }
};

}  // namespace slidertest
