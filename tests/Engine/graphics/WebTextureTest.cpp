// Web textures and the image loader against a real HTTP server on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "Engine/cImageLoader.h"
#include "Engine/cWebTexture.h"
#include "GraphicsFixture.h"
#include "Platform/pfSystem.h"

namespace {

// python3 -m http.server serving one folder on 127.0.0.1 at a free port.
class LoopbackServer {
 public:
  explicit LoopbackServer(const std::string& folder) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    ::close(s);
    m_pid = ::fork();
    if (m_pid == 0) {
      const std::string port = std::to_string(m_port);
      ::execlp("python3", "python3", "-m", "http.server", port.c_str(), "--bind", "127.0.0.1",
               "--directory", folder.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 200 && !reachable(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ~LoopbackServer() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
  }
  bool reachable() const {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(m_port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
  }

 private:
  pid_t m_pid = -1;
  int m_port = 0;
};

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

class WebTextureTest : public gfxtest::GraphicsFixture {
 protected:
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    pf::setOnlineCheck([this] { return m_online; });
    const auto served = m_root.path() / "www";
    std::filesystem::create_directories(served);
    std::ofstream(served / "pic.png", std::ios::binary) << fixture("red_100x50.png");
    std::ofstream(served / "note.txt") << "not an image";
    m_server = std::make_unique<LoopbackServer>(served.string());
    start("width=\"800\" height=\"600\"");
  }
  void TearDown() override {
    m_loader.reset();
    m_server.reset();
    pf::setOnlineCheck({});
    GraphicsFixture::TearDown();
  }
  // Updates the loader until `done` or a few seconds have passed.
  template <class F>
  void pump(F done, float step = 0.016f) {
    for (int i = 0; i < 400 && !done(); ++i) {
      m_loader->update(step);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  bool m_online = true;
  std::unique_ptr<LoopbackServer> m_server;
  std::unique_ptr<Engine::cImageLoader> m_loader;
};

TEST_F(WebTextureTest, DownloadedImageBecomesTheTextureAndIsAnnounced) {
  ASSERT_TRUE(m_server->reachable());
  m_loader = std::make_unique<Engine::cImageLoader>();
  auto* texture = new Engine::cWebTexture(m_server->url("pic.png"));
  Listener a, b;
  a.disconnectSelf = true;
  texture->connectLoaded(&a, &Listener::onLoaded);
  texture->connectLoaded(&b, &Listener::onLoaded);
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
  texture->unload();
  EXPECT_FALSE(texture->isArrived());
  texture->disconnectLoaded(&b, &Listener::onLoaded);
  delete texture;
  EXPECT_EQ(m_graphics->getTextureMemory(), 0u);
}

TEST_F(WebTextureTest, BytesThatAreNoImageArriveWithoutATexture) {
  m_loader = std::make_unique<Engine::cImageLoader>();
  Engine::cWebTexture texture(m_server->url("note.txt"));
  Listener l;
  texture.connectLoaded(&l, &Listener::onLoaded);
  pump([&] { return texture.isArrived(); });
  EXPECT_TRUE(texture.isArrived());
  EXPECT_EQ(texture.getTexture(), nullptr);
  EXPECT_EQ(l.calls, 0);
  texture.disconnectLoaded(&l, &Listener::onLoaded);
}

TEST_F(WebTextureTest, OfflineRequestsWaitForTheNextSendingPass) {
  m_loader = std::make_unique<Engine::cImageLoader>();
  m_online = false;
  Engine::cWebTexture texture(m_server->url("pic.png"));
  m_loader->update(0.1f);
  EXPECT_FLOAT_EQ(m_loader->getCountdown(), Engine::cImageLoader::kSendInterval);
  m_online = true;
  m_loader->update(1.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  m_loader->update(1.0f);
  EXPECT_FALSE(texture.isArrived()) << "not sent before the pass is due";
  pump([&] { return texture.isArrived(); }, 1.0f);
  EXPECT_TRUE(texture.isArrived());
}

TEST_F(WebTextureTest, DestroyedTextureCancelsItsRequest) {
  m_loader = std::make_unique<Engine::cImageLoader>();
  auto* texture = new Engine::cWebTexture(m_server->url("pic.png"));
  m_loader->update(0.016f);  // sent
  EXPECT_EQ(m_loader->getQueueSize(), 1u);
  delete texture;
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
