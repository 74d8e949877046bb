/*
 * Turns reports that carry pairs into one line of text each for the debug output. The three
 * handlers below share write, which gets its text from composeLine and adds the delegate's name.
 */
#include "services/cLogReportDelegate.h"

#include "Engine/PlatformHelpers.h"

namespace Engine {

std::string cLogReportDelegate::composeLine(const char* event, va_list* pairs) {
  std::map<std::string, std::string> values;
  if (pairs) {
    for (;;) {
      const char* name = va_arg(*pairs, const char*);
      if (!name) break;
      // A null value ends the list just as a null name does, so "a", "1", "b", null gives only "a
      // = 1". Reading moves the caller's own cursor, so the pairs can be read only once.
      const char* value = va_arg(*pairs, const char*);
      if (!value) break;
      values.emplace(name, value);
    }
  }
  std::string line = event ? event : "";
  for (const auto& [name, value] : values) line += " " + name + " = " + value;
  return line;
}

void cLogReportDelegate::write(const char* event, va_list* pairs) {
  const std::string line = composeLine(event, pairs);
  debugPrint("(II) %s: %s\n", m_name ? m_name : "", line.c_str());
}

void cLogReportDelegate::onEvent(const char* event, va_list* pairs) { write(event, pairs); }

void cLogReportDelegate::onTimedEventBeginWithParams(const char* event, va_list* pairs) {
  write(event, pairs);
}

void cLogReportDelegate::onTimedEventEndWithParams(const char* event, va_list* pairs) {
  write(event, pairs);
}

}  // namespace Engine
