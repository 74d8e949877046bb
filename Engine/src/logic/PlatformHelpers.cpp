#include "PlatformHelpers.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

#include "EngineErrors.h"
#include "Platform/pfSystem.h"
#include "Platform/pfWindow.h"
#include "iEngine.h"
#include "iLogManager.h"

namespace Engine {

namespace {

DebugSink g_debugSink;
std::string g_applicationId;
int g_cursorCounter = 0;

}  // namespace

void quitApplication() { pf::postQuitMessage(0); }

void showFatalError(const char* text, void (*hook)()) {
  if (iLogManager* logs = iLogManager::getInstance()) logs->getLog(L"error", false)->print("%s", text);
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
    case 4: return "zh-Hans";
    case 7: return "de";
    case 9: return "en";
    case 10: return "es";
    case 12: return "fr";
    case 14: return "hu";
    case 16: return "it";
    case 17: return "ja";
    case 18: return "ko";
    case 25: return "ru";
    default: return "en";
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

int hideSystemCursor() { return g_cursorCounter = pf::showCursor(false); }

int showSystemCursor() { return g_cursorCounter = pf::showCursor(true); }

void openUrl(const char* url) {
  if (url) pf::openWebAddress(url);
}

void sleepMs(std::uint32_t milliseconds) { pf::sleepMs(milliseconds); }

void yieldThread() { pf::yieldThread(); }

std::string formatLastError() { return pf::lastErrorText(); }

void wideToNarrowText(char* buffer, const wchar_t* text, std::size_t size) {
  if (!buffer || size == 0) return;
  std::size_t used = 0;
  for (; text && *text; ++text) {
    char32_t c = static_cast<char32_t>(*text);
    char bytes[4];
    std::size_t n;
    if (c < 0x80) {
      bytes[0] = static_cast<char>(c);
      n = 1;
    } else if (c < 0x800) {
      bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
      n = 2;
    } else if (c < 0x10000) {
      bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
      n = 3;
    } else {
      bytes[0] = static_cast<char>(0xF0 | (c >> 18));
      bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
      n = 4;
    }
    if (used + n + 1 > size) break;
    for (std::size_t i = 0; i < n; ++i) buffer[used++] = bytes[i];
  }
  buffer[used] = '\0';
}

void debugPrint(const char* format, ...) {
  if (!g_debugSink || !format) return;
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  g_debugSink(buffer);
}

void debugPrintString(const char* text) {
  if (g_debugSink && text) g_debugSink(text);
}

void setDebugSink(DebugSink sink) { g_debugSink = std::move(sink); }

}  // namespace Engine
