// Crash reports: a text report of the running process (signal, fault
// address, a backtrace of the calling thread, the loaded modules and, for the
// full report, the whole memory map), and a fatal-signal hook to write one.
// Nothing installs the hook unless asked to.
#pragma once

#include <string>

namespace pf {

// What is known of a crash; a report without one describes the current state.
struct CrashContext {
  int signal = 0;
  void* faultAddress = nullptr;
};

// A loaded module: a file mapped executable into the process.
struct CrashModule {
  std::string path;
  // A frame of the report's backtrace lies inside the module.
  bool referencedByStack = false;
};

// Asked for every module of a small report; false leaves the module out.
using CrashModuleFilter = bool (*)(void* user, const CrashModule& module);

enum class CrashReportResult { Written, CannotCreate, WriteFailed };

// Creates or replaces the file (private to the user) and writes the report.
// `full` adds the memory map and lists every module; otherwise `filter`
// (when given) decides which modules are listed. On failure `error` holds
// the system's error number.
CrashReportResult writeCrashReport(const std::string& path, bool full, const CrashContext* context,
                                   CrashModuleFilter filter, void* user, int& error);

// Calls `handler` once on SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT (on an
// alternate stack, so a stack overflow is reported too), then lets the signal
// end the process as it would have. The handler runs inside a signal handler
// of a broken process: it should do little more than write a report.
void installFatalSignalHandler(void (*handler)(const CrashContext& context));
void removeFatalSignalHandler();

}  // namespace pf
