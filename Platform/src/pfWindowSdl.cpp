// The SDL backend: each window record has a real SDL window (with OpenGL, so
// a drawing context can be bound to it later). SDL events become queued
// messages for the window they belong to.
//
// Show state: our records say what the program asked for. A minimise,
// maximise or restore that SDL reports is turned into MSG_SYSCOMMAND only when
// it differs from the record (that is, the user did it, not the program); the
// procedure's default handling then brings the record up to date.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/pfSystem.h"
#include "pfBoxSignals.h"
#include "pfSdlAccess.h"
#include "pfText.h"
#include "pfWindowInternal.h"

namespace pf {

namespace {

bool g_sdlUp = false;
// The desktop tests stand in for the display's (empty: none).
Rect g_desktopOverride;
Rect g_workAreaOverride;
bool desktopOverridden() { return g_desktopOverride.right > g_desktopOverride.left; }
std::vector<std::pair<int, SdlEventHook>> g_hooks;
int g_nextHookId = 1;

WParam virtualKeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VKEY_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VKEY_NUMPAD0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_BACKSPACE:
      return VKEY_BACK;
    case SDLK_TAB:
      return VKEY_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VKEY_RETURN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VKEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VKEY_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VKEY_MENU;
    case SDLK_PAUSE:
      return VKEY_PAUSE;
    case SDLK_CAPSLOCK:
      return VKEY_CAPITAL;
    case SDLK_ESCAPE:
      return VKEY_ESCAPE;
    case SDLK_SPACE:
      return VKEY_SPACE;
    case SDLK_PAGEUP:
      return VKEY_PRIOR;
    case SDLK_PAGEDOWN:
      return VKEY_NEXT;
    case SDLK_END:
      return VKEY_END;
    case SDLK_HOME:
      return VKEY_HOME;
    case SDLK_LEFT:
      return VKEY_LEFT;
    case SDLK_UP:
      return VKEY_UP;
    case SDLK_RIGHT:
      return VKEY_RIGHT;
    case SDLK_DOWN:
      return VKEY_DOWN;
    case SDLK_PRINTSCREEN:
      return VKEY_SNAPSHOT;
    case SDLK_INSERT:
      return VKEY_INSERT;
    case SDLK_DELETE:
      return VKEY_DELETE;
    case SDLK_KP_0:
      return VKEY_NUMPAD0;
    case SDLK_KP_MULTIPLY:
      return VKEY_MULTIPLY;
    case SDLK_KP_PLUS:
      return VKEY_ADD;
    case SDLK_KP_MINUS:
      return VKEY_SUBTRACT;
    case SDLK_KP_PERIOD:
      return VKEY_DECIMAL;
    case SDLK_KP_DIVIDE:
      return VKEY_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
      return VKEY_NUMLOCK;
    case SDLK_SCROLLLOCK:
      return VKEY_SCROLL;
    case SDLK_SEMICOLON:
      return VKEY_OEM_1;
    case SDLK_EQUALS:
      return VKEY_OEM_PLUS;
    case SDLK_COMMA:
      return VKEY_OEM_COMMA;
    case SDLK_MINUS:
      return VKEY_OEM_MINUS;
    case SDLK_PERIOD:
      return VKEY_OEM_PERIOD;
    case SDLK_SLASH:
      return VKEY_OEM_2;
    case SDLK_BACKQUOTE:
      return VKEY_OEM_3;
    case SDLK_LEFTBRACKET:
      return VKEY_OEM_4;
    case SDLK_BACKSLASH:
      return VKEY_OEM_5;
    case SDLK_RIGHTBRACKET:
      return VKEY_OEM_6;
    case SDLK_QUOTE:
      return VKEY_OEM_7;
    default:
      return 0;
  }
}

std::string sdlError() { return std::string(SDL_GetError()) + "\n"; }

bool driverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, name) == 0;
}

// The graphics device draws into a framebuffer of its own, with its own depth
// and stencil, and only copies the colours into the window: the window needs
// no depth or stencil buffer (each would cost a screenful of memory), and no
// alpha channel either (on a compositing desktop, one could pick a visual
// through which the desktop shows).
void setGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The window an event names, else the foreground window (keyboard events can
// arrive without a window while focus changes).
WindowHandle eventWindow(std::uint32_t id) {
  if (WindowHandle w = windowFromSdlId(id)) return w;
  return foregroundRecord();
}

class cSdlBackend final : public iWindowBackend {
 public:
  explicit cSdlBackend(bool glLoaded) : m_glLoaded(glLoaded) { g_sdlUp = true; }
  ~cSdlBackend() override {
    if (m_arrow) SDL_FreeCursor(m_arrow);
    SDL_StopTextInput();
    if (m_glLoaded) SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_sdlUp = false;
  }

  Backend kind() const override { return Backend::Sdl; }

  bool createNative(WindowImpl& w) override {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL;
    if (!(w.style & STYLE_CAPTION)) flags |= SDL_WINDOW_BORDERLESS;
    const std::string title = wideToUtf8(w.title);
    w.sdl = SDL_CreateWindow(title.c_str(), w.x, w.y, w.width, w.height, flags);
    if (!w.sdl) {
      // No OpenGL visual: still a window, only without a drawing context.
      w.sdl =
          SDL_CreateWindow(title.c_str(), w.x, w.y, w.width, w.height, flags & ~SDL_WINDOW_OPENGL);
    }
    if (!w.sdl) {
      setLastErrorText(sdlError());
      return false;
    }
    w.sdlId = SDL_GetWindowID(w.sdl);
    applyIcon(w);
    return true;
  }

  void destroyNative(WindowImpl& w) override {
    if (w.sdl) SDL_DestroyWindow(w.sdl);
    w.sdl = nullptr;
    w.sdlId = 0;
  }

  void applyShow(WindowImpl& w, Show how) override {
    if (!w.sdl) return;
    switch (how) {
      case Show::Hide:
        SDL_HideWindow(w.sdl);
        break;
      case Show::Normal:
      case Show::Restore:
        SDL_ShowWindow(w.sdl);
        SDL_RestoreWindow(w.sdl);
        break;
      case Show::Minimise:
        SDL_ShowWindow(w.sdl);
        SDL_MinimizeWindow(w.sdl);
        break;
      case Show::Maximise:
        SDL_ShowWindow(w.sdl);
        SDL_MaximizeWindow(w.sdl);
        break;
    }
  }

  void raise(WindowImpl& w) override {
    if (w.sdl) SDL_RaiseWindow(w.sdl);
  }

  void applyTitle(WindowImpl& w) override {
    if (w.sdl) SDL_SetWindowTitle(w.sdl, wideToUtf8(w.title).c_str());
  }

  void applyGeometry(WindowImpl& w) override {
    if (!w.sdl || w.fullscreen) return;
    SDL_SetWindowSize(w.sdl, std::max(1, w.width), std::max(1, w.height));
    SDL_SetWindowPosition(w.sdl, w.x, w.y);
  }

  void applyStyle(WindowImpl& w) override {
    if (w.sdl) SDL_SetWindowBordered(w.sdl, (w.style & STYLE_CAPTION) ? SDL_TRUE : SDL_FALSE);
  }

  void applyFullscreen(WindowImpl& w) override {
    if (!w.sdl) return;
    if (w.fullscreen) {
      // The window covers the desktop by itself first: without a window
      // manager, SDL's fullscreen state alone leaves the window at its old
      // size while SDL reports the desktop's, and the picture is cut off.
      // With one, the fullscreen state then keeps panels off it.
      SDL_SetWindowBordered(w.sdl, SDL_FALSE);
      SDL_SetWindowPosition(w.sdl, w.x, w.y);
      SDL_SetWindowSize(w.sdl, std::max(1, w.width), std::max(1, w.height));
      SDL_SetWindowFullscreen(w.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowFullscreen(w.sdl, 0);
      applyGeometry(w);
    }
  }

  Rect frame(const WindowImpl* window, unsigned style) override {
    if (window && window->fullscreen) return Rect{};
    if (!(style & STYLE_CAPTION)) return Rect{};
    const WindowImpl* measured = window;
    if (!measured) {
      for (WindowHandle w : liveWindows())
        if (w->sdl && (w->style & STYLE_CAPTION) && !w->fullscreen) {
          measured = w;
          break;
        }
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (measured && measured->sdl &&
        SDL_GetWindowBordersSize(measured->sdl, &top, &left, &bottom, &right) == 0)
      return Rect{left, top, right, bottom};
    return nominalFrame(style);
  }

  Rect desktopRect() override {
    if (desktopOverridden()) return g_desktopOverride;
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(0, &r) != 0) return Rect{};
    return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
  }

  Rect workArea() override {
    if (desktopOverridden()) return g_workAreaOverride;
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0) return desktopRect();
    return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
  }

  void resizeFromOutside(WindowImpl& w, int width, int height) override {
    // SDL reports the new size as an event, which updates the record.
    if (w.sdl) SDL_SetWindowSize(w.sdl, std::max(1, width), std::max(1, height));
  }

  void pumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (!g_hooks.empty()) {
        const auto hooks = g_hooks;  // a hook may remove hooks
        for (const auto& [id, hook] : hooks)
          if (hook) hook(e);
      }
      translate(e);
    }
  }

  void waitEvents(std::uint32_t timeoutMs) override {
    // With no event structure SDL only looks: the event stays for the pump.
    const int wait = static_cast<int>(std::min<std::uint32_t>(timeoutMs, 0x7FFFFFFF));
    if (SDL_WaitEventTimeout(nullptr, wait)) pumpEvents();
  }

  void setArrowCursor() override {
    if (!m_arrow) m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (m_arrow) SDL_SetCursor(m_arrow);
  }

  void setCursorVisible(bool visible) override {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  }

  void cursorScreenPos(int& x, int& y) override {
    SDL_Window* focus = SDL_GetMouseFocus();
    for (WindowHandle w : liveWindows()) {
      if (focus && w->sdl == focus) {
        int cx = 0, cy = 0;
        SDL_GetMouseState(&cx, &cy);
        m_cursorX = w->x + cx;
        m_cursorY = w->y + cy;
        x = m_cursorX;
        y = m_cursorY;
        return;
      }
    }
    if (driverIs("x11")) SDL_GetGlobalMouseState(&m_cursorX, &m_cursorY);
    x = m_cursorX;
    y = m_cursorY;
  }

  void setCursorScreenPos(WindowImpl* window, int x, int y) override {
    m_cursorX = x;
    m_cursorY = y;
    if (window && window->sdl)
      SDL_WarpMouseInWindow(window->sdl, x - window->x, y - window->y);
    else
      SDL_WarpMouseGlobal(x, y);
  }

  bool setClipboard(const std::string& utf8) override {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
  }

  std::string clipboard() override {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
  }

  bool showMessageBox(const std::string& text, const std::string& caption,
                      MessageBoxKind kind) override {
    // Drivers without a screen cannot show a box; it would fail or wait.
    if (driverIs("offscreen") || driverIs("dummy")) return false;
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (kind == MessageBoxKind::Warning) flags = SDL_MESSAGEBOX_WARNING;
    if (kind == MessageBoxKind::Error) flags = SDL_MESSAGEBOX_ERROR;
    // SIGTERM ends the box with the program, not the program alone.
    TerminationEndsBox terminationEndsBox;
    return SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) == 0;
  }

 private:
  void applyIcon(WindowImpl& w) {
    if (!w.icon || !w.sdl) return;
    const IconImage* best = nullptr;
    for (const IconImage& image : w.icon->images)
      if (image.rgba && image.size > 0 && (!best || image.size > best->size)) best = &image;
    if (!best) return;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(best->rgba), best->size,
                                           best->size, 32, best->size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(w.sdl, surface);  // SDL keeps its own copy
    SDL_FreeSurface(surface);
  }

  void translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        translateWindowEvent(e.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        translateKey(e.key);
        break;
      case SDL_TEXTINPUT: {
        WindowHandle w = eventWindow(e.text.windowID);
        if (!w) break;
        for (wchar_t ch : utf8ToWide(e.text.text)) enqueueMessage(w, MSG_CHAR, WParam(ch), 0);
        break;
      }
      case SDL_MOUSEMOTION: {
        WindowHandle w = windowFromSdlId(e.motion.windowID);
        if (!w) break;
        m_cursorX = w->x + e.motion.x;
        m_cursorY = w->y + e.motion.y;
        const auto packed = (static_cast<std::uint32_t>(e.motion.x) & 0xFFFFu) |
                            ((static_cast<std::uint32_t>(e.motion.y) & 0xFFFFu) << 16);
        enqueueMessage(w, MSG_MOUSEMOVE, 0, static_cast<LParam>(packed));
        break;
      }
      default:
        break;
    }
  }

  void translateWindowEvent(const SDL_WindowEvent& e) {
    WindowHandle w = windowFromSdlId(e.windowID);
    if (!w) return;
    switch (e.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: {
        setForegroundRecord(w);
        WParam state = ACTIVATE_ACTIVE;
        if (w->minimised) state |= WParam{ACTIVATE_MINIMISED_FLAG} << 16;
        enqueueMessage(w, MSG_ACTIVATE, state, 0);
        enqueueMessage(w, MSG_ACTIVATEAPP, 1, 0);
        break;
      }
      case SDL_WINDOWEVENT_FOCUS_LOST:
        if (foregroundRecord() == w) setForegroundRecord(nullptr);
        enqueueMessage(w, MSG_ACTIVATE, ACTIVATE_INACTIVE, 0);
        enqueueMessage(w, MSG_ACTIVATEAPP, 0, 0);
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!w->minimised) enqueueMessage(w, MSG_SYSCOMMAND, SYSCMD_MINIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_MAXIMIZED:
        if (!w->maximised) enqueueMessage(w, MSG_SYSCOMMAND, SYSCMD_MAXIMIZE, 0);
        break;
      case SDL_WINDOWEVENT_RESTORED:
        if (w->minimised || w->maximised) enqueueMessage(w, MSG_SYSCOMMAND, SYSCMD_RESTORE, 0);
        break;
      case SDL_WINDOWEVENT_CLOSE:
        enqueueMessage(w, MSG_CLOSE, 0, 0);
        break;
      case SDL_WINDOWEVENT_MOVED:
        if (!w->fullscreen) {
          w->x = e.data1;
          w->y = e.data2;
        }
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Also in fullscreen: a window manager may keep a fullscreen window
        // at another size than the desktop's, and the client area is what
        // the picture is fitted into and the pointer measured against.
        w->width = e.data1;
        w->height = e.data2;
        break;
      default:
        break;
    }
  }

  void translateKey(const SDL_KeyboardEvent& e) {
    WindowHandle w = eventWindow(e.windowID);
    if (!w) return;
    const WParam vk = virtualKeyFor(e.keysym.sym);
    if (!vk) return;
    const bool down = e.type == SDL_KEYDOWN;
    // The Alt key's own release no longer has Alt in the modifiers.
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0 || vk == VKEY_MENU;
    LParam data = 1 | ((static_cast<LParam>(e.keysym.scancode) & 0xFF) << 16);
    if (alt) data |= KEYDATA_ALT;
    if (!down) data |= KEYDATA_RELEASE | KEYDATA_REPEAT;
    if (down && e.repeat) data |= KEYDATA_REPEAT;
    unsigned message = down ? MSG_KEYDOWN : MSG_KEYUP;
    if (alt) message = down ? MSG_SYSKEYDOWN : MSG_SYSKEYUP;
    enqueueMessage(w, message, vk, data);
  }

  bool m_glLoaded = false;
  SDL_Cursor* m_arrow = nullptr;
  int m_cursorX = 0, m_cursorY = 0;
};

}  // namespace

std::unique_ptr<iWindowBackend> createSdlBackend() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    setLastErrorText(sdlError());
    return nullptr;
  }
  setGlAttributes();
  // Held for the backend's life: otherwise SDL unloads the GL driver each time
  // its last OpenGL window goes, and loads it again for the next one.
  const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
  SDL_StartTextInput();
  return std::make_unique<cSdlBackend>(glLoaded);
}

SDL_Window* sdlWindow(WindowHandle window) { return isLiveWindow(window) ? window->sdl : nullptr; }

bool sdlVideoReady() { return g_sdlUp; }

void setSdlDesktop(const Rect& desktop, const Rect& workArea) {
  g_desktopOverride = desktop;
  g_workAreaOverride = workArea;
}

int addSdlEventHook(SdlEventHook hook) {
  const int id = g_nextHookId++;
  g_hooks.emplace_back(id, std::move(hook));
  return id;
}

void removeSdlEventHook(int id) {
  std::erase_if(g_hooks, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace pf
