/*
 * Shows a scrollable row or column of widgets inside a clip rectangle. Scrolling is counted in
 * items, not pixels: the slider owns the value, m_scroll is the list's copy, and updateLayout
 * turns that copy into item positions. Items are held both by their own manager and by m_items,
 * whose indexes run parallel to m_basePositions. In update the controls go before the items, so
 * the slider's value and tap verdict are current when a click becomes a selection. A change in the
 * number of items needs updateSlider and then updateLayout.
 */
#include "Gui/scroll/guiList.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gui/scroll/guiScrollButton.h"
#include "Gui/scroll/guiSlider.h"
#include "Gui/widgets/guiImage.h"

namespace {
constexpr std::int32_t kBackgroundId = 0;
constexpr std::int32_t kSliderId = 0;
constexpr std::int32_t kLeftArrowId = 1;
constexpr std::int32_t kRightArrowId = 2;

// The list travels as listener data, and the lookup needs the same action and function that were
// registered, so each handler passes its own name.
guiList* listOf(guiObject* button, const std::string& type, guiActionListener listener) {
  if (!button) return nullptr;
  return reinterpret_cast<guiList*>(button->getData(type, listener));
}

// Reads a non-negative float; a negative one is logged and becomes 0.
void readNonNegative(float& out, const char* what) {
  if (out < 0.0f) {
    Engine::debugPrint("(WW) guiList: %s %g is negative; 0 is used", what, double(out));
    out = 0.0f;
  }
}
}  // namespace

guiList::guiList(std::int32_t id, Engine::iXML* node)
    : guiObject(id), m_alive(std::make_shared<bool>(true)) {
  if (node) Engine::parseFloatW(m_depth, node->getAttribute("deep"));

  Engine::iXML* sliderNode = nullptr;
  if (node && node->getChild("slider", sliderNode)) {
    Engine::iXML* bg = nullptr;
    if (sliderNode->getChild("bg", bg))
      m_controls.addObject(new guiImage(kBackgroundId, sliderNode, "bg"));
  } else {
    Engine::debugPrint("(WW) guiList: the 'slider' element is missing; the list has no slider");
  }
  // The slider is made even without a node or a 'slider' element, so the rest of the class uses
  // m_slider without a null check.
  m_slider = new guiSlider(kSliderId, node, "slider");
  m_controls.addObject(m_slider);

  Engine::iXML* child = nullptr;
  if (node && node->getChild("left_btn", child)) {
    auto* left = new guiScrollButton(kLeftArrowId, child);
    left->addActionListener(kActionPress, onScrollBackPressed, guiListenerData(this));
    left->addActionListener(kActionRelease, onScrollReleased, guiListenerData(this));
    m_controls.addObject(left);
  }
  if (node && node->getChild("right_btn", child)) {
    auto* right = new guiScrollButton(kRightArrowId, child);
    right->addActionListener(kActionPress, onScrollForwardPressed, guiListenerData(this));
    right->addActionListener(kActionRelease, onScrollReleased, guiListenerData(this));
    m_controls.addObject(right);
  }
  if (node && node->getChild("selected_item", child)) {
    m_selectionImage = new guiImage(0, node, "selected_item");
  }

  if (node) {
    Engine::parseBoolW(m_selectionImageBefore, node->getAttribute("selection_image_before"));
    Engine::parseBoolW(m_vertical, node->getAttribute("vertical"));
    Engine::parseVector2W(m_extents, node->getAttribute("extents"));
    readNonNegative(m_extents.x, "extents width");
    readNonNegative(m_extents.y, "extents height");
    int itemOffset = 0;
    Engine::parseIntW(itemOffset, node->getAttribute("item_offset"));
    if (itemOffset < 0) {
      Engine::debugPrint("(WW) guiList: item_offset %d is negative; 0 is used", itemOffset);
      itemOffset = 0;
    }
    m_itemOffset = std::uint32_t(itemOffset);
    Engine::parseIntW(m_topScissorsOffset, node->getAttribute("top_scissors_offset"));
    Engine::parseIntW(m_bottomScissorsOffset, node->getAttribute("bottom_scissors_offset"));
  }

  // The bounds start at (0, 0) because the flick scroller subtracts the slider's origin from the
  // pointer before testing them.
  m_slider->setFlickBounds(cRect(0, 0, int(m_extents.x), int(m_extents.y)));
  m_scroll = m_slider->getSliderValue();

  if (node) {
    Engine::parseUIntW(m_anchor, node->getAttribute("anchor"));
    Engine::parseVector2W(m_position, node->getAttribute("position"));
  }
  // Comes last because it needs the extents, scissor offsets, anchor, position and scroll value
  // read above.
  updateLayout();
}

// The flag is cleared before anything is freed, so an update still running further up the call
// stack sees that the list is gone.
guiList::~guiList() {
  *m_alive = false;
  delete m_selectionImage;
  m_selectionImage = nullptr;
  // The items manager, then the controls manager, go with the members.
}

// Gives the shift along the scroll axis. With an item offset of 50 and a scroll of 2, item 2 gets
// -1 and item 3 gets 49; a fractional scroll of 2.5 moves both back by 25 more.
Engine::cVector2 guiList::getItemOffset(int index) const {
  const float v = (float(index) - m_scroll) * float(m_itemOffset) - 1.0f;
  return m_vertical ? Engine::cVector2(0.0f, v) : Engine::cVector2(v, 0.0f);
}

void guiList::updateLayout() {
  const std::vector<guiObject*> items = m_items;
  const std::vector<Engine::cVector2> bases = m_basePositions;
  // Positions are computed from the stored base, not from the item's current position, so repeated
  // layouts do not add up.
  for (std::size_t i = 0; i < items.size() && i < bases.size(); ++i) {
    items[i]->setPosition(bases[i] + getItemOffset(int(i)));
  }

  const int screen[2] = {gfxRenderer::screenWidth(), gfxRenderer::screenHeight()};
  const Engine::cVector2 centre(0.5f * float(screen[0]), 0.5f * float(screen[1]));
  const int anchor = int(m_anchor);
  float x = m_position.x;
  float y = m_position.y;
  resolveAnchor(&anchor, centre, screen, &x, &y);
  const Engine::cVector2 p(x + m_origin.x, y + m_origin.y);

  m_itemsManager.setOriginAll(p);
  m_controls.setOriginAll(p);

  // The top offset raises the upper edge and is added to the height again, so the lower edge
  // depends on the bottom offset alone. With y 100, height 300, top 10 and bottom 20, the
  // rectangle starts at 90, is 330 high and ends at 420.
  m_scissorRect = cRect(int(p.x), int(p.y - float(m_topScissorsOffset)), int(m_extents.x),
                        int(m_extents.y) + m_bottomScissorsOffset + m_topScissorsOffset);
  m_itemsManager.setClipRect(&m_scissorRect);
}

// Fits the slider to the item count. m_scroll is not touched: if clamping changes the slider's
// value, the next takeClickAndFollowSlider notices the difference and lays the items out again.
void guiList::updateSlider() {
  const float view = m_vertical ? m_extents.y : m_extents.x;
  const std::size_t count = m_items.size();
  // In double precision: the product of a long list and a large offset must
  // not wrap.
  const double total = double(count) * double(m_itemOffset);
  const double overflow = double(view) - total;
  if (overflow >= 0.0) {
    m_slider->m_visible = false;
    m_slider->setSliderValue(0.0f);
    return;
  }
  // overflow < 0 implies a positive item offset.
  m_slider->m_visible = true;
  // The maximum is the scroll at which the last item ends at the view's edge. Ten items of 50 in a
  // view of 300 give 10 - 300 / 50 = 4, with a pixel overflow of 200.
  m_slider->setRange(0.0f, float(double(count) - double(view) / double(m_itemOffset)));
  m_slider->m_pixelOverflow = float(-overflow);
}

void guiList::setOrigin(const Engine::cVector2& origin) {
  m_origin = origin;
  updateLayout();
}

void guiList::setPosition(const Engine::cVector2& position) {
  m_position = position;
  updateLayout();
}

void guiList::setAnchor(std::int32_t anchor) {
  m_anchor = std::uint32_t(anchor);
  updateLayout();
}

bool guiList::holds(const guiObject* item) const {
  return std::find(m_items.begin(), m_items.end(), item) != m_items.end();
}

// Ids need not be unique; the first item with the id is returned, or -1 if there is none.
int guiList::indexOfId(std::int32_t id) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i]->m_id == id) return int(i);
  }
  return -1;
}

void guiList::draw() {
  if (gfxRenderer::screenSizeChanged()) updateLayout();
  gfxRenderer* renderer = gfxRenderer::getInstance();
  if (renderer) {
    // Flushing before each change of the clip rectangle keeps earlier drawing out of the list's
    // clip and the list's own drawing inside it.
    renderer->flush();
    renderer->setClipRect(&m_scissorRect);
  }

  auto drawSelection = [this]() {
    if (!m_selectionImage || m_selected < 0 || m_selected >= getItemCount()) return;
    m_selectionImage->setOrigin(m_origin + m_position + getItemOffset(m_selected));
    m_selectionImage->draw();
  };
  if (m_selectionImageBefore) drawSelection();
  // An item's draw may change the list: the loop runs over a copy, and holds skips items that were
  // removed meanwhile.
  const std::vector<guiObject*> items = m_items;
  for (guiObject* item : items) {
    if (holds(item)) item->draw();
  }
  if (!m_selectionImageBefore) drawSelection();

  if (renderer) {
    renderer->flush();
    renderer->setClipRect(nullptr);
  }
  // When the content fits, the background and arrows disappear together with the slider. They are
  // drawn after the clip is lifted, so they may lie outside the list area.
  if (m_slider->m_visible) m_controls.draw();
}

std::int32_t guiList::update(float elapsed) {
  const std::int32_t ownId = m_id;
  // A listener run by either manager may delete the list. This shared copy of the flag outlives it
  // and is tested before a member is used again.
  const std::shared_ptr<bool> alive = m_alive;
  m_controls.update(elapsed, nullptr);
  if (!*alive) return ownId;
  const std::int32_t id = m_itemsManager.update(elapsed, nullptr);
  if (!*alive) return ownId;
  takeClickAndFollowSlider(id, true);
  return ownId;
}

void guiList::scrollBy(float delta) {
  m_slider->setSliderValue(m_scroll + delta);
  // Read back because the slider clamps: with a maximum of 4, a scroll of 3.5 plus 1 becomes 4,
  // not 4.5.
  m_scroll = m_slider->getSliderValue();
  updateLayout();
}

void guiList::onScrollBackPressed(guiObject* button) {
  guiList* list = listOf(button, kActionPress, onScrollBackPressed);
  if (!list) return;
  // Arming hands the button the list and slider it needs to repeat the scroll while held; the
  // press itself moves one item at once through scrollBy.
  if (auto* arrow = dynamic_cast<guiScrollButton*>(button)) arrow->arm(list, list->m_slider);
  list->scrollBy(-1.0f);
}

void guiList::onScrollForwardPressed(guiObject* button) {
  guiList* list = listOf(button, kActionPress, onScrollForwardPressed);
  if (!list) return;
  if (auto* arrow = dynamic_cast<guiScrollButton*>(button)) arrow->arm(list, list->m_slider);
  list->scrollBy(1.0f);
}

// Disarming makes the button's update reset its held time, so the repeat ends with the release.
void guiList::onScrollReleased(guiObject* button) {
  if (auto* arrow = dynamic_cast<guiScrollButton*>(button)) arrow->arm(nullptr, nullptr);
}

// Asks for the selected item as the first visible one; near the end of the list the slider's
// maximum holds it back.
void guiList::scrollToSelected() {
  if (m_selected != -1) m_slider->setSliderValue(float(m_selected));
}

// Moves the slider only as far as needed to show the whole selected item. With 6 visible rows and
// a first row of 2, item 8 ends at 9, past 8, so the value becomes 9 - 6 = 3 and the item fills
// the last row. Item 1 would set the value to 1.
void guiList::scrollSelectedIntoView() {
  if (m_selected < 0 || m_selected >= getItemCount() || m_itemOffset == 0) return;
  const float rows = (m_vertical ? m_extents.y : m_extents.x) / float(m_itemOffset);
  const float first = m_slider->getSliderValue();
  const float selected = float(m_selected);
  if (selected < first)
    m_slider->setSliderValue(selected);
  else if (selected + 1.0f > first + rows)
    m_slider->setSliderValue(selected + 1.0f - rows);
}

void guiList::addItem(guiObject* item) {
  if (!item || holds(item)) return;
  m_itemsManager.addObject(item);
  m_items.push_back(item);
  // The item's own position becomes its base, so it must be read before updateLayout moves the
  // item. Null and repeated items are turned away above.
  m_basePositions.push_back(item->getPosition());
  updateSlider();
  updateLayout();
}

void guiList::disposeItem(guiObject* item) {
  // The manager removes by id, and ids need not be unique: give the item an
  // id no other widget there has, so that exactly this item goes.
  std::int32_t unique = INT32_MIN;
  while (m_itemsManager.getObject(unique) && m_itemsManager.getObject(unique) != item) ++unique;
  item->m_id = unique;
  m_itemsManager.deleteObject(unique);
}

void guiList::takeClickAndFollowSlider(std::int32_t clickedId, bool tapOnly) {
  m_lastClickedId = clickedId;
  // Id 0 means that nothing was clicked. With tapOnly, a release that ended a flick does not
  // change the selection, because the slider then withholds m_tapAllowed.
  if (clickedId != 0 && (!tapOnly || m_slider->m_tapAllowed)) {
    const int index = indexOfId(clickedId);
    if (index >= 0) m_selected = index;
  }
  const float v = m_slider->getSliderValue();
  if (v != m_scroll || std::isnan(m_scroll)) {
    m_scroll = v;
    updateLayout();
  }
}

void guiList::removeItem(guiObject* item) {
  auto it = std::find(m_items.begin(), m_items.end(), item);
  if (!item || it == m_items.end()) return;
  const int index = int(it - m_items.begin());
  // Both parallel vectors lose the entry before the item is disposed of, so the list no longer
  // refers to it by then.
  m_items.erase(it);
  m_basePositions.erase(m_basePositions.begin() + index);
  disposeItem(item);
  // The selection keeps its number: one above the removed item moves on to
  // the next item, as the screens that own lists expect.
  const int count = getItemCount();
  // Removing one of five items while the last, 4, is selected leaves 3; removing the only item
  // leaves -1, which means no selection.
  if (m_selected >= count) m_selected = count - 1;
  updateSlider();
  updateLayout();
}

void guiList::clearItems() {
  std::vector<guiObject*> items;
  // The list is already empty while the items are being disposed of, as in removeItem.
  items.swap(m_items);
  m_basePositions.clear();
  for (guiObject* item : items) disposeItem(item);
  m_selected = -1;
  updateSlider();
  updateLayout();
}

guiObject* guiList::getItem(int index) const {
  if (index < 0 || index >= getItemCount()) return nullptr;
  return m_items[std::size_t(index)];
}

// Searches the manager by widget id, whereas getItem takes an index into m_items.
guiObject* guiList::findItem(int id) { return m_itemsManager.getObject(id); }

// An empty function leaves the order alone; any other must be a strict weak ordering, as std::sort
// requires.
void guiList::sortItems(const ItemLess& less) {
  if (!less) return;
  std::sort(m_items.begin(), m_items.end(), less);
  updateLayout();
}
