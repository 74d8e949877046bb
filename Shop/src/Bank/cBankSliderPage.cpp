/*
 * Pairs a page of widgets with a slider for its scrolling items. loadWithSlider builds the slider
 * before it loads the page's own layout, so createObject in a derived page can already add items
 * to it.
 */
#include "Shop/Bank/cBankSliderPage.h"

#include "Engine/iXML.h"
#include "Widgets/cSliderCompositor.h"

cBankSliderPage::cBankSliderPage(std::int32_t id) : guiUnion(id) {}

cBankSliderPage::~cBankSliderPage() = default;

bool cBankSliderPage::loadWithSlider(Engine::iXML* node, const char* sliderElement,
                                     cSliderCompositor* compositor, bool autoLayout) {
  Engine::iXML* settings = nullptr;
  if (!node || !node->getChild(sliderElement, settings)) {
    // The caller gives the compositor away with the call, so after a false return it must not use
    // it again.
    delete compositor;
    return false;
  }
  m_slider = std::make_unique<cSlider>(compositor);
  m_slider->load(settings);
  m_slider->setAutoLayout(autoLayout);
  load(node);
  m_slider->layoutItems();
  return true;
}

void cBankSliderPage::draw() {
  guiUnion::draw();
  if (m_slider && m_visible) m_slider->draw();
}

std::int32_t cBankSliderPage::update(float elapsed) {
  // A non-zero slider result ends the update here, and the page's own widgets skip it.
  if (m_slider && m_visible && m_slider->update(elapsed)) return 0;
  return guiUnion::update(elapsed);
}

void cBankSliderPage::updateLayout() {
  guiUnion::updateLayout();
  if (m_slider) m_slider->setScrollOffset(0.0f, 0.0f);
}
