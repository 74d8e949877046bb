// How the frame tick reaches the view registry and the scavenger. The view
// subsystem installs these hooks; an empty hook is skipped, so a tick with no
// views installed does only its own work.
#pragma once

namespace Engine {

class cControl;
using ControlDrawFn = void (*)(cControl* control);

struct ViewPasses {
  bool (*anyFading)() = nullptr;              // a root view's fade runs
  void (*absoluteUpdatePass)() = nullptr;     // absoluteUpdate on every registered view
  void (*updatePass)() = nullptr;             // update on every registered view
  void (*fadeStep)() = nullptr;               // stepFade on the fading views
  void (*drawPass)(ControlDrawFn) = nullptr;  // every visible control, by depth
  void (*freeDiscarded)() = nullptr;          // deletes the discarded views
};

// The installed hooks (one set per process).
ViewPasses& viewPasses();

}  // namespace Engine
