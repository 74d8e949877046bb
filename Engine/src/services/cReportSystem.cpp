#include "services/cReportSystem.h"

#include <new>
#include <vector>

#include "services/cLogReportDelegate.h"

namespace Engine {

namespace {

std::vector<iReportDelegate*> snapshotOf(const std::map<std::string, iReportDelegate*>& map) {
  std::vector<iReportDelegate*> out;
  out.reserve(map.size());
  for (const auto& entry : map)
    if (entry.second) out.push_back(entry.second);
  return out;
}

}  // namespace

// Each delegate gets a cursor set anew on the first pair. The walk goes over
// a snapshot so that a delegate may add or remove delegates while it runs.
#define ENGINE_FORWARD_WITH_PAIRS(operation, event)              \
  do {                                                           \
    for (iReportDelegate * delegate : snapshotOf(m_delegates)) { \
      va_list pairs;                                             \
      va_start(pairs, event);                                    \
      delegate->operation(event, &pairs);                        \
      va_end(pairs);                                             \
    }                                                            \
  } while (0)

cReportSystem::cReportSystem() {
  addDelegate(kLogDelegateName, new (std::nothrow) cLogReportDelegate(kLogName));
}

cReportSystem::~cReportSystem() {
  const auto it = m_delegates.find(kLogDelegateName);
  if (it != m_delegates.end()) delete it->second;
  m_delegates.clear();
}

void cReportSystem::reportSimpleEvent(const char* event) {
  for (iReportDelegate* delegate : snapshotOf(m_delegates)) delegate->onSimpleEvent(event);
}

void cReportSystem::reportEvent(const char* event, ...) {
  ENGINE_FORWARD_WITH_PAIRS(onEvent, event);
}

void cReportSystem::reportEventAlt(const char* event, ...) {
  ENGINE_FORWARD_WITH_PAIRS(onEventWithParamsAlt, event);
}

void cReportSystem::beginTimedEvent(const char* event) {
  for (iReportDelegate* delegate : snapshotOf(m_delegates)) delegate->onTimedEventBegin(event);
}

void cReportSystem::beginTimedEventWithParams(const char* event, ...) {
  ENGINE_FORWARD_WITH_PAIRS(onTimedEventBeginWithParams, event);
}

void cReportSystem::endTimedEventNoParams(const char* event) {
  for (iReportDelegate* delegate : snapshotOf(m_delegates)) delegate->onTimedEventEnd(event);
}

void cReportSystem::endTimedEvent(const char* event, ...) {
  ENGINE_FORWARD_WITH_PAIRS(onTimedEventEndWithParams, event);
}

void cReportSystem::notifyDelegatesA() {
  for (iReportDelegate* delegate : snapshotOf(m_delegates)) delegate->onNotifyA();
}

void cReportSystem::notifyDelegatesB() {
  for (iReportDelegate* delegate : snapshotOf(m_delegates)) delegate->onNotifyB();
}

void cReportSystem::addDelegate(const std::string& name, iReportDelegate* delegate) {
  m_delegates.emplace(name, delegate);
}

void cReportSystem::addDelegate(const char* name, iReportDelegate* delegate) {
  addDelegate(std::string(name), delegate);
}

iReportDelegate* cReportSystem::getDelegate(const std::string& name) {
  const auto it = m_delegates.find(name);
  return it == m_delegates.end() ? nullptr : it->second;
}

iReportDelegate* cReportSystem::getDelegate(const char* name) {
  return getDelegate(std::string(name));
}

iReportDelegate* cReportSystem::removeDelegate(const std::string& name) {
  const auto it = m_delegates.find(name);
  if (it == m_delegates.end()) return nullptr;
  iReportDelegate* delegate = it->second;
  m_delegates.erase(it);
  return delegate;
}

iReportDelegate* cReportSystem::removeDelegate(const char* name) {
  return removeDelegate(std::string(name));
}

}  // namespace Engine
