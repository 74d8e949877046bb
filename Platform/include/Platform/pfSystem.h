// Small operating-system services: clock, sleep, folders, language, the web
// opener, the online check and the last error text.
//
// Clock, sleep and the online check each go through a seam that tests replace
// (`setClock`, `setSleeper`, `setOnlineCheck`); the defaults use the system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pf {

// Milliseconds since 1970-01-01 00:00 UTC (wall clock).
std::int64_t currentTimeMs();
// 100-nanosecond units since 1970-01-01 00:00 UTC.
std::int64_t currentTime100ns();
void sleepMs(std::uint32_t milliseconds);
// Sleeps to the microsecond. An injected sleeper (setSleeper) is given the
// whole milliseconds of it.
void sleepMicroseconds(std::uint64_t microseconds);
void yieldThread();

using ClockFn = std::function<std::int64_t()>;
using SleepFn = std::function<void(std::uint32_t)>;
using YieldFn = std::function<void()>;
using OnlineFn = std::function<bool()>;
// Pass an empty function to go back to the system's.
void setClock(ClockFn clock);
void setSleeper(SleepFn sleeper);
void setYielder(YieldFn yielder);
void setOnlineCheck(OnlineFn check);
// A clock in 100 ns ticks and a sleeper in microseconds, in place of the real
// ones and of setClock's and setSleeper's (empty functions remove them).
using FineClockFn = std::function<std::int64_t()>;
using FineSleepFn = std::function<void(std::uint64_t)>;
void setFineTiming(FineClockFn clock, FineSleepFn sleeper);

// Sets the memory allocator up for a game that frees and allocates large
// buffers every frame (the graphics driver's among them): such blocks are
// served from the heap and kept there for reuse instead of being mapped and
// unmapped, and page-faulted in again, each frame; and every thread shares
// the one heap, which gives back what any thread freed. Call once, early,
// before other threads start.
void tuneMemoryAllocator();
// Gives the free memory the allocator keeps for reuse back to the system
// (what loading decoded and freed: images, sounds, files). Call after a
// screen has loaded, not every frame: the next frames take back what they use.
void releaseFreeMemory();

// Full path of the running executable (from /proc/self/exe); empty on failure.
std::wstring executablePath();
// The user's application-data folder: $XDG_DATA_HOME, else ~/.local/share;
// created (0700) when missing; no trailing separator; empty when unknown.
std::wstring appDataFolder();
// The user's language as a primary language number (the low 8 bits of a
// classic locale identifier: 7 German, 9 English, 12 French, ...), read from
// LC_ALL, LC_MESSAGES or LANG; 9 when unknown.
int userPrimaryLanguage();
// Opens an http or https address with the desktop's opener (an argument
// vector, never a shell). Other schemes are refused; false when refused.
bool openWebAddress(const std::string& url);
// The launcher behind openWebAddress: gets the argument vector ("xdg-open",
// the address) and reports whether it started. Empty: the system's (a
// detached child process, not waited for).
using WebOpenerFn = std::function<bool(const std::vector<std::string>& argv)>;
void setWebOpener(WebOpenerFn opener);
// True when a network interface other than loopback is up (or whatever the
// installed seam answers).
bool isNetworkAlive();

// The text of the last failure a platform call recorded (errno or our own),
// with a line break at its end; empty when none.
std::string lastErrorText();
void setLastErrorText(const std::string& text);

// Runs `work` with the process's standard error going to a private memory
// file and returns what was written there meanwhile (at most 64 KiB; the
// rest is dropped). For libraries that print diagnostics of their own, which
// the caller then routes to its log. Writes of other threads in that time are
// caught too. Without a memory file the work runs with standard error as it
// is, and the result is empty.
std::string captureStandardError(const std::function<void()>& work);

// Writes the text as it stands to the process's standard output or standard
// error and flushes it: for the few reports meant for the console (a crash
// dump's progress, a failed check with no sink, the warnings and errors of
// the problem report), not for the debug log as a whole.
void writeStandardOutput(const std::string& text);
void writeStandardError(const std::string& text);

}  // namespace pf
