// Engine::iReportSystem: analytics reports. Every report reaches every
// registered delegate unchanged; a report with pairs takes const char*
// name/value pairs after the event name, ended by a null pointer. Reporting
// while no delegate is registered does nothing.
#pragma once

#include "Engine/cSingleton.h"

namespace Engine {

class iReportSystem : public cSingleton<iReportSystem> {
 public:
  virtual ~iReportSystem() = default;
  virtual void reportSimpleEvent(const char* event) = 0;
  virtual void reportEvent(const char* event, ...) = 0;
  virtual void beginTimedEvent(const char* event) = 0;
  virtual void endTimedEvent(const char* event, ...) = 0;
};

}  // namespace Engine
