// Small operating-system services as the engine and the game call them:
// quitting, clipboard, language, clock, cursor, folders, web pages, sleeping,
// error texts and debug output. Thin wrappers over the platform layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

class iLogManager;

void quitApplication();
// The close handler the main window runs when the player closes it; the
// application installs it. Without one, closing quits at once.
using CloseHandler = void (*)();
void setCloseHandler(CloseHandler handler);
// Writes the text to the log "error", shows the shared error text in a message
// box, runs the hook when given, posts the quit message and drains the queue.
void showFatalError(const char* text, void (*hook)());
void copyTextToClipboard(const char* text);
std::string getApplicationId();
std::string getUserLanguage();
std::string languageCodeFor(int primaryLanguage);
std::string getPlatformName();
std::int64_t getCurrentTimeMs();
std::int64_t getSystemTime100ns();
iLogManager* getLogManager();
// The cursor in client coordinates of the engine's main window.
void getCursorPosition(int& x, int& y);
float getPerformanceRating();
std::wstring getSpecialFolderPath();
std::wstring getAppDataFolder();
int hideSystemCursor();
int showSystemCursor();
// Opens an http or https address in the browser (never through a shell);
// false when it was refused or the browser could not be started.
bool openUrl(const char* url);
void sleepMs(std::uint32_t milliseconds);
// To the microsecond; an injected millisecond sleeper gets the whole milliseconds.
void sleepMicroseconds(std::uint64_t microseconds);
void yieldThread();
std::string formatLastError();
// Converts the wide text to UTF-8 into `buffer` (at most `size` bytes with the
// terminating zero; cut at a whole character).
void wideToNarrowText(char* buffer, const wchar_t* text, std::size_t size);

// Debug output: printf-style with a fixed format written in the code, never a
// format read from data. Goes to the sink a test installs, and its warnings
// and errors to the problem report the program starts (ProblemReport.h:
// standard error and the log file); nothing else is written. This is
// the engine's one log call: a message starts with its level, "(EE) " for an
// error, "(WW) " for a warning, "(II) " for information, and is one line
// without a line break at its end (the sink receives one message per call).
// A few fixed texts keep a shape of their own ("[EE] Call %s with error %d",
// "(WW:guiButton::load) ..."); they are written as they stand. A text made
// elsewhere is passed on whole with the format "%s" and carries its own level.
void debugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
using DebugSink = std::function<void(const std::string&)>;
void setDebugSink(DebugSink sink);

}  // namespace Engine
