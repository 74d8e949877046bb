// cSuppliesColumnPage: the shop column of type "supplies": a paged slider of
// supply widgets (one per "suppl" element of the column), and the shop side
// of the supplies tutorial (type 9): started while the page runs, moved to
// its first stage when the page shows, and the tab glows while it is there.
//
// The page owns the supply widgets (they are its children, updated and drawn
// by it); the slider only lists and moves them. While the column's lock
// state is set the page draws but ignores input and the tutorial; while
// another column is open its page dots are hidden and drags elsewhere do not
// turn its pages. The shop's column factory makes no page for this type:
// whoever wants the column builds it from its layout element.
#pragma once

#include <memory>

#include "Shop/cShopColumnPage.h"

class cSlider;

class cSuppliesColumnPage : public cShopColumnPage {
 public:
  cSuppliesColumnPage(std::int32_t id, cTabbedControlBase* tabs, const std::string& type);
  ~cSuppliesColumnPage() override;

  // Nothing without a "supply_slider" child.
  void load(Engine::iXML* node) override;
  void updateLayout() override;
  void draw() override;
  std::int32_t update(float elapsed) override;
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override;

  cSlider* getSlider() const { return m_slider.get(); }

 private:
  std::unique_ptr<cSlider> m_slider;
};
