// The balloon's geometry: (x, y) is the balloon position set by the last
// placement, arrowX the arrow's offset from the body's left end (measured from
// the right end for the right-hand variant). Which picture sits where around
// those points (caps outside the body, the arrow's tip at its hotspot) is the
// layout's business, through the sprites' hotspots; the code fixes only the
// points.
#include "Widgets/cToolTipBack.h"

#include <algorithm>
#include <array>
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
  const float h = float(gfxRenderer::screenHeight());
  placeVertical(point, width, std::trunc(point.y) < h * 0.5f ? kUp : kDown);
}

void cToolTipBack::placeVertical(const Engine::cVector2& point, float width, std::uint32_t bit) {
  float x = std::trunc(point.x);
  const float y = std::trunc(point.y);
  const float w = float(gfxRenderer::screenWidth());
  m_flags = bit;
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

Engine::cVector2 cToolTipBack::getPointerTip() const {
  if (m_flags & (kUp | kDown)) return Engine::cVector2(m_position.x + getArrowX(), m_position.y);
  return m_position;
}

void cToolTipBack::placeBeside(const Engine::cVector2& point, float width) {
  placeSide(point, width, point.x < float(gfxRenderer::screenWidth()) * 0.5f ? kLeft : kRight);
}

void cToolTipBack::placeSide(const Engine::cVector2& point, float width, std::uint32_t bit) {
  m_arrowShift = 0.0f;
  m_position = Engine::cVector2(std::trunc(point.x), std::trunc(point.y));
  m_flags = bit;
  setWidth(width);
}

namespace {

// Where the balloon may stand around its target; a side names where the
// balloon lies, seen from the target.
enum Side { kAbove, kBelow, kLeftOf, kRightOf };

// Pixels between the pointer's tip and what it points at or stands off.
constexpr float kTargetGap = 4.0f;
// Half the pointer's breadth: the way from its tip to the target.
constexpr float kPointerHalfWidth = 10.0f;

cRect edges(float left, float top, float right, float bottom) {
  cRect r;
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  r.isEmpty = false;
  return r;
}

float overlapArea(const cRect& a, const cRect& b) {
  const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const float h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}

bool onScreen(const cRect& r) {
  return r.left >= 0.0f && r.top >= 0.0f && r.right <= float(gfxRenderer::screenWidth()) &&
         r.bottom <= float(gfxRenderer::screenHeight());
}

// The pointer's point on that side, the target's edge midpoint moved off it.
Engine::cVector2 sidePoint(int side, const cRect& target) {
  const Engine::cVector2 c = target.getCenter();
  switch (side) {
    case kAbove:
      return {c.x, target.top - kTargetGap};
    case kBelow:
      return {c.x, target.bottom + kTargetGap};
    case kLeftOf:
      return {target.left - kTargetGap, c.y};
    default:
      return {target.right + kTargetGap, c.y};
  }
}

// The point moved on along its side just past the rectangle in the way;
// the point itself when that is no farther out.
Engine::cVector2 pastObstacle(int side, const Engine::cVector2& p, const cRect& r) {
  switch (side) {
    case kAbove:
      return {p.x, std::min(p.y, r.top - kTargetGap)};
    case kBelow:
      return {p.x, std::max(p.y, r.bottom + kTargetGap)};
    case kLeftOf:
      return {std::min(p.x, r.left - kTargetGap), p.y};
    default:
      return {std::max(p.x, r.right + kTargetGap), p.y};
  }
}

}  // namespace

void cToolTipBack::placeAround(const cRect& target, const std::vector<cRect>& keepClear,
                               float width) {
  const auto place = [&](int side, const Engine::cVector2& p) {
    switch (side) {
      case kAbove:
        placeVertical(p, width, kDown);
        break;
      case kBelow:
        placeVertical(p, width, kUp);
        break;
      case kLeftOf:
        placeSide(p, width, kRight);
        break;
      default:
        placeSide(p, width, kLeft);
        break;
    }
  };
  std::vector<cRect> avoid;
  avoid.reserve(keepClear.size() + 1);
  avoid.push_back(target);
  for (const cRect& r : keepClear)
    if (r.getWidth() > 0.0f && r.getHeight() > 0.0f) avoid.push_back(r);

  // The vertical sides first, each pair in the order that leads towards the
  // screen's middle.
  const Engine::cVector2 c = target.getCenter();
  const bool lowHalf = c.y >= float(gfxRenderer::screenHeight()) * 0.5f;
  const bool rightHalf = c.x >= float(gfxRenderer::screenWidth()) * 0.5f;
  const int sides[4] = {lowHalf ? kAbove : kBelow, lowHalf ? kBelow : kAbove,
                        rightHalf ? kLeftOf : kRightOf, rightHalf ? kRightOf : kLeftOf};

  struct Choice {
    int side = kAbove;
    Engine::cVector2 point;
    bool offScreen = true;
    float covered = 0.0f;
    // The pointer points across something that is not the target's own
    // surroundings (it would seem to name that instead).
    bool across = true;
    float distance = 0.0f;
    bool betterThan(const Choice& o) const {
      if (offScreen != o.offScreen) return !offScreen;
      if (covered != o.covered) return covered < o.covered;
      if (across != o.across) return !across;
      return distance < o.distance;
    }
  };
  Choice best;
  bool found = false;
  // One try: the pointer at `along` on the side's edge (x above and below,
  // y beside), moved out past what the balloon would cover.
  const auto attempt = [&](int side, float along) {
    Choice choice;
    choice.side = side;
    Engine::cVector2 start = sidePoint(side, target);
    (side == kAbove || side == kBelow ? start.x : start.y) = along;
    Engine::cVector2 p = start;
    place(side, p);
    for (std::size_t i = 0; i < avoid.size(); ++i) {
      const cRect here = getScreenRect();
      const auto hit = std::find_if(avoid.begin(), avoid.end(),
                                    [&](const cRect& r) { return here.intersects(r); });
      if (hit == avoid.end()) break;
      const Engine::cVector2 next = pastObstacle(side, p, *hit);
      if (next.x == p.x && next.y == p.y) break;
      p = next;
      place(side, p);
    }
    const cRect covers = getScreenRect();
    choice.point = p;
    choice.offScreen = !onScreen(covers);
    for (const cRect& r : avoid) choice.covered += overlapArea(covers, r);
    choice.distance = std::fabs(p.x - start.x) + std::fabs(p.y - start.y);
    // The way from the pointer's tip to the target: what lies on it and is
    // not the target's own surroundings would seem to be what it names.
    const Engine::cVector2 tip = getPointerTip();
    const float k = kPointerHalfWidth;
    cRect way;
    switch (side) {
      case kAbove:
        way = edges(tip.x - k, tip.y, tip.x + k, target.top);
        break;
      case kBelow:
        way = edges(tip.x - k, target.bottom, tip.x + k, tip.y);
        break;
      case kLeftOf:
        way = edges(tip.x, tip.y - k, target.left, tip.y + k);
        break;
      default:
        way = edges(target.right, tip.y - k, tip.x, tip.y + k);
        break;
    }
    choice.across = false;
    for (const cRect& r : avoid)
      if (!r.intersects(target) && way.intersects(r)) choice.across = true;
    return choice;
  };

  for (const int side : sides) {
    const bool vertical = side == kAbove || side == kBelow;
    const float from = vertical ? target.left : target.top;
    const float to = vertical ? target.right : target.bottom;
    const float middle = (from + to) * 0.5f;
    Choice choice = attempt(side, middle);
    // A pointer that would cross something on its way tries the target's
    // edge beside each such thing, nearest to the middle first.
    if (choice.across && to - from > 2.0f * kPointerHalfWidth) {
      std::vector<float> others;
      for (const cRect& r : avoid) {
        if (r.intersects(target)) continue;
        for (const float edge :
             vertical
                 ? std::array<float, 2>{r.left - kPointerHalfWidth, r.right + kPointerHalfWidth}
                 : std::array<float, 2>{r.top - kPointerHalfWidth, r.bottom + kPointerHalfWidth})
          if (edge >= from + kPointerHalfWidth && edge <= to - kPointerHalfWidth)
            others.push_back(edge);
      }
      std::sort(others.begin(), others.end(),
                [&](float a, float b) { return std::fabs(a - middle) < std::fabs(b - middle); });
      for (const float along : others) {
        const Choice other = attempt(side, along);
        if (other.betterThan(choice)) choice = other;
        if (!choice.across) break;
      }
    }
    if (!found || choice.betterThan(best)) {
      best = choice;
      found = true;
    }
  }
  place(best.side, best.point);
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

const cToolTipBack::Variant* cToolTipBack::drawnVariant() const {
  if (m_flags & kUp) return &m_up;
  if (m_flags & kDown) return &m_down;
  if (m_flags & kLeft) return &m_left;
  if (m_flags & kRight) return &m_right;
  return nullptr;
}

cRect cToolTipBack::getScreenRect() const {
  cRect covers;
  const Variant* v = drawnVariant();
  if (!v) return covers;
  // A sprite drawn at p turned by a quarter (+1 clockwise, -1 the other
  // way, 0 not turned) about its hotspot.
  const auto add = [&covers](const gfxSprite* sprite, float x, float y, int quarter) {
    if (!sprite) return;
    const float hx = float(sprite->getHotspot()->x);
    const float hy = float(sprite->getHotspot()->y);
    const float w = float(sprite->getDisplayedWidth());
    const float h = float(sprite->getDisplayedHeight());
    for (const float dx : {-hx, w - hx})
      for (const float dy : {-hy, h - hy}) {
        if (quarter == 0)
          covers.extend(x + dx, y + dy);
        else
          covers.extend(x - float(quarter) * dy, y + float(quarter) * dx);
      }
  };
  const float x = m_position.x;
  const float y = m_position.y;
  const float arrowX = getArrowX();
  const float step = float(stepOf(*v));
  const auto addBody = [&](float body) {
    add(v->left.get(), body, y, 0);
    add(v->right.get(), body + m_bodyWidth, y, 0);
    if (m_tileCount > 0) {
      add(v->middle.get(), body, y, 0);
      add(v->middle.get(), body + step * float(m_tileCount - 1), y, 0);
    }
  };
  if (v == &m_up || v == &m_down) {
    addBody(x);
    add(v->arrow.get(), x + arrowX, y, 0);
    return covers;
  }
  const bool right = v == &m_right;
  const float body = right ? x - m_bodyWidth : x;
  const float textY = v->text ? v->text->getPosition()->y : 0.0f;
  addBody(body);
  add(v->arrow.get(), body + arrowX, y + textY, right ? -1 : 1);
  return covers;
}
