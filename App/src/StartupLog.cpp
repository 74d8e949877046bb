/*
 * Measures how long the program takes to reach its first drawn frame and its main menu, and writes
 * the times to the debug log and the "startup" log. markProcessStart comes first, then
 * beginStartupLog arms the measurement; noteFrameDrawn and noteMainMenuFrame may then be called
 * every frame, since each acts only once per run. The menu's first frame writes the report and
 * clears the moments.
 */
#include "App/StartupLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "Engine/PlatformHelpers.h"
#include "Engine/iLogManager.h"

namespace App {

namespace {

using Clock = std::chrono::steady_clock;

// Durations come from the steady clock, which a change of the system time cannot shift; the wall
// clock serves only for the printed time of day.
struct Moment {
  Clock::time_point steady;
  std::chrono::system_clock::time_point wall;
};

std::optional<Moment> g_processStart;
std::optional<Moment> g_firstFrame;
bool g_mainMenuPending = false;

Moment now() { return {Clock::now(), std::chrono::system_clock::now()}; }

// "hh:mm:ss.mmm", local time.
std::string timeOfDay(std::chrono::system_clock::time_point at) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  // The remainder keeps the part below one second: 61007 ms since the epoch leaves 7, printed as
  // ".007".
  const long long ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03lld", local.tm_hour, local.tm_min,
                local.tm_sec, ms);
  return text;
}

// g_processStart must be set; noteMainMenuFrame checks this before it calls here.
long long millisecondsSinceStart(const Moment& at) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(at.steady - g_processStart->steady)
      .count();
}

void writeLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Engine::debugPrint("(II) %s", line.c_str());
  Engine::iLogManager* logs = Engine::iLogManager::getInstance();
  if (!logs) return;
  try {
    Engine::iLog* log = logs->getLog(L"startup", true);
    for (const std::string& line : lines) log->print("%s", line.c_str());
  } catch (const std::exception&) {
    // No log file where none can be written; the debug log has the lines.
  }
}

}  // namespace

void markProcessStart() { g_processStart = now(); }

void beginStartupLog() {
  // Without an earlier mark the measurement starts now, so the report leaves out whatever ran
  // before this call.
  if (!g_processStart) markProcessStart();
  g_mainMenuPending = true;
}

void noteFrameDrawn() {
  if (g_mainMenuPending && g_processStart && !g_firstFrame) g_firstFrame = now();
}

void noteMainMenuFrame() {
  if (!g_mainMenuPending || !g_processStart) return;
  g_mainMenuPending = false;
  const Moment shown = now();
  std::vector<std::string> lines = {"(II) Process started at " + timeOfDay(g_processStart->wall)};
  // If no frame was noted before the menu's, the report simply lacks this line.
  if (g_firstFrame)
    lines.push_back("(II) First frame at " + timeOfDay(g_firstFrame->wall) + ", " +
                    std::to_string(millisecondsSinceStart(*g_firstFrame)) +
                    " ms after the process start");
  lines.push_back("(II) Main menu first frame at " + timeOfDay(shown.wall) + ", " +
                  std::to_string(millisecondsSinceStart(shown)) + " ms after the process start");
  writeLines(lines);
  // A later run inside the same process (a test's next game) counts anew.
  g_processStart.reset();
  g_firstFrame.reset();
}

}  // namespace App
