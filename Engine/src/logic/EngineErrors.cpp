#include "Engine/EngineErrors.h"

#include <cstdio>
#include <memory>

#include "Engine/PlatformHelpers.h"

namespace Engine {

namespace {

std::unique_ptr<std::string> g_errorText;
ErrorCallback g_errorCallback = nullptr;
AssertSink g_assertSink;
char g_assertBuffer[2048];

}  // namespace

std::string& getErrorText() {
  if (!g_errorText) g_errorText = std::make_unique<std::string>();
  return *g_errorText;
}

std::string getLastErrorText() { return formatLastError(); }

void setErrorCallback(ErrorCallback callback) { g_errorCallback = callback; }
ErrorCallback getErrorCallback() { return g_errorCallback; }

void fatalError(const std::string& message) { showFatalError(message.c_str(), g_errorCallback); }

const char* assertCheck(bool condition, const char* expression, const char* file, int line) {
  if (condition) return expression;
  std::snprintf(g_assertBuffer, sizeof g_assertBuffer, "Assert('%s') at %s:%d", expression, file,
                line);
  throw static_cast<const char*>(g_assertBuffer);
}

void setAssertSink(AssertSink sink) { g_assertSink = std::move(sink); }

void reportAssert(const char* expression, const char* file, int line) {
  if (g_assertSink) {
    g_assertSink(expression, file, line);
    return;
  }
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
}

}  // namespace Engine
