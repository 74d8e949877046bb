// Inside the platform layer only: window records, the message queue and the
// backend interface that the SDL and headless backends implement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/pfWindow.h"

struct SDL_Window;

namespace pf {

struct ClassRecord {
  WindowClass description;
  std::wstring key;  // lower-cased name
};

}  // namespace pf

// The record behind a WindowHandle. Freed by destroyWindow.
struct pf::WindowImpl {
  std::wstring className;
  WindowProc proc = nullptr;
  const Icon* icon = nullptr;
  std::wstring title;
  unsigned style = 0;
  // Client area: origin in screen coordinates and size.
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;
  bool minimised = false;
  bool maximised = false;
  bool fullscreen = false;
  bool destroying = false;
  // Place and size before fullscreen.
  int savedX = 0, savedY = 0, savedWidth = 0, savedHeight = 0;
  unsigned savedStyle = 0;
  SDL_Window* sdl = nullptr;
  std::uint32_t sdlId = 0;
};

namespace pf {

// Operations a backend performs on the native side. The shared code keeps the
// records; a backend mirrors them onto its windows and feeds events back.
class iWindowBackend {
 public:
  virtual ~iWindowBackend() = default;
  virtual Backend kind() const = 0;
  // Creates the native window for a filled record (hidden). False on failure
  // (the last error text says why).
  virtual bool createNative(WindowImpl& window) = 0;
  virtual void destroyNative(WindowImpl& window) = 0;
  // The record's state was changed; make the native window match.
  virtual void applyShow(WindowImpl& window, Show how) = 0;
  virtual void raise(WindowImpl& window) = 0;
  virtual void applyTitle(WindowImpl& window) = 0;
  virtual void applyGeometry(WindowImpl& window) = 0;
  virtual void applyStyle(WindowImpl& window) = 0;
  virtual void applyFullscreen(WindowImpl& window) = 0;
  // Frame thickness around the client area of `window` (or of any window of
  // that style when null): left, top, right, bottom.
  virtual Rect frame(const WindowImpl* window, unsigned style) = 0;
  virtual Rect desktopRect() = 0;
  virtual Rect workArea() = 0;
  // The user or the window manager gives the native window a client area of
  // that size; the record follows as it follows any outside change.
  virtual void resizeFromOutside(WindowImpl& window, int width, int height) = 0;
  // Turns pending native events into queued messages.
  virtual void pumpEvents() = 0;
  // Blocks until a native event arrives or the time is up; queues what came.
  virtual void waitEvents(std::uint32_t timeoutMs) = 0;
  virtual void setArrowCursor() = 0;
  virtual void setCursorVisible(bool visible) = 0;
  virtual void cursorScreenPos(int& x, int& y) = 0;
  virtual void setCursorScreenPos(WindowImpl* window, int x, int y) = 0;
  virtual bool setClipboard(const std::string& utf8) = 0;
  virtual std::string clipboard() = 0;
  // False when the backend cannot show a box (the caller writes to stderr).
  virtual bool showMessageBox(const std::string& text, const std::string& caption,
                              MessageBoxKind kind) = 0;
};

std::unique_ptr<iWindowBackend> createHeadlessBackend();
// Null when SDL's video subsystem cannot be started (last error text set).
std::unique_ptr<iWindowBackend> createSdlBackend();

// Shared state reached by the backends.
iWindowBackend& backend();
bool isLiveWindow(WindowHandle window);
const std::vector<WindowHandle>& liveWindows();
WindowHandle windowFromSdlId(std::uint32_t id);
void enqueueMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
void setForegroundRecord(WindowHandle window);
WindowHandle foregroundRecord();
// The nominal frame of a style when the backend knows no better.
Rect nominalFrame(unsigned style);
// Serves pending single-instance requests (called from the pump).
void serveInstanceRequests();

}  // namespace pf
