// Server replies of any bytes through the JSON check the web services use;
// a reply that passes is walked whole, and the reply keeps its length.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/net/iHttpTransport.h"
#include "rapidjson/document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> reply(data, data + size);
  rapidjson::Document document;
  const bool ok = Engine::isJsonReplyOk(reply, document);
  if (reply.size() != size) __builtin_trap();
  if (!ok) return 0;
  // Without recursion, so that the walk itself has no depth limit.
  std::vector<const rapidjson::Value*> pending{&document};
  std::size_t seen = 0;
  while (!pending.empty()) {
    const rapidjson::Value* v = pending.back();
    pending.pop_back();
    ++seen;
    if (v->IsObject()) {
      for (const auto& member : v->GetObject()) {
        if (!member.name.IsString()) __builtin_trap();
        volatile std::size_t length = member.name.GetStringLength();
        (void)length;
        pending.push_back(&member.value);
      }
    } else if (v->IsArray()) {
      for (const auto& item : v->GetArray()) pending.push_back(&item);
    } else if (v->IsString()) {
      // Strings point into the reply.
      const char* s = v->GetString();
      volatile char last = v->GetStringLength() ? s[v->GetStringLength() - 1] : s[0];
      (void)last;
    } else if (v->IsNumber()) {
      volatile double d = v->GetDouble();
      (void)d;
    }
  }
  if (seen == 0) __builtin_trap();
  return 0;
}
