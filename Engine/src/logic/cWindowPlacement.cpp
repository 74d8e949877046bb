/*
 * Sizes, styles and shows one window through the platform calls, either covering the desktop or
 * centred with a frame. The constructor has to run while the window still has its normal style,
 * because placeFullscreen clears it and placeCentred puts the saved copy back. That copy also
 * gives the frame size, so fits() answers for the windowed look even in fullscreen.
 */
#include "logic/cWindowPlacement.h"

#include "Engine/cRect.h"

namespace Engine {

cWindowPlacement::cWindowPlacement(pf::WindowHandle window) : m_window(window) {
  if (m_window) m_style = pf::getWindowStyle(m_window);
  const pf::Rect work = pf::getDesktopWorkArea();
  m_workAreaWidth = work.right - work.left;
  m_workAreaHeight = work.bottom - work.top;
}

bool cWindowPlacement::fits(int width, int height) const {
  // The adjusted rectangle may start below zero, so sizes are differences: -8 to 808 is 816 wide
  // for a client of 800.
  const pf::Rect frame = pf::adjustWindowRect(pf::Rect{0, 0, width, height}, m_style);
  return frame.right - frame.left <= m_workAreaWidth &&
         frame.bottom - frame.top <= m_workAreaHeight;
}

void cWindowPlacement::placeFullscreen(int desktopWidth, int desktopHeight) {
  if (!m_window) return;
  pf::setWindowStyle(m_window, 0);
  pf::setFullscreen(m_window, true);
  pf::setWindowRect(m_window, pf::Rect{0, 0, desktopWidth, desktopHeight});
}

void cWindowPlacement::placeCentred(int width, int height) {
  if (!m_window) return;
  pf::setFullscreen(m_window, false);
  pf::setWindowStyle(m_window, m_style);
  const int left = static_cast<int>((m_workAreaWidth - width) * 0.5f);
  const int top = static_cast<int>((m_workAreaHeight - height) * 0.5f);
  pf::Rect frame = pf::adjustWindowRect(pf::Rect{left, top, left + width, top + height}, m_style);
  // Moves the frame without resizing it: top -20 and bottom 1060 become 0 and 1080. The bottom
  // must change first, while top still holds the offset.
  if (frame.top < 0) {
    frame.bottom -= frame.top;
    frame.top = 0;
  }
  if (frame.left < 0) {
    frame.right -= frame.left;
    frame.left = 0;
  }
  pf::setWindowRect(m_window, frame);
  pf::showWindow(m_window, pf::Show::Normal);
}

void cWindowPlacement::show() {
  if (!m_window) return;
  pf::showWindow(m_window, pf::Show::Normal);
  pf::setForeground(m_window);
}

void cWindowPlacement::restore() {
  if (!m_window) return;
  pf::showWindow(m_window, pf::Show::Restore);
  pf::setForeground(m_window);
}

bool cWindowPlacement::screenRect(bool fullscreen, cRect& rect) const {
  if (!m_window || !pf::isWindow(m_window)) return false;
  const pf::Rect r = fullscreen ? pf::getWindowRect(m_window) : pf::getClientRect(m_window);
  rect = cRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return true;
}

}  // namespace Engine
