// The program's entry: sets the locale from the environment, builds the
// start-up record with the application's hooks, runs the engine and deletes
// it. A second copy of the program hands over to the first inside the engine
// and ends here with exit code 0, saying so on standard error. Without a
// display for the window it ends before the run, non-zero. An error that
// leaves start-up or the run is written to standard error and, where a
// display can show one, in a message box, and the process exits non-zero;
// the game's objects are released (unsaved) before the engine goes.
// Warnings and errors of the debug log go to standard error and to the
// "startup" log in the user folder, the run's own log (Engine/ProblemReport.h).
#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "App/AppHooks.h"
#include "App/StartupLog.h"
#include "App/WindowIcon.h"
#include "Engine/ProblemReport.h"
#include "Engine/iEngine.h"
#include "Platform/pfSystem.h"
#include "Platform/pfWindow.h"

namespace {

// The log that each run of the game writes anew: start-up times, warnings
// and errors. The run before's stays beside it as "startup.previous.log".
constexpr const wchar_t* kRunLog = L"startup";

// The problem report for the whole of main(), whichever way it is left.
struct ProblemReportScope {
  ProblemReportScope() { Engine::startProblemReport(kRunLog); }
  ~ProblemReportScope() { Engine::stopProblemReport(); }
};

// Standard error always, once; a box as well where a display can show one.
void reportStartupError(const std::string& text) {
  std::fprintf(stderr, "Error: %s\n", text.c_str());
  std::fflush(stderr);
  pf::showMessageBox(text, "Error", pf::MessageBoxKind::Error);
}

}  // namespace

int main() {
  App::markProcessStart();
  pf::tuneMemoryAllocator();
  std::setlocale(LC_ALL, "");
  ProblemReportScope problems;
  pf::Instance instance;
  instance.icons.push_back({App::kWindowIconId, &App::windowIcon()});

  try {
    EngineStartupRecord record("", &instance, App::onInit, App::onShutdown, nullptr, nullptr);
    std::unique_ptr<Engine::iEngine> engine(Engine::createEngine(&record));
    if (engine->isSecondInstance()) {
      // Nothing opens for the player here: say why.
      std::fputs(engine->runningCopyAnswered()
                     ? "The game is already running: its window was brought to the front.\n"
                     : "The game is already running (still starting, or busy): this copy "
                       "ends.\n",
                 stderr);
      return 0;
    }
    // This copy runs, and its user folder exists: the log is this run's.
    Engine::openProblemLog();
    // The game needs a display: without one the window is only a record, and
    // the game would run on where the player can neither see nor end it.
    if (pf::activeBackend() == pf::Backend::Headless) {
      reportStartupError("Can't open a window: no display could be reached");
      return 1;
    }
    try {
      engine->run();
    } catch (...) {
      // The game's objects go before the engine they were made with.
      App::releaseGame();
      throw;
    }
  } catch (const std::exception& error) {
    // Engine errors (Engine::cError) and allocation failures alike.
    const std::string text = error.what();
    reportStartupError(text.empty() ? "unknown engine error" : text);
    return 1;
  }
  return 0;
}
