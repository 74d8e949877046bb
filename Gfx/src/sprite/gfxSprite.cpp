/*
 * Loads a textured rectangle from XML and draws it as one quad. The texture handle keeps the
 * texture alive while the quad carries a plain pointer to it, so the two are changed together. In
 * the texture rectangle, right and bottom hold width and height; multiplied by the scale they give
 * the displayed size, which drawing and hit tests share. Drawing goes from draw through drawAt to
 * drawTransformed, which places the corners around the hotspot and hands the quad to the renderer.
 */
#include "Gfx/sprite/gfxSprite.h"

#include <cmath>
#include <string>

#include "Engine/DXColor.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cTexture.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/iResourceManager.h"
#include "Engine/iXML.h"
#include "Gfx/render/gfxRenderer.h"

namespace {

// Half a texel less a little, so that linear filtering never reaches the
// neighbouring picture of a sheet.
constexpr float kTexelInset = 0.49f;

// Truncates towards zero; values beyond the int range (or not numbers), which
// only broken data gives, become 0.
int truncToInt(float v) {
  // NaN fails both comparisons, so the negated test catches it too; casting such a value to int
  // would be undefined.
  if (!(v > -2147483520.0f && v < 2147483520.0f)) return 0;
  return static_cast<int>(v);
}

}  // namespace

// A named child that is not found is no error: the sprite is then read from node itself.
gfxSprite::gfxSprite(Engine::iXML* node, const char* childName) {
  if (!node) return;
  if (childName) {
    Engine::iXML* child = nullptr;
    if (node->getChild(childName, child) && child) node = child;
  }
  load(node);
}

gfxSprite::gfxSprite(const gfxSprite& other) : gfxObject() { assignSprite(other); }

gfxSprite& gfxSprite::operator=(const gfxSprite& other) {
  assignSprite(other);
  return *this;
}

gfxSprite::~gfxSprite() = default;

// The handle and the quad are copied together, so the quad's plain pointer matches a texture that
// this sprite's own handle holds.
void gfxSprite::assignSprite(const gfxSprite& other) {
  if (&other == this) return;
  m_texture = other.m_texture;
  m_quad = other.m_quad;
  m_textureRect = other.m_textureRect;
  m_position = other.m_position;
  m_hotspot = other.m_hotspot;
  m_scale = other.m_scale;
}

void gfxSprite::releaseTexture() {
  if (!m_texture) return;
  // The quad no longer shows it, whether or not it still exists.
  if (m_quad.texture == m_texture.get()) m_quad.texture = nullptr;
  m_texture.reset();
}

void gfxSprite::setColor(const std::uint32_t& color) {
  for (gfxVertex& v : m_quad.vertex) v.color = color;
  // The top byte of the colour is its alpha: 0x80 gives 128 / 255, about 0.502.
  m_alpha = static_cast<float>(color >> 24) / 255.0f;
}

void gfxSprite::setAlpha(float alpha) {
  m_alpha = alpha;
  // The fraction is cut off, not rounded: 0.5 gives 127.5 and is stored as 127, while m_alpha
  // keeps the exact 0.5.
  const std::uint32_t a = static_cast<std::uint32_t>(truncToInt(alpha * 255.0f)) & 0xFFu;
  for (gfxVertex& v : m_quad.vertex) v.color = (v.color & 0x00FFFFFFu) | (a << 24);
}

void gfxSprite::setFlip(bool flipV, bool flipH) {
  if (flipV == m_flipV && flipH == m_flipH) return;
  m_flipV = flipV;
  m_flipH = flipH;
  // The flips exist only as swapped texture coordinates, so these must be worked out again once
  // the new flags are stored.
  setTextureRect(m_textureRect);
}

void gfxSprite::reload() {
  if (m_texture) m_texture->load();
}

// The caller owns the returned sprite.
gfxSprite* gfxSprite::clone() const { return new gfxSprite(*this); }

void gfxSprite::drawAt(Engine::cVector2 pos) { drawTransformed(pos, 0.0f, 1.0f, 0.0f); }

void gfxSprite::draw() { drawAt(m_position); }

int gfxSprite::getDisplayedWidth() const {
  // The width is cut to a whole number before and after scaling: a width of 33 at scale 0.5 gives
  // 16.
  return truncToInt(static_cast<float>(truncToInt(m_textureRect.right)) * m_scale.x);
}

int gfxSprite::getDisplayedHeight() const {
  return truncToInt(static_cast<float>(truncToInt(m_textureRect.bottom)) * m_scale.y);
}

// True only when a texture object is set but has nothing to draw with. A sprite with no texture
// object at all is not missing one, and drawTransformed still sends its quad.
bool gfxSprite::isTextureMissing() const { return m_quad.texture && !m_quad.texture->getTexture(); }

void gfxSprite::drawTransformed(Engine::cVector2 pos, float angle, float scaleX, float scaleY) {
  const int wd = getDisplayedWidth();
  const int hd = getDisplayedHeight();
  if (wd == 0 || hd == 0) return;
  // Reported when loaded; an empty texture would draw a blank box.
  if (isTextureMissing()) return;
  if (m_anchor != 0) applyAnchorXY(&pos.x, &pos.y);
  // A scaleY of 0 means the same scale on both axes, which is what drawAt relies on.
  if (scaleY == 0.0f) scaleY = scaleX;
  const float hx = static_cast<float>(m_hotspot.x);
  const float hy = static_cast<float>(m_hotspot.y);
  // Offsets are measured from the hotspot, so it lands exactly on pos and is the centre of scaling
  // and turning. A width of 100 with the hotspot at 50 and scaleX 2 runs from -100 to 100.
  const float left = -hx * scaleX;
  const float right = (static_cast<float>(wd) - hx) * scaleX;
  const float top = -hy * scaleY;
  const float bottom = (static_cast<float>(hd) - hy) * scaleY;
  // Corner order is top left, top right, bottom left, bottom right; setTextureRect and
  // showWholeTexture fill the texture coordinates in the same order.
  const float ox[4] = {left, right, left, right};
  const float oy[4] = {top, top, bottom, bottom};
  if (angle == 0.0f) {
    for (int i = 0; i < 4; ++i) {
      m_quad.vertex[i].x = pos.x + ox[i];
      m_quad.vertex[i].y = pos.y + oy[i];
    }
  } else {
    // The angle is in radians: a quarter turn takes the offset (10, 0) to (0, 10).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int i = 0; i < 4; ++i) {
      m_quad.vertex[i].x = pos.x + ox[i] * c - oy[i] * s;
      m_quad.vertex[i].y = pos.y + ox[i] * s + oy[i] * c;
    }
  }
  for (gfxVertex& v : m_quad.vertex) v.z = 0.0f;
  if (gfxRenderer* renderer = gfxRenderer::getInstance()) renderer->addQuad(m_quad);
}

void gfxSprite::setTextureRect(const cRect& rect) {
  // Stored even without a texture, because the displayed size and the hit tests depend on it.
  m_textureRect = rect;
  if (!m_texture) return;
  const float wt = static_cast<float>(m_texture->getTextureWidth());
  const float ht = static_cast<float>(m_texture->getTextureHeight());
  // An empty texture has no size to map into.
  if (wt <= 0.0f || ht <= 0.0f) return;
  // For left 64 and width 32 in a texture 256 wide, u runs from 64.49 / 256 to 95.51 / 256.
  float uL = (rect.left + kTexelInset) / wt;
  float uR = (rect.left + rect.right - kTexelInset) / wt;
  float vT = (rect.top + kTexelInset) / ht;
  float vB = (rect.top + rect.bottom - kTexelInset) / ht;
  if (m_flipH) std::swap(uL, uR);
  if (m_flipV) std::swap(vT, vB);
  m_quad.vertex[0].u = uL;
  m_quad.vertex[0].v = vT;
  m_quad.vertex[1].u = uR;
  m_quad.vertex[1].v = vT;
  m_quad.vertex[2].u = uL;
  m_quad.vertex[2].v = vB;
  m_quad.vertex[3].u = uR;
  m_quad.vertex[3].v = vB;
}

// Here right and bottom are edges, not width and height as in the texture rectangle. The box is
// built from the unscaled rectangle, and the anchor is not applied.
void gfxSprite::getBounds(const Engine::cVector2& pos, cRect* out) const {
  const float hx = static_cast<float>(m_hotspot.x);
  const float hy = static_cast<float>(m_hotspot.y);
  out->left = pos.x - hx;
  out->top = pos.y - hy;
  out->right = pos.x + m_textureRect.right - hx;
  out->bottom = pos.y + m_textureRect.bottom - hy;
  out->isEmpty = false;
}

bool gfxSprite::containsPoint(const Engine::cVector2& point, const Engine::cVector2& offset) {
  Engine::cVector2 p = m_position;
  if (m_anchor != 0) applyAnchor(p);
  const int left = truncToInt(p.x - static_cast<float>(m_hotspot.x) + offset.x);
  const int top = truncToInt(p.y - static_cast<float>(m_hotspot.y) + offset.y);
  const float l = static_cast<float>(left);
  const float t = static_cast<float>(top);
  // The left and top edges belong to the box, the right and bottom ones do not: left 10 with width
  // 20 covers 10 up to just below 30, so adjoining sprites do not both claim a point.
  return point.x >= l && point.x < l + static_cast<float>(getDisplayedWidth()) && point.y >= t &&
         point.y < t + static_cast<float>(getDisplayedHeight());
}

bool gfxSprite::containsPointScaled(const Engine::cVector2& point, float scaleX, float scaleY) {
  if (scaleY == 0.0f) scaleY = scaleX;
  Engine::cVector2 p = m_position;
  if (m_anchor != 0) applyAnchor(p);
  const float l = static_cast<float>(truncToInt(p.x - static_cast<float>(m_hotspot.x)));
  const float t = static_cast<float>(truncToInt(p.y - static_cast<float>(m_hotspot.y)));
  // Only the size is scaled; the top left corner stays where the unscaled hotspot puts it.
  const int w = truncToInt(static_cast<float>(getDisplayedWidth()) * scaleX);
  const int h = truncToInt(static_cast<float>(getDisplayedHeight()) * scaleY);
  return point.x >= l && point.x < l + static_cast<float>(w) && point.y >= t &&
         point.y < t + static_cast<float>(h);
}

void gfxSprite::setBlendMode(int src, int dst) {
  m_quad.srcBlend = static_cast<std::uint32_t>(src);
  m_quad.dstBlend = static_cast<std::uint32_t>(dst);
}

void gfxSprite::setTexture(Engine::cTexture* texture) {
  if (!texture) {
    releaseTexture();
    return;
  }
  // The handle takes over the caller's reference. The rectangle and scale are left as they were.
  m_texture.adopt(texture);
  showWholeTexture();
}

// Maps the full texture onto the quad but leaves m_textureRect alone; a caller that wants another
// size or part must call setTextureRect afterwards.
void gfxSprite::showWholeTexture() {
  if (!m_texture) return;
  m_quad.texture = m_texture.get();
  if (gfxRenderer* renderer = gfxRenderer::getInstance())
    renderer->setTexture(m_texture->getTexture(), 0);
  const float u[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  const float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    m_quad.vertex[i].u = u[i];
    m_quad.vertex[i].v = v[i];
  }
}

bool gfxSprite::hasTexture() const { return m_texture && m_texture->getTexture(); }

void gfxSprite::setSize(float width, float height) {
  const int w = truncToInt(m_textureRect.right);
  const int h = truncToInt(m_textureRect.bottom);
  // The old displayed size must be read before the scale changes, since the hotspot moves in
  // proportion to it. A width of 50 shown at 100 turns a hotspot of 25 into 50. Zero sizes are
  // passed over to avoid dividing by them.
  const int wd0 = getDisplayedWidth();
  const int hd0 = getDisplayedHeight();
  if (w != 0) m_scale.x = width / static_cast<float>(w);
  if (h != 0) m_scale.y = height / static_cast<float>(h);
  if (wd0 != 0)
    m_hotspot.x = truncToInt(width / static_cast<float>(wd0) * static_cast<float>(m_hotspot.x));
  if (hd0 != 0)
    m_hotspot.y = truncToInt(height / static_cast<float>(hd0) * static_cast<float>(m_hotspot.y));
}

void gfxSprite::load(Engine::iXML* node) {
  if (!node) return;
  Engine::parseVector2W(m_position, node->getAttribute("position"));
  Engine::parsePointW(m_hotspot, node->getAttribute("hotspot"));
  unsigned anchor = static_cast<unsigned>(m_anchor);
  Engine::parseUIntW(anchor, node->getAttribute("anchor"));
  m_anchor = static_cast<std::int32_t>(anchor);

  m_alpha = 1.0f;
  Engine::parseFloatW(m_alpha, node->getAttribute("alpha"));
  DXColor color(1.0f, 1.0f, 1.0f, m_alpha);
  Engine::parseColorW(color, node->getAttribute("color"));
  // setColor sets m_alpha again from the packed colour, so the alpha that ends up in color is the
  // one that counts.
  setColor(color.toARGB());

  std::string name;
  Engine::parseStringW(name, node->getAttribute("texture"));
  // The original name is kept because substituteRect below looks up the rectangle by it, not by
  // the substitute's name.
  std::string substituted = name;
  if (!name.empty()) getTextureSubstitutions()->substituteTexture(substituted);
  if (!substituted.empty()) {
    Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
    // A second load gives back the reference of the first.
    m_texture.adopt(resources ? resources->getTexture(substituted) : nullptr);
    m_quad.texture = m_texture.get();
    // A texture that cannot be loaded said so once, naming its file, when it
    // loaded; each sprite that shows it adds nothing.
    if (Engine::cTexture* texture = m_texture.get()) {
      if (gfxRenderer* renderer = gfxRenderer::getInstance())
        renderer->setTexture(texture->getTexture(), 0);
    } else {
      Engine::debugPrint("(WW) gfxSprite: no resource manager for texture '%s'",
                         substituted.c_str());
    }
  } else {
    m_quad.texture = nullptr;
  }

  // Texture and flips must be settled before setTextureRect, which needs the texture's size and
  // reads both flags.
  m_flipV = false;
  m_flipH = false;
  Engine::parseBoolW(m_flipV, node->getAttribute("flip_v"));
  Engine::parseBoolW(m_flipH, node->getAttribute("flip_h"));

  cRect rect;
  rect.isEmpty = true;
  Engine::parseRectW(rect, node->getAttribute("rect"));
  // The rectangle's own size is the starting value for sprite_size.
  Engine::cVector2 size(rect.right, rect.bottom);
  Engine::parseVector2W(size, node->getAttribute("sprite_size"));
  // Saved before the substitution can change the rectangle, since the scale below needs the size
  // written in the XML.
  const float xmlW = rect.right;
  const float xmlH = rect.bottom;
  if (!name.empty()) getTextureSubstitutions()->substituteRect(name, rect);
  setTextureRect(rect);

  const int w = truncToInt(m_textureRect.right);
  const int h = truncToInt(m_textureRect.bottom);
  if (size.x == 0.0f || size.y == 0.0f || w == 0 || h == 0) {
    m_scale = Engine::cVector2(1.0f, 1.0f);
  } else {
    // A substitute of another resolution is shown at the size the XML gives.
    m_scale = Engine::cVector2(xmlW / static_cast<float>(w), xmlH / static_cast<float>(h));
    // If the XML gives 64 and the substitute is 128 wide, the scale is 0.5 and the old displayed
    // width 64. A sprite_size of 64 then leaves the hotspot alone, while 128 makes the scale 1 and
    // doubles the hotspot.
    setSize(size.x, size.y);
  }

  bool useFilter = false;
  Engine::parseBoolW(useFilter, node->getAttribute("use_filter"));
  setUseFilter(useFilter);
}
