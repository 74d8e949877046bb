// Windows and the message queue.
//
// A small windowing layer in the style the engine's window procedure expects:
// window classes registered by name, windows created hidden, one thread-wide
// message queue with peek/translate/dispatch, posted and sent messages and the
// quit message. Two backends: SDL (a real window; SDL events become queued
// messages) and headless (no display at all; windows are records that only
// receive the messages posted or sent to them). Only the main thread uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct WindowImpl;
using WindowHandle = WindowImpl*;
struct Instance;
using InstanceHandle = Instance*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;
using WindowProc = LResult (*)(WindowHandle, unsigned message, WParam, LParam);

// Message codes. The values are the ones the engine's window procedure and its
// tests are written against.
enum : unsigned {
  MSG_NULL = 0x0000,
  MSG_DESTROY = 0x0002,
  MSG_ACTIVATE = 0x0006,
  MSG_CLOSE = 0x0010,
  MSG_QUIT = 0x0012,
  MSG_ACTIVATEAPP = 0x001C,
  MSG_SETCURSOR = 0x0020,
  MSG_NCLBUTTONDBLCLK = 0x00A3,
  MSG_KEYDOWN = 0x0100,
  MSG_KEYUP = 0x0101,
  MSG_CHAR = 0x0102,
  MSG_SYSKEYDOWN = 0x0104,
  MSG_SYSKEYUP = 0x0105,
  MSG_SYSCHAR = 0x0106,
  MSG_SYSCOMMAND = 0x0112,
  MSG_MOUSEMOVE = 0x0200,
  MSG_USER = 0x0400,
};

// MSG_ACTIVATE low word.
enum : unsigned { ACTIVATE_INACTIVE = 0, ACTIVATE_ACTIVE = 1, ACTIVATE_CLICKACTIVE = 2 };
// MSG_ACTIVATE high word when the window is minimised.
enum : unsigned { ACTIVATE_MINIMISED_FLAG = 0x0020 };

// MSG_SYSCOMMAND commands.
enum : WParam {
  SYSCMD_MINIMIZE = 0xF020,
  SYSCMD_MAXIMIZE = 0xF030,
  SYSCMD_CLOSE = 0xF060,
  SYSCMD_KEYMENU = 0xF100,
  SYSCMD_RESTORE = 0xF120,
};

// Virtual-key codes carried by MSG_KEYDOWN / MSG_SYSKEYDOWN.
enum : WParam {
  VKEY_BACK = 0x08,
  VKEY_TAB = 0x09,
  VKEY_RETURN = 0x0D,
  VKEY_SHIFT = 0x10,
  VKEY_CONTROL = 0x11,
  VKEY_MENU = 0x12,  // Alt
  VKEY_ESCAPE = 0x1B,
  VKEY_SPACE = 0x20,
  VKEY_LEFT = 0x25,
  VKEY_UP = 0x26,
  VKEY_RIGHT = 0x27,
  VKEY_DOWN = 0x28,
  VKEY_DELETE = 0x2E,
  VKEY_F1 = 0x70,
  VKEY_F10 = 0x79,
  VKEY_SNAPSHOT = 0x2C,  // Print Screen
  VKEY_PAUSE = 0x13,
  VKEY_CAPITAL = 0x14,  // Caps Lock
  VKEY_PRIOR = 0x21,    // Page Up
  VKEY_NEXT = 0x22,     // Page Down
  VKEY_END = 0x23,
  VKEY_HOME = 0x24,
  VKEY_INSERT = 0x2D,
  VKEY_NUMPAD0 = 0x60,  // .. VKEY_NUMPAD0 + 9
  VKEY_MULTIPLY = 0x6A,
  VKEY_ADD = 0x6B,
  VKEY_SUBTRACT = 0x6D,
  VKEY_DECIMAL = 0x6E,
  VKEY_DIVIDE = 0x6F,
  VKEY_F12 = 0x7B,  // VKEY_F1 + 11
  VKEY_NUMLOCK = 0x90,
  VKEY_SCROLL = 0x91,
  VKEY_OEM_1 = 0xBA,       // ; on a US keyboard
  VKEY_OEM_PLUS = 0xBB,    // =
  VKEY_OEM_COMMA = 0xBC,   // ,
  VKEY_OEM_MINUS = 0xBD,   // -
  VKEY_OEM_PERIOD = 0xBE,  // .
  VKEY_OEM_2 = 0xBF,       // /
  VKEY_OEM_3 = 0xC0,       // `
  VKEY_OEM_4 = 0xDB,       // [
  VKEY_OEM_5 = 0xDC,       // backslash
  VKEY_OEM_6 = 0xDD,       // ]
  VKEY_OEM_7 = 0xDE,       // '
};
// Letters are 'A'..'Z' and digits '0'..'9' whatever the Shift state.

// lParam of key messages: bits 0-15 repeat count (1), bits 16-23 the scan
// code's low byte, bit 29 Alt held, bit 30 the key was already down (auto
// repeat), bit 31 set on key release. MSG_CHAR keeps the lParam of its key
// message (0 for text input); its wParam is one whole code point, also for
// characters beyond U+FFFF (an emoji is one message, never two halves).
enum : LParam {
  KEYDATA_ALT = LParam{1} << 29,
  KEYDATA_REPEAT = LParam{1} << 30,
  KEYDATA_RELEASE = LParam{1} << 31,
};
// lParam of MSG_MOUSEMOVE: client x in the low 16 bits, y in the next 16
// (both signed 16-bit); wParam is 0.
inline int mouseX(LParam lParam) { return static_cast<std::int16_t>(lParam & 0xFFFF); }
inline int mouseY(LParam lParam) { return static_cast<std::int16_t>((lParam >> 16) & 0xFFFF); }

// Window styles (only what the engine's window uses).
enum : unsigned {
  STYLE_OVERLAPPED = 0x00000000u,
  STYLE_CAPTION = 0x00C00000u,
  STYLE_SYSMENU = 0x00080000u,
  STYLE_MINIMIZEBOX = 0x00020000u,
  STYLE_MAXIMIZEBOX = 0x00010000u,
  STYLE_POPUP = 0x80000000u,
  STYLE_VISIBLE = 0x10000000u,
};

// Class styles.
enum : unsigned { CLASS_CLASSDC = 0x0040 };

struct Message {
  WindowHandle window = nullptr;
  unsigned message = MSG_NULL;
  WParam wParam = 0;
  LParam lParam = 0;
};

// An icon: square images of several sizes, 32-bit RGBA rows top to bottom.
struct IconImage {
  int size = 0;
  const std::uint8_t* rgba = nullptr;  // size * size * 4 bytes
};
struct Icon {
  std::vector<IconImage> images;
};

// The program's module: the resources embedded in the executable (icons by
// number). The entry point creates it and registers what it embeds.
struct Instance {
  std::vector<std::pair<int, const Icon*>> icons;
};

struct WindowClass {
  unsigned style = 0;
  WindowProc proc = nullptr;
  InstanceHandle instance = nullptr;
  const Icon* icon = nullptr;
  std::wstring name;
};

// Backend selection. `Auto` uses SDL when a video driver can be initialised
// (a display, or SDL_VIDEODRIVER=offscreen) and headless otherwise; `Sdl`
// also falls back to headless when SDL cannot start (activeBackend() tells,
// lastErrorText() says why). Choose before creating windows: windows left
// over from another backend live on as records without a native window. The
// first call of any window function without a choice means `Auto`.
enum class Backend { Auto, Sdl, Headless };
void selectBackend(Backend backend);
Backend activeBackend();

// Registers the embedded icon `id` of `instance`; null when it has none (the
// last error text then names the missing resource).
const Icon* loadIcon(InstanceHandle instance, int id);

bool registerClass(const WindowClass& windowClass);  // false when the name is taken
bool unregisterClass(const std::wstring& name, InstanceHandle instance);

// Creates a hidden top-level window of a registered class; null when the class
// is unknown or the backend cannot create a window.
WindowHandle createWindow(const std::wstring& className, const std::wstring& title, unsigned style);
// Sends MSG_DESTROY to the window procedure, then frees the window and drops
// the messages still queued for it. A surface of the window must be gone
// first.
bool destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);
std::wstring windowClassName(WindowHandle window);
// The first live window of this process with that class name, or null.
WindowHandle findWindow(const std::wstring& className);

enum class Show { Hide, Normal, Minimise, Maximise, Restore };
void showWindow(WindowHandle window, Show how);
bool isVisible(WindowHandle window);
bool isMinimised(WindowHandle window);
bool setForeground(WindowHandle window);
bool isForeground(WindowHandle window);
void setWindowText(WindowHandle window, const std::wstring& text);
std::wstring getWindowText(WindowHandle window);

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Client area size in pixels; the window is resized so its client area has
// exactly that size (the frame comes on top).
void setClientSize(WindowHandle window, int width, int height);
Rect getClientRect(WindowHandle window);  // left/top are 0
Rect getWindowRect(WindowHandle window);  // screen coordinates of the frame
Rect getDesktopWorkArea();
Rect getDesktopRect();
// The client area's size changed from outside the program, as when the user
// or the window manager resizes the window: the native window takes that
// size and the window's record learns it from the backend's event at the
// next message pump (at once on the headless backend). SDL leaves a
// fullscreen window as it is. For tests; the program itself uses
// setClientSize.
void resizeFromOutside(WindowHandle window, int width, int height);
// Covers the desktop without a frame, or goes back to the window's previous
// place and size.
void setFullscreen(WindowHandle window, bool fullscreen);
bool isFullscreen(WindowHandle window);

// The window's style (STYLE_ flags). A style without STYLE_CAPTION (0 or
// STYLE_POPUP) has no frame.
unsigned getWindowStyle(WindowHandle window);
void setWindowStyle(WindowHandle window, unsigned style);
// The frame rectangle of a window of `style` whose client area is `client`.
Rect adjustWindowRect(const Rect& client, unsigned style);
// Places the window so that its frame covers `frame` (screen coordinates).
void setWindowRect(WindowHandle window, const Rect& frame);
// The client area in screen coordinates.
Rect getClientRectOnScreen(WindowHandle window);
// Headless backend only: the desktop and its work area that the headless
// windows live on (default 1920 x 1080 with a 40-pixel bar at the bottom).
void setHeadlessDesktop(const Rect& desktop, const Rect& workArea);
// SDL backend only, for tests: the desktop and its work area answered in
// place of the display's (SDL's offscreen display is always 1024 x 768); an
// empty desktop gives the display's again.
void setSdlDesktop(const Rect& desktop, const Rect& workArea);

// Message queue -----------------------------------------------------------------
// Takes the next message without waiting. SDL events are turned into messages
// first. With `remove` false the message stays queued.
bool peekMessage(Message& out, bool remove = true);
// Blocks until the system has a new event for this process (queued for the
// next peekMessage) or `timeoutMs` have passed. Messages queued already do not
// end the wait: peek first, and wait when the queue is empty. The headless
// backend has no outside events and simply waits the time out (pf::sleepMs).
void waitMessage(std::uint32_t timeoutMs);
// Key presses that produce text (and Backspace, Tab, Enter, Escape) add the
// matching MSG_CHAR message after the key message.
void translateMessage(const Message& message);
LResult dispatchMessage(const Message& message);
void postMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Calls the window procedure at once and returns its result.
LResult sendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
void postQuitMessage(int exitCode);
// What a window procedure hands on for messages it does not handle itself:
// MSG_CLOSE destroys the window, SYSCMD_MINIMIZE/RESTORE/MAXIMIZE change the
// window's state, everything else returns 0.
LResult defWindowProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Drops every queued message and a pending quit (tests; a new run of the
// engine).
void clearMessageQueue();

// Cursor and clipboard ------------------------------------------------------------
void setArrowCursor();
int showCursor(bool show);  // returns the new display counter
// Cursor position in the client coordinates of `window`.
void getCursorPos(WindowHandle window, int& x, int& y);
// Moves the cursor to client coordinates of `window`.
void setCursorPos(WindowHandle window, int x, int y);
bool setClipboardText(const std::string& utf8);
std::string getClipboardText();

// Message boxes: a modal SDL box where a display exists, else standard error.
enum class MessageBoxKind { Info, Warning, Error };
void messageBox(const std::string& text, const std::string& caption, MessageBoxKind kind);
// The box alone: false, with nothing written anywhere, where none can be shown.
bool showMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind);

}  // namespace pf
