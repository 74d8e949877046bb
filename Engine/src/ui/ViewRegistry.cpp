// The registry's sets live for the whole process and start empty. A pass
// walks its set directly: while it runs, additions and removals go to the
// pending sets, so the set itself never changes under the walk. The draw pass
// walks a copy, since drawing may hide controls.
#include "ui/ViewRegistry.h"

#include <set>
#include <vector>

#include "ui/cControl.h"
#include "ui/cScavenger.h"
#include "ui/cView.h"

namespace Engine {

namespace {

// Sorts by getDeep, lowest first, and then by address. Without the address, two controls of equal
// depth would count as duplicates and the set would drop one. A control's depth must not change
// while it is in the set, or lookups and erases can miss it.
struct DrawOrder {
  bool operator()(const cControl* a, const cControl* b) const {
    if (a->getDeep() != b->getDeep()) return a->getDeep() < b->getDeep();
    return std::less<const cControl*>()(a, b);
  }
};

// One pass's views plus the changes held back while it runs. During a run, add and remove each
// cancel the other's pending entry, so a view is never in both pending sets and the last call
// wins: remove then add keeps the view, add then remove leaves it out.
struct PassSets {
  std::set<cView*> members;
  std::set<cView*> additions;
  std::set<cView*> removals;
  bool running = false;

  void add(cView* view) {
    if (running) {
      removals.erase(view);
      additions.insert(view);
    } else {
      members.insert(view);
    }
  }
  void remove(cView* view) {
    if (running) {
      additions.erase(view);
      removals.insert(view);
    } else {
      members.erase(view);
    }
  }
  void end() {
    members.insert(additions.begin(), additions.end());
    for (cView* view : removals) members.erase(view);
    additions.clear();
    removals.clear();
    running = false;
  }
  // Answers as if the pending changes had already been applied, so a view removed during the pass
  // counts as gone although it is still in `members`.
  bool contains(const cView* view) const {
    cView* key = const_cast<cView*>(view);
    if (running && removals.count(key)) return false;
    return members.count(key) || (running && additions.count(key));
  }
  void clear() {
    members.clear();
    additions.clear();
    removals.clear();
    running = false;
  }
};

PassSets g_update;
PassSets g_absolute;
std::set<cView*> g_fading;
std::set<cControl*, DrawOrder> g_draw;

template <class Call>
void walk(PassSets& pass, Call call) {
  pass.running = true;
  // A view removed earlier in the walk is skipped without being dereferenced, so it may already be
  // deleted. One added during the walk waits for the next pass.
  for (cView* view : pass.members)
    if (!pass.removals.count(view)) call(view);
  pass.end();
}

}  // namespace

void addToUpdatePass(cView* view) { g_update.add(view); }
void removeFromUpdatePass(cView* view) { g_update.remove(view); }
void addToAbsoluteUpdatePass(cView* view) { g_absolute.add(view); }
void removeFromAbsoluteUpdatePass(cView* view) { g_absolute.remove(view); }
// Opens the pass by hand: additions and removals are held back until endUpdatePass applies them.
void beginUpdatePass() { g_update.running = true; }
void endUpdatePass() { g_update.end(); }
void beginAbsoluteUpdatePass() { g_absolute.running = true; }
void endAbsoluteUpdatePass() { g_absolute.end(); }

void runAbsoluteUpdatePass() {
  walk(g_absolute, [](cView* view) { view->absoluteUpdate(); });
}

void runUpdatePass() {
  walk(g_update, [](cView* view) { view->update(); });
}

void addToFadingSet(cView* view) { g_fading.insert(view); }
void removeFromFadingSet(cView* view) { g_fading.erase(view); }
bool anyViewFading() { return !g_fading.empty(); }

void runFadeStep() {
  if (g_fading.empty()) return;
  // A step may hide, discard or start another view's fade.
  const std::vector<cView*> fading(g_fading.begin(), g_fading.end());
  std::vector<cView*> done;
  for (cView* view : fading) {
    // An earlier step may have taken this view out of the set, so membership is checked before the
    // pointer is used.
    if (!g_fading.count(view)) continue;
    view->stepFade();
    if (view->getFadeState() == cView::FADE_NONE) done.push_back(view);
  }
  // Views whose fade has ended leave the set only after the loop, so anyViewFading turns false
  // once the last one is done.
  for (cView* view : done) g_fading.erase(view);
}

void addToDrawSet(cControl* control) { g_draw.insert(control); }
void removeFromDrawSet(cControl* control) { g_draw.erase(control); }
bool isInDrawSet(const cControl* control) {
  // The set holds non-const pointers, so the cast is needed for the lookup; the control is not
  // changed.
  return g_draw.count(const_cast<cControl*>(control)) != 0;
}

void drawPass(ControlDrawFn draw) {
  if (g_draw.empty()) return;
  const std::vector<cControl*> controls(g_draw.begin(), g_draw.end());
  std::vector<cControl*> hidden;
  for (cControl* control : controls) {
    // Drawing one control may have removed another that is still in the copy, so each is looked up
    // again first.
    if (!g_draw.count(control)) continue;
    if (control->isVisible()) {
      if (draw) draw(control);
    } else {
      // A control found invisible leaves the draw set after the walk and must be added again
      // before it can be drawn. This happens even when `draw` is null.
      hidden.push_back(control);
    }
  }
  for (cControl* control : hidden) g_draw.erase(control);
}

bool isInUpdatePass(const cView* view) { return g_update.contains(view); }
bool isInAbsoluteUpdatePass(const cView* view) { return g_absolute.contains(view); }
bool isFading(const cView* view) { return g_fading.count(const_cast<cView*>(view)) != 0; }

// Fills the shared table returned by viewPasses() with this registry's functions, so code that
// holds only the table can run the passes.
void installViewPasses() {
  ViewPasses& passes = viewPasses();
  passes.anyFading = &anyViewFading;
  passes.absoluteUpdatePass = &runAbsoluteUpdatePass;
  passes.updatePass = &runUpdatePass;
  passes.fadeStep = &runFadeStep;
  passes.drawPass = &drawPass;
  passes.freeDiscarded = &cScavenger::freeDiscarded;
}

// Forgets the views and controls without deleting them. It must not be called from inside a pass,
// because it empties the set being walked.
void clearViewRegistry() {
  g_update.clear();
  g_absolute.clear();
  g_fading.clear();
  g_draw.clear();
}

}  // namespace Engine
