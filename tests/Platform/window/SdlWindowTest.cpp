// The SDL backend with a real window (SDL's offscreen driver under CTest):
// show state, drawing through the surface, and SDL events turned into messages.
// SDL itself is used only to push the events a desktop would send.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/pfSurface.h"
#include "Platform/pfWindow.h"

namespace {

// Messages that reached the window procedure, as opposed to those still queued, which drain()
// returns. It lives at file scope because the procedure is a plain function with no access to the
// fixture, so SetUp must empty it for each test.
std::vector<pf::Message> g_seen;

// Records first and then passes the message on, so the default handling still takes effect, such
// as noting the minimised state after a system command.
pf::LResult recordingProc(pf::WindowHandle w, unsigned msg, pf::WParam wp, pf::LParam lp) {
  g_seen.push_back(pf::Message{w, msg, wp, lp});
  return pf::defWindowProc(w, msg, wp, lp);
}

constexpr unsigned kStyle =
    pf::STYLE_CAPTION | pf::STYLE_SYSMENU | pf::STYLE_MINIMIZEBOX | pf::STYLE_MAXIMIZEBOX;

// Each test gets its own hidden window. Input goes in through SDL's event queue and becomes pf
// messages inside peekMessage, so a pushed event has no effect until the test peeks or drains.
// Nothing reaches recordingProc from the queue unless the test dispatches it.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip or a failed ASSERT here leaves out the test body, but gtest still runs TearDown,
    // which therefore has to cope with m_window being null.
    if (!std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "needs SDL_VIDEODRIVER (CTest sets it)";
    pf::selectBackend(pf::Backend::Sdl);
    ASSERT_EQ(pf::activeBackend(), pf::Backend::Sdl) << "SDL video could not start";
    // The queue outlives a single test, and several tests compare exact message counts, so
    // leftovers would break them.
    pf::clearMessageQueue();
    g_seen.clear();
    for (std::uint8_t& b : m_pixels) b = 0x7F;
    // Both images use the same array: 32 * 32 * 4 = 4096 bytes cover the larger one, and the
    // 16-pixel one needs only the first 1024.
    m_icon.images = {pf::IconImage{16, m_pixels}, pf::IconImage{32, m_pixels}};
    // The class is given the addresses of fixture members, so TearDown has to unregister it before
    // the fixture goes away.
    ASSERT_TRUE(pf::registerClass(
        pf::WindowClass{pf::CLASS_CLASSDC, recordingProc, &m_instance, &m_icon, L"Sdl_Test"}));
    // The static counter makes titles differ between tests in one process (sdl-test-1,
    // sdl-test-2), which sdl() needs to find the right window.
    m_title = "sdl-test-" + std::to_string(++s_counter);
    m_window = pf::createWindow(L"Sdl_Test", std::wstring(m_title.begin(), m_title.end()), kStyle);
    ASSERT_NE(m_window, nullptr);
  }
  void TearDown() override {
    // DestroyRemovesTheRealWindow has already destroyed its window by this point, hence the check.
    if (pf::isWindow(m_window)) pf::destroyWindow(m_window);
    pf::unregisterClass(L"Sdl_Test", &m_instance);
    pf::clearMessageQueue();
    // The SDL backend stays up, as in the game: tearing it down unloads the GL
    // driver, whose allocations then show up as leaks without a name.
  }

  // The SDL window behind our window, found by its unique title.
  SDL_Window* sdl() const {
    // SDL hands out window ids from 1 upwards and returns null for an id not in use, so the scan
    // passes over gaps left by destroyed windows.
    for (Uint32 id = 1; id < 100000; ++id) {
      SDL_Window* w = SDL_GetWindowFromID(id);
      if (w && m_title == SDL_GetWindowTitle(w)) return w;
    }
    // Null also means the real window is gone, which the destroy test relies on.
    return nullptr;
  }

  // For a size event data1 and data2 are width and height. SDL_PushEvent returns 1 only if the
  // event was queued; a failing ASSERT here marks the test as failed but returns only from this
  // helper, not from the test.
  void pushWindowEvent(Uint8 event, Sint32 data1 = 0, Sint32 data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdl());
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  // The caller states the modifiers held during the event, because nothing here tracks them from
  // earlier key pushes.
  void pushKey(bool down, SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(sdl());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  // Empties the queue without dispatching, so g_seen stays untouched. The peeking alone already
  // applies what SDL reported, such as a new client size.
  std::vector<pf::Message> drain() {
    std::vector<pf::Message> out;
    pf::Message m;
    while (pf::peekMessage(m)) out.push_back(m);
    return out;
  }

  static inline int s_counter = 0;
  std::uint8_t m_pixels[32 * 32 * 4];
  pf::Icon m_icon;
  pf::Instance m_instance;
  std::string m_title;
  pf::WindowHandle m_window = nullptr;
};

TEST_F(SdlWindowTest, RealWindowStartsHiddenAndFollowsShowCommands) {
  SDL_Window* w = sdl();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL);
  EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
  EXPECT_FALSE(pf::isVisible(m_window));

  pf::showWindow(m_window, pf::Show::Normal);
  EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
  EXPECT_TRUE(pf::isVisible(m_window));

  pf::showWindow(m_window, pf::Show::Minimise);
  EXPECT_TRUE(pf::isMinimised(m_window));
  drain();  // whatever the driver reports about our own minimise
  pf::showWindow(m_window, pf::Show::Restore);
  EXPECT_FALSE(pf::isMinimised(m_window));
  drain();
  // From here on the procedure must stay silent: the last check of the test proves that resizing,
  // retitling and hiding send it nothing.
  g_seen.clear();

  pf::setClientSize(m_window, 320, 200);
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);

  pf::setWindowText(m_window, L"Stra\u00dfe");
  // U+00DF is the two bytes C3 9F in UTF-8. The literal is split after them because the next
  // letter, e, is a hex digit and would be read as part of the escape.
  EXPECT_STREQ(SDL_GetWindowTitle(w),
               "Stra\xc3\x9f"
               "e");
  // sdl() compares with this title, so it has to follow the rename.
  m_title =
      "Stra\xc3\x9f"
      "e";

  pf::showWindow(m_window, pf::Show::Hide);
  EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
  EXPECT_TRUE(g_seen.empty());
}

TEST_F(SdlWindowTest, SurfaceClearsThePixelsItReadsBack) {
  pf::setClientSize(m_window, 64, 48);
  pf::showWindow(m_window, pf::Show::Normal);
  pf::Surface* surface = pf::createSurface(m_window);
  ASSERT_NE(surface, nullptr);

  // The first colour has a different value in each byte and the others fill one lower byte at a
  // time, so a lost or mixed-up channel shows.
  const std::uint32_t colours[] = {0xFF336699u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  for (std::uint32_t colour : colours) {
    pf::clearSurface(surface, colour);
    // Opposite corners of the 64 x 48 area show that the clear covers all of it. They are read
    // before presenting, since a buffer swap need not preserve the contents.
    EXPECT_EQ(pf::readPixel(surface, 0, 0), colour);
    EXPECT_EQ(pf::readPixel(surface, 63, 47), colour);
    pf::presentSurface(surface);
  }
  EXPECT_EQ(pf::presentCount(surface), 4u);
  // Valid columns are 0..63. The last clear left 0xFF0000FF, so a read clamped to the edge would
  // not give 0.
  EXPECT_EQ(pf::readPixel(surface, 64, 0), 0u);  // outside
  pf::destroySurface(surface);
}

TEST_F(SdlWindowTest, WindowEventsBecomeMessages) {
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  const auto got = drain();
  // Each focus change gives two messages, the window's activation and then the application's, and
  // the close gives one: 2 + 2 + 1 = 5.
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].message, pf::MSG_ACTIVATE);
  EXPECT_EQ(got[0].wParam, pf::WParam{pf::ACTIVATE_ACTIVE});
  EXPECT_EQ(got[1].message, pf::MSG_ACTIVATEAPP);
  EXPECT_EQ(got[1].wParam, 1u);
  EXPECT_EQ(got[2].message, pf::MSG_ACTIVATE);
  EXPECT_EQ(got[2].wParam, pf::WParam{pf::ACTIVATE_INACTIVE});
  EXPECT_EQ(got[3].message, pf::MSG_ACTIVATEAPP);
  EXPECT_EQ(got[3].wParam, 0u);
  EXPECT_EQ(got[4].message, pf::MSG_CLOSE);
  for (const auto& m : got) EXPECT_EQ(m.window, m_window);
  EXPECT_TRUE(pf::isWindow(m_window));  // closing is the procedure's decision
}

TEST_F(SdlWindowTest, MinimiseAndRestoreByTheUserBecomeSystemCommands) {
  pf::showWindow(m_window, pf::Show::Normal);
  // Removes whatever showing the window queued, so that the next peek returns the pushed event's
  // message.
  drain();
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pf::Message m;
  ASSERT_TRUE(pf::peekMessage(m));
  EXPECT_EQ(m.message, pf::MSG_SYSCOMMAND);
  EXPECT_EQ(m.wParam, pf::SYSCMD_MINIMIZE);
  pf::dispatchMessage(m);  // the default handling records the new state
  EXPECT_TRUE(pf::isMinimised(m_window));

  // Already minimised (by the program or the previous command): no repeat.
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Both events are queued before the peek. Getting the restore command first shows that the
  // repeated minimise was swallowed.
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  ASSERT_TRUE(pf::peekMessage(m));
  EXPECT_EQ(m.message, pf::MSG_SYSCOMMAND);
  EXPECT_EQ(m.wParam, pf::SYSCMD_RESTORE);
  pf::dispatchMessage(m);
  EXPECT_FALSE(pf::isMinimised(m_window));
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(drain().empty());
}

// The client area is what the picture is fitted into and the pointer measured
// against, so it follows every size SDL reports: a resize by the user, and a
// window manager that keeps a fullscreen window at another size.
TEST_F(SdlWindowTest, TheClientAreaFollowsTheSizesSdlReports) {
  pf::setClientSize(m_window, 320, 240);
  pf::showWindow(m_window, pf::Show::Normal);
  drain();
  pf::resizeFromOutside(m_window, 200, 150);
  EXPECT_EQ(pf::getClientRect(m_window).right, 320) << "known only once SDL reports it";
  drain();
  EXPECT_EQ(pf::getClientRect(m_window).right, 200);
  EXPECT_EQ(pf::getClientRect(m_window).bottom, 150);

  pf::setFullscreen(m_window, true);
  // Takes the driver's own fullscreen size report out first, so that the pushed 640 x 480 is the
  // last one to apply.
  drain();
  pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
  drain();
  EXPECT_EQ(pf::getClientRect(m_window).right, 640);
  EXPECT_EQ(pf::getClientRect(m_window).bottom, 480);
  pf::setFullscreen(m_window, false);
  drain();
  EXPECT_EQ(pf::getClientRect(m_window).right, 200) << "the window's size before fullscreen";
}

TEST_F(SdlWindowTest, KeysTextAndMouseBecomeMessages) {
  pushKey(true, SDLK_a, KMOD_NONE);
  pushKey(false, SDLK_a, KMOD_NONE);
  // Key messages carry the key, not the character: Shift+7 still arrives as '7'. Characters come
  // from the text event below.
  pushKey(true, SDLK_7, KMOD_LSHIFT);
  pushKey(true, SDLK_F5, KMOD_NONE);
  pushKey(true, SDLK_LALT, KMOD_LALT);
  pushKey(true, SDLK_RETURN, KMOD_LALT);
  pushKey(false, SDLK_RETURN, KMOD_LALT);
  // The release of Alt is still a system key message, although the modifier state no longer
  // includes Alt.
  pushKey(false, SDLK_LALT, KMOD_NONE);

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = SDL_GetWindowID(sdl());
  // Six bytes of UTF-8 (1 + 2 + 3) must give three character messages: 'a', 0xE9 and 0x20AC.
  std::strcpy(text.text.text, "a\xc3\xa9\xe2\x82\xac");  // a, e acute, euro sign
  ASSERT_EQ(SDL_PushEvent(&text), 1);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(sdl());
  motion.motion.x = 17;
  // A value above 255 shows that the packed coordinate is not cut to one byte.
  motion.motion.y = 300;
  ASSERT_EQ(SDL_PushEvent(&motion), 1);

  const auto got = drain();
  struct Want {
    unsigned message;
    pf::WParam wParam;
  };
  const Want want[] = {
      {pf::MSG_KEYDOWN, 'A'},
      {pf::MSG_KEYUP, 'A'},
      {pf::MSG_KEYDOWN, '7'},
      {pf::MSG_KEYDOWN, pf::VKEY_F1 + 4},
      {pf::MSG_SYSKEYDOWN, pf::VKEY_MENU},
      {pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN},  // Alt+Enter
      {pf::MSG_SYSKEYUP, pf::VKEY_RETURN},
      {pf::MSG_SYSKEYUP, pf::VKEY_MENU},
      {pf::MSG_CHAR, 'a'},
      {pf::MSG_CHAR, 0xE9},
      {pf::MSG_CHAR, 0x20AC},
      {pf::MSG_MOUSEMOVE, 0},
  };
  // Eight key events, three characters and one mouse move make 12. This has to be an ASSERT,
  // because the loop indexes want by got's size.
  ASSERT_EQ(got.size(), std::size(want));
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].message, want[i].message);
    EXPECT_EQ(got[i].wParam, want[i].wParam);
    EXPECT_EQ(got[i].window, m_window);
  }
  EXPECT_FALSE(got[0].lParam & pf::KEYDATA_RELEASE);
  EXPECT_TRUE(got[1].lParam & pf::KEYDATA_RELEASE);
  EXPECT_TRUE(got[5].lParam & pf::KEYDATA_ALT);
  EXPECT_EQ(pf::mouseX(got.back().lParam), 17);
  EXPECT_EQ(pf::mouseY(got.back().lParam), 300);

  // Enter pressed without Alt gives its character through translation.
  pushKey(true, SDLK_RETURN, KMOD_NONE);
  pf::Message m;
  ASSERT_TRUE(pf::peekMessage(m));
  EXPECT_EQ(m.message, pf::MSG_KEYDOWN);
  // Translation puts the character message in the queue, where the next peek finds it. drain()
  // does not translate, so the plain key presses above gave no characters of their own.
  pf::translateMessage(m);
  ASSERT_TRUE(pf::peekMessage(m));
  EXPECT_EQ(m.message, pf::MSG_CHAR);
  EXPECT_EQ(m.wParam, pf::WParam{13});
}

TEST_F(SdlWindowTest, ClipboardRoundTrips) {
  EXPECT_TRUE(pf::setClipboardText("copy \xc3\xa9"));
  EXPECT_EQ(pf::getClipboardText(), "copy \xc3\xa9");
}

TEST_F(SdlWindowTest, DestroyRemovesTheRealWindow) {
  ASSERT_NE(sdl(), nullptr);
  EXPECT_TRUE(pf::destroyWindow(m_window));
  EXPECT_EQ(sdl(), nullptr);
  ASSERT_FALSE(g_seen.empty());
  // Nothing was dispatched, so the destroy message reached the procedure directly from
  // destroyWindow.
  EXPECT_EQ(g_seen.back().message, pf::MSG_DESTROY);
}

}  // namespace
