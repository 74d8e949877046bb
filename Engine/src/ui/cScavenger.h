// Deferred deletion of views. Discarded views stay alive until the frame tick
// calls `freeDiscarded` at its end, when no pass walks the registry; a view
// discarded twice is deleted once, and discarding a view together with one of
// its descendants deletes each exactly once.
#pragma once

namespace Engine {

class cView;

class cScavenger {
 public:
  // Queues the view for deletion at the end of the tick. Null is a
  // programming error: reported, nothing queued.
  static void discard(cView* instance);
  static void undiscard(cView* instance);
  static bool isDiscarded(const cView* instance);
  // True only while freeDiscarded deletes views.
  static bool isNowFreeing();
  static void freeDiscarded();
};

}  // namespace Engine
