// Engine::cError: the one exception type engine code throws.
//
// It carries the failure's text exactly as the game words it ("Object already
// exist.", "Can't open file \"x\".", "Assert('a') at f:1"). Narrow texts are
// kept as they are; a wide text is kept as UTF-8 and `wideText` gives it back.
// It is a std::exception, so one handler (the entry point's) catches engine
// errors and allocation failures alike.
#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

class cError : public std::runtime_error {
 public:
  explicit cError(const char* text) : std::runtime_error(text ? text : "") {}
  explicit cError(const std::string& text) : std::runtime_error(text) {}
  explicit cError(const std::wstring& text);

  // The text as thrown (UTF-8).
  std::string text() const { return what(); }
  std::wstring wideText() const;
};

}  // namespace Engine
