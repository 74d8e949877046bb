// Engine::cLogManager and Engine::cLog: the named logs of iLogManager.h.
//
// One process-wide manager is built before main() and deleted at exit, so
// logs work before the engine exists and after it is gone. It may be deleted
// and built again (tests do); the exit-time clean-up deletes whichever
// instance is current then.
//
// A log file lives at <app data>/<app folder>/<name>.log, the folder named as
// the user folder is (file/AppFolderName.h; without constants the log lies
// in the application-data folder itself). The log does not create the
// folder; it creates its file private to the user (0600) and never writes
// through a link. Lines are written as UTF-8 with CR LF line ends and flushed
// at once; control characters inside a message are written escaped, so each
// call is exactly one line.
#pragma once

#include <cstdio>
#include <map>
#include <string>

#include "Engine/iLogManager.h"

namespace Engine {

class cLog : public iLog {
 public:
  // Opens the file (emptied when `overwrite`, appended to otherwise) and
  // writes the dated header line. Throws the engine error
  // "<shared error text>Unable to open [<path>] log file.\n" when it cannot.
  cLog(const std::wstring& name, bool overwrite);
  ~cLog() override;
  cLog(const cLog&) = delete;
  cLog& operator=(const cLog&) = delete;

  // Messages longer than 2047 bytes are cut there.
  void print(const char* format, ...) override __attribute__((format(printf, 2, 3)));
  void printW(const wchar_t* format, ...) override;
  void vprint(const char* format, va_list args) override;

  const std::wstring& getPath() const { return m_path; }

  // The number the next line of any log gets (process-wide, from 0).
  static int getLineCounter();
  static void setLineCounter(int value);

 private:
  void writeLine(const std::wstring& text);
  void writeText(const std::wstring& text);

  std::wstring m_path;
  std::FILE* m_file = nullptr;
};

class cLogManager : public iLogManager {
 public:
  cLogManager() = default;
  // Closes every log.
  ~cLogManager() override;

  // The open log of that name (compared exactly, case-sensitive); the flag
  // only matters when the log is opened by this call. A log that cannot be
  // opened throws (see cLog) and is tried again on the next request.
  iLog* getLog(const std::wstring& name, bool overwrite) override;

 private:
  std::map<std::wstring, cLog*> m_logs;
};

}  // namespace Engine
