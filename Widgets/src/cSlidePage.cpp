#include "Widgets/cSlidePage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Gui/input/PointerButtons.h"

namespace {
// A release within this many pixels of rest (after that frame's settle step)
// is a tap.
constexpr float kTapDistance = 2.0f;
}  // namespace

void cSlidePage::clampCurrentPage() {
  if (m_currentPage > m_pageCount - 1) m_currentPage = m_pageCount - 1;
  if (m_currentPage < 0) m_currentPage = 0;
}

bool cSlidePage::update(float dt) {
  const float step = m_speed * dt;
  m_tapped = false;

  Engine::cVector2 pointer;
  const bool buttonDown = isPointerButtonDownUnhandled(0, &pointer);
  const bool down = buttonDown && !hasPointerButtonToggled(0);

  if (down) {
    m_lastPointer = pointer;
    if (!m_dragging) {
      m_grabX = pointer.x - m_offset;
      m_dragging = true;
    }
    m_offset = pointer.x - m_grabX;
  } else {
    m_dragging = false;
    if (m_wasDown && std::fabs(m_offset) > m_dragThreshold) {
      if (m_offset > 0.0f && m_currentPage > 0)
        m_turn = kTurnPrevious;
      else if (m_offset <= 0.0f && m_currentPage + 1 < m_pageCount)
        m_turn = kTurnNext;
    }
  }

  const float width = float(m_pageWidth);
  if (m_dragging) {
    if (m_currentPage == 0 && m_offset > width) m_offset = width;
    if (m_currentPage == m_pageCount - 1 && m_offset < -width) m_offset = -width;
    if (m_pageCount <= 0) {
      // Nothing to show and nowhere to turn: the strip only gives a little.
      m_offset = std::clamp(m_offset, -std::fabs(width), std::fabs(width));
    } else if (m_pageWidth != 0 && std::fabs(m_offset) > width) {
      // The pointer jumped by whole pages: move by them and keep holding the
      // same spot of the content. Never past the first or last page.
      const std::int32_t pages = std::int32_t(std::trunc(m_offset)) / m_pageWidth;
      m_turn = kNoTurn;
      const std::int32_t before = m_currentPage;
      m_currentPage -= pages;
      clampCurrentPage();
      const std::int32_t moved = before - m_currentPage;
      m_offset -= float(moved) * width;
      m_grabX += float(moved) * width;
    }
  } else if (m_turn == kTurnNext) {
    m_offset -= step;
    if (m_offset <= -width) {
      m_turn = kNoTurn;
      if (m_currentPage + 1 < m_pageCount) {
        m_offset = 0.0f;
        ++m_currentPage;
      }
    }
  } else if (m_turn == kTurnPrevious) {
    m_offset += step;
    if (m_offset >= width) {
      m_turn = kNoTurn;
      if (m_currentPage > 0) {
        m_offset = 0.0f;
        --m_currentPage;
      }
    }
  } else {
    if (m_offset > 0.0f)
      m_offset = m_offset > step ? m_offset - step : 0.0f;
    else if (m_offset < 0.0f)
      m_offset = -m_offset > step ? m_offset + step : 0.0f;
    if (m_wasDown && !down && std::fabs(m_offset) < kTapDistance) m_tapped = true;
  }

  m_wasDown = down;
  return m_dragging && m_turn != kNoTurn;
}

bool cSlidePage::wasTapped(Engine::cVector2* position) const {
  if (position) *position = m_lastPointer;
  return m_tapped;
}
