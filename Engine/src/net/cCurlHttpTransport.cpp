// The HTTP transport. Each request is one easy handle on the transport's multi
// handle, with its record in `m_requests`. Neither the transfer's result nor
// the HTTP status is looked at: callers judge the reply by its content.
//
// Safety: certificates and host names are verified (against the system store
// or the bundle named by GAME_HTTP_CA_BUNDLE), every transfer has connect and
// total time-outs, and proxies come from the environment, which libcurl reads
// itself since nothing here sets a proxy. The announced length of a reply only
// reserves up to kMaxReserve bytes. Only http and https are spoken (a
// redirect elsewhere is not followed either), and a reply body is kept up to
// kMaxReplyBytes: a longer one, or one announced longer, ends the transfer
// and completes as a failure with nothing kept, so a server cannot make the
// game hold an endless body.
#include "net/cCurlHttpTransport.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "Engine/PlatformHelpers.h"
#include "Engine/iEngine.h"
#include "Platform/pfSystem.h"
#include "rapidjson/document.h"
#include "rapidjson/error/en.h"

namespace Engine {

namespace {

constexpr const char* kProtocols = "http,https";  // everything else is refused

size_t writeReply(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<HttpRequest*>(user);
  const size_t bytes = size * count;
  // A short count ends the transfer with a write error.
  if (bytes > cCurlHttpTransport::kMaxReplyBytes - request->reply.size()) return 0;
  request->reply.insert(request->reply.end(), data, data + bytes);
  return bytes;
}

int progress(void* user, curl_off_t downloadTotal, curl_off_t, curl_off_t, curl_off_t) {
  auto* request = static_cast<HttpRequest*>(user);
  if (downloadTotal > 0 &&
      static_cast<unsigned long long>(downloadTotal) > cCurlHttpTransport::kMaxReplyBytes)
    return 1;  // announced longer than is kept: give up at once
  if (downloadTotal > 0) {
    // Room for the body and the byte the JSON check appends, within a bound:
    // the announced length comes from the peer.
    const auto wanted = static_cast<unsigned long long>(downloadTotal) + 1;
    const std::size_t reserve = wanted < cCurlHttpTransport::kMaxReserve
                                    ? static_cast<std::size_t>(wanted)
                                    : cCurlHttpTransport::kMaxReserve;
    if (request->reply.capacity() < reserve) request->reply.reserve(reserve);
  }
  return 0;
}

bool isWebAddress(const char* url) {
  const auto startsWith = [url](const char* scheme) {
    for (std::size_t i = 0; scheme[i]; ++i)
      if (!url[i] || std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The transfer ended because the reply was, or was announced, too long.
bool isOverlong(int result) {
  return result == CURLE_WRITE_ERROR || result == CURLE_FILESIZE_EXCEEDED ||
         result == CURLE_ABORTED_BY_CALLBACK;
}

bool isOnline() {
  if (iEngine* engine = getEngine()) return engine->isOnline();
  return pf::isNetworkAlive();
}

}  // namespace

iHttpTransport* createHttpTransport() {
  auto* transport = new (std::nothrow) cCurlHttpTransport();
  if (transport && !transport->isReady()) {
    delete transport;
    return nullptr;
  }
  return transport;
}

cCurlHttpTransport::cCurlHttpTransport() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  m_multi = curl_multi_init();
  if (const char* bundle = std::getenv(kCaBundleVariable)) m_caBundle = bundle;
}

cCurlHttpTransport::~cCurlHttpTransport() {
  std::map<CURL*, HttpRequest*> pending;
  pending.swap(m_requests);
  for (auto& [handle, request] : pending) finish(handle, request, false);
  if (m_multi) curl_multi_cleanup(m_multi);
  curl_global_cleanup();
}

void cCurlHttpTransport::finish(CURL* handle, HttpRequest* request, bool deliver, int result) {
  if (isOverlong(result)) {
    const char* url = nullptr;
    curl_easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &url);
    debugPrint("(EE) HTTP reply from '%s' refused: longer than %zu bytes.", url ? url : "",
               kMaxReplyBytes);
    std::snprintf(request->errorText, sizeof request->errorText,
                  "The reply is longer than %zu bytes.", kMaxReplyBytes);
    std::vector<char>().swap(request->reply);
  }
  if (deliver && request->callback) request->callback(request, &request->reply, request->context);
  if (m_multi) curl_multi_remove_handle(m_multi, handle);
  curl_easy_cleanup(handle);
  if (request->form) curl_mime_free(request->form);
  delete request;
}

bool cCurlHttpTransport::sendFormRequest(const char* url, int requestId, const HttpForm& form,
                                         HttpCallback callback, void* context, bool alwaysPost) {
  if (!m_multi || !url) return false;
  if (!isWebAddress(url)) {
    debugPrint("(EE) HTTP request refused: '%s' is not an http or https address.", url);
    return false;
  }
  CURL* handle = curl_easy_init();
  if (!handle) return false;
  auto* request = new HttpRequest();
  request->requestId = requestId;
  request->callback = callback;
  request->context = context;

  curl_easy_setopt(handle, CURLOPT_URL, url);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeReply);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, request);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &progress);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, request);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!m_caBundle.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, m_caBundle.c_str());
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTotalTimeoutSeconds);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, request->errorText);

  if (!form.empty()) {
    request->form = curl_mime_init(handle);
    for (const auto& [name, value] : form) {
      curl_mimepart* part = request->form ? curl_mime_addpart(request->form) : nullptr;
      if (!part) break;
      curl_mime_name(part, name.c_str());
      curl_mime_data(part, value.data(), value.size());
    }
    curl_easy_setopt(handle, CURLOPT_MIMEPOST, request->form);
  } else if (alwaysPost) {
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, 0L);
  }

  if (curl_multi_add_handle(m_multi, handle) != CURLM_OK) {
    curl_easy_cleanup(handle);
    if (request->form) curl_mime_free(request->form);
    delete request;
    return false;
  }
  m_requests[handle] = request;
  return true;
}

bool cCurlHttpTransport::sendRequest(const char* url, int requestId, HttpCallback callback,
                                     void* context, ...) {
  HttpForm form;
  va_list pairs;
  va_start(pairs, context);
  for (;;) {
    const char* name = va_arg(pairs, const char*);
    if (!name) break;
    const char* value = va_arg(pairs, const char*);
    if (!value) break;
    form.emplace_back(name, value);
  }
  va_end(pairs);
  return sendFormRequest(url, requestId, form, callback, context);
}

bool cCurlHttpTransport::sendGetRequest(const char* url, int requestId, HttpCallback callback,
                                        void* context) {
  return sendFormRequest(url, requestId, HttpForm(), callback, context);
}

void cCurlHttpTransport::poll() {
  if (m_requests.empty()) return;
  if (!isOnline()) {
    // Going offline completes everything pending at once. Requests made by
    // those callbacks wait for the next poll.
    std::map<CURL*, HttpRequest*> pending;
    pending.swap(m_requests);
    for (auto& [handle, request] : pending) finish(handle, request, true);
    return;
  }
  int running = 0;
  curl_multi_perform(m_multi, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* handle = message->easy_handle;
    const auto it = m_requests.find(handle);
    if (it == m_requests.end()) continue;
    HttpRequest* request = it->second;
    const CURLcode result = message->data.result;
    m_requests.erase(it);
    finish(handle, request, true, result);
  }
}

bool isJsonReplyOk(std::vector<char>& reply, rapidjson::Document& document) {
  const std::size_t length = reply.size();
  // The in-place parse cuts the text into pieces; keep it for the error line.
  const std::string text(reply.data(), length);
  reply.push_back('\0');
  bool ok = true;
  // Iteratively: a reply nested deeply must not use up the stack.
  document.ParseInsitu<rapidjson::kParseIterativeFlag>(reply.data());
  if (document.HasParseError()) {
    debugPrint("(EE) JSON parse error:%s", rapidjson::GetParseError_En(document.GetParseError()));
    ok = false;
  } else if (document.IsObject() && document.HasMember("errorCode")) {
    debugPrint("(EE) Srv response error:%s", text.c_str());
    ok = false;
  }
  reply.resize(length);
  return ok;
}

int replaceAllW(std::wstring& text, const std::wstring& what, const std::wstring& with) {
  if (what.empty()) return -1;
  std::size_t position = 0;
  while ((position = text.find(what, position)) != std::wstring::npos) {
    text.replace(position, what.size(), with);
    position += with.size();
  }
  return -1;
}

int replaceAll(std::string& text, const std::string& what, const std::string& with) {
  if (what.empty()) return -1;
  std::size_t position = 0;
  while ((position = text.find(what, position)) != std::string::npos) {
    text.replace(position, what.size(), with);
    position += with.size();
  }
  return -1;
}

}  // namespace Engine
