// The HTTP transport over libcurl's multi interface. One poll per frame calls
// curl_multi_perform once and delivers the transfers that finished; no thread
// of ours and no blocking call.
#pragma once

#include <map>

#include "Engine/net/iHttpTransport.h"

typedef void CURL;
typedef void CURLM;

namespace Engine {

class cCurlHttpTransport : public iHttpTransport {
 public:
  // Time limits of every transfer.
  static constexpr long kConnectTimeoutSeconds = 15;
  static constexpr long kTotalTimeoutSeconds = 60;
  // Most bytes reserved ahead from a reply's announced length; the body still
  // grows past it as it arrives.
  static constexpr std::size_t kMaxReserve = 1 << 20;
  // Largest reply body kept, far above anything the game's servers send; a
  // longer reply (or one announced longer) fails as a whole.
  static constexpr std::size_t kMaxReplyBytes = 16u << 20;
  // The environment variable naming a CA bundle file to verify against.
  static constexpr const char* kCaBundleVariable = "GAME_HTTP_CA_BUNDLE";

  cCurlHttpTransport();
  ~cCurlHttpTransport() override;

  void poll() override;
  bool sendRequest(const char* url, int requestId, HttpCallback callback, void* context,
                   ...) override;
  bool sendGetRequest(const char* url, int requestId, HttpCallback callback,
                      void* context) override;
  // The same with fields the caller gathered; empty: a GET, unless
  // alwaysPost asks for an empty POST.
  bool sendFormRequest(const char* url, int requestId, const HttpForm& form, HttpCallback callback,
                       void* context, bool alwaysPost = false);
  bool postForm(const char* url, int requestId, const HttpForm& form, HttpCallback callback,
                void* context) override {
    return sendFormRequest(url, requestId, form, callback, context, true);
  }

  bool isReady() const { return m_multi != nullptr; }
  std::size_t getPendingCount() const { return m_requests.size(); }

 private:
  void finish(CURL* handle, HttpRequest* request, bool deliver, int result = 0);

  CURLM* m_multi = nullptr;
  std::map<CURL*, HttpRequest*> m_requests;
  std::string m_caBundle;
};

}  // namespace Engine
