// How engine code reports failures.
//
// Engine errors are exceptions carrying a text: a fixed `const char*`, an
// `Engine::cString` over std::string or std::wstring, or the standard string
// itself. One process-wide error text (`getErrorText`) holds the message of the
// last failure engine code recorded. Consistency checks (`ENGINE_ASSERT`) report
// the expression, file and line to a replaceable sink and carry on.
#pragma once

#include <functional>
#include <string>

namespace Engine {

// A standard string that is also an engine error; a handler for the standard
// string catches it too.
template <class S>
class cString : public S {
 public:
  using S::S;
  cString() = default;
  cString(const S& text) : S(text) {}
  cString(S&& text) : S(std::move(text)) {}
};
using cNarrowError = cString<std::string>;
using cWideError = cString<std::wstring>;

// The shared error text; the caller may read or overwrite it.
std::string& getErrorText();
// The system's text for the last failure of a platform call ("" when none).
std::string getLastErrorText();

using ErrorCallback = void (*)();
void setErrorCallback(ErrorCallback callback);
ErrorCallback getErrorCallback();
// Logs the message to the log "error", shows the shared error text in a
// message box, runs the error callback and asks the program to quit.
void fatalError(const std::string& message);

// True condition: returns `expression` and does nothing else. False: throws a
// `const char*` reading "Assert('<expression>') at <file>:<line>" (the text
// lives in a process-wide buffer of 2048 bytes and is cut to fit).
const char* assertCheck(bool condition, const char* expression, const char* file, int line);

// Consistency checks ---------------------------------------------------------
using AssertSink = std::function<void(const char* expression, const char* file, int line)>;
// Replaces the sink that failed checks report to; an empty function restores the
// default, which writes one line to standard error.
void setAssertSink(AssertSink sink);
void reportAssert(const char* expression, const char* file, int line);

}  // namespace Engine

#define ENGINE_ASSERT(expr) \
  ((expr) ? static_cast<void>(0) : ::Engine::reportAssert(#expr, __FILE__, __LINE__))
