// Crash-dump writers: a full report named "MaxiDump<local date and time>.dmp"
// and a small one named "MiniDump.dmp", both in the current folder and both
// replacing a file of the same name. On this system a "dump" is a text report
// (signal, fault address, backtrace, modules; the full one adds the memory
// map). They print what happened to standard output and never throw.
// Nothing in start-up installs them; installCrashDumpHandler does, on demand.
#pragma once

#include "Platform/pfCrash.h"

namespace Engine {

// `context` may be null: the report then shows the current state.
void writeMaxiDump(const pf::CrashContext* context);
void writeMiniDump(const pf::CrashContext* context);
// Decides which modules the small report keeps: only those a stack frame lies
// in ("Excluding module: <path>" is printed for the others, and
// `writeModule` set to false). False when `module` or `writeModule` is null.
bool miniDumpCallback(void* user, const pf::CrashModule* module, bool* writeModule);
// Writes the small report when the process dies of a fatal signal.
void installCrashDumpHandler();
void removeCrashDumpHandler();

}  // namespace Engine
