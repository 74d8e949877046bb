// Scrolling widgets over real services (files, resources, recording graphics
// device, renderer) and the real input service on the headless backend,
// driven frame by frame like a person's pointer. Debug output is captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../widgets/WidgetFixture.h"
#include "Engine/PlatformHelpers.h"
#include "Gui/scroll/guiList.h"
#include "Gui/scroll/guiListItem.h"
#include "TestSupport.h"

namespace scrolltest {

// A plain widget used as the inner part of list items.
class Tag : public guiObject {
 public:
  explicit Tag(std::int32_t id) : guiObject(id) {}
  void draw() override {}
  const Engine::cVector2& getPosition() override { return m_pos; }
  void setPosition(const Engine::cVector2& p) override { m_pos = p; }
  void refreshResources() override {}
  Engine::cVector2 m_pos;
};

// A 200 x 100 list item with that id.
inline guiListItem* item(std::int32_t id) {
  return new guiListItem(new Tag(id), Engine::cVector2(200.0f, 100.0f));
}

class ScrollFixture : public widgettest::WidgetFixture {
 protected:
  void SetUp() override {
    startWidgets(pf::Backend::Headless);  // captures debug output in m_log
  }
  void TearDown() override {
    m_parent.clear();
    m_docs.clear();
    WidgetFixture::TearDown();
  }
  // A fixture file of tests/fixtures/scroll, parsed and kept alive.
  Engine::cXML* load(const std::string& name) {
    m_docs.push_back(xml(test::readFile(test::sourceDir() + "/tests/fixtures/scroll/" + name)));
    return m_docs.back().get();
  }
  Engine::cXML* parse(const std::string& text) {
    m_docs.push_back(xml(text));
    return m_docs.back().get();
  }
  // One application frame of the parent manager with that frame time.
  std::int32_t step(float dt = 1.0f / 60.0f) { return frame(m_parent, nullptr, dt); }

  guiManager m_parent;
  std::vector<std::unique_ptr<Engine::cXML>> m_docs;
};

}  // namespace scrolltest
