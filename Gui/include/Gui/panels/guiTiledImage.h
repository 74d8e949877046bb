// guiTiledImage: a frame or panel of any size drawn from one source image cut
// into a 3 x 3 grid (a nine-slice). Corners are drawn once, edges repeated
// along the sides and the centre repeated over the inside; nothing is
// stretched. The repetitions come from "tiles_count" or follow from the wanted
// outer size "extents". The geometry is fixed when the widget is built.
//
// The nine pieces share the source's texture; the widget owns them. Passive:
// it never takes the pointer.
#pragma once

#include <array>
#include <cstdint>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiObject.h"

class gfxSprite;

namespace Engine {
class iXML;
}

class guiTiledImage : public guiObject {
 public:
  // Piece index = column + 3 x row (0 top-left .. 8 bottom-right).
  static constexpr int kPieceCount = 9;
  // Repetitions per axis are limited to this many; more is logged and cut.
  static constexpr std::int32_t kMaxTilesPerAxis = 1024;

  guiTiledImage(std::int32_t id, Engine::iXML* node);
  ~guiTiledImage() override;

  void draw() override;
  const Engine::cVector2& getPosition() override { return m_position; }
  void setPosition(const Engine::cVector2& position) override { m_position = position; }
  std::int32_t getAnchor() override { return m_anchor; }
  void setAnchor(std::int32_t anchor) override { m_anchor = anchor; }
  // The top-left piece's flag (all nine carry the same).
  bool isAnchorRelativeParent() override;
  void setAnchorRelativeParent(bool relative) override;
  // The pieces share one texture: reloading the first reloads them all.
  void refreshResources() override;

  // Cuts the source into the nine pieces; called once, by the constructor.
  // A zero tile size or a negative repetition count is logged and drawn
  // with no repetitions.
  void load(Engine::iXML* node);

  gfxSprite* getPiece(int index) const { return m_pieces[index]; }
  const std::int32_t* getTilesCount() const { return m_tilesCount; }

 private:
  Engine::cVector2 m_position{0.0f, 0.0f};
  std::array<gfxSprite*, kPieceCount> m_pieces{};
  std::int32_t m_tilesCount[2] = {0, 0};
  std::int32_t m_anchor = 0;
};
