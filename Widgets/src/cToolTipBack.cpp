// The balloon's geometry: (x, y) is the balloon position set by the last
// placement, arrowX the arrow's offset from the body's left end (measured from
// the right end for the right-hand variant). Which picture sits where around
// those points (caps outside the body, the arrow's tip at its hotspot) is the
// layout's business, through the sprites' hotspots; the code fixes only the
// points.
#include "Widgets/cToolTipBack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"

namespace {

// More tiles than any screen can show: a width past this is a layout error.
constexpr float kMaxTiles = 4096.0f;
// Pixels kept between a balloon's end caps and the screen's edges, so that a
// balloon pushed in from an edge still shows its rounded end.
constexpr float kScreenMargin = 8.0f;

template <typename T>
void replaceIfPresent(std::unique_ptr<T>& slot, Engine::iXML* variant, const char* child) {
  Engine::iXML* node = nullptr;
  if (!variant->getChild(child, node)) return;
  slot = std::make_unique<T>(variant, child);
}

void drawAtIf(gfxSprite* sprite, float x, float y) {
  if (sprite) sprite->drawAt(Engine::cVector2(x, y));
}

}  // namespace

cToolTipBack::cToolTipBack(std::int32_t id, Engine::iXML* parent, const char* childName)
    : guiObject(id) {
  Engine::iXML* node = nullptr;
  if (parent && childName && parent->getChild(childName, node)) load(node);
}

cToolTipBack::cToolTipBack(std::int32_t id, Engine::iXML* node) : guiObject(id) {
  if (node) load(node);
}

cToolTipBack::~cToolTipBack() = default;

void cToolTipBack::load(Engine::iXML* node) {
  Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  const std::pair<const char*, Variant*> variants[] = {{"background_up", &m_up},
                                                       {"background_dn", &m_down},
                                                       {"background_ri", &m_right},
                                                       {"background_el", &m_left}};
  for (const auto& [name, variant] : variants) {
    Engine::iXML* v = nullptr;
    if (!node->getChild(name, v)) continue;
    Engine::parseFloatW(variant->arrowDelta, v->getAttribute("arrow_delta"));
    replaceIfPresent(variant->left, v, "left");
    replaceIfPresent(variant->middle, v, "middle");
    replaceIfPresent(variant->right, v, "right");
    replaceIfPresent(variant->arrow, v, "arrow");
    replaceIfPresent(variant->text, v, "text");
  }
}

const cToolTipBack::Variant& cToolTipBack::getVariant(std::uint32_t bit) const {
  switch (bit) {
    case kUp:
      return m_up;
    case kDown:
      return m_down;
    case kLeft:
      return m_left;
    default:
      return m_right;
  }
}

cToolTipBack::Variant* cToolTipBack::sizingVariant() {
  if (m_flags & kUp) return &m_up;
  if (m_flags & kDown) return &m_down;
  if (m_flags & kRight) return &m_right;
  if (m_flags & kLeft) return &m_left;
  return nullptr;
}

int cToolTipBack::stepOf(const Variant& variant) {
  return variant.middle ? variant.middle->getDisplayedWidth() : 0;
}

void cToolTipBack::placeAt(const Engine::cVector2& point, float width) {
  float x = std::trunc(point.x);
  const float y = std::trunc(point.y);
  const float w = float(gfxRenderer::screenWidth());
  const float h = float(gfxRenderer::screenHeight());
  m_flags = y < h * 0.5f ? kUp : kDown;
  setWidth(width);
  // Shifted so that the arrow lands on the point's x.
  if (x < w * 0.5f) {
    m_flags |= kLeft;
    x -= m_arrowDelta;
  } else {
    m_flags |= kRight;
    x -= m_bodyWidth - m_arrowDelta;
  }
  // Kept on the screen with its end caps and a margin; a body wider than the
  // screen keeps its left end in view.
  m_arrowShift = 0.0f;
  if (const Variant* variant = sizingVariant()) {
    const float leftCap = variant->left ? float(variant->left->getDisplayedWidth()) : 0.0f;
    const float rightCap = variant->right ? float(variant->right->getDisplayedWidth()) : 0.0f;
    const float kept =
        std::max(leftCap + kScreenMargin, std::min(x, w - rightCap - kScreenMargin - m_bodyWidth));
    m_arrowShift = x - kept;
    x = kept;
  }
  m_position = Engine::cVector2(x, y);
}

float cToolTipBack::getArrowX() const {
  const float arrowX = (m_flags & kRight) ? m_bodyWidth - m_arrowDelta : m_arrowDelta;
  if (m_arrowShift == 0.0f) return arrowX;
  return std::clamp(arrowX + m_arrowShift, 0.0f, std::max(m_bodyWidth, 0.0f));
}

void cToolTipBack::placeBeside(const Engine::cVector2& point, float width) {
  m_arrowShift = 0.0f;
  m_position = Engine::cVector2(std::trunc(point.x), std::trunc(point.y));
  m_flags = point.x < float(gfxRenderer::screenWidth()) * 0.5f ? kLeft : kRight;
  setWidth(width);
}

void cToolTipBack::setWidth(float width) {
  m_bodyWidth = width;
  Variant* variant = sizingVariant();
  if (!variant) return;
  const int step = stepOf(*variant);
  m_arrowDelta = variant->arrowDelta;
  if (step <= 0 || !(width > 0.0f)) {
    // Nothing to tile with, or nothing to cover: a body without tiles (a
    // negative width would count tiles without end).
    m_tileCount = 0;
    if (!(width > 0.0f)) m_bodyWidth = 0.0f;
  } else {
    const float tiles = std::ceil(width / float(step));
    m_tileCount = std::uint32_t(tiles < kMaxTiles ? tiles : kMaxTiles);
    m_bodyWidth = float(step) * float(m_tileCount);
  }
  if (variant->text) {
    const Engine::cVector2 box(m_bodyWidth, variant->text->getSize()->y);
    variant->text->setSize(box);
  }
}

void cToolTipBack::setText(const std::wstring& text) {
  Variant* variant = sizingVariant();
  if (variant && variant->text) variant->text->setText(text.c_str());
}

void cToolTipBack::refreshResources() {
  for (Variant* v : {&m_up, &m_down, &m_left, &m_right}) {
    for (gfxSprite* s : {v->left.get(), v->middle.get(), v->right.get(), v->arrow.get()})
      if (s) s->reload();
    if (v->text) v->text->reload();
  }
}

void cToolTipBack::drawTiles(const Variant& variant, float x, float y) {
  if (!variant.middle) return;
  const float step = float(stepOf(variant));
  for (std::uint32_t i = 0; i < m_tileCount; ++i)
    variant.middle->drawAt(Engine::cVector2(x + step * float(i), y));
}

void cToolTipBack::draw() {
  const float x = m_position.x;
  const float y = m_position.y;
  const float arrowX = getArrowX();
  Variant* v = nullptr;
  if (m_flags & kUp)
    v = &m_up;
  else if (m_flags & kDown)
    v = &m_down;
  else if (m_flags & kLeft)
    v = &m_left;
  else if (m_flags & kRight)
    v = &m_right;
  if (!v) return;
  const Engine::cVector2 textAt = v->text ? *v->text->getPosition() : Engine::cVector2();

  if (v == &m_up || v == &m_down) {
    drawAtIf(v->left.get(), x, y);
    if (v == &m_up) {
      drawAtIf(v->right.get(), x + m_bodyWidth, y);
      drawTiles(*v, x, y);
    } else {
      drawTiles(*v, x, y);
      drawAtIf(v->right.get(), x + m_bodyWidth, y);
    }
    drawAtIf(v->arrow.get(), x + arrowX, y);
    if (v->text) v->text->drawAt(Engine::cVector2(x + textAt.x, y + textAt.y));
    return;
  }
  // The side variants: the left one extends right of x, the right one left.
  const bool right = v == &m_right;
  const float body = right ? x - m_bodyWidth : x;
  drawAtIf(v->left.get(), body, y);
  drawAtIf(v->right.get(), body + m_bodyWidth, y);
  drawTiles(*v, body, y);
  if (v->arrow) {
    const float angle = right ? -std::numbers::pi_v<float> / 2 : std::numbers::pi_v<float> / 2;
    v->arrow->drawTransformed(Engine::cVector2(body + arrowX, y + textAt.y), angle, 1.0f, 1.0f);
  }
  if (v->text) v->text->drawAt(Engine::cVector2(body + textAt.x, y + textAt.y));
}
