// The engine's HTTP client: requests go out without blocking and complete
// while the owner polls the transport once per frame. Every request completes
// exactly once, inside `poll`, with the reply body received (an error page's
// body, or nothing when the connection failed or the reply was longer than
// the transport keeps); deleting the transport drops the transfers in flight
// without calling anyone. Only http and https addresses are fetched (also
// after a redirect), and HTTPS always verifies the server's certificate and
// host name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rapidjson/fwd.h"

struct curl_mime;

namespace Engine {

struct HttpRequest;

// Called inside `poll`. `reply` may be changed; it and the request are freed
// right after the call, so the callback copies what it keeps. It must not
// delete the transport.
using HttpCallback = void (*)(HttpRequest* request, std::vector<char>* reply, void* context);

// One transfer, owned by the transport until its completion was delivered.
struct HttpRequest {
  int requestId = 0;
  std::vector<char> reply;
  curl_mime* form = nullptr;
  HttpCallback callback = nullptr;
  void* context = nullptr;
  char errorText[256] = {};  // why the transfer failed; empty when it did not
};

// Multipart form fields, in the order they are sent.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

class iHttpTransport {
 public:
  virtual ~iHttpTransport() = default;
  // Advances the transfers in flight and delivers the finished ones; when the
  // engine reports offline, delivers every pending transfer at once.
  virtual void poll() = 0;
  // After the context come name/value pairs of const char*, ended by a null
  // name (or a null value): they are posted as multipart/form-data fields in
  // that order; with none the request is a GET. The strings are copied.
  // False when the transfer could not be started (also for an address that
  // is not http or https); the callback then never runs.
  virtual bool sendRequest(const char* url, int requestId, HttpCallback callback, void* context,
                           ...) {
    return false;
  }
  virtual bool sendGetRequest(const char* url, int requestId, HttpCallback callback,
                              void* context) {
    return false;
  }
  // Always a POST: the fields as multipart/form-data in order, or, with no
  // fields, an empty body ("Content-Length: 0"). False as for sendRequest.
  virtual bool postForm(const char* url, int requestId, const HttpForm& form, HttpCallback callback,
                        void* context) {
    return false;
  }
};

// A new transport (the caller deletes it); null when it cannot be made.
// HTTPS is verified against the system's certificate store, or against the
// bundle file named by the environment variable GAME_HTTP_CA_BUNDLE when it is
// set at creation. Proxies come from the standard proxy environment variables.
iHttpTransport* createHttpTransport();

// Parses the reply in place as JSON into `document` (strings then point into
// the reply, which must outlive their use). False, with a debug line, when the
// reply is not JSON or is an object with "errorCode". The reply's length is
// unchanged afterwards.
bool isJsonReplyOk(std::vector<char>& reply, rapidjson::Document& document);

// Replace every occurrence of `what` (not empty) from left to right; text put
// in by a replacement is not searched again. Return -1.
int replaceAllW(std::wstring& text, const std::wstring& what, const std::wstring& with);
int replaceAll(std::string& text, const std::string& what, const std::string& with);

}  // namespace Engine
