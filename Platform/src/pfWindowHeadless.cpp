// The headless backend: windows are records only. Nothing is drawn and no
// event arrives by itself; the desktop, cursor and clipboard are simulated in
// this process.
#include <memory>
#include <string>

#include "Platform/pfSystem.h"
#include "pfWindowInternal.h"

namespace pf {

namespace {

constexpr Rect kDefaultDesktop{0, 0, 1920, 1080};
constexpr Rect kDefaultWorkArea{0, 0, 1920, 1040};  // a 40-pixel bar at the bottom

// Kept outside the backend object, so the values can be set before a backend exists and survive
// its replacement.
Rect g_desktop = kDefaultDesktop;
Rect g_workArea = kDefaultWorkArea;

class cHeadlessBackend final : public iWindowBackend {
 public:
  Backend kind() const override { return Backend::Headless; }
  // Succeeds without touching the record; its sdl stays null, so windowFromSdlId does not find it.
  bool createNative(WindowImpl&) override { return true; }
  void destroyNative(WindowImpl&) override {}
  void applyShow(WindowImpl&, Show) override {}
  void raise(WindowImpl&) override {}
  void applyTitle(WindowImpl&) override {}
  void applyGeometry(WindowImpl&) override {}
  void applyStyle(WindowImpl&) override {}
  void applyFullscreen(WindowImpl&) override {}
  Rect frame(const WindowImpl* window, unsigned style) override {
    // A fullscreen window is all client area, so its outer and client rectangles agree.
    if (window && window->fullscreen) return Rect{};
    return nominalFrame(style);
  }
  Rect desktopRect() override { return g_desktop; }
  Rect workArea() override { return g_workArea; }
  void resizeFromOutside(WindowImpl& window, int width, int height) override {
    // No event will follow to update the record, so it is written at once.
    window.width = width;
    window.height = height;
  }
  void pumpEvents() override {}
  // No native event can cut the wait short, so the full time is slept.
  void waitEvents(std::uint32_t timeoutMs) override { sleepMs(timeoutMs); }
  void setArrowCursor() override {}
  void setCursorVisible(bool) override {}
  void cursorScreenPos(int& x, int& y) override {
    x = m_cursorX;
    y = m_cursorY;
  }
  // The window is not needed: the position is already in screen coordinates.
  void setCursorScreenPos(WindowImpl*, int x, int y) override {
    m_cursorX = x;
    m_cursorY = y;
  }
  bool setClipboard(const std::string& utf8) override {
    m_clipboard = utf8;
    return true;
  }
  std::string clipboard() override { return m_clipboard; }
  bool showMessageBox(const std::string&, const std::string&, MessageBoxKind) override {
    // Makes messageBox write the text to stderr.
    return false;
  }

 private:
  // Cursor position and clipboard belong to this object and are lost when the backend is replaced.
  int m_cursorX = 0, m_cursorY = 0;
  std::string m_clipboard;
};

}  // namespace

std::unique_ptr<iWindowBackend> createHeadlessBackend() {
  return std::make_unique<cHeadlessBackend>();
}

// Takes effect at the next query; a window already fullscreen keeps the size it was given.
void setHeadlessDesktop(const Rect& desktop, const Rect& workArea) {
  g_desktop = desktop;
  g_workArea = workArea;
}

}  // namespace pf
