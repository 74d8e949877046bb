/*
 * Maps ids to operations it does not own, so an answer carrying only an id finds its operation, or
 * null once removed.
 */
#include "Social/cOperationRegistry.h"

cOperationRegistry& cOperationRegistry::obtain() {
  if (cOperationRegistry* registry = getInstance()) return *registry;
  return *new cOperationRegistry();  // registers itself; the shut-down hook deletes it
}

int cOperationRegistry::add(iOperation* operation) {
  // Ids count up and are not reused after removal.
  const int id = m_nextId++;
  m_operations[id] = operation;
  return id;
}

void cOperationRegistry::remove(int id) { m_operations.erase(id); }

iOperation* cOperationRegistry::find(int id) const {
  auto found = m_operations.find(id);
  return found == m_operations.end() ? nullptr : found->second;
}
