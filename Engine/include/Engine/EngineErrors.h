// How engine code reports failures.
//
// Engine errors are thrown as one type, `Engine::cError`, carrying the text.
// One process-wide error text (`getErrorText`) holds the message of the last
// failure engine code recorded. Consistency checks (`ENGINE_ASSERT`) report
// the expression, file and line to a replaceable sink and carry on.
#pragma once

#include <functional>
#include <string>

#include "Engine/cError.h"

namespace Engine {

// The shared error text; the caller may read or overwrite it.
std::string& getErrorText();
// The system's text for the last failure of a platform call ("" when none).
std::string getLastErrorText();

// Logs the message to the log "error", shows the shared error text in a
// message box and asks the program to quit. Nothing in the game calls it: an
// error that ends the game is thrown and reported by the program's entry.
void fatalError(const std::string& message);

// True condition: returns `expression` and does nothing else. False: throws a
// cError reading "Assert('<expression>') at <file>:<line>" (cut to 2047
// characters, as a 2048-byte buffer holds).
const char* assertCheck(bool condition, const char* expression, const char* file, int line);

// Consistency checks ---------------------------------------------------------
using AssertSink = std::function<void(const char* expression, const char* file, int line)>;
// Replaces the sink that failed checks report to; an empty function restores the
// default, which writes "Assert('<expression>') at <file>:<line>" to standard
// error.
void setAssertSink(AssertSink sink);
void reportAssert(const char* expression, const char* file, int line);

}  // namespace Engine

#define ENGINE_ASSERT(expr) \
  ((expr) ? static_cast<void>(0) : ::Engine::reportAssert(#expr, __FILE__, __LINE__))
