// The web sprite switching from its placeholder to a downloaded picture. The
// picture arrives through the web texture's own image-data callback (the
// path the image loader takes) with the bytes of a real PNG file.
#include "Engine/cWebTexture.h"
#include "Gfx/sprite/gfxWebSprite.h"
#include "SpriteFixture.h"

namespace {

using spritetest::SpriteFixture;

constexpr const char* kUrl = "http://127.0.0.1:9/avatar.png";
constexpr const char* kOtherUrl = "http://127.0.0.1:9/other.png";

class WebSpriteTest : public SpriteFixture {
 protected:
  void SetUp() override {
    startSprites(pf::Backend::Headless);
    m_picture = spriteFixture("magenta_128.png");
    m_layout = xml(
        "<w><avatar texture='ui/quad.png' rect='0,0,64,64' position='10,20' hotspot='32,32'/></w>");
  }
  // The manager's web texture for the address, with one reference for the test.
  Engine::cWebTexture* webTexture(const char* url) {
    auto* t = dynamic_cast<Engine::cWebTexture*>(m_resources->getTexture(url));
    EXPECT_NE(t, nullptr);
    return t;
  }
  void arrive(Engine::cWebTexture* texture) {
    Engine::cImageLoader::ByteRange range{m_picture.data(), m_picture.data() + m_picture.size()};
    Engine::cWebTexture::onImageData(&range, texture);
  }
  // The texture of the quad drawn by the sprite and the quad's width.
  std::pair<Engine::cTexture*, float> drawn(gfxWebSprite& sprite) {
    m_renderer->beginFrame();
    sprite.draw();
    EXPECT_EQ(m_renderer->getVertexCount(), 4);
    m_renderer->endFrame();
    const gfxQuad& q =
        sprite.isShowingPlaceholder() ? sprite.getPlaceholder()->getQuad() : sprite.getQuad();
    return {q.texture, q.vertex[3].x - q.vertex[0].x};
  }

  std::string m_picture;
  std::unique_ptr<Engine::cXML> m_layout;
};

TEST_F(WebSpriteTest, PlaceholderUntilThePictureArrivesThenThePictureInTheSameBox) {
  Engine::cWebTexture* web = webTexture(kUrl);
  {
    gfxWebSprite sprite(m_layout.get(), "avatar");
    EXPECT_EQ(drawn(sprite).first->getName(), "ui/quad.png");
    sprite.setUrl(kUrl);
    EXPECT_TRUE(sprite.isShowingPlaceholder());
    EXPECT_EQ(web->getListenerCount(), 1u);
    EXPECT_EQ(drawn(sprite).first->getName(), "ui/quad.png");

    arrive(web);
    ASSERT_FALSE(sprite.isShowingPlaceholder());
    auto [texture, width] = drawn(sprite);
    EXPECT_EQ(texture, web);
    EXPECT_FLOAT_EQ(width, 64.0f);
    EXPECT_FLOAT_EQ(sprite.getScale().x, 0.5f);
    EXPECT_EQ(sprite.getHotspot()->x, 32);
    const gfxQuad& q = sprite.getQuad();
    EXPECT_FLOAT_EQ(q.vertex[0].x, -22.0f);
    EXPECT_FLOAT_EQ(q.vertex[3].u, 127.51f / 128.0f);
    // Still listening to the texture it shows: one slot, however often asked.
    sprite.setUrl(kUrl);
    EXPECT_EQ(web->getListenerCount(), 1u);
    EXPECT_EQ(web->getRefCount(), 2);

    // Hit tests keep the sprite's own box.
    EXPECT_TRUE(sprite.containsPoint(Engine::cVector2(-22, -12), Engine::cVector2(0, 0)));
    EXPECT_FALSE(sprite.containsPoint(Engine::cVector2(42, 52), Engine::cVector2(0, 0)));

    sprite.setUrl("");
    EXPECT_TRUE(sprite.isShowingPlaceholder());
    EXPECT_EQ(drawn(sprite).first->getName(), "ui/quad.png");
  }
  // Gone: disconnected, and only the test's own reference remains.
  EXPECT_EQ(web->getListenerCount(), 0u);
  EXPECT_EQ(web->getRefCount(), 1);
  web->release();
  delete web;
}

TEST_F(WebSpriteTest, AddressThatArrivedAlreadySwitchesAtOnce) {
  Engine::cWebTexture* web = webTexture(kUrl);
  arrive(web);
  ASSERT_TRUE(web->isArrived());
  gfxWebSprite sprite(m_layout.get(), "avatar");
  sprite.setUrl(kUrl);
  EXPECT_FALSE(sprite.isShowingPlaceholder());
  EXPECT_EQ(sprite.getTexture(), web);
  web->release();
}

TEST_F(WebSpriteTest, NewAddressKeepsTheOldPictureUntilItsOwnArrives) {
  Engine::cWebTexture* first = webTexture(kUrl);
  Engine::cWebTexture* second = webTexture(kOtherUrl);
  {
    gfxWebSprite sprite(m_layout.get(), "avatar");
    sprite.setUrl(kUrl);
    arrive(first);
    sprite.setUrl(kOtherUrl);
    EXPECT_EQ(sprite.getTexture(), first);
    EXPECT_FALSE(sprite.isShowingPlaceholder());
    // The shown picture arriving again while another is pending keeps both.
    arrive(first);
    EXPECT_EQ(second->getListenerCount(), 1u);
    arrive(second);
    EXPECT_EQ(sprite.getTexture(), second);
    EXPECT_EQ(first->getListenerCount(), 0u);
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_FLOAT_EQ(drawn(sprite).second, 64.0f);

    // A clone shows the same picture in the same box and listens on its own.
    std::unique_ptr<gfxSprite> copy(sprite.clone());
    auto* web = dynamic_cast<gfxWebSprite*>(copy.get());
    ASSERT_NE(web, nullptr);
    EXPECT_FALSE(web->isShowingPlaceholder());
    EXPECT_EQ(drawn(*web).first, second);
    EXPECT_FLOAT_EQ(drawn(*web).second, 64.0f);
    EXPECT_EQ(second->getListenerCount(), 2u);
  }
  EXPECT_EQ(second->getListenerCount(), 0u);
  EXPECT_EQ(second->getRefCount(), 1);
  first->release();
  second->release();
}

TEST_F(WebSpriteTest, PendingRequestIsDroppedWithTheSprite) {
  Engine::cWebTexture* web = webTexture(kUrl);
  {
    gfxWebSprite sprite(m_layout.get(), "avatar");
    sprite.setUrl(kUrl);
    gfxWebSprite other(m_layout.get(), "avatar");
    other = sprite;
    EXPECT_EQ(web->getRefCount(), 3);
    EXPECT_EQ(web->getListenerCount(), 2u);
  }
  EXPECT_EQ(web->getListenerCount(), 0u);
  EXPECT_EQ(web->getRefCount(), 1);
  // Arriving after the sprites are gone reaches nobody.
  arrive(web);
  web->release();
}

}  // namespace
