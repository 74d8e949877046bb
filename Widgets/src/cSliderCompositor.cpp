/*
 * Arranges a slider's visible items in pages of a grid, filled row by row, each page one page
 * width right of the last. The page count then goes to the page marker and the slide page, either
 * of which may be absent. The slide page's current page is brought into range and copied to the
 * marker, so the two agree.
 */
#include "Widgets/cSliderCompositor.h"

#include <algorithm>
#include <cmath>

#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiObject.h"
#include "Widgets/cPageMarker.h"
#include "Widgets/cSlidePage.h"
#include "Widgets/cSlider.h"

void cSliderCompositor::layoutItems(cSlider* slider) {
  if (!slider) return;
  const int screen[2] = {gfxRenderer::screenWidth(), gfxRenderer::screenHeight()};
  const Engine::cVector2 centre(float(screen[0] / 2), float(screen[1] / 2));
  Engine::cVector2 base = slider->getFirstCellOffset();
  const int anchor = int(slider->getAnchor());
  resolveAnchor(&anchor, centre, screen, &base.x, &base.y);

  // A page has at least one cell: a scheme of 0 columns or rows counts as 1.
  const std::uint32_t columns = std::uint32_t(std::max(slider->getColumns(), 1));
  const std::uint32_t perPage = columns * std::uint32_t(std::max(slider->getRows(), 1));
  const Engine::cVector2 cell = slider->getCellSize();
  const float pageWidth = float(slider->getPageWidth());
  std::uint32_t n = 0;
  for (guiObject* item : slider->getItems()) {
    // A hidden item takes no cell, so the items after it close up.
    if (!item->isVisible()) continue;
    const std::uint32_t page = n / perPage;
    // With 3 columns and 2 rows, n = 10 gives page 1, k = 4, row 1, column 1.
    const std::uint32_t k = n % perPage;
    const std::uint32_t row = k / columns;
    const std::uint32_t column = k - row * columns;
    item->setPosition(Engine::cVector2(pageWidth * float(page) + float(column) * cell.x + base.x,
                                       float(row) * cell.y + base.y));
    ++n;
  }

  // A part-filled last page counts: 7 items at 6 per page make 2 pages.
  const std::int32_t pages = std::int32_t(std::ceil(double(n) / double(perPage)));
  cPageMarker* marker = slider->getPageMarker();
  cSlidePage* slidePage = slider->getSlidePage();
  if (marker) marker->m_pageCount = pages;
  if (!slidePage) return;
  slidePage->m_pageCount = pages;
  std::int32_t current = slidePage->m_currentPage;
  // No page at all leaves -1 (nothing current) for good, instead of going
  // back and forth between -1 and 0 from one layout to the next.
  if (current > pages - 1)
    current = pages - 1;
  else if (current < 0 && pages > 0)
    current = 0;
  slidePage->m_currentPage = current;
  if (marker) marker->m_currentPage = current;
}
