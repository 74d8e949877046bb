// Freeing: every queued view first leaves its parent (so no discarded view is
// still owned by another when deletion starts), then each is deleted; its
// destructor deletes the children it still has and takes it off the queue.
#include "ui/cScavenger.h"

#include <set>
#include <vector>

#include "Engine/EngineErrors.h"
#include "ui/cView.h"

namespace Engine {

namespace {

std::set<cView*> g_discarded;
std::vector<cView*> g_deleting;
bool g_freeing = false;

}  // namespace

void cScavenger::discard(cView* instance) {
  if (!instance) {
    reportAssert("Discard error - NULL pointer", __FILE__, __LINE__);
    return;
  }
  g_discarded.insert(instance);
}

void cScavenger::undiscard(cView* instance) { g_discarded.erase(instance); }

bool cScavenger::isDiscarded(const cView* instance) {
  return g_discarded.count(const_cast<cView*>(instance)) != 0;
}

bool cScavenger::isNowFreeing() { return g_freeing; }

void cScavenger::freeDiscarded() {
  if (g_discarded.empty() || g_freeing) return;
  g_freeing = true;
  g_deleting.assign(g_discarded.begin(), g_discarded.end());
  for (cView* view : g_deleting) view->setParent(nullptr);
  for (cView* view : g_deleting) delete view;
  g_deleting.clear();
  g_freeing = false;
}

}  // namespace Engine
