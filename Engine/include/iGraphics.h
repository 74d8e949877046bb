// The graphics device as the engine core uses it: frames, present, the logical
// screen and its mapping to the window, pending display-mode changes and the
// screenshot request. The logical screen is what every drawing coordinate is
// in; `getDisplayScale` is display pixels per logical unit.
#pragma once

#include <string>

#include "cSingleton.h"

struct cRect;

namespace Engine {

struct cVector2;

class iGraphics : public cSingleton<iGraphics> {
 public:
  virtual ~iGraphics() = default;
  virtual bool beginFrame() = 0;
  virtual bool endFrame() = 0;
  virtual bool present() = 0;
  virtual unsigned getWidth() const = 0;
  virtual unsigned getHeight() const = 0;
  virtual float getDisplayScale() const = 0;
  // The client rectangle in windowed mode, the window rectangle in fullscreen;
  // false (the rectangle untouched) when there is no window.
  virtual bool getScreenRect(cRect& rect) const = 0;
  // Maps window pixels to logical coordinates in place.
  virtual void screenToView(cVector2& point) const = 0;
  // Marks a display-mode change; carried out at the next present.
  virtual void setFlag(bool modeChangePending) = 0;
  virtual bool getFlag() const = 0;
  // Whether a window of the logical size, with its frame, fits the desktop's
  // work area.
  virtual bool windowFitsDesktop() const = 0;
  virtual void saveScreenshot(const std::wstring& fileName, const cRect& region) = 0;
};

}  // namespace Engine
