// Cutting: the source rectangle is split into a left (top) cap, the middle
// tile of "tile_size" and a right (bottom) cap of the same size as the first.
// With both "tiles_count" and "extents" the last cap takes whatever size makes
// the whole exactly as large as the extents; with "extents" alone the middle
// is repeated as often as fits.
#include "Gui/panels/guiTiledImage.h"

#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cRect.h"
#include "Engine/iXML.h"
#include "Gfx/draw/Anchors.h"
#include "Gfx/sprite/gfxSprite.h"

namespace {

struct AxisCut {
  float size[3];   // cap, middle tile, far cap
  float start[3];  // texture coordinate of each
};

// One axis of the nine-slice. count is read and may be computed; it leaves
// this function between 0 and the limit.
AxisCut cutAxis(float sourceStart, float sourceSize, int tile, float extent, std::int32_t& count,
                const char* axis) {
  if (count < 0) {
    Engine::debugPrint("(WW) guiTiledImage: negative tiles_count %d on %s; computed from extents",
                       count, axis);
    count = 0;
  }
  AxisCut cut;
  cut.size[0] = (sourceSize - float(tile)) * 0.5f;
  cut.size[1] = float(tile);
  cut.size[2] = (count != 0 && extent != 0.0f) ? extent - cut.size[0] - float(count) * float(tile)
                                               : cut.size[0];
  if (count == 0) {
    if (tile == 0) {
      Engine::debugPrint("(WW) guiTiledImage: tile_size 0 on %s; the middle is not repeated", axis);
    } else {
      const float repeats = std::trunc((extent - cut.size[0] - cut.size[2]) / float(tile));
      if (!(repeats >= 0.0f)) {
        Engine::debugPrint("(WW) guiTiledImage: extents smaller than the corners on %s", axis);
      } else if (repeats > float(guiTiledImage::kMaxTilesPerAxis)) {
        count = guiTiledImage::kMaxTilesPerAxis + 1;  // cut below
      } else {
        count = std::int32_t(repeats);
      }
    }
  }
  if (count > guiTiledImage::kMaxTilesPerAxis) {
    Engine::debugPrint("(WW) guiTiledImage: %d tiles on %s, limited to %d", count, axis,
                       guiTiledImage::kMaxTilesPerAxis);
    count = guiTiledImage::kMaxTilesPerAxis;
  }
  // A tile as large as the source leaves no caps: every piece starts at the
  // source's edge.
  const bool whole = float(tile) == sourceSize;
  cut.start[0] = sourceStart;
  cut.start[1] = whole ? sourceStart : cut.start[0] + cut.size[0];
  cut.start[2] = whole ? sourceStart : cut.start[1] + cut.size[1];
  return cut;
}

}  // namespace

guiTiledImage::guiTiledImage(std::int32_t id, Engine::iXML* node) : guiObject(id) {
  if (node) Engine::parseFloatW(m_depth, node->getAttribute("deep"));
  load(node);
}

guiTiledImage::~guiTiledImage() {
  for (gfxSprite*& piece : m_pieces) {
    delete piece;
    piece = nullptr;
  }
}

void guiTiledImage::load(Engine::iXML* node) {
  for (gfxSprite*& piece : m_pieces) {
    delete piece;
    piece = nullptr;
  }
  auto* source = new gfxSprite(node);
  m_anchor = *source->getAnchor();
  source->setAnchor(0);
  source->setHotspot(Engine::cPoint{0, 0});
  m_pieces[0] = source;
  for (int i = 1; i < kPieceCount; ++i) m_pieces[i] = source->clone();
  if (!node) return;

  cRect r;
  source->getTextureRect(&r);
  Engine::cPoint tile{0, 0};
  Engine::parsePointW(tile, node->getAttribute("tile_size"));
  Engine::cVector2 extents(0.0f, 0.0f);
  Engine::parseVector2W(extents, node->getAttribute("extents"));
  Engine::cPoint count{0, 0};
  Engine::parsePointW(count, node->getAttribute("tiles_count"));
  Engine::parseVector2W(m_position, node->getAttribute("position"));

  m_tilesCount[0] = count.x;
  m_tilesCount[1] = count.y;
  const AxisCut columns = cutAxis(r.left, r.right, tile.x, extents.x, m_tilesCount[0], "x");
  const AxisCut rows = cutAxis(r.top, r.bottom, tile.y, extents.y, m_tilesCount[1], "y");

  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      cRect piece;
      piece.left = columns.start[column];
      piece.top = rows.start[row];
      piece.right = columns.size[column];
      piece.bottom = rows.size[row];
      piece.isEmpty = false;
      m_pieces[column + 3 * row]->setTextureRect(piece);
    }
  }
}

void guiTiledImage::draw() {
  if (!m_pieces[0]) return;
  float x0 = m_position.x + m_origin.x;
  float y0 = m_position.y + m_origin.y;
  if (!isAnchorRelativeParent()) resolveScreenAnchor(&m_anchor, &x0, &y0);

  auto w = [this](int k) { return m_pieces[k]->getDisplayedWidth(); };
  auto h = [this](int k) { return m_pieces[k]->getDisplayedHeight(); };
  const std::int32_t columns = m_tilesCount[0];
  const std::int32_t rows = m_tilesCount[1];
  const int bottom = h(0) + rows * h(3);
  const int right = w(0) + columns * w(1);
  auto at = [](float x, float y) { return Engine::cVector2(x, y); };

  m_pieces[0]->drawAt(at(x0, y0));
  m_pieces[6]->drawAt(at(x0, y0 + float(bottom)));
  for (std::int32_t i = 0; i < columns; ++i) {
    const float x = x0 + float(w(0) + i * w(1));
    m_pieces[1]->drawAt(at(x, y0));
    m_pieces[7]->drawAt(at(x, y0 + float(bottom)));
  }
  const float xRight = x0 + float(w(0) + columns * w(1));
  m_pieces[2]->drawAt(at(xRight, y0));
  m_pieces[8]->drawAt(at(xRight, y0 + float(bottom)));
  for (std::int32_t j = 0; j < rows; ++j) {
    const float y = y0 + float(h(0) + j * h(3));
    m_pieces[3]->drawAt(at(x0, y));
    m_pieces[5]->drawAt(at(x0 + float(right), y));
  }
  for (std::int32_t j = 0; j < rows; ++j) {
    for (std::int32_t i = 0; i < columns; ++i) {
      m_pieces[4]->drawAt(at(x0 + float(w(0) + i * w(4)), y0 + float(h(0) + j * h(4))));
    }
  }
}

bool guiTiledImage::isAnchorRelativeParent() {
  return m_pieces[0] && *m_pieces[0]->getAnchorRelativeParent();
}

void guiTiledImage::setAnchorRelativeParent(bool relative) {
  for (gfxSprite* piece : m_pieces) {
    if (piece) piece->setAnchorRelativeParent(relative);
  }
}

void guiTiledImage::refreshResources() {
  if (m_pieces[0]) m_pieces[0]->reload();
}
