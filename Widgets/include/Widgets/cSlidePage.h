// cSlidePage: the drag-and-snap state of one horizontal strip of pages. The
// page follows the primary pointer button while it is held; a release more
// than the threshold away from rest turns to the neighbouring page that way,
// a shorter one settles back; a quick release near rest is a tap.
//
// The frames of the press and of the release both count as "not down", so a
// drag starts one update after the press. The current page always stays
// within 0 .. page count - 1 (or 0 with no pages) here, also after a pointer
// jump across several pages.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

class cSlidePage {
 public:
  enum Turn : std::int32_t { kNoTurn = 0, kTurnNext = 1, kTurnPrevious = 2 };

  cSlidePage() = default;
  cSlidePage(const cSlidePage&) = delete;
  cSlidePage& operator=(const cSlidePage&) = delete;
  virtual ~cSlidePage() = default;

  // Once per frame, dt in seconds. True only while the page is dragged with
  // a turn still pending (the player grabbed it mid-turn).
  bool update(float dt);
  // Whether the last update saw a tap; position (may be null) receives the
  // pointer position seen last while the button was down.
  bool wasTapped(Engine::cVector2* position) const;

  bool isDragging() const { return m_dragging; }
  std::int32_t getTurn() const { return m_turn; }

  // Set by the owner.
  float m_speed = 100.0f;         // pixels per second of turns and settles
  float m_dragThreshold = 20.0f;  // pixels a release must exceed to turn
  std::int32_t m_pageCount = 0;
  std::int32_t m_currentPage = 0;
  std::int32_t m_pageWidth = 100;  // pixels from one page to the next
  // Horizontal displacement from rest; positive towards the previous page.
  float m_offset = 0.0f;

 private:
  void clampCurrentPage();

  Engine::cVector2 m_lastPointer;
  bool m_dragging = false;
  float m_grabX = 0.0f;
  std::int32_t m_turn = kNoTurn;
  bool m_wasDown = false;
  bool m_tapped = false;
};
