/*
 * Fetches URLs over HTTP and hands each reply to a callback, as raw bytes or as a new texture. A
 * request joins one queue as pending, update() passes it to the transport, and finish() runs its
 * callback, then unlinks and deletes it. The Request pointer travels through the transport as
 * context, so an entry has to stay allocated until its reply is handled. update() must be called
 * regularly, because it both starts transfers and polls for their replies.
 */
#include "Engine/cImageLoader.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Engine/PlatformHelpers.h"
#include "Engine/cTexture.h"
#include "Engine/iEngine.h"
#include "Engine/iGraphics.h"
#include "Engine/net/iHttpTransport.h"
#include "Platform/pfSystem.h"

namespace Engine {

cImageLoader::cImageLoader() : m_transport(createHttpTransport()) {}

// The transport goes first because transfers under way carry raw pointers to the requests deleted
// below.
cImageLoader::~cImageLoader() {
  delete m_transport;
  m_transport = nullptr;
  for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
    (*it)->dataCallback = nullptr;
    (*it)->textureCallback = nullptr;
    (*it)->userData = nullptr;
    delete *it;
  }
  m_queue.clear();
}

bool cImageLoader::isOnline() {
  if (iEngine* engine = getEngine()) return engine->isOnline();
  return pf::isNetworkAlive();
}

bool cImageLoader::requestData(const std::string& url, DataCallback callback, void* userData,
                               bool retry) {
  Request* request = enqueue(url, userData, retry);
  request->dataCallback = callback;
  return true;
}

bool cImageLoader::requestTexture(const std::string& url, TextureCallback callback, void* userData,
                                  bool retry) {
  Request* request = enqueue(url, userData, retry);
  request->textureCallback = callback;
  request->wantsTexture = true;
  return true;
}

cImageLoader::Request* cImageLoader::enqueue(const std::string& url, void* userData, bool retry) {
  auto* request = new Request;
  request->url = url;
  request->userData = userData;
  request->retry = retry;
  m_queue.push_back(request);
  m_countdown = 0.0f;  // the next update sends it
  return request;
}

// Clears every request where both callback and userData match, so other objects using the same
// callback keep theirs. The entry itself stays queued, since the transport may still hold its
// pointer.
void cImageLoader::cancelRequests(DataCallback callback, void* userData) {
  for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
    Request* r = *it;
    if (r->dataCallback == callback && r->userData == userData) {
      r->dataCallback = nullptr;
      r->userData = nullptr;
    }
  }
}

void cImageLoader::cancelRequests(TextureCallback callback, void* userData) {
  for (auto it = m_queue.rbegin(); it != m_queue.rend(); ++it) {
    Request* r = *it;
    if (r->textureCallback == callback && r->userData == userData) {
      r->textureCallback = nullptr;
      r->userData = nullptr;
    }
  }
}

void cImageLoader::update(float elapsed) {
  m_countdown -= elapsed;
  if (m_countdown <= 0.0f) {
    m_countdown = kSendInterval;
    // While offline nothing is marked as sent; the requests stay pending and are tried again after
    // kSendInterval.
    if (m_transport && isOnline()) {
      // Sending can fail at once and never call back; such a request waits for
      // the next pass.
      const std::vector<Request*> snapshot = m_queue;
      for (Request* r : snapshot) {
        if (!r->pending) continue;
        // Cleared before the call, so that if a reply arrives inside it and finish() asks for a
        // retry, that pending = true is not overwritten.
        r->pending = false;
        if (!m_transport->sendGetRequest(r->url.c_str(), m_nextRequestId++, onTransferDone, r)) {
          debugPrint("(WW) cImageLoader: request for '%s' could not be started.", r->url.c_str());
          r->pending = true;
        }
      }
    }
  }
  if (m_transport) m_transport->poll();
}

void cImageLoader::onTransferDone(HttpRequest*, std::vector<char>* reply, void* context) {
  cImageLoader* loader = getInstance();
  if (!loader) return;
  loader->finish(static_cast<Request*>(context), reply);
}

void cImageLoader::finish(Request* request, std::vector<char>* reply) {
  // The pointer is only compared here, not dereferenced, so a reply for a request no longer queued
  // is dropped.
  auto it = std::find(m_queue.begin(), m_queue.end(), request);
  if (it == m_queue.end()) return;
  const bool empty = !reply || reply->empty();
  if (!request->cancelled()) {
    // An empty reply keeps a retrying request queued, and the zero countdown lets the next
    // update() send it again without waiting out the interval.
    if (empty && request->retry) {
      request->pending = true;
      m_countdown = 0.0f;
      return;
    }
    if (request->wantsTexture) {
      // The callback gets null when the reply is empty or not image data. Otherwise it receives a
      // new texture that nothing here keeps or deletes.
      cTexture* texture = nullptr;
      iGraphics* graphics = iGraphics::getInstance();
      if (!empty && graphics &&
          graphics->isImageData(reply->data(), static_cast<int>(reply->size()))) {
        std::shared_ptr<unsigned char[]> data(new unsigned char[reply->size()]);
        std::memcpy(data.get(), reply->data(), reply->size());
        texture = new cTexture(std::move(data), static_cast<unsigned>(reply->size()));
      }
      request->textureCallback(texture, request->userData);
    } else {
      // The range points into the reply itself, so a callback that needs the bytes later has to
      // copy them.
      ByteRange range;
      if (!empty) {
        range.begin = reply->data();
        range.end = reply->data() + reply->size();
      }
      request->dataCallback(&range, request->userData);
    }
  }
  // The callback may have queued or cancelled requests: find this one again.
  it = std::find(m_queue.begin(), m_queue.end(), request);
  if (it != m_queue.end()) m_queue.erase(it);
  delete request;
}

}  // namespace Engine
