// cTowersBarPanelSlide: moves one panel of the towers bar between its closed
// point (start) and its open point (target). A requested state takes effect
// at the next update, and arrival shows as a state change one update later.
// The owner is told before and after every state change.
#pragma once

#include <cstdint>
#include <functional>

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}

// (W - x, H - y) for anchor 2, (x, H - y) for anchor 3, (0, 0) otherwise.
Engine::cVector2 resolveBottomAnchor(std::uint32_t anchor, const Engine::cVector2& offset);

class cTowersBarPanelSlide {
 public:
  static constexpr std::int32_t kClosed = 0;
  static constexpr std::int32_t kOpening = 1;
  static constexpr std::int32_t kOpen = 2;
  static constexpr std::int32_t kClosing = 3;
  static constexpr std::int32_t kNone = 4;

  cTowersBarPanelSlide() = default;
  // Reads "anchor", "start", "target", "speed" and "inverse"; missing ones
  // stay zero.
  void load(Engine::iXML* node);
  // Start and target again from the anchor and the offsets (screen size).
  void resolve();

  void update(float dt);
  void moveToTarget() { m_request = kOpening; }
  void moveToStart() { m_request = kClosing; }
  void request(std::int32_t state) { m_request = state; }
  // Drops a requested state that has not taken effect yet.
  void cancelRequest() { m_request = kNone; }
  // Both notifications, the state, and the position on start or target.
  void enterState(std::int32_t state);
  // The after-notification only, then the same as enterState.
  void setStateQuietly(std::int32_t state);

  std::int32_t m_state = kNone;
  std::int32_t m_request = kNone;
  Engine::cVector2 m_speed;
  Engine::cVector2 m_start;
  Engine::cVector2 m_target;
  Engine::cVector2 m_position;
  bool m_inverse = false;
  std::function<void()> m_onChanging;
  std::function<void()> m_onChanged;
  std::uint32_t m_anchor = 0;
  Engine::cVector2 m_startOffset;
  Engine::cVector2 m_targetOffset;

 private:
  void placeForState();
};
