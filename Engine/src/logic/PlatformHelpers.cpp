#include "Engine/PlatformHelpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Engine/DocumentRead.h"
#include "Engine/EngineErrors.h"
#include "Engine/ProblemReport.h"
#include "Engine/TextUtils.h"
#include "Engine/iEngine.h"
#include "Engine/iLogManager.h"
#include "Platform/pfSystem.h"
#include "Platform/pfWindow.h"
#include "log/ProblemReport.h"
#include "logic/DebugMute.h"

namespace Engine {

namespace {

DebugSink g_debugSink;
std::string g_applicationId;

}  // namespace

void quitApplication() { pf::postQuitMessage(0); }

void showFatalError(const char* text, void (*hook)()) {
  if (iLogManager* logs = iLogManager::getInstance())
    logs->getLog(L"error", false)->print("%s", text);
  pf::messageBox(getErrorText(), "Error", pf::MessageBoxKind::Warning);
  if (hook) hook();
  pf::postQuitMessage(0);
  if (iEngine* engine = getEngine()) engine->drainMessages();
}

void copyTextToClipboard(const char* text) {
  if (!text || !*text) return;
  pf::setClipboardText(text);
}

std::string getApplicationId() { return g_applicationId; }

std::string languageCodeFor(int primaryLanguage) {
  switch (primaryLanguage & 0xFF) {
    case 4:
      return "zh-Hans";
    case 7:
      return "de";
    case 9:
      return "en";
    case 10:
      return "es";
    case 12:
      return "fr";
    case 14:
      return "hu";
    case 16:
      return "it";
    case 17:
      return "ja";
    case 18:
      return "ko";
    case 25:
      return "ru";
    default:
      return "en";
  }
}

std::string getUserLanguage() { return languageCodeFor(pf::userPrimaryLanguage()); }

std::string getPlatformName() { return "win"; }

std::int64_t getCurrentTimeMs() { return pf::currentTimeMs(); }

std::int64_t getSystemTime100ns() { return pf::currentTime100ns(); }

iLogManager* getLogManager() { return iLogManager::getInstance(); }

void getCursorPosition(int& x, int& y) {
  x = 0;
  y = 0;
  iEngine* engine = getEngine();
  pf::getCursorPos(engine ? engine->getWindow() : nullptr, x, y);
}

float getPerformanceRating() { return std::numeric_limits<float>::max(); }

std::wstring getSpecialFolderPath() { return pf::appDataFolder(); }

std::wstring getAppDataFolder() { return pf::appDataFolder(); }

int hideSystemCursor() { return pf::showCursor(false); }

int showSystemCursor() { return pf::showCursor(true); }

bool openUrl(const char* url) { return url && pf::openWebAddress(url); }

void sleepMs(std::uint32_t milliseconds) { pf::sleepMs(milliseconds); }

void sleepMicroseconds(std::uint64_t microseconds) { pf::sleepMicroseconds(microseconds); }

void yieldThread() { pf::yieldThread(); }

std::string formatLastError() { return pf::lastErrorText(); }

void wideToNarrowText(char* buffer, const wchar_t* text, std::size_t size) {
  if (!buffer || size == 0) return;
  const std::string utf8 = wideToUtf8(text ? std::wstring(text) : std::wstring());
  std::size_t used = utf8.size() < size ? utf8.size() : size - 1;
  // Never end inside a multi-byte sequence.
  while (used > 0 && used < utf8.size() && (static_cast<unsigned char>(utf8[used]) & 0xC0) == 0x80)
    --used;
  utf8.copy(buffer, used);
  buffer[used] = '\0';
}

namespace {
thread_local bool t_debugMuted = false;

// A problem line that does not name the data file whose values the game was
// reading gets its name, so that a value naming something missing is traced
// to the file that holds it.
std::string withDocumentRead(const char* line) {
  std::string text = line;
  const std::string* document = documentBeingRead();
  if (!document || document->empty() || !isProblemLine(text)) return text;
  if (asciiLower(text).find(asciiLower(*document)) != std::string::npos) return text;
  text += " (after reading '";
  text += *document;
  text += "')";
  return text;
}

void writeDebugLine(const char* line) {
  if (!line) return;
  const std::string text = withDocumentRead(line);
  if (g_debugSink) g_debugSink(text);
  if (isProblemReported(text.c_str())) reportProblem(text.c_str());
}
}  // namespace

void setThreadDebugMuted(bool muted) { t_debugMuted = muted; }

// Formatted only when someone reads it: a test's sink, or the problem report
// for a warning or an error (the level starts the format as it starts the line).
// A text passed on whole ("%s") goes as it stands, judged by its own level.
void debugPrint(const char* format, ...) {
  if (!format || t_debugMuted) return;
  if (std::strcmp(format, "%s") == 0) {
    va_list args;
    va_start(args, format);
    const char* text = va_arg(args, const char*);
    va_end(args);
    writeDebugLine(text);
    return;
  }
  const bool reported = isProblemReported(format);
  if (!g_debugSink && !reported) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  writeDebugLine(buffer);
}

void setDebugSink(DebugSink sink) { g_debugSink = std::move(sink); }

}  // namespace Engine
