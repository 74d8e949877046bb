// cBankSliderPage: what the bank's pages share: a composite whose items
// stand on a paged slider (owned) loaded from one child element of the
// page's layout. The slider has the first turn in update: while the pages
// are dragged or still moving no click reaches an item.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Gui/union/guiUnion.h"
#include "Widgets/cSlider.h"

class cSliderCompositor;

class cBankSliderPage : public guiUnion {
 public:
  ~cBankSliderPage() override;

  void draw() override;
  std::int32_t update(float elapsed) override;
  // The composite's layout puts the items back at their base origins, so the
  // slider's remembered scroll starts again from 0.
  void updateLayout() override;

  cSlider* getSlider() const { return m_slider.get(); }

 protected:
  explicit cBankSliderPage(std::int32_t id);
  // Without the slider's element the page stays an empty composite. With it:
  // the slider (with that compositor, owned; null for the plain grid) loads
  // its settings, the page loads itself, the slider lays its items out.
  // Returns whether the page was loaded.
  bool loadWithSlider(Engine::iXML* node, const char* sliderElement,
                      cSliderCompositor* compositor, bool autoLayout);

  std::unique_ptr<cSlider> m_slider;
};
