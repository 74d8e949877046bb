// The report system's own delegate. It composes one line per report with
// pairs ("event a = 1 b = 2", pairs in name order, a repeated name keeping its
// first value) and hands it to the debug output, which writes nothing unless
// a sink is installed.
#pragma once

#include <map>
#include <string>

#include "services/iReportDelegate.h"

namespace Engine {

class cLogReportDelegate : public iReportDelegate {
 public:
  // `name` is not copied and must outlive the delegate.
  explicit cLogReportDelegate(const char* name) : m_name(name) {}

  bool isActive() override { return true; }
  void onNotifyA() override {}
  void onNotifyB() override {}
  void onSimpleEvent(const char* event) override {}
  void onEventWithParamsAlt(const char* event, va_list* pairs) override {}
  void onEvent(const char* event, va_list* pairs) override;
  void onTimedEventBegin(const char* event) override {}
  void onTimedEventBeginWithParams(const char* event, va_list* pairs) override;
  void onTimedEventEnd(const char* event) override {}
  void onTimedEventEndWithParams(const char* event, va_list* pairs) override;

  const char* getName() const { return m_name; }
  // "event name = value ..." for the pairs under the cursor.
  static std::string composeLine(const char* event, va_list* pairs);

 private:
  void write(const char* event, va_list* pairs);

  const char* m_name;
};

}  // namespace Engine
