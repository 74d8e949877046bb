// Engine::cWindowPlacement: where the main window sits on the desktop.
//
// In a window: a frame of the window's own style around a client area of the
// logical size, centred in the desktop's work area (its size, measured from
// the desktop origin), and moved down or right so that the frame never starts
// above or left of the desktop. In fullscreen: no frame, covering the
// desktop. The window's style and the work area are read once, when the
// placement is made; without a window every placement does nothing and the
// fit test assumes no frame. Main thread only.
#pragma once

#include "Platform/pfWindow.h"

struct cRect;

namespace Engine {

class cWindowPlacement {
 public:
  explicit cWindowPlacement(pf::WindowHandle window);

  pf::WindowHandle window() const { return m_window; }
  // Whether a client area of width x height, with the frame, fits the work
  // area.
  bool fits(int width, int height) const;
  // No frame, topmost, covering a desktop of that size.
  void placeFullscreen(int desktopWidth, int desktopHeight);
  // The original frame back, centred as above, shown without activating.
  void placeCentred(int width, int height);
  // Shown and brought to the front (after the first placement).
  void show();
  // Restored and brought to the front (after the device was reset).
  void restore();
  // The window rectangle in fullscreen, the client rectangle in a window;
  // false (the rectangle untouched) when there is no window.
  bool screenRect(bool fullscreen, cRect& rect) const;

 private:
  pf::WindowHandle m_window = nullptr;
  unsigned m_style = 0;
  int m_workAreaWidth = 0, m_workAreaHeight = 0;
};

}  // namespace Engine
