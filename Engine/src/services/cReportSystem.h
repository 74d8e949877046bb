// The hub of analytics reports (callers outside the engine use
// Engine::iReportSystem): every report goes, unchanged, to every
// registered delegate in ascending byte order of the delegates' names. The
// system owns only its own log delegate (registered as "log_report_delegate");
// other delegates stay their registrar's. A registered delegate must not be
// null. Reports with pairs take const char* name/value pairs after the event,
// ended by a null pointer.
#pragma once

#include <map>
#include <string>

#include "Engine/iReportSystem.h"
#include "services/iReportDelegate.h"

namespace Engine {

class cReportSystem : public iReportSystem {
 public:
  static constexpr const char* kLogDelegateName = "log_report_delegate";
  static constexpr const char* kLogName = "report_log";

  cReportSystem();
  ~cReportSystem() override;

  void reportSimpleEvent(const char* event) override;
  void reportEvent(const char* event, ...) override;
  void reportEventAlt(const char* event, ...);
  void beginTimedEvent(const char* event) override;
  void beginTimedEventWithParams(const char* event, ...);
  void endTimedEventNoParams(const char* event);
  void endTimedEvent(const char* event, ...) override;
  void notifyDelegatesA();
  void notifyDelegatesB();

  // A name already registered keeps its delegate; the new one is neither
  // registered nor deleted.
  void addDelegate(const std::string& name, iReportDelegate* delegate);
  void addDelegate(const char* name, iReportDelegate* delegate);
  iReportDelegate* getDelegate(const std::string& name);
  iReportDelegate* getDelegate(const char* name);
  // Hands the delegate back without deleting it; null when not registered.
  iReportDelegate* removeDelegate(const std::string& name);
  iReportDelegate* removeDelegate(const char* name);

 private:
  // Calls `call` with every delegate registered now, in name order; one
  // removed by an earlier call (and perhaps deleted) is skipped.
  template <class Call>
  void forEachDelegate(const Call& call);

  std::map<std::string, iReportDelegate*> m_delegates;
};

}  // namespace Engine
