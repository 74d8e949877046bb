// Named logs. Each line is formatted as wide text, converted to UTF-8, and
// every line feed is stored as CR LF, the line end these logs have always had.
// One call writes one line: line breaks inside a message are escaped.
#include "log/cLogManager.h"

#include <cstdarg>
#include <ctime>
#include <cwchar>
#include <memory>
#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/iFileManager.h"
#include "Platform/pfFiles.h"
#include "file/AppFolderName.h"

namespace Engine {

namespace {

// Shared by every log of the process.
int g_lineCounter = 0;
// Size of the narrow formatting buffers of print and vprint.
constexpr std::size_t kFormatBuffer = 2048;
// Longest wide line printW formats (longer ones are cut).
constexpr std::size_t kMaxWideLine = 1u << 16;

std::tm localNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::wstring formatWide(const wchar_t* format, va_list args) {
  std::vector<wchar_t> buffer(1024);
  for (;;) {
    va_list copy;
    va_copy(copy, args);
    const int n = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (n >= 0) return std::wstring(buffer.data(), std::size_t(n));
    if (buffer.size() >= kMaxWideLine) return std::wstring(buffer.data());
    buffer.assign(buffer.size() * 4, L'\0');
  }
}

// One message as one line: the line breaks a message ends with are dropped,
// and every other line break or control character is written escaped ("\n",
// "\r", "\t", "\xHH", "\uHHHH"), so text from outside cannot start a line
// of its own that looks like the log's.
std::wstring oneLine(std::wstring text) {
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
  std::wstring out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    if (c == L'\n') {
      out += L"\\n";
    } else if (c == L'\r') {
      out += L"\\r";
    } else if (c == L'\t') {
      out += L"\\t";
    } else if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      wchar_t escaped[8];
      std::swprintf(escaped, 8, L"\\x%02X", code);
      out += escaped;
    } else if (code == 0x2028 || code == 0x2029) {
      wchar_t escaped[8];
      std::swprintf(escaped, 8, L"\\u%04X", code);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// Built before main(), deleted at exit (whichever manager is current then).
struct ProcessLogManager {
  ProcessLogManager() {
    if (!iLogManager::exists()) new cLogManager();
  }
  ~ProcessLogManager() { delete iLogManager::getInstance(); }
} g_processLogManager;

// The folder of the logs: the game's folder in the application-data folder,
// the user folder once the file manager has chosen it (which said what was
// wrong with the constants, once).
std::wstring logFolder() {
  if (const iFileManager* files = iFileManager::getInstance()) {
    std::wstring folder = files->getUserFolder();
    if (!folder.empty() && folder.back() == L'/') folder.pop_back();
    return folder;
  }
  return getAppDataFolder() + L"/" + readAppFolderName();
}

}  // namespace

int linkLogManager() { return 0; }

bool keepPreviousLog(const std::wstring& name) {
  return pf::keepPreviousFile(wideToUtf8(logFolder()), wideToUtf8(name + L".log"),
                              wideToUtf8(name + L".previous.log"));
}

// cLog -------------------------------------------------------------------------

cLog::cLog(const std::wstring& name, bool overwrite) {
  const std::tm opened = localNow();
  const std::wstring folder = logFolder();
  m_path = folder + L"/" + name + L".log";

  // Private to the user, and never written through a link.
  m_file = pf::openPrivateLog(wideToUtf8(folder), wideToUtf8(name + L".log"), overwrite);
  if (!m_file) {
    throw cError(utf8StringToWide(getErrorText()) + L"Unable to open [" + m_path +
                 L"] log file.\n");
  }
  wchar_t header[128];
  std::swprintf(header, 128,
                L"%02d/%02d/%04d - %02d:%02d:%02d "
                L"--------------------------------------------------------\n",
                opened.tm_mday, opened.tm_mon + 1, opened.tm_year + 1900, opened.tm_hour,
                opened.tm_min, opened.tm_sec);
  writeText(header);
  std::fflush(m_file);
}

cLog::~cLog() {
  if (m_file) std::fclose(m_file);
}

int cLog::getLineCounter() { return g_lineCounter; }
void cLog::setLineCounter(int value) { g_lineCounter = value; }

void cLog::writeText(const std::wstring& text) {
  std::string bytes;
  bytes.reserve(text.size() + 8);
  for (const char c : wideToUtf8(text)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), m_file);  // write errors are ignored
}

void cLog::writeLine(const std::wstring& text) {
  const std::tm now = localNow();
  wchar_t prefix[64];
  std::swprintf(prefix, 64, L"[%02d:%02d:%02d - %05d]\t", now.tm_hour, now.tm_min, now.tm_sec,
                g_lineCounter);
  ++g_lineCounter;
  writeText(prefix + oneLine(text) + L"\n");
  std::fflush(m_file);
}

void cLog::printW(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::wstring text = formatWide(format, args);
  va_end(args);
  writeLine(text);
}

void cLog::print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vprint(format, args);
  va_end(args);
}

void cLog::vprint(const char* format, va_list args) {
  char buffer[kFormatBuffer];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  writeLine(utf8StringToWide(buffer));
}

// cLogManager --------------------------------------------------------------------

cLogManager::~cLogManager() {
  for (auto& [name, log] : m_logs) delete log;
  m_logs.clear();
}

iLog* cLogManager::getLog(const std::wstring& name, bool overwrite) {
  auto it = m_logs.find(name);
  if (it != m_logs.end()) return it->second;
  auto log = std::make_unique<cLog>(name, overwrite);
  cLog* result = log.get();
  m_logs.emplace(name, log.release());
  return result;
}

}  // namespace Engine
