// Named text logs in the user's application-data folder: one file per log name,
// opened on first request, a dated header line and one numbered, time-stamped
// line per message.
#pragma once

#include <cstdarg>
#include <string>

#include "Engine/cSingleton.h"

namespace Engine {

class iLog {
 public:
  // One line: the formatted text after the time and line-number prefix.
  virtual void print(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
  virtual void printW(const wchar_t* format, ...) = 0;
  virtual void vprint(const char* format, va_list args) = 0;
  virtual ~iLog() = default;
};

class iLogManager : public cSingleton<iLogManager> {
 public:
  virtual ~iLogManager() = default;
  // The log of that name, opened when first asked for (emptied first when
  // `overwrite`); throws the open error as an engine error.
  virtual iLog* getLog(const std::wstring& name, bool overwrite) = 0;
};

// Keeps the file of the log `name` that an earlier run wrote as
// "<name>.previous.log" beside it, one generation (pf::keepPreviousFile:
// private to the user, never through a link; without a file of the log the
// previous one goes). For a log this process has not opened yet. True when a
// file was kept.
bool keepPreviousLog(const std::wstring& name);

// The process-wide manager (Engine::cLogManager) is built before main() by
// its own source file; this reference keeps that file in every program that
// reaches the logs, even though nothing calls it by name.
int linkLogManager();
[[gnu::used]] static int (*const kLinkLogManager)() = &linkLogManager;

}  // namespace Engine
