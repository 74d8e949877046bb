// cSliderCompositor: the grid layout of a cSlider. Visible items fill the
// cells of a page left to right, then top to bottom; pages lie side by side,
// one page width apart. Hidden items take no cell. A screen may derive its
// own compositor (for example to reorder the items) and call this layout.
#pragma once

class cSlider;

class cSliderCompositor {
 public:
  cSliderCompositor() = default;
  cSliderCompositor(const cSliderCompositor&) = delete;
  cSliderCompositor& operator=(const cSliderCompositor&) = delete;
  virtual ~cSliderCompositor() = default;

  // Positions the slider's visible items, then sets the page count of its
  // marker and slide page and brings their current page into range (-1 when
  // there is no visible item).
  virtual void layoutItems(cSlider* slider);
};
