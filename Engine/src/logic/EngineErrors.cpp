/*
 * Carries engine failures either as a thrown cError or as a report that lets the caller go on.
 * Both check functions share one text format, but assertCheck throws it while reportAssert hands
 * the raw parts to an installed sink or prints to standard error. A separate process-wide error
 * text is kept for callers to fill and read.
 */
#include "Engine/EngineErrors.h"

#include <cstdio>
#include <memory>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Platform/pfSystem.h"

namespace Engine {

namespace {

std::unique_ptr<std::string> g_errorText;
AssertSink g_assertSink;
char g_assertBuffer[2048];
// How a failed check reads, thrown or reported.
constexpr const char* kAssertFormat = "Assert('%s') at %s:%d";

}  // namespace

cError::cError(const std::wstring& text) : std::runtime_error(wideToUtf8(text)) {}

std::wstring cError::wideText() const { return utf8StringToWide(what()); }

std::string& getErrorText() {
  // Built on first use, so static initialisers in other files can already call this.
  if (!g_errorText) g_errorText = std::make_unique<std::string>();
  return *g_errorText;
}

std::string getLastErrorText() { return formatLastError(); }

void fatalError(const std::string& message) { showFatalError(message.c_str(), nullptr); }

const char* assertCheck(bool condition, const char* expression, const char* file, int line) {
  if (condition) return expression;
  std::snprintf(g_assertBuffer, sizeof g_assertBuffer, kAssertFormat, expression, file, line);
  throw cError(g_assertBuffer);
}

void setAssertSink(AssertSink sink) { g_assertSink = std::move(sink); }

void reportAssert(const char* expression, const char* file, int line) {
  if (g_assertSink) {
    g_assertSink(expression, file, line);
    return;
  }
  // A local buffer leaves the text of an earlier assertCheck intact; longer messages are cut at
  // 2047 characters.
  char text[sizeof g_assertBuffer];
  std::snprintf(text, sizeof text, kAssertFormat, expression, file, line);
  pf::writeStandardError(std::string(text) + "\n");
}

}  // namespace Engine
