/*
 * Fans reports out to the registered delegates. Each report method goes through forEachDelegate,
 * which copies the delegate map and calls one handler on each entry that is still registered;
 * reports with pairs reach it through a macro that gives each delegate its own argument cursor.
 * The constructor registers the log delegate first, so it takes part in reports from the start.
 * Delegates are looked up by name, and the shared map m_delegates holds plain pointers.
 */
#include "services/cReportSystem.h"

#include <new>
#include <vector>

#include "services/cLogReportDelegate.h"

namespace Engine {

namespace {

using Delegates = std::map<std::string, iReportDelegate*>;

// Copies the names as well as the pointers, so an entry stays usable after the map's own node is
// erased. Null delegates are left out here, so the walk never calls through one.
std::vector<std::pair<std::string, iReportDelegate*>> snapshotOf(const Delegates& map) {
  std::vector<std::pair<std::string, iReportDelegate*>> out;
  out.reserve(map.size());
  for (const auto& entry : map)
    if (entry.second) out.push_back(entry);
  return out;
}

// True while the delegate is still registered under its name: one removed
// during the report (and perhaps deleted) is not called.
bool isRegistered(const Delegates& map, const std::pair<std::string, iReportDelegate*>& entry) {
  // The pointer is compared too: if a delegate is removed and another takes its name during the
  // report, the old pointer no longer matches and is not called. The test never dereferences it,
  // so it works even after a delete.
  const auto it = map.find(entry.first);
  return it != map.end() && it->second == entry.second;
}

}  // namespace

// The walk goes over a snapshot so that a delegate may add or remove
// delegates while it runs; each is looked up again before its call.
template <class Call>
void cReportSystem::forEachDelegate(const Call& call) {
  // The temporary snapshot lives until the loop ends. A delegate added during the report is not in
  // it and gets its first call with the next report.
  for (const auto& entry : snapshotOf(m_delegates))
    if (isRegistered(m_delegates, entry)) call(entry.second);
}

// Each delegate gets a cursor set anew on the first pair.
#define ENGINE_FORWARD_WITH_PAIRS(operation, event)  \
  do {                                               \
    va_list pairs;                                   \
    va_start(pairs, event);                          \
    forEachDelegate([&](iReportDelegate* delegate) { \
      va_list cursor;                                \
      va_copy(cursor, pairs);                        \
      delegate->operation(event, &cursor);           \
      va_end(cursor);                                \
    });                                              \
    va_end(pairs);                                   \
  } while (0)

cReportSystem::cReportSystem() {
  // If the allocation fails, a null is registered under the log name, and snapshotOf skips it.
  addDelegate(kLogDelegateName, new (std::nothrow) cLogReportDelegate(kLogName));
}

cReportSystem::~cReportSystem() {
  const auto it = m_delegates.find(kLogDelegateName);
  // Deletes whatever stands under the log name at this point. A log delegate taken out earlier
  // with removeDelegate belongs to whoever took it.
  if (it != m_delegates.end()) delete it->second;
  m_delegates.clear();
}

void cReportSystem::reportSimpleEvent(const char* event) {
  forEachDelegate([&](iReportDelegate* delegate) { delegate->onSimpleEvent(event); });
}

void cReportSystem::reportEvent(const char* event, ...) {
  // `event` is the last named parameter, as va_start requires. Numbers must be passed as text,
  // because the delegates read what follows as const char*.
  ENGINE_FORWARD_WITH_PAIRS(onEvent, event);
}

void cReportSystem::reportEventAlt(const char* event, ...) {
  ENGINE_FORWARD_WITH_PAIRS(onEventWithParamsAlt, event);
}

void cReportSystem::beginTimedEvent(const char* event) {
  forEachDelegate([&](iReportDelegate* delegate) { delegate->onTimedEventBegin(event); });
}

void cReportSystem::beginTimedEventWithParams(const char* event, ...) {
  ENGINE_FORWARD_WITH_PAIRS(onTimedEventBeginWithParams, event);
}

void cReportSystem::endTimedEventNoParams(const char* event) {
  forEachDelegate([&](iReportDelegate* delegate) { delegate->onTimedEventEnd(event); });
}

void cReportSystem::endTimedEvent(const char* event, ...) {
  ENGINE_FORWARD_WITH_PAIRS(onTimedEventEndWithParams, event);
}

void cReportSystem::notifyDelegatesA() {
  forEachDelegate([&](iReportDelegate* delegate) { delegate->onNotifyA(); });
}

void cReportSystem::notifyDelegatesB() {
  forEachDelegate([&](iReportDelegate* delegate) { delegate->onNotifyB(); });
}

void cReportSystem::addDelegate(const std::string& name, iReportDelegate* delegate) {
  m_delegates.emplace(name, delegate);
}

void cReportSystem::addDelegate(const char* name, iReportDelegate* delegate) {
  // `name` must not be null, since a std::string is built from it.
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
  // The pointer is read before the erase, which invalidates the iterator.
  iReportDelegate* delegate = it->second;
  m_delegates.erase(it);
  return delegate;
}

iReportDelegate* cReportSystem::removeDelegate(const char* name) {
  return removeDelegate(std::string(name));
}

}  // namespace Engine
