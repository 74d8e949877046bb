// cToolTipBack: the hint balloon. A body of one middle piece tiled to the
// wanted width between two end caps, an arrow and a text, in four variants
// (up, down, left, right: "background_up", "background_dn", "background_el",
// "background_ri") chosen by where the target point lies on the screen.
// placeAt puts the arrow on the point from above or below, placeBeside at
// its side, placeAround beside a rectangle and clear of others; until one of
// them has run the balloon draws nothing. The balloon owns every sprite and
// text of its variants. It takes no pointer input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class gfxFont;
class gfxSprite;

namespace Engine {
class iXML;
}

class cToolTipBack : public guiObject {
 public:
  // Variant bits of m_flags.
  static constexpr std::uint32_t kUp = 1;
  static constexpr std::uint32_t kDown = 2;
  static constexpr std::uint32_t kLeft = 4;
  static constexpr std::uint32_t kRight = 8;

  // One drawing variant; a part the layout does not describe stays null.
  struct Variant {
    float arrowDelta = 0.0f;
    std::unique_ptr<gfxSprite> left, middle, right, arrow;
    std::unique_ptr<gfxFont> text;
  };

  // Reads "deep" and the variants from parent's child childName; without it
  // the balloon has no drawables.
  cToolTipBack(std::int32_t id, Engine::iXML* parent, const char* childName);
  // Reads "deep" and the variants from node itself (null: none).
  cToolTipBack(std::int32_t id, Engine::iXML* node);
  ~cToolTipBack() override;

  void draw() override;
  const Engine::cVector2& getPosition() override { return m_position; }
  // The balloon is placed only by placeAt and placeBeside.
  void setPosition(const Engine::cVector2&) override {}
  void refreshResources() override;

  // Above (point in the top half) or below the point, the arrow's tip on the
  // point's x; the body extends right of it in the left half of the screen,
  // left of it in the right half. A balloon that would stick out past a
  // screen edge (end caps included) is pushed back onto the screen and its
  // arrow moves along the body to stay on the point, as far as the body
  // reaches.
  void placeAt(const Engine::cVector2& point, float width);
  // Beside the point: the left variant in the left half, else the right one.
  void placeBeside(const Engine::cVector2& point, float width);
  // Beside the target rectangle, never over it nor over a keepClear one:
  // above, below, left or right of it, its pointer towards the target's
  // middle. Each side starts a few pixels off the target and moves away past
  // whatever it would cover; the side kept is the first (the vertical ones
  // first, the one towards the screen's middle first) of those that lie on
  // the screen, cover nothing and point across nothing but the target's own
  // surroundings, the nearest such. When none does: on the screen if it can,
  // covering least. A target of no size is a point.
  void placeAround(const cRect& target, const std::vector<cRect>& keepClear, float width);
  // What the balloon covers on the screen as placed (pointer, caps and
  // body); no area before the first placement.
  cRect getScreenRect() const;
  // Gives the current variant's text object the text (translated when that
  // object is localized).
  void setText(const std::wstring& text);
  void setTipIndex(std::int32_t index) { m_tipIndex = index; }
  std::int32_t getTipIndex() const { return m_tipIndex; }
  // The body takes whole tiles of the middle piece, at least width; a middle
  // piece that is absent or draws 0 pixels wide gives no tiles.
  void setWidth(float width);

  std::uint32_t getFlags() const { return m_flags; }
  float getBodyWidth() const { return m_bodyWidth; }
  float getArrowDelta() const { return m_arrowDelta; }
  // Where the arrow stands, from the left end of the body.
  float getArrowX() const;
  // The screen point the pointer names: the placed point, moved along the
  // body as far as the body reaches when the balloon was pushed onto the
  // screen.
  Engine::cVector2 getPointerTip() const;
  std::uint32_t getTileCount() const { return m_tileCount; }
  const Variant& getVariant(std::uint32_t bit) const;

 private:
  void load(Engine::iXML* node);
  // placeAt with the variant given: kUp hangs below the point, kDown stands
  // above it.
  void placeVertical(const Engine::cVector2& point, float width, std::uint32_t bit);
  // placeBeside with the variant given: kLeft lies right of the point, kRight
  // left of it.
  void placeSide(const Engine::cVector2& point, float width, std::uint32_t bit);
  // The variant draw uses (first set bit in the order up, down, left, right).
  const Variant* drawnVariant() const;
  // The variant of the first set bit in the order up, down, right, left
  // (null when no bit is set).
  Variant* sizingVariant();
  // The middle piece's drawn width in whole pixels, 0 without one.
  static int stepOf(const Variant& variant);
  void drawTiles(const Variant& variant, float x, float y);

  Variant m_up, m_down, m_left, m_right;
  std::int32_t m_tipIndex = -1;
  float m_bodyWidth = 0.0f;
  float m_arrowDelta = 0.0f;
  // How far placeAt pushed the balloon left of where its arrow would put it
  // (negative: right); the arrow moves by as much along the body.
  float m_arrowShift = 0.0f;
  std::uint32_t m_tileCount = 1;
  std::uint32_t m_flags = 0;
  Engine::cVector2 m_position{0.0f, 0.0f};
};
