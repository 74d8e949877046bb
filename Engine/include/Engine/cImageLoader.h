// Engine::cImageLoader: a polled queue of image downloads over the engine's
// HTTP transport.
//
// Requests are sent on the first update after they are made when the engine
// is online; while offline they wait and are tried every 15 seconds. An empty
// answer to a request with retry set is asked for again. A cancelled request
// stays queued until its transfer ends and is then dropped without a call.
// Nothing happens outside update: the transport advances only there.
// Main thread only. The start-up creates no loader; whoever creates one
// calls update every frame and deletes it before the graphics device.
#pragma once

#include <string>
#include <vector>

#include "Engine/cSingleton.h"

namespace Engine {

class cTexture;
class iHttpTransport;
struct HttpRequest;

class cImageLoader : public cSingleton<cImageLoader> {
 public:
  // Seconds between sending passes while requests wait.
  static constexpr float kSendInterval = 15.0f;

  // The received bytes [begin, end); empty when nothing arrived.
  struct ByteRange {
    const char* begin = nullptr;
    const char* end = nullptr;
  };
  using DataCallback = void (*)(const ByteRange* data, void* userData);
  // Receives a new texture (the callee owns it) or null.
  using TextureCallback = void (*)(cTexture* texture, void* userData);

  // Throws "Object already exist." for a second loader.
  cImageLoader();
  virtual ~cImageLoader();

  bool requestData(const std::string& url, DataCallback callback, void* userData, bool retry);
  bool requestTexture(const std::string& url, TextureCallback callback, void* userData, bool retry);
  // Drops the calls of every queued request made with this callback and user data.
  void cancelRequests(DataCallback callback, void* userData);
  void cancelRequests(TextureCallback callback, void* userData);

  virtual void update(float elapsed);

  std::size_t getQueueSize() const { return m_queue.size(); }
  float getCountdown() const { return m_countdown; }

 private:
  struct Request {
    std::string url;
    DataCallback dataCallback = nullptr;
    TextureCallback textureCallback = nullptr;
    void* userData = nullptr;
    bool wantsTexture = false;
    bool pending = true;
    bool retry = false;
    bool cancelled() const { return !dataCallback && !textureCallback; }
  };

  static void onTransferDone(HttpRequest* transfer, std::vector<char>* reply, void* context);
  void finish(Request* request, std::vector<char>* reply);
  // A new request at the back of the queue, sent at the next update.
  Request* enqueue(const std::string& url, void* userData, bool retry);
  static bool isOnline();

  iHttpTransport* m_transport = nullptr;
  float m_countdown = kSendInterval;
  std::vector<Request*> m_queue;
  int m_nextRequestId = 1;
};

}  // namespace Engine
