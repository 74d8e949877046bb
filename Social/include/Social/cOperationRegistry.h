// cOperationRegistry: gives every live operation a unique id. The id is
// also the request id an operation hands to the social-network component,
// so the component's answer can be routed back to the operation that asked.
// The registry never owns, steps or deletes operations; ids only grow and
// start at 1 (0 means "no operation").
//
// The registry is made by the first operation constructed and deleted by the
// application's shut-down hook; operations must not outlive it.
#pragma once

#include <map>

#include "Engine/cSingleton.h"

class iOperation;

class cOperationRegistry : public Engine::cSingleton<cOperationRegistry> {
 public:
  static constexpr int kFirstId = 1;

  cOperationRegistry() = default;
  virtual ~cOperationRegistry() = default;

  // The registry, made on first use.
  static cOperationRegistry& obtain();

  // Stores the operation under the next id and returns that id.
  int add(iOperation* operation);
  void remove(int id);
  // Null when no operation has that id.
  iOperation* find(int id) const;
  std::size_t size() const { return m_operations.size(); }
  int getNextId() const { return m_nextId; }

 private:
  std::map<int, iOperation*> m_operations;  // not owned
  int m_nextId = kFirstId;
};
