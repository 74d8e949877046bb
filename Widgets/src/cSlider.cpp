/*
 * Scrolls a grid of items sideways, page by page. The slide page turns pointer input into a
 * current page and an offset, update converts these into a shift of the items' origins, and the
 * page marker is given the same page to show. Placing the items within the pages is left to the
 * compositor. load must come before update has any effect, since it creates the slide page and the
 * marker.
 */
#include "Widgets/cSlider.h"

#include <algorithm>
#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/widgets/guiObject.h"
#include "Widgets/cPageMarker.h"
#include "Widgets/cSlidePage.h"
#include "Widgets/cSliderCompositor.h"

namespace {
constexpr float kDefaultSliderSpeed = 3000.0f;     // pixels per second
constexpr float kDefaultSliderThreshold = 100.0f;  // pixels

std::int32_t pagesFor(std::size_t count, std::int32_t perPage) {
  // Rounds up so that a partly filled page counts: 7 items at 6 per page need 2 pages, and no
  // items give 0. perPage must be at least 1, which load ensures.
  return std::int32_t(std::ceil(double(count) / double(perPage)));
}
}  // namespace

cSlider::cSlider(cSliderCompositor* compositor)
    : m_compositor(compositor ? compositor : new cSliderCompositor()) {}

cSlider::~cSlider() {
  delete m_compositor;
  delete m_slidePage;
  delete m_pageMarker;
  // Only the list is cleared. The items are not deleted here or in removeItem, so they remain the
  // caller's to free.
  m_items.clear();
}

void cSlider::load(Engine::iXML* node) {
  delete m_pageMarker;
  m_pageMarker = new cPageMarker(node);
  delete m_slidePage;
  m_slidePage = new cSlidePage();
  // Defaults go in before the attributes are parsed over them, so a null node still gives a
  // working page.
  m_slidePage->m_speed = kDefaultSliderSpeed;
  m_slidePage->m_pageWidth = gfxRenderer::screenWidth();
  m_slidePage->m_dragThreshold = kDefaultSliderThreshold;
  if (node) {
    Engine::parseFloatW(m_slidePage->m_speed, node->getAttribute("slider_speed"));
    Engine::parseUIntW(m_anchor, node->getAttribute("anchor"));
    Engine::parseIntW(m_slidePage->m_pageWidth, node->getAttribute("page_width"));
    Engine::parseFloatW(m_slidePage->m_dragThreshold, node->getAttribute("slider_threshold"));
    Engine::cPoint scheme{m_columns, m_rows};
    Engine::parsePointW(scheme, node->getAttribute("icons_scheme"));
    // A page needs at least one cell: the layout divides by its cell count.
    if (scheme.x < 1 || scheme.y < 1)
      Engine::debugPrint("(WW) cSlider: icons_scheme %d x %d; each side is at least 1", scheme.x,
                         scheme.y);
    m_columns = std::max(scheme.x, 1);
    m_rows = std::max(scheme.y, 1);
    Engine::parseVector2W(m_cellSize, node->getAttribute("icons_padding"));
    Engine::parseVector2W(m_firstCellOffset, node->getAttribute("icons_delta"));
  }
  // Counted from the items held at this moment; a slider loaded before it is filled starts with 0
  // pages.
  const std::int32_t pages = pagesFor(m_items.size(), m_columns * m_rows);
  m_pageMarker->m_pageCount = pages;
  m_slidePage->m_pageCount = pages;
  m_pageMarker->m_currentPage = 0;
  m_slidePage->m_currentPage = 0;
}

void cSlider::draw() {
  if (m_pageMarker) m_pageMarker->draw();
}

bool cSlider::update(float dt) {
  if (!m_slidePage) return false;
  const bool turning = m_slidePage->update(dt);
  // An offset still easing back to rest counts as moving too, even with no turn under way.
  const bool moving = turning || std::fabs(m_slidePage->m_offset) > 0.0f;
  // An empty slider (current page -1) shows its items at the first page.
  const std::int32_t page = std::max(m_slidePage->m_currentPage, 0);
  const float x = m_slidePage->m_offset - float(page) * float(m_slidePage->m_pageWidth);
  // Items are moved by the change since the last frame, which keeps whatever else their origins
  // contain. With pages 800 wide, page 1 and an offset of -30, x is -830; if the last value was
  // -800, the shift is -30. m_scrollOffset must therefore match the scroll already in the origins.
  const Engine::cVector2 shift(x - m_scrollOffset.x, 0.0f - m_scrollOffset.y);
  for (guiObject* item : m_items) item->setOrigin(item->getOrigin() + shift);
  m_scrollOffset = Engine::cVector2(x, 0.0f);
  if (m_pageMarker) m_pageMarker->m_currentPage = m_slidePage->m_currentPage;
  if (m_autoLayout) layoutItems();
  return moving;
}

void cSlider::addItem(guiObject* item) { m_items.push_back(item); }

void cSlider::removeItem(guiObject* item) {
  m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
}

void cSlider::setScrollOffset(float x, float y) { m_scrollOffset = Engine::cVector2(x, y); }

std::int32_t cSlider::getPageWidth() { return m_slidePage ? m_slidePage->m_pageWidth : 0; }

void cSlider::layoutItems() { m_compositor->layoutItems(this); }

void cSlider::setAutoLayout(bool on) { m_autoLayout = on; }

Engine::cVector2 cSlider::getCellSize() { return m_cellSize; }

void cSlider::setCurrentPage(std::int32_t page) {
  // Declares that the items' origins contain no scroll, without moving them. The next update then
  // applies the whole distance: page 2 at a width of 800 shifts them by -1600.
  m_scrollOffset = Engine::cVector2(0.0f, 0.0f);
  if (m_pageMarker) m_pageMarker->m_currentPage = page;
  if (m_slidePage) m_slidePage->m_currentPage = page;
}

// This is the live list, not a copy, so changes made through it take effect at once.
std::vector<guiObject*>& cSlider::getItems() { return m_items; }
