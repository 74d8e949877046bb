// The crash-dump writers over the platform's crash report.
#include "logic/CrashDump.h"

#include <ctime>
#include <string>

#include "Platform/pfSystem.h"

namespace Engine {

namespace {

// Turns miniDumpCallback's out-parameter into the plain yes or no the report writer asks for.
// `write` has to start as true, because the callback only ever clears it; its return value can be
// dropped here since neither pointer is null.
bool moduleFilter(void* user, const pf::CrashModule& module) {
  bool write = true;
  miniDumpCallback(user, &module, &write);
  return write;
}

void writeDump(const std::string& path, bool full, const pf::CrashContext* context) {
  int error = 0;
  // Only the small report passes moduleFilter, so "Excluding module" lines never come from a full
  // one.
  switch (
      pf::writeCrashReport(path, full, context, full ? nullptr : &moduleFilter, nullptr, error)) {
    case pf::CrashReportResult::Written:
      pf::writeStandardOutput("Minidump created.\n");
      break;
    case pf::CrashReportResult::CannotCreate:
      // The cast prints the code as unsigned: an error of -1 would read 4294967295.
      pf::writeStandardOutput("CreateFile failed. Error: " + std::to_string(unsigned(error)) +
                              " \n");
      break;
    case pf::CrashReportResult::WriteFailed:
      pf::writeStandardOutput(
          "MiniDumpWriteDump failed. Error: " + std::to_string(unsigned(error)) + " \n");
      break;
  }
}

void onFatalSignal(const pf::CrashContext& context) { writeMiniDump(&context); }

}  // namespace

void writeMaxiDump(const pf::CrashContext* context) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[81] = {};
  // A four-digit year gives 19 characters, well within the buffer. The stamp stops at seconds, so
  // two dumps within one second share a name.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  writeDump(std::string("MaxiDump") + stamp + ".dmp", true, context);
}

void writeMiniDump(const pf::CrashContext* context) { writeDump("MiniDump.dmp", false, context); }

bool miniDumpCallback(void* user, const pf::CrashModule* module, bool* writeModule) {
  (void)user;
  if (!module || !writeModule) return false;
  // A module that is kept leaves `*writeModule` untouched, so callers must preset it; the true
  // returned below means only that the arguments were usable.
  if (!module->referencedByStack) {
    pf::writeStandardOutput("Excluding module: " + module->path + " \n");
    *writeModule = false;
  }
  return true;
}

void installCrashDumpHandler() { pf::installFatalSignalHandler(&onFatalSignal); }
void removeCrashDumpHandler() { pf::removeFatalSignalHandler(); }

}  // namespace Engine
