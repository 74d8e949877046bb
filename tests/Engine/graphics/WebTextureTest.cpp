// Web textures and the image loader against a real HTTP server on loopback.
#include <chrono>
#include <thread>

#include "Engine/cImageLoader.h"
#include "Engine/cWebTexture.h"
#include "GraphicsFixture.h"
#include "LocalServer.h"
#include "Platform/pfSystem.h"

namespace {

// Counts the calls and remembers the texture. With disconnectSelf it removes itself from inside
// the callback, while the texture is still announcing to its listeners.
struct Listener {
  void onLoaded(Engine::cWebTexture* texture, int value) {
    ++calls;
    last = texture;
    if (disconnectSelf) texture->disconnectLoaded(this, &Listener::onLoaded, value);
  }
  int calls = 0;
  bool disconnectSelf = false;
  Engine::cWebTexture* last = nullptr;
};

// Serves a temporary folder from a separate Python process and starts the engine. No loader is
// made here: each test creates m_loader itself, before the texture that is to be requested, and
// the last test relies on there being none.
class WebTextureTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    // Reads m_online at the time of each call, so a test can go offline midway. The function holds
    // this, which is why TearDown replaces it before the fixture goes away.
    pf::setOnlineCheck([this] { return m_online; });
    const auto served = m_root.path() / "www";
    std::filesystem::create_directories(served);
    std::ofstream(served / "pic.png", std::ios::binary) << fixture("red_100x50.png");
    std::ofstream(served / "note.txt") << "not an image";
    m_server = std::make_unique<test::LocalServer>(
        std::vector<std::string>{
            "python3", test::sourceDir() + "/tests/fixtures/net/folder_server.py", served.string()},
        "port ");
    ASSERT_TRUE(m_server->ready()) << m_server->failure();
    start("width=\"800\" height=\"600\"");
  }
  void TearDown() override {
    // The loader goes first, while the server it may still be talking to and the engine below it
    // are alive.
    m_loader.reset();
    m_server.reset();
    pf::setOnlineCheck({});
    GraphicsFixture::TearDown();
  }
  // Updates the loader until `done`, or a minute passed on a very busy machine.
  template <class F>
  void pump(F done, float step = 0.016f) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      m_loader->update(step);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_server->port()) + "/" + path;
  }

  bool m_online = true;
  std::unique_ptr<test::LocalServer> m_server;
  std::unique_ptr<Engine::cImageLoader> m_loader;
};

TEST_F(WebTextureTest, DownloadedImageBecomesTheTextureAndIsAnnounced) {
  m_loader = std::make_unique<Engine::cImageLoader>();
  auto* texture = new Engine::cWebTexture(url("pic.png"));
  Listener a, b;
  a.disconnectSelf = true;
  // The listener that leaves is connected first, so that b is still waiting for its call when the
  // list changes.
  texture->connectLoaded(&a, &Listener::onLoaded);
  texture->connectLoaded(&b, &Listener::onLoaded);
  // Creating the texture only queues the request; nothing arrives until the loader is updated.
  EXPECT_FALSE(texture->isArrived());
  pump([&] { return texture->isArrived(); });
  ASSERT_TRUE(texture->isArrived());
  ASSERT_NE(texture->getTexture(), nullptr);
  EXPECT_EQ(texture->getTextureWidth(), 128u);
  EXPECT_FLOAT_EQ(texture->getUScale(), 0.78125f);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1) << "a listener leaving during the call does not stop the others";
  EXPECT_EQ(texture->getListenerCount(), 1u);
  EXPECT_EQ(m_loader->getQueueSize(), 0u);
  // Unloading also takes back the arrived state, not just the texture.
  texture->unload();
  EXPECT_FALSE(texture->isArrived());
  texture->disconnectLoaded(&b, &Listener::onLoaded);
  delete texture;
  EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
}

TEST_F(WebTextureTest, BytesThatAreNoImageArriveWithoutATexture) {
  m_loader = std::make_unique<Engine::cImageLoader>();
  Engine::cWebTexture texture(url("note.txt"));
  Listener l;
  texture.connectLoaded(&l, &Listener::onLoaded);
  pump([&] { return texture.isArrived(); });
  // Arrived means that the download is over, not that it gave a picture. Listeners are not told in
  // this case, so code that waits only for the call would wait on.
  EXPECT_TRUE(texture.isArrived());
  EXPECT_EQ(texture.getTexture(), nullptr);
  EXPECT_EQ(l.calls, 0);
  texture.disconnectLoaded(&l, &Listener::onLoaded);
}

TEST_F(WebTextureTest, OfflineRequestsWaitForTheNextSendingPass) {
  m_loader = std::make_unique<Engine::cImageLoader>();
  m_online = false;
  Engine::cWebTexture texture(url("pic.png"));
  // This pass is due but finds no connection, so it sends nothing and restarts the countdown at
  // kSendInterval.
  m_loader->update(0.1f);
  EXPECT_FLOAT_EQ(m_loader->getCountdown(), Engine::cImageLoader::kSendInterval);
  m_online = true;
  // Being online again does not send at once. The real pause leaves time for a wrongly sent
  // request to finish, so the check after it would notice. The interval must be longer than the
  // two seconds passed here.
  m_loader->update(1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  m_loader->update(1.0f);
  EXPECT_FALSE(texture.isArrived()) << "not sent before the pass is due";
  // One second of loader time per turn lets the countdown run out in a fraction of the real time.
  pump([&] { return texture.isArrived(); }, 1.0f);
  EXPECT_TRUE(texture.isArrived());
}

TEST_F(WebTextureTest, DestroyedTextureCancelsItsRequest) {
  m_loader = std::make_unique<Engine::cImageLoader>();
  auto* texture = new Engine::cWebTexture(url("pic.png"));
  m_loader->update(0.016f);  // sent
  // A request that has been sent stays in the queue until it is finished.
  EXPECT_EQ(m_loader->getQueueSize(), 1u);
  delete texture;
  // The entry may outlive its texture for a few updates, but it must leave the queue without
  // anyone waiting for it.
  pump([&] { return m_loader->getQueueSize() == 0; });
  EXPECT_EQ(m_loader->getQueueSize(), 0u);
}

TEST_F(WebTextureTest, WithoutALoaderNothingIsRequested) {
  Engine::cWebTexture texture("http://127.0.0.1:1/x.png");
  EXPECT_FALSE(texture.isArrived());
  EXPECT_EQ(texture.getTexture(), nullptr);
  EXPECT_EQ(texture.getType(), 0);
}

}  // namespace
