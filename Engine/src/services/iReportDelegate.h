// A back end of the report system: receives every analytics report unchanged.
// Texts are NUL-terminated and live only for the call. A pair cursor stands on
// the first parameter name: name, value, name, value ..., ended by the first
// null name or null value; a delegate may advance it (each delegate gets a
// fresh one).
#pragma once

#include <cstdarg>

namespace Engine {

class iReportDelegate {
 public:
  virtual ~iReportDelegate() = default;
  virtual bool isActive() = 0;
  virtual void reserved2() {}
  virtual void onNotifyA() = 0;
  virtual void onNotifyB() = 0;
  virtual void onSimpleEvent(const char* event) = 0;
  virtual void onEventWithParamsAlt(const char* event, va_list* pairs) = 0;
  virtual void onEvent(const char* event, va_list* pairs) = 0;
  virtual void onTimedEventBegin(const char* event) = 0;
  virtual void onTimedEventBeginWithParams(const char* event, va_list* pairs) = 0;
  virtual void onTimedEventEnd(const char* event) = 0;
  virtual void onTimedEventEndWithParams(const char* event, va_list* pairs) = 0;
};

}  // namespace Engine
