/*
 * Tells whether a pointer button is down, has changed since the last frame or was already handled.
 * Beginning a frame clears the handled marks and compares fresh input with the states in
 * g_tracked, so it belongs before that frame's queries. While input is disabled, the down and
 * toggled queries answer false.
 */
#include "Gui/input/PointerButtons.h"

#include <array>
#include <map>

#include "Engine/cVector2.h"
#include "Engine/iInput.h"

namespace {

// Handled slots: one per button 0..8, the last shared by 9 and above.
constexpr unsigned kHandledSlots = 10;
constexpr float kFlickTapThreshold = 30.0f;

struct TrackedButton {
  bool down = false;
  bool toggled = false;
};

bool g_inputEnabled = true;
std::array<bool, kHandledSlots> g_handled{};
std::map<unsigned, TrackedButton> g_tracked;

unsigned slotOf(unsigned button) { return button < kHandledSlots - 1 ? button : kHandledSlots - 1; }

bool queryInput(unsigned button, Engine::cVector2* position) {
  Engine::iInput* input = Engine::iInput::getInstance();
  if (!input) return false;
  return input->getPressedPointerPosition(static_cast<int>(button), position);
}

}  // namespace

bool isPointerButtonDown(unsigned button, Engine::cVector2* position) {
  if (!g_inputEnabled) return false;
  const bool pressed = queryInput(button, position);
  // A button first asked about here counts as toggled until the next frame begins.
  if (g_tracked.find(button) == g_tracked.end()) g_tracked[button] = TrackedButton{pressed, true};
  return pressed;
}

bool isPointerButtonDownUnhandled(unsigned button, Engine::cVector2* position) {
  return isPointerButtonDown(button, position) && !g_handled[slotOf(button)];
}

bool hasPointerButtonToggled(unsigned button) {
  if (!g_inputEnabled) return false;
  auto it = g_tracked.find(button);
  if (it != g_tracked.end()) return it->second.toggled;
  const bool down = isPointerButtonDown(button, nullptr);
  // Overwrites the entry isPointerButtonDown has just stored as toggled, so a first question
  // answers false.
  g_tracked[button] = TrackedButton{down, false};
  return false;
}

void markPointerButtonHandled(unsigned button) { g_handled[slotOf(button)] = true; }

bool isPointerButtonHandled(unsigned button) { return g_handled[slotOf(button)]; }

void beginPointerButtonsFrame() {
  g_handled.fill(false);
  // The stored states stay frozen while input is off; a button released meanwhile shows as toggled
  // in the first frame after.
  if (!g_inputEnabled) return;
  for (auto& [button, entry] : g_tracked) {
    // Every button visited already has an entry, so this call inserts nothing into the map being
    // walked.
    const bool down = isPointerButtonDown(button, nullptr);
    entry.toggled = down != entry.down;
    entry.down = down;
  }
}

void forgetPointerButtons() { g_tracked.clear(); }

void setInputEnabled(bool enabled) { g_inputEnabled = enabled; }

bool isInputEnabled() { return g_inputEnabled; }

float getFlickTapThreshold() { return kFlickTapThreshold; }
