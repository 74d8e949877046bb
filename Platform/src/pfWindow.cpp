// Window classes, window records and the thread's message queue.
//
// The records here are the truth for everything the engine asks (visible,
// minimised, title, size); the active backend mirrors them onto real windows
// and turns the real windows' events back into queued messages. The queue is
// one FIFO; the quit message is a flag that peekMessage reports only once the
// FIFO is empty.
#include "Platform/pfWindow.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "Platform/pfSystem.h"
#include "pfText.h"
#include "pfWindowInternal.h"

namespace pf {

namespace {

// Client size of a new window until someone sizes it.
constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;
// Client origin of a new window.
constexpr int kDefaultClientX = 100;
constexpr int kDefaultClientY = 100;
// Frame of a captioned window where the backend cannot measure one.
constexpr Rect kNominalCaptionFrame{4, 28, 4, 4};

// Null until selectBackend or the first call of backend() fills it.
std::unique_ptr<iWindowBackend> g_backend;
std::vector<ClassRecord> g_classes;
// Owns the records through raw pointers: createWindow adds them and destroyWindow removes and
// deletes them. A handle counts as live only while it is listed here.
std::vector<WindowHandle> g_windows;
std::deque<Message> g_queue;
bool g_quitPending = false;
int g_quitCode = 0;
WindowHandle g_foreground = nullptr;
// Balance of show and hide calls; the cursor is visible while it is zero or more.
int g_cursorCounter = 0;

// Looks a class up without regard to ASCII case. The pointer goes into g_classes, so it must not
// be kept across registerClass or unregisterClass.
ClassRecord* findClass(const std::wstring& name) {
  const std::wstring key = asciiLower(name);
  for (auto& c : g_classes)
    if (c.key == key) return &c;
  return nullptr;
}

// The headless backend is also the fallback when SDL was asked for by name and could not start, so
// activeBackend() may differ from what was wanted.
void resolveBackend(Backend wanted) {
  if (wanted == Backend::Sdl || wanted == Backend::Auto) {
    g_backend = createSdlBackend();
    if (g_backend) return;
  }
  g_backend = createHeadlessBackend();
}

}  // namespace

iWindowBackend& backend() {
  if (!g_backend) resolveBackend(Backend::Auto);
  return *g_backend;
}

bool isLiveWindow(WindowHandle window) {
  // Compares the pointer only and never follows it, so a handle whose record was already deleted
  // can be tested.
  return window && std::find(g_windows.begin(), g_windows.end(), window) != g_windows.end();
}

const std::vector<WindowHandle>& liveWindows() { return g_windows; }

WindowHandle windowFromSdlId(std::uint32_t id) {
  // A record without a native window has a null sdl, and is passed over even if the id asked for
  // is 0.
  for (WindowHandle w : g_windows)
    if (w->sdl && w->sdlId == id) return w;
  return nullptr;
}

void enqueueMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  // Does not check the window; postMessage does so before it comes here. A null window is allowed
  // and stands for no window in particular.
  g_queue.push_back(Message{window, message, wParam, lParam});
}

void setForegroundRecord(WindowHandle window) { g_foreground = window; }
WindowHandle foregroundRecord() { return g_foreground; }

Rect nominalFrame(unsigned style) {
  if (style & STYLE_CAPTION) return kNominalCaptionFrame;
  return Rect{};
}

void selectBackend(Backend wanted) {
  if (g_backend) {
    const Backend current = g_backend->kind();
    // Auto is content with a running SDL backend, but with the headless one running it tries SDL
    // again.
    if (current == wanted || (wanted == Backend::Auto && current == Backend::Sdl)) return;
    // Windows left over lose their native side and live on as records.
    for (WindowHandle w : g_windows) g_backend->destroyNative(*w);
    // Native windows must be gone before this, because the SDL backend shuts down the video
    // subsystem in its destructor.
    g_backend.reset();
  }
  resolveBackend(wanted);
}

Backend activeBackend() { return backend().kind(); }

const Icon* loadIcon(InstanceHandle instance, int id) {
  if (instance) {
    for (const auto& [iconId, icon] : instance->icons)
      if (iconId == id && icon) return icon;
  }
  // A null instance, an unknown id and an entry with a null icon all end here with the same error
  // text.
  setLastErrorText("The specified resource type cannot be found in the image file.\n");
  return nullptr;
}

bool registerClass(const WindowClass& windowClass) {
  if (windowClass.name.empty() || !windowClass.proc) return false;
  // Names differing only in ASCII case are duplicates: after "Main", registering "MAIN" fails.
  if (findClass(windowClass.name)) return false;
  g_classes.push_back(ClassRecord{windowClass, asciiLower(windowClass.name)});
  return true;
}

bool unregisterClass(const std::wstring& name, InstanceHandle instance) {
  const std::wstring key = asciiLower(name);
  auto it = std::find_if(g_classes.begin(), g_classes.end(),
                         [&](const ClassRecord& c) { return c.key == key; });
  // The instance must be the one given at registration, or the class stays.
  if (it == g_classes.end() || it->description.instance != instance) return false;
  for (WindowHandle w : g_windows)
    if (asciiLower(w->className) == key) return false;  // windows of it still exist
  g_classes.erase(it);
  return true;
}

// Builds a hidden record from the class, lets the backend create the native side, and only then
// lists the record and shows it if asked. Returns null for an unknown class or when the backend
// fails.
WindowHandle createWindow(const std::wstring& className, const std::wstring& title,
                          unsigned style) {
  const ClassRecord* cls = findClass(className);
  if (!cls) return nullptr;
  auto window = std::make_unique<WindowImpl>();
  window->className = cls->description.name;
  window->proc = cls->description.proc;
  window->icon = cls->description.icon;
  window->title = title;
  // Visibility lives in the visible flag, so the style bit is stripped here and acted on at the
  // end.
  window->style = style & ~STYLE_VISIBLE;
  window->x = kDefaultClientX;
  window->y = kDefaultClientY;
  window->width = kDefaultClientWidth;
  window->height = kDefaultClientHeight;
  // On failure the unique_ptr still owns the record and frees it; nothing has been listed yet.
  if (!backend().createNative(*window)) return nullptr;
  WindowHandle handle = window.release();
  g_windows.push_back(handle);
  // Must follow the push_back, since showWindow ignores windows that are not listed.
  if (style & STYLE_VISIBLE) showWindow(handle, Show::Normal);
  return handle;
}

// Tells the procedure first, then takes the window out of the shared state, and frees the record
// last. The handle is invalid once this returns true.
bool destroyWindow(WindowHandle window) {
  if (!isLiveWindow(window) || window->destroying) return false;
  // Set before the procedure runs: a nested destroyWindow on this window returns false instead of
  // freeing it twice. isWindow and findWindow already treat it as gone, while getters still work
  // during MSG_DESTROY.
  window->destroying = true;
  if (window->proc) window->proc(window, MSG_DESTROY, 0, 0);
  // The procedure may have destroyed other windows, but never this one again.
  g_windows.erase(std::remove(g_windows.begin(), g_windows.end(), window), g_windows.end());
  // Done after the procedure, so messages it posted to this window are dropped too.
  std::erase_if(g_queue, [window](const Message& m) { return m.window == window; });
  if (g_foreground == window) g_foreground = nullptr;
  // Uses g_backend directly, because backend() would create one just to destroy nothing.
  if (g_backend) g_backend->destroyNative(*window);
  delete window;
  return true;
}

bool isWindow(WindowHandle window) { return isLiveWindow(window) && !window->destroying; }

std::wstring windowClassName(WindowHandle window) {
  return isLiveWindow(window) ? window->className : std::wstring();
}

WindowHandle findWindow(const std::wstring& className) {
  const std::wstring key = asciiLower(className);
  for (WindowHandle w : g_windows)
    if (!w->destroying && asciiLower(w->className) == key) return w;
  return nullptr;
}

// Updates the record before the backend acts. The SDL backend compares reported state changes with
// the record, so a change made here must already be there or it would be taken for the user's.
void showWindow(WindowHandle window, Show how) {
  if (!isLiveWindow(window)) return;
  switch (how) {
    case Show::Hide:
      window->visible = false;
      break;
    case Show::Normal:
    case Show::Restore:
      window->visible = true;
      window->minimised = false;
      window->maximised = false;
      break;
    // The maximised flag is kept here, but a later Restore clears both flags and goes straight to
    // normal size.
    case Show::Minimise:
      window->visible = true;
      window->minimised = true;
      break;
    case Show::Maximise:
      window->visible = true;
      window->minimised = false;
      window->maximised = true;
      break;
  }
  backend().applyShow(*window, how);
}

bool isVisible(WindowHandle window) { return isLiveWindow(window) && window->visible; }
bool isMinimised(WindowHandle window) { return isLiveWindow(window) && window->minimised; }

bool setForeground(WindowHandle window) {
  if (!isLiveWindow(window)) return false;
  // The record changes at once, without waiting for the backend to report a focus change.
  g_foreground = window;
  backend().raise(*window);
  return true;
}

bool isForeground(WindowHandle window) { return isLiveWindow(window) && g_foreground == window; }

void setWindowText(WindowHandle window, const std::wstring& text) {
  if (!isLiveWindow(window)) return;
  window->title = text;
  backend().applyTitle(*window);
}

std::wstring getWindowText(WindowHandle window) {
  return isLiveWindow(window) ? window->title : std::wstring();
}

void setClientSize(WindowHandle window, int width, int height) {
  if (!isLiveWindow(window)) return;
  // Negative sizes become 0 in the record; the SDL backend raises that to 1 for the real window.
  window->width = std::max(0, width);
  window->height = std::max(0, height);
  backend().applyGeometry(*window);
}

void resizeFromOutside(WindowHandle window, int width, int height) {
  // The record is left to the backend: the headless one writes it directly, the SDL one waits for
  // the size event.
  if (isLiveWindow(window)) backend().resizeFromOutside(*window, width, height);
}

Rect getClientRect(WindowHandle window) {
  if (!isLiveWindow(window)) return Rect{};
  return Rect{0, 0, window->width, window->height};
}

Rect getClientRectOnScreen(WindowHandle window) {
  if (!isLiveWindow(window)) return Rect{};
  return Rect{window->x, window->y, window->x + window->width, window->y + window->height};
}

// Grows the client area by the frame thickness. With a frame of 4, 28, 4, 4 and a 640 by 480
// client at 100, 100, the result is 96, 72, 744, 584.
Rect getWindowRect(WindowHandle window) {
  if (!isLiveWindow(window)) return Rect{};
  const Rect f = backend().frame(window, window->style);
  return Rect{window->x - f.left, window->y - f.top, window->x + window->width + f.right,
              window->y + window->height + f.bottom};
}

Rect adjustWindowRect(const Rect& client, unsigned style) {
  // With no window given, the backend works out the frame from the style alone.
  const Rect f = backend().frame(nullptr, style);
  return Rect{client.left - f.left, client.top - f.top, client.right + f.right,
              client.bottom + f.bottom};
}

// The reverse of getWindowRect: the frame is taken off to find the client area. With a frame of 4,
// 28, 4, 4, the rectangle 96, 72, 744, 584 gives 640 by 480 at 100, 100. A rectangle smaller than
// its frame gives size 0.
void setWindowRect(WindowHandle window, const Rect& frame) {
  if (!isLiveWindow(window)) return;
  const Rect f = backend().frame(window, window->style);
  window->x = frame.left + f.left;
  window->y = frame.top + f.top;
  window->width = std::max(0, frame.right - frame.left - f.left - f.right);
  window->height = std::max(0, frame.bottom - frame.top - f.top - f.bottom);
  backend().applyGeometry(*window);
}

unsigned getWindowStyle(WindowHandle window) { return isLiveWindow(window) ? window->style : 0u; }

void setWindowStyle(WindowHandle window, unsigned style) {
  if (!isLiveWindow(window)) return;
  // STYLE_VISIBLE is ignored here; only showWindow changes visibility. The client area in the
  // record stays as it is.
  window->style = style & ~STYLE_VISIBLE;
  backend().applyStyle(*window);
}

Rect getDesktopWorkArea() { return backend().workArea(); }
Rect getDesktopRect() { return backend().desktopRect(); }

void setFullscreen(WindowHandle window, bool fullscreen) {
  // Entering twice must stop here, or the second call would save the desktop's rectangle as the
  // place to return to.
  if (!isLiveWindow(window) || window->fullscreen == fullscreen) return;
  if (fullscreen) {
    window->savedX = window->x;
    window->savedY = window->y;
    window->savedWidth = window->width;
    window->savedHeight = window->height;
    window->savedStyle = window->style;
    const Rect d = backend().desktopRect();
    window->x = d.left;
    window->y = d.top;
    window->width = d.right - d.left;
    window->height = d.bottom - d.top;
  } else {
    window->x = window->savedX;
    window->y = window->savedY;
    window->width = window->savedWidth;
    window->height = window->savedHeight;
  }
  // Set before the backend call, because applyFullscreen reads the flag to know the direction, and
  // applyGeometry does nothing while it is set.
  window->fullscreen = fullscreen;
  backend().applyFullscreen(*window);
}

bool isFullscreen(WindowHandle window) { return isLiveWindow(window) && window->fullscreen; }

// Message queue ------------------------------------------------------------------

bool peekMessage(Message& out, bool remove) {
  // Native events and instance requests are collected first, so what they queue can be returned by
  // this same call.
  backend().pumpEvents();
  serveInstanceRequests();
  if (!g_queue.empty()) {
    out = g_queue.front();
    // Without remove the message stays in front, and the next call returns it again.
    if (remove) g_queue.pop_front();
    return true;
  }
  // Messages posted after postQuitMessage are still delivered before the quit, as long as the FIFO
  // is not empty.
  if (g_quitPending) {
    out = Message{nullptr, MSG_QUIT, static_cast<WParam>(g_quitCode), 0};
    if (remove) g_quitPending = false;
    return true;
  }
  return false;
}

void waitMessage(std::uint32_t timeoutMs) { backend().waitEvents(timeoutMs); }

// Adds MSG_CHAR for four control keys; in the SDL backend other characters come from text input
// events. Keys pressed with Alt arrive as MSG_SYSKEYDOWN and are not translated. Take the key
// message off the queue first, since the character is put at the very front.
void translateMessage(const Message& message) {
  if (message.message != MSG_KEYDOWN) return;
  switch (message.wParam) {
    case VKEY_BACK:
    case VKEY_TAB:
    case VKEY_RETURN:
    case VKEY_ESCAPE:
      // The character comes next, before anything queued after the key.
      g_queue.push_front(Message{message.window, MSG_CHAR, message.wParam, message.lParam});
      break;
    default:
      break;
  }
}

LResult dispatchMessage(const Message& message) {
  // The window may have been destroyed after the message was taken off the queue. Messages without
  // a window, such as MSG_QUIT, also end here with 0.
  if (!isLiveWindow(message.window) || !message.window->proc) return 0;
  return message.window->proc(message.window, message.message, message.wParam, message.lParam);
}

void postMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  // Null passes as a message without a window, while a handle that is no longer live is dropped
  // silently.
  if (window && !isLiveWindow(window)) return;
  enqueueMessage(window, message, wParam, lParam);
}

// Calls the procedure directly, ahead of everything queued, and returns its result.
LResult sendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (!isLiveWindow(window) || !window->proc) return 0;
  return window->proc(window, message, wParam, lParam);
}

void postQuitMessage(int exitCode) {
  // Only sets the flag; a second call before the quit is fetched replaces the exit code.
  g_quitPending = true;
  g_quitCode = exitCode;
}

LResult defWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam) {
  if (!isLiveWindow(window)) return 0;
  switch (message) {
    case MSG_CLOSE:
      // The record is freed here, so a procedure that passes MSG_CLOSE on must not use the handle
      // afterwards.
      destroyWindow(window);
      return 0;
    case MSG_SYSCOMMAND:
      // The low four bits are not part of the command: 0x1237 is compared as 0x1230.
      switch (wParam & 0xFFF0) {
        case SYSCMD_MINIMIZE:
          showWindow(window, Show::Minimise);
          break;
        case SYSCMD_RESTORE:
          // Our windows have a fixed size: maximised goes back to normal too.
        case SYSCMD_MAXIMIZE:
          showWindow(window, Show::Restore);
          break;
        case SYSCMD_CLOSE:
          // Goes through the window's own procedure, which can refuse to close by not passing
          // MSG_CLOSE on to defWindowProc.
          sendMessage(window, MSG_CLOSE, 0, 0);
          break;
        default:
          break;
      }
      return 0;
    default:
      return 0;
  }
}

void clearMessageQueue() {
  g_queue.clear();
  // A pending quit is dropped as well, so it cannot end a loop started later.
  g_quitPending = false;
  g_quitCode = 0;
}

// Cursor and clipboard --------------------------------------------------------------

void setArrowCursor() { backend().setArrowCursor(); }

// Calls must balance: from 0, two hides give -2, and the cursor only returns after two shows.
int showCursor(bool show) {
  g_cursorCounter += show ? 1 : -1;
  backend().setCursorVisible(g_cursorCounter >= 0);
  return g_cursorCounter;
}

void getCursorPos(WindowHandle window, int& x, int& y) {
  int sx = 0, sy = 0;
  backend().cursorScreenPos(sx, sy);
  // For a live window the position becomes relative to its client origin: 150, 130 on screen is
  // 50, 30 in a client area at 100, 100. Otherwise screen coordinates are returned.
  if (isLiveWindow(window)) {
    sx -= window->x;
    sy -= window->y;
  }
  x = sx;
  y = sy;
}

void setCursorPos(WindowHandle window, int x, int y) {
  if (!isLiveWindow(window)) {
    backend().setCursorScreenPos(nullptr, x, y);
    return;
  }
  // Backends take screen coordinates, so the client origin is added back.
  backend().setCursorScreenPos(window, x + window->x, y + window->y);
}

bool setClipboardText(const std::string& utf8) { return backend().setClipboard(utf8); }
std::string getClipboardText() { return backend().clipboard(); }

bool showMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) {
  return backend().showMessageBox(text, caption, kind);
}

void messageBox(const std::string& text, const std::string& caption, MessageBoxKind kind) {
  // When no box could be shown, the text goes to stderr so that it is not lost.
  if (showMessageBox(text, caption, kind)) return;
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace pf
