// gfxSprite: a textured quad read from a layout element, the picture most
// widgets and game objects are made of.
//
// The sprite shows a rectangle of its texture (x, y, width, height in texture
// pixels, kept in a cRect as left = x, top = y, right = width, bottom =
// height), scaled to a displayed size, with its hotspot (a point of the
// displayed picture, in displayed pixels from its top-left corner) placed on
// the drawing position; the hotspot is also the rotation pivot. Drawing hands
// one quad to gfxRenderer; nothing is allocated per draw.
//
// Ownership: the sprite holds one reference on its texture (a resource
// handle). A texture taken from XML or from the resource manager arrives with
// that reference; copies add one; the destructor, assignment and
// releaseTexture give it back and delete the texture when nobody else holds
// it. setTexture takes over the caller's reference and gives the previous one
// back.
//
// A texture name that cannot be loaded is reported once, when the sprite is
// loaded, and the sprite then draws nothing; a sprite without any texture
// name draws its rectangle in its colour.
#pragma once

#include <cstdint>

#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"
#include "Gfx/draw/gfxObject.h"
#include "Gfx/render/gfxVertex.h"

namespace Engine {
class iXML;
class cTexture;
}  // namespace Engine

class gfxSprite : public gfxObject {
 public:
  // Reads the named child of the node, or the node itself when the child is
  // missing or no name is given; a null node gives an empty sprite.
  explicit gfxSprite(Engine::iXML* node = nullptr, const char* childName = nullptr);
  // Anchor, flip flags and alpha of the copy start at their defaults; the
  // corners keep the source's colour and texture coordinates.
  gfxSprite(const gfxSprite& other);
  gfxSprite& operator=(const gfxSprite& other);
  ~gfxSprite() override;

  // gfxObject
  const Engine::cVector2* getPosition() override { return &m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  const bool* getUseFilter() override { return &m_quad.useFilter; }
  void setUseFilter(const bool& useFilter) override { m_quad.useFilter = useFilter; }
  const std::uint32_t* getColor() override { return &m_quad.vertex[0].color; }
  // All four corners; the alpha becomes the colour's alpha byte / 255.
  void setColor(const std::uint32_t& color) override;
  float getAlpha() override { return m_alpha; }
  // Keeps the corners' red, green and blue.
  void setAlpha(float alpha) override;
  // Rebuilds the texture coordinates when a flag changes.
  void setFlip(bool flipV, bool flipH) override;
  void reload() override;

  // A plain sprite copied from this one (see the copy constructor).
  virtual gfxSprite* clone() const;
  virtual void drawAt(Engine::cVector2 pos);
  // At the sprite's own position.
  virtual void draw();
  // Angle in radians, clockwise on screen, about the hotspot; a scaleY of 0
  // means scaleX. An anchored sprite (anchor other than 0) is placed against
  // the screen and gets the view offset added.
  virtual void drawTransformed(Engine::cVector2 pos, float angle, float scaleX, float scaleY);
  virtual void setHotspot(const Engine::cPoint& hotspot) { m_hotspot = hotspot; }
  virtual const Engine::cPoint* getHotspot() const { return &m_hotspot; }
  virtual void setTextureRect(const cRect& rect);
  virtual void getTextureRect(cRect* out) const { *out = m_textureRect; }
  // The unscaled rectangle with its hotspot at pos, as left, top, right, bottom.
  virtual void getBounds(const Engine::cVector2& pos, cRect* out) const;
  // Half-open box of the displayed size at the anchored position (plus offset);
  // rotation is ignored.
  virtual bool containsPoint(const Engine::cVector2& point, const Engine::cVector2& offset);
  // As containsPoint with the box scaled (the hotspot is not); scaleY 0 means scaleX.
  virtual bool containsPointScaled(const Engine::cVector2& point, float scaleX, float scaleY);
  virtual void setBlendMode(int src, int dst);
  // Takes over the caller's reference to the texture and shows the whole of
  // it; null gives the texture back as releaseTexture does, keeping the
  // coordinates.
  virtual void setTexture(Engine::cTexture* texture);
  virtual void load(Engine::iXML* node);

  // Scales the picture to that displayed size; the hotspot keeps its relative
  // place. An axis whose rectangle side is 0 keeps its scale.
  void setSize(float width, float height);
  // True when the texture is set and has a device texture.
  bool hasTexture() const;
  // Gives the texture reference back (see Ownership above).
  void releaseTexture();

  Engine::cTexture* getTexture() const { return m_texture.get(); }
  // Displayed size over rectangle size, per axis.
  const Engine::cVector2& getScale() const { return m_scale; }
  // Displayed size in whole pixels: trunc(trunc(side) x scale).
  int getDisplayedWidth() const;
  int getDisplayedHeight() const;
  // The quad as last built (corners of the last draw, current colours and uv).
  const gfxQuad& getQuad() const { return m_quad; }

 protected:
  // Copies the sprite part (texture with one more reference, quad, rectangle,
  // position, hotspot, scale); the gfxObject fields stay.
  void assignSprite(const gfxSprite& other);
  // True when the quad names a texture that has no device texture.
  bool isTextureMissing() const;
  // Puts the held texture on the quad with the whole texture's coordinates.
  void showWholeTexture();

  Engine::cResourceHandle<Engine::cTexture> m_texture;
  gfxQuad m_quad;
  cRect m_textureRect;
  Engine::cVector2 m_position{0.0f, 0.0f};
  Engine::cPoint m_hotspot;
  Engine::cVector2 m_scale{1.0f, 1.0f};
};
