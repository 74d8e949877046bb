// Sprites read from XML layouts, checked by the quad they hand to the
// renderer, on the recording device.
#include <cmath>

#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/tween/Easing.h"
#include "Gfx/tween/TweenPosition.h"
#include "Gfx/tween/Tweener.h"
#include "SpriteFixture.h"

namespace {

using spritetest::SpriteFixture;

// Builds sprites from short XML layouts and checks what they produce: the corners, texture
// coordinates and colours of their quad, their hit tests, and the reference counts of their
// textures. Each test parses a document, constructs a gfxSprite from it and usually draws it
// through drawAlone before reading getQuad. Renderer, resource manager and captured log come from
// the fixture and are started anew for each test. A test that calls getTexture itself holds a
// reference of its own, which is part of the counts it expects and which it must release.
class SpriteTest : public SpriteFixture {
 protected:
  // The default 960 x 640 screen matters: the anchored rows of LayoutsBecomeQuads are worked out
  // from that size.
  void SetUp() override { startSprites(pf::Backend::Headless); }
  // Draws the sprite alone in a fresh batch; the vertices added to it.
  int drawAlone(gfxSprite& sprite) {
    m_renderer->beginFrame();
    sprite.draw();
    // Read while the frame is still open, so the count covers this sprite alone: 4 for one quad, 0
    // when the sprite draws nothing.
    const int added = m_renderer->getVertexCount();
    m_renderer->endFrame();
    return added;
  }
};

// Texture coordinates of a rectangle of the 64 x 64 fixture.
float texel(float pixels) { return pixels / 64.0f; }

// Corners are position minus hotspot, with the hotspot scaled along with the picture: 200 - 16 =
// 184, but at sprite_size 64 the scale is 2 and 200 - 32 = 168. Anchors shift the origin on the
// 960 x 640 screen: anchor 2 gives 960 - 10 = 950 and 640 - 20 = 620, anchor 4 gives 480 - 5 =
// 475. Texture coordinates lie 0.49 texels inside the rectangle, so 0 to 32 becomes 0.49 to 31.51.
// A flip exchanges coordinates and leaves the corners in place.
TEST_F(SpriteTest, LayoutsBecomeQuads) {
  struct Row {
    const char* name;
    const char* attributes;
    float x0, y0, x1, y1;  // top-left and bottom-right corners
    float u0, v0, u1, v1;  // their texture coordinates
    // Packed as AARRGGBB. A layout alpha is rounded to the nearest byte: 0.5 * 255 = 127.5 gives
    // 0x80 and 0.25 * 255 = 63.75 gives 0x40.
    std::uint32_t color;
  } rows[] = {
      {"hotspot on the position", "rect='0,0,32,32' hotspot='16,16' position='200,100'", 184, 84,
       216, 116, texel(0.49f), texel(0.49f), texel(31.51f), texel(31.51f), 0xFFFFFFFFu},
      {"sprite_size scales the hotspot",
       "rect='0,0,32,32' hotspot='16,16' position='200,100' sprite_size='64,64'", 168, 68, 232, 132,
       texel(0.49f), texel(0.49f), texel(31.51f), texel(31.51f), 0xFFFFFFFFu},
      {"second cell", "rect='32,32,32,32'", 0, 0, 32, 32, texel(32.49f), texel(32.49f),
       texel(63.51f), texel(63.51f), 0xFFFFFFFFu},
      {"flip_h", "rect='0,0,32,32' flip_h='1'", 0, 0, 32, 32, texel(31.51f), texel(0.49f),
       texel(0.49f), texel(31.51f), 0xFFFFFFFFu},
      {"flip_v", "rect='0,0,32,32' flip_v='1'", 0, 0, 32, 32, texel(0.49f), texel(31.51f),
       texel(31.51f), texel(0.49f), 0xFFFFFFFFu},
      {"color with alpha", "rect='0,0,32,32' color='80FF0000'", 0, 0, 32, 32, texel(0.49f),
       texel(0.49f), texel(31.51f), texel(31.51f), 0x80FF0000u},
      {"alpha over white", "rect='0,0,32,32' alpha='0.5'", 0, 0, 32, 32, texel(0.49f), texel(0.49f),
       texel(31.51f), texel(31.51f), 0x80FFFFFFu},
      {"RRGGBB keeps the alpha", "rect='0,0,32,32' alpha='0.25' color='00FF00'", 0, 0, 32, 32,
       texel(0.49f), texel(0.49f), texel(31.51f), texel(31.51f), 0x4000FF00u},
      {"anchor 2 counts from the bottom-right", "rect='0,0,32,32' anchor='2' position='10,20'", 950,
       620, 982, 652, texel(0.49f), texel(0.49f), texel(31.51f), texel(31.51f), 0xFFFFFFFFu},
      {"anchor 4 from the centre", "rect='0,0,32,32' anchor='4' position='-5,0'", 475, 320, 507,
       352, texel(0.49f), texel(0.49f), texel(31.51f), texel(31.51f), 0xFFFFFFFFu},
      {"anchor 6 from the right centre", "rect='0,0,32,32' anchor='6' position='10,20'", 950, 340,
       982, 372, texel(0.49f), texel(0.49f), texel(31.51f), texel(31.51f), 0xFFFFFFFFu},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto doc = xml(std::string("<s texture='ui/quad.png' ") + r.attributes + "/>");
    // With a null child name the sprite reads its attributes from the document's root element.
    gfxSprite sprite(doc.get(), nullptr);
    ASSERT_TRUE(sprite.hasTexture());
    ASSERT_EQ(drawAlone(sprite), 4);
    const gfxQuad& q = sprite.getQuad();
    // Vertices run top-left, top-right, bottom-left, bottom-right, so 0 and 3 are opposite
    // corners, while 1 and 2 confirm the order of the other two.
    EXPECT_FLOAT_EQ(q.vertex[0].x, r.x0);
    EXPECT_FLOAT_EQ(q.vertex[0].y, r.y0);
    EXPECT_FLOAT_EQ(q.vertex[3].x, r.x1);
    EXPECT_FLOAT_EQ(q.vertex[3].y, r.y1);
    EXPECT_FLOAT_EQ(q.vertex[1].x, r.x1);
    EXPECT_FLOAT_EQ(q.vertex[2].y, r.y1);
    EXPECT_FLOAT_EQ(q.vertex[0].u, r.u0);
    EXPECT_FLOAT_EQ(q.vertex[0].v, r.v0);
    EXPECT_FLOAT_EQ(q.vertex[3].u, r.u1);
    EXPECT_FLOAT_EQ(q.vertex[3].v, r.v1);
    for (const gfxVertex& v : q.vertex) EXPECT_EQ(v.color, r.color);
    EXPECT_EQ(q.texture, sprite.getTexture());
  }
}

TEST_F(SpriteTest, SubstitutedTextureKeepsTheLayoutSize) {
  // "ui/sub.png" stands for the 32 x 32 cell of "ui/quad.png": a picture of
  // twice the resolution shown in the 16 x 16 box the layout asks for.
  auto doc = xml("<s texture='ui/sub.png' rect='0,0,16,16' hotspot='8,8' position='100,100'/>");
  gfxSprite sprite(doc.get(), nullptr);
  ASSERT_TRUE(sprite.hasTexture());
  // The sprite holds the real file's texture, not one under the name the layout asked for.
  EXPECT_EQ(sprite.getTexture()->getName(), "ui/quad.png");
  // 16 layout pixels over 32 texture pixels. The hotspot stays in layout units: 100 - 8 = 92 on
  // the left, and 92 + 16 = 108 on the right.
  EXPECT_FLOAT_EQ(sprite.getScale().x, 0.5f);
  ASSERT_EQ(drawAlone(sprite), 4);
  const gfxQuad& q = sprite.getQuad();
  EXPECT_FLOAT_EQ(q.vertex[0].x, 92.0f);
  EXPECT_FLOAT_EQ(q.vertex[3].x, 108.0f);
  EXPECT_FLOAT_EQ(q.vertex[3].u, texel(31.51f));
}

TEST_F(SpriteTest, WithoutARendererSpritesLoadAndDrawNothing) {
  // Before the application makes its renderer and after it deletes it.
  gfxRenderer::destroyInstance();
  auto doc = xml("<s texture='ui/quad.png' rect='0,0,32,32' position='10,10'/>");
  gfxSprite sprite(doc.get(), nullptr);
  EXPECT_TRUE(sprite.hasTexture());
  // Must return quietly although there is no renderer to take the quad.
  sprite.draw();
  EXPECT_FLOAT_EQ(sprite.getQuad().vertex[0].x, 10.0f) << "the quad is still laid out";
}

TEST_F(SpriteTest, ChildNameSelectsTheChildOrFallsBackToTheNode) {
  auto doc =
      xml("<w texture='ui/quad.png' rect='0,0,10,10'>"
          "<icon texture='ui/quad.png' rect='0,0,20,20'/></w>");
  gfxSprite child(doc.get(), "icon");
  gfxSprite fallback(doc.get(), "missing");
  // The widths tell the elements apart: 20 comes from the icon child, 10 from the enclosing node.
  EXPECT_EQ(child.getDisplayedWidth(), 20);
  EXPECT_EQ(fallback.getDisplayedWidth(), 10);
}

TEST_F(SpriteTest, QuarterTurnIsClockwiseAboutTheHotspot) {
  auto doc = xml("<s texture='ui/quad.png' rect='0,0,32,32' hotspot='16,16'/>");
  gfxSprite sprite(doc.get(), nullptr);
  m_renderer->beginFrame();
  // The hotspot is placed at (100, 100) and the angle is in radians. With y pointing down, the
  // top-left offset (-16, -16) turns into (16, -16), which is the point (116, 84).
  sprite.drawTransformed(Engine::cVector2(100, 100), 3.14159265f / 2, 1.0f, 0.0f);
  m_renderer->endFrame();
  const gfxQuad& q = sprite.getQuad();
  // The top-left corner lands where the top-right one was.
  EXPECT_NEAR(q.vertex[0].x, 116.0f, 1e-4);
  // Compared with a tolerance because the sine and cosine of a rounded quarter turn are not
  // exactly 1 and 0.
  EXPECT_NEAR(q.vertex[0].y, 84.0f, 1e-4);
  EXPECT_NEAR(q.vertex[3].x, 84.0f, 1e-4);
  EXPECT_NEAR(q.vertex[3].y, 116.0f, 1e-4);
}

// The box is 150 to 250 by 75 to 125; its left and top edges belong to it, its right and bottom
// edges do not. Scaling by 2 stretches it from the top-left corner, not about the hotspot: it
// becomes 150 to 350 by 75 to 175, so x = 149.9 misses in both cases.
TEST_F(SpriteTest, HitTestsAreHalfOpen) {
  auto doc = xml("<s texture='ui/quad.png' rect='0,0,100,50' hotspot='50,25' position='200,100'/>");
  gfxSprite sprite(doc.get(), nullptr);
  const Engine::cVector2 none(0, 0);
  struct Row {
    float x, y;
    bool inside, insideScaled2;
  } rows[] = {{150, 75, true, true},   {249.9f, 124.9f, true, true}, {250, 100, false, true},
              {200, 125, false, true}, {149.9f, 100, false, false},  {349.9f, 174.9f, false, true},
              {350, 100, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
    EXPECT_EQ(sprite.containsPoint(Engine::cVector2(r.x, r.y), none), r.inside);
    EXPECT_EQ(sprite.containsPointScaled(Engine::cVector2(r.x, r.y), 2.0f, 0.0f), r.insideScaled2);
  }
  // The second argument shifts the box: moved by 20 it spans 170 to 270 and now takes in x = 260.
  EXPECT_TRUE(sprite.containsPoint(Engine::cVector2(260, 100), Engine::cVector2(20, 0)));
  cRect bounds;
  // The position passed here replaces the sprite's own instead of adding to it; the hotspot is
  // still subtracted, giving (150, 75).
  sprite.getBounds(Engine::cVector2(200, 100), &bounds);
  EXPECT_EQ(bounds, cRect(150, 75, 100, 50));
}

TEST_F(SpriteTest, MissingTextureIsReportedOnceAndDrawsNothing) {
  // One line for the missing file, however many sprites show it.
  auto doc = xml("<s texture='ui/none.png' rect='0,0,32,32'/>");
  gfxSprite sprite(doc.get(), nullptr);
  gfxSprite again(doc.get(), nullptr);
  EXPECT_FALSE(sprite.hasTexture());
  EXPECT_EQ(drawAlone(sprite), 0);
  EXPECT_EQ(drawAlone(again), 0);
  // Two loads and two draws have happened by now, and the name still occurs once in the log.
  EXPECT_EQ(logCount("ui/none.png"), 1);

  // Without a texture name the rectangle is drawn in its colour.
  auto plain = xml("<s rect='0,0,32,32' color='FF102030'/>");
  gfxSprite box(plain.get(), nullptr);
  EXPECT_EQ(drawAlone(box), 4);
  EXPECT_EQ(box.getQuad().texture, nullptr);

  // No rectangle: nothing drawn, nothing hit, scale 1.
  auto empty = xml("<s texture='ui/quad.png'/>");
  gfxSprite none(empty.get(), nullptr);
  // The texture alone is not enough: without a rectangle the quad has no size.
  EXPECT_EQ(drawAlone(none), 0);
  EXPECT_FALSE(none.containsPoint(Engine::cVector2(0, 0), Engine::cVector2(0, 0)));
  EXPECT_FLOAT_EQ(none.getScale().x, 1.0f);
}

TEST_F(SpriteTest, SpritesHoldOneReferenceEachAndTheLastDeletesTheTexture) {
  Engine::cTexture* texture = m_resources->getTexture("ui/quad.png");  // the test's own
  ASSERT_EQ(texture->getRefCount(), 1);
  auto doc = xml("<s texture='ui/quad.png' rect='0,0,32,32' anchor='4' alpha='0.5'/>");
  {
    gfxSprite a(doc.get(), nullptr);
    EXPECT_EQ(texture->getRefCount(), 2);
    // The clone belongs to the caller and takes its own reference to the texture.
    std::unique_ptr<gfxSprite> b(a.clone());
    EXPECT_EQ(texture->getRefCount(), 3);
    // A clone starts unanchored and opaque but keeps the half-transparent corners.
    EXPECT_EQ(*b->getAnchor(), 0);
    EXPECT_FLOAT_EQ(b->getAlpha(), 1.0f);
    EXPECT_EQ(*b->getColor(), 0x80FFFFFFu);
    gfxSprite c;
    c = a;
    // Self-assignment must leave the count alone: the four are the test, a, b and c.
    c = c;
    EXPECT_EQ(texture->getRefCount(), 4);
    c.releaseTexture();
    // A second release does nothing, so the count drops by one only, from 4 to 3.
    c.releaseTexture();
    EXPECT_EQ(texture->getRefCount(), 3);
    EXPECT_FALSE(c.hasTexture());
  }
  EXPECT_EQ(texture->getRefCount(), 1);
  // Loading a second element gives back the reference of the first.
  {
    gfxSprite a(doc.get(), nullptr);
    a.load(doc.get());
    EXPECT_EQ(texture->getRefCount(), 2);
  }
  // The last holder deletes it: the manager then makes a new one.
  gfxSprite last(doc.get(), nullptr);
  // Gives up the test's own reference, leaving the sprite as sole holder. The pointer may be used
  // only until the sprite lets go too.
  texture->release();
  ASSERT_EQ(texture->getRefCount(), 1);
  last.releaseTexture();
  std::set<std::string> names;
  // The manager's names are checked because the texture itself can no longer be touched.
  m_resources->getResourceNames(names);
  EXPECT_EQ(names.count("ui/quad.png"), 0u);
}

// setTexture takes over the caller's reference and gives the sprite's
// previous one back; a lost reference would keep that texture for ever.
TEST_F(SpriteTest, SetTextureGivesThePreviousTextureBack) {
  Engine::cTexture* quad = m_resources->getTexture("ui/quad.png");  // the test's own
  Engine::cTexture* strip = m_resources->getTexture("ui/strip.png");
  auto doc = xml("<s texture='ui/quad.png' rect='0,0,32,32'/>");
  {
    gfxSprite sprite(doc.get(), nullptr);
    EXPECT_EQ(quad->getRefCount(), 2);
    // The reference from getTexture passes to the sprite, so strip stands at 2: the test's and the
    // sprite's.
    sprite.setTexture(m_resources->getTexture("ui/strip.png"));
    EXPECT_EQ(quad->getRefCount(), 1);
    EXPECT_EQ(strip->getRefCount(), 2);
    EXPECT_EQ(sprite.getQuad().texture, strip);
    // Null is accepted: it returns the held reference and clears the quad's texture as well.
    sprite.setTexture(nullptr);
    EXPECT_EQ(strip->getRefCount(), 1);
    EXPECT_EQ(sprite.getQuad().texture, nullptr);
  }
  quad->release();
  strip->release();
}

TEST_F(SpriteTest, ColourAlphaAndFlipOperations) {
  auto doc = xml("<s texture='ui/quad.png' rect='0,0,32,32'/>");
  gfxSprite sprite(doc.get(), nullptr);
  sprite.setAlpha(0.5f);
  // setAlpha cuts off the fraction, 127.5 to 0x7F, whereas the alpha attribute of a layout rounds
  // up to 0x80.
  EXPECT_EQ(*sprite.getColor(), 0x7FFFFFFFu);
  sprite.setColor(0x80112233u);
  // setColor brings its own alpha, replacing the 0.5 set before.
  EXPECT_FLOAT_EQ(sprite.getAlpha(), 128.0f / 255.0f);
  const float top = sprite.getQuad().vertex[0].v;
  const float bottom = sprite.getQuad().vertex[2].v;
  // The first flag is the vertical flip: it exchanges v between the top and bottom vertices.
  sprite.setFlip(true, false);
  EXPECT_FLOAT_EQ(sprite.getQuad().vertex[0].v, bottom);
  EXPECT_FLOAT_EQ(sprite.getQuad().vertex[2].v, top);
  // Sets the state rather than toggling it, so repeating the call keeps the sprite flipped.
  sprite.setFlip(true, false);
  EXPECT_FLOAT_EQ(sprite.getQuad().vertex[0].v, bottom);
}

TEST_F(SpriteTest, PositionTweenMovesASprite) {
  auto doc = xml("<s texture='ui/quad.png' rect='0,0,32,32'/>");
  gfxSprite sprite(doc.get(), nullptr);
  tween::Tweener tweener;
  TweenPosition<gfxSprite> move(&sprite, Engine::cVector2(0, 0), Engine::cVector2(100, 40), 1.0f,
                                tween::kLinear, tween::kEaseIn, 0.0f, false);
  move.attach(&tweener);
  // Half of the one-second linear move: (50, 20).
  tweener.step(0.5f);
  EXPECT_FLOAT_EQ(sprite.getPosition()->x, 50.0f);
  ASSERT_EQ(drawAlone(sprite), 4);
  EXPECT_FLOAT_EQ(sprite.getQuad().vertex[0].y, 20.0f);
  // The total of 1.1 seconds overruns the duration, and the sprite stops at the end point instead
  // of going on to 110.
  tweener.step(0.6f);
  EXPECT_FLOAT_EQ(sprite.getPosition()->x, 100.0f);
}

}  // namespace
