// The problem report: warnings and errors of the debug log to standard error
// and to a log file, bounded per run. The debug log is written from the
// engine's thread only (helper threads are muted), but the report keeps its
// state under a lock all the same, so a stray line can never tear it.
#include "Engine/ProblemReport.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/iLogManager.h"
#include "Platform/pfSystem.h"
#include "log/ProblemReport.h"

namespace Engine {

namespace {

// Failed opens of the log tried on a new line; flushProblemReport and
// stopProblemReport always try. Each try reads the constants again, so a log
// that cannot be written is not tried for every line of a flood.
constexpr int kMaxLineOpenAttempts = 16;

struct Report {
  std::wstring logName;
  // Lines go to the log only once the program says so (openProblemLog).
  bool logAllowed = false;
  // The log was opened in this run: later opens must not empty it again.
  bool logOpened = false;
  int failedOpens = 0;
  // Problem lines of this run, and whether the closing line went out.
  int reported = 0;
  bool closed = false;
  // Lines that wait for the log.
  std::vector<std::string> waiting;
};

std::atomic<bool> g_active{false};
std::mutex g_mutex;
Report g_report;

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// One line for the terminal and the file: the line breaks a message ends
// with are dropped, every other control character is written escaped.
std::string oneLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// The report's log, opened (emptied the first time in a run) when it can be.
iLog* openLog() {
  iLogManager* logs = iLogManager::getInstance();
  if (!logs) return nullptr;
  try {
    iLog* log = logs->getLog(g_report.logName, !g_report.logOpened);
    g_report.logOpened = true;
    return log;
  } catch (const std::exception&) {
    // No user folder yet, or none that can be written: the lines wait.
    ++g_report.failedOpens;
    return nullptr;
  }
}

// Set while this thread writes to the log: a line logged meanwhile (the log's
// own start-up reads the constants) must not take the lock again.
thread_local bool t_writing = false;

void writeWaiting(bool always) {
  if (g_report.waiting.empty() || !g_report.logAllowed) return;
  if (!always && g_report.failedOpens >= kMaxLineOpenAttempts) return;
  t_writing = true;
  if (iLog* log = openLog()) {
    // Lines logged while these are written wait for the next time.
    std::vector<std::string> lines;
    lines.swap(g_report.waiting);
    for (const std::string& line : lines) log->print("%s", line.c_str());
  }
  t_writing = false;
}

// Counts the line, writes it to standard error and queues it for the log.
void addLine(const char* line) {
  if (g_report.closed) return;
  std::string text;
  if (g_report.reported < kMaxReportedProblems) {
    ++g_report.reported;
    text = oneLine(line);
  } else {
    g_report.closed = true;
    text = "(WW) More than " + std::to_string(kMaxReportedProblems) +
           " warnings and errors in this run: the rest are not reported";
  }
  // One write per line, so lines of other writers never cut into it.
  pf::writeStandardError(text + "\n");
  g_report.waiting.push_back(std::move(text));
}

}  // namespace

bool isProblemLine(std::string_view text) {
  return startsWith(text, "(WW) ") || startsWith(text, "(EE) ") || startsWith(text, "[EE] ") ||
         startsWith(text, "(WW:") || startsWith(text, "(EE:");
}

bool isProblemReported(const char* text) {
  return text && g_active.load(std::memory_order_relaxed) && isProblemLine(text);
}

void reportProblem(const char* line) {
  if (!line) return;
  if (t_writing) {
    // This thread holds the lock already, inside writeWaiting.
    if (g_active.load(std::memory_order_relaxed)) addLine(line);
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_active.load(std::memory_order_relaxed)) return;
  addLine(line);
  writeWaiting(false);
}

void startProblemReport(const std::wstring& logName) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_report = Report();
  g_report.logName = logName;
  g_active.store(true, std::memory_order_relaxed);
}

void openProblemLog() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_active.load(std::memory_order_relaxed)) return;
  if (!g_report.logAllowed) {
    g_report.logAllowed = true;
    // The run before's log becomes the previous one and this run's starts
    // now, so even a run that reports nothing leaves a log of its own and
    // the previous log is always that of the run before.
    t_writing = true;
    keepPreviousLog(g_report.logName);
    openLog();
    t_writing = false;
  }
  writeWaiting(true);
}

void stopProblemReport() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_active.load(std::memory_order_relaxed)) return;
  writeWaiting(true);
  g_active.store(false, std::memory_order_relaxed);
  g_report = Report();
}

}  // namespace Engine
