// The nine-slice: how the source is cut, how often the middle repeats, where
// the pieces land, and layouts that would divide by zero or never end.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/cRect.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/panels/guiTiledImage.h"
#include "Gui/union/guiUnion.h"
#include "Gui/union/guiWidgetTypes.h"
#include "PanelFixture.h"

namespace {

using paneltest::PanelFixture;
using paneltest::Quad;

struct Cut {
  float start[3];
  float size[3];
};

struct GeometryRow {
  const char* element;
  std::int32_t columns, rows;
  Cut x, y;
  Quad bounds;  // of everything drawn
  std::size_t quads;
};

class TiledImageTest : public PanelFixture {};

TEST_F(TiledImageTest, SourceIsCutAndRepeatedToTheExtents) {
  const GeometryRow rows[] = {
      // Only extents: the middle repeats as often as fits (168/32, 68/32).
      {"fit",
       5,
       2,
       {{10, 26, 58}, {16, 32, 16}},
       {{20, 36, 68}, {16, 32, 16}},
       {100, 50, 292, 146},
       28},
      // Count and extents: the far caps make up the exact size.
      {"exact",
       5,
       2,
       {{10, 26, 58}, {16, 32, 24}},
       {{20, 36, 68}, {16, 32, 20}},
       {100, 50, 300, 150},
       28},
      // A tile as wide as the source: no side caps, every piece at the left
      // edge; the zero-wide caps hand no quad to the renderer.
      {"strip", 1, 3, {{10, 10, 10}, {0, 64, 0}}, {{20, 44, 60}, {24, 16, 24}}, {0, 0, 64, 96}, 5},
      // Extents of exactly two corners: only the corners.
      {"corners",
       0,
       0,
       {{10, 26, 58}, {16, 32, 16}},
       {{20, 36, 68}, {16, 32, 16}},
       {0, 0, 32, 32},
       4},
  };
  auto doc = paneltest::loadFixture("tiled.xml");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element);
    guiTiledImage image(7, paneltest::child(*doc, row.element));
    EXPECT_EQ(image.getTilesCount()[0], row.columns);
    EXPECT_EQ(image.getTilesCount()[1], row.rows);
    for (int k = 0; k < guiTiledImage::kPieceCount; ++k) {
      cRect r;
      image.getPiece(k)->getTextureRect(&r);
      const int c = k % 3, rr = k / 3;
      EXPECT_FLOAT_EQ(r.left, row.x.start[c]) << "piece " << k;
      EXPECT_FLOAT_EQ(r.right, row.x.size[c]) << "piece " << k;
      EXPECT_FLOAT_EQ(r.top, row.y.start[rr]) << "piece " << k;
      EXPECT_FLOAT_EQ(r.bottom, row.y.size[rr]) << "piece " << k;
    }

    m_device->clearCalls();
    image.draw();
    const auto quads = drawnQuads();
    ASSERT_EQ(quads.size(), row.quads);
    Quad box = quads[0];
    for (const Quad& q : quads) {
      box.left = std::min(box.left, q.left);
      box.top = std::min(box.top, q.top);
      box.right = std::max(box.right, q.right);
      box.bottom = std::max(box.bottom, q.bottom);
    }
    EXPECT_FLOAT_EQ(box.left, row.bounds.left);
    EXPECT_FLOAT_EQ(box.top, row.bounds.top);
    EXPECT_FLOAT_EQ(box.right, row.bounds.right);
    EXPECT_FLOAT_EQ(box.bottom, row.bounds.bottom);
  }
  EXPECT_EQ(m_log.find("(WW)"), std::string::npos) << m_log;
}

TEST_F(TiledImageTest, PiecesAreDrawnInOrderAndMoveWithTheOrigin) {
  auto doc = paneltest::loadFixture("tiled.xml");
  guiTiledImage image(7, paneltest::child(*doc, "exact"));
  image.setOrigin(Engine::cVector2(1000.0f, 2000.0f));
  image.setAnchorRelativeParent(true);
  image.draw();
  const auto q = drawnQuads();
  ASSERT_EQ(q.size(), 28u);
  const float x0 = 1100, y0 = 2050;
  // Corners of the left column, the top and bottom edges, the right column.
  EXPECT_FLOAT_EQ(q[0].left, x0);
  EXPECT_FLOAT_EQ(q[0].top, y0);
  EXPECT_FLOAT_EQ(q[1].top, y0 + 16 + 2 * 32);  // piece 6 below the two middle rows
  EXPECT_FLOAT_EQ(q[2].left, x0 + 16);          // first top edge
  EXPECT_FLOAT_EQ(q[10].left, x0 + 16 + 4 * 32);
  EXPECT_FLOAT_EQ(q[12].left, x0 + 16 + 5 * 32);  // top-right corner, 24 wide
  EXPECT_FLOAT_EQ(q[12].right - q[12].left, 24);
  EXPECT_FLOAT_EQ(q[13].bottom - q[13].top, 20);  // bottom-right corner, 20 high
  // Centre last, rows outer: the second centre piece is beside the first.
  EXPECT_FLOAT_EQ(q[18].left, x0 + 16);
  EXPECT_FLOAT_EQ(q[18].top, y0 + 16);
  EXPECT_FLOAT_EQ(q[19].left, x0 + 48);
  EXPECT_FLOAT_EQ(q[23].top, y0 + 48);
}

TEST_F(TiledImageTest, ScreenAnchorAppliesOnlyWhenNotRelativeToTheParent) {
  auto doc = paneltest::loadFixture("tiled.xml");
  guiTiledImage image(7, paneltest::child(*doc, "anchored"));
  EXPECT_EQ(image.getAnchor(), 2);
  EXPECT_FLOAT_EQ(image.m_depth, 3.0f);
  EXPECT_EQ(*image.getPiece(0)->getAnchor(), 0);  // pieces are placed by their corner

  image.setAnchorRelativeParent(false);
  image.draw();
  auto q = drawnQuads();
  ASSERT_FALSE(q.empty());
  // Bottom-right anchor: (100, 100) counts inward from (960, 640).
  EXPECT_FLOAT_EQ(q[0].left, 860.0f);
  EXPECT_FLOAT_EQ(q[0].top, 540.0f);

  m_device->clearCalls();
  image.setAnchorRelativeParent(true);
  EXPECT_TRUE(*image.getPiece(8)->getAnchorRelativeParent());
  image.draw();
  q = drawnQuads();
  ASSERT_FALSE(q.empty());
  EXPECT_FLOAT_EQ(q[0].left, 100.0f);
  EXPECT_FLOAT_EQ(q[0].top, 100.0f);
}

TEST_F(TiledImageTest, DegenerateLayoutsAreLoggedAndDrawnWithoutRepetition) {
  struct Row {
    const char* element;
    std::int32_t columns, rows;
    const char* logged;
  };
  const Row rows[] = {
      {"zero_tile", 0, 0, "tile_size 0"},
      {"negative", 0, 0, "negative tiles_count"},
      {"too_small", 0, 0, "extents smaller than the corners"},
      {"huge", guiTiledImage::kMaxTilesPerAxis, 1, "limited to"},
      {"huge_extents", guiTiledImage::kMaxTilesPerAxis, 7, "limited to"},
  };
  auto doc = paneltest::loadFixture("tiled.xml");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element);
    m_log.clear();
    guiTiledImage image(7, paneltest::child(*doc, row.element));
    EXPECT_EQ(image.getTilesCount()[0], row.columns);
    EXPECT_EQ(image.getTilesCount()[1], row.rows);
    EXPECT_NE(m_log.find("(WW) guiTiledImage"), std::string::npos) << m_log;
    EXPECT_NE(m_log.find(row.logged), std::string::npos) << m_log;
    m_device->clearCalls();
    image.draw();
    const std::size_t c = row.columns, r = row.rows;
    EXPECT_EQ(drawnQuads().size(), 4 + 2 * c + 2 * r + c * r);
  }
}

// A composite that knows the type, as the built-in table will.
class TiledUnion : public guiUnion {
 public:
  explicit TiledUnion(std::int32_t id) : guiUnion(id) {}
  guiObject* createObject(Engine::iXML* node, const std::string& typeName) override {
    if (node && typeName == kWidgetTiledImage) return new guiTiledImage(getNextChildId(), node);
    return guiUnion::createObject(node, typeName);
  }
};

TEST_F(TiledImageTest, InsideAUnionTheAnchorCountsAgainstTheUnion) {
  auto doc = paneltest::loadFixture("tiled_union.xml");
  TiledUnion u(1);
  u.load(doc.get());
  auto* image = dynamic_cast<guiTiledImage*>(u.getChild("frame"));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->isAnchorRelativeParent());
  EXPECT_EQ(image->getAnchor(), 0);  // resolved once by the union
  u.draw();
  const auto q = drawnQuads();
  ASSERT_EQ(q.size(), 9u);
  // Bottom-right of the 300 x 200 union, 10 and 20 inward, at (100, 200).
  EXPECT_FLOAT_EQ(q[0].left, 100.0f + 300.0f - 10.0f);
  EXPECT_FLOAT_EQ(q[0].top, 200.0f + 200.0f - 20.0f);
}

}  // namespace
