// Window classes, window records and the message queue on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/pfSurface.h"
#include "Platform/pfSystem.h"
#include "Platform/pfWindow.h"

namespace {

// One call of the window procedure as a test sees it. headlessRecordingProc appends these in call
// order, so the size of the list tells how often the procedure ran, and its order shows nested
// calls.
struct HeadlessSeen {
  pf::WindowHandle window;
  unsigned message;
  pf::WParam wParam;
  bool aliveWhenSeen;
};

// Global because the procedure gets no pointer to the fixture. SetUp empties it, so each test
// counts from zero.
std::vector<HeadlessSeen> g_headlessSeen;
// What the procedure answers to MSG_USER + 1 (to see results come back).
constexpr pf::LResult kAnswer = 4242;

// Records first and acts afterwards, so a message that the default procedure sends in turn lands
// after the one that caused it. Everything but MSG_USER + 1 goes on to defWindowProc.
pf::LResult headlessRecordingProc(pf::WindowHandle w, unsigned msg, pf::WParam wp, pf::LParam lp) {
  g_headlessSeen.push_back(HeadlessSeen{w, msg, wp, pf::isWindow(w)});
  if (msg == pf::MSG_USER + 1) return kAnswer;
  return pf::defWindowProc(w, msg, wp, lp);
}

class HeadlessWindowTest : public ::testing::Test {
 protected:
  // The order matters: the backend is chosen before any window call, and the class is registered
  // before the window that names it. The list is cleared before createWindow, so tests that expect
  // exactly one record also rely on creation not calling the procedure.
  void SetUp() override {
    pf::selectBackend(pf::Backend::Headless);
    ASSERT_EQ(pf::activeBackend(), pf::Backend::Headless);
    pf::clearMessageQueue();
    g_headlessSeen.clear();
    pf::WindowClass cls;
    cls.style = pf::CLASS_CLASSDC;
    cls.proc = headlessRecordingProc;
    // The address of m_instance identifies the owner of the class, and TearDown must pass the same
    // one to unregister it.
    cls.instance = &m_instance;
    cls.name = L"Test_Class";
    ASSERT_TRUE(pf::registerClass(cls));
    m_window = pf::createWindow(L"Test_Class", L"Title", kStyle);
    ASSERT_NE(m_window, nullptr);
  }
  // Some tests destroy the window themselves, hence the check. The window has to go before the
  // class, because unregisterClass refuses while a window of that class lives.
  void TearDown() override {
    if (pf::isWindow(m_window)) pf::destroyWindow(m_window);
    pf::unregisterClass(L"Test_Class", &m_instance);
    pf::clearMessageQueue();
  }

  // Takes every queued message (and a pending quit) without dispatching.
  std::vector<pf::Message> drain() {
    std::vector<pf::Message> out;
    pf::Message m;
    while (pf::peekMessage(m)) {
      out.push_back(m);
      // A quit is handed out once the queue is empty, so nothing queued earlier is lost by
      // stopping here.
      if (m.message == pf::MSG_QUIT) break;
    }
    return out;
  }

  // No sizing border is among these bits, so the window has a caption and frame but a fixed size.
  static constexpr unsigned kStyle = pf::STYLE_OVERLAPPED | pf::STYLE_CAPTION | pf::STYLE_SYSMENU |
                                     pf::STYLE_MINIMIZEBOX | pf::STYLE_MAXIMIZEBOX;
  pf::Instance m_instance;
  pf::WindowHandle m_window = nullptr;
};

TEST_F(HeadlessWindowTest, QueueIsFifoAndPeekWithoutRemoveKeepsTheMessage) {
  pf::postMessage(m_window, pf::MSG_USER, 1, 10);
  pf::postMessage(nullptr, pf::MSG_USER, 2, 20);  // a thread message
  pf::postMessage(m_window, pf::MSG_USER, 3, 30);

  pf::Message m;
  // Passing false leaves the message in the queue, while the default removes it.
  ASSERT_TRUE(pf::peekMessage(m, false));
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_TRUE(pf::peekMessage(m, false));
  EXPECT_EQ(m.wParam, 1u);  // still there

  const auto all = drain();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].wParam, 1u);
  EXPECT_EQ(all[0].window, m_window);
  EXPECT_EQ(all[0].lParam, 10);
  EXPECT_EQ(all[1].wParam, 2u);
  EXPECT_EQ(all[1].window, nullptr);
  EXPECT_EQ(all[2].wParam, 3u);
  EXPECT_FALSE(pf::peekMessage(m));
  EXPECT_TRUE(g_headlessSeen.empty());  // peeking never calls the procedure
}

TEST_F(HeadlessWindowTest, QuitComesOnlyAfterTheQueueIsEmptyAndOnce) {
  pf::postMessage(m_window, pf::MSG_USER, 1, 0);
  // Posted between two messages on purpose: the quit must still come after both of them, not in
  // the order of the calls.
  pf::postQuitMessage(7);
  pf::postMessage(m_window, pf::MSG_USER, 2, 0);

  pf::Message m;
  ASSERT_TRUE(pf::peekMessage(m));
  EXPECT_EQ(m.message, pf::MSG_USER);
  ASSERT_TRUE(pf::peekMessage(m));
  EXPECT_EQ(m.wParam, 2u);

  ASSERT_TRUE(pf::peekMessage(m, false));  // peeking leaves the quit pending
  EXPECT_EQ(m.message, pf::MSG_QUIT);
  ASSERT_TRUE(pf::peekMessage(m));
  EXPECT_EQ(m.message, pf::MSG_QUIT);
  // The exit code given to postQuitMessage travels in wParam, and the message belongs to no
  // window.
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(m.window, nullptr);
  EXPECT_FALSE(pf::peekMessage(m));

  pf::postQuitMessage(1);
  // Clearing drops a pending quit as well as the queued messages. Without that, a quit left by one
  // test would end the drain of the next.
  pf::clearMessageQueue();
  EXPECT_FALSE(pf::peekMessage(m));
}

TEST_F(HeadlessWindowTest, TranslateAddsCharactersForControlKeysRightAfterTheKey) {
  struct Row {
    unsigned message;
    pf::WParam key;
    bool addsChar;
  };
  const Row rows[] = {
      {pf::MSG_KEYDOWN, pf::VKEY_BACK, true},
      {pf::MSG_KEYDOWN, pf::VKEY_TAB, true},
      {pf::MSG_KEYDOWN, pf::VKEY_RETURN, true},
      {pf::MSG_KEYDOWN, pf::VKEY_ESCAPE, true},
      {pf::MSG_KEYDOWN, 'A', false},
      {pf::MSG_KEYDOWN, pf::VKEY_LEFT, false},
      {pf::MSG_KEYUP, pf::VKEY_RETURN, false},
      {pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "message " << row.message << " key " << row.key);
    pf::clearMessageQueue();
    pf::postMessage(m_window, row.message, row.key, 0x1C0001);
    // A marker queued before the translation. If the character were appended at the end it would
    // come after this message, so finding it at rest[0] proves that it is inserted at the front.
    pf::postMessage(m_window, pf::MSG_USER, 0, 0);
    pf::Message m;
    ASSERT_TRUE(pf::peekMessage(m));
    pf::translateMessage(m);
    const auto rest = drain();
    // Two messages are the character and the marker, one is the marker alone. The letter A, the
    // arrow key, the key release and the system key add nothing here.
    ASSERT_EQ(rest.size(), row.addsChar ? 2u : 1u);
    if (row.addsChar) {
      EXPECT_EQ(rest[0].message, pf::MSG_CHAR);
      EXPECT_EQ(rest[0].wParam, row.key);
      EXPECT_EQ(rest[0].window, m_window);
    }
    EXPECT_EQ(rest.back().message, pf::MSG_USER);
  }
}

TEST_F(HeadlessWindowTest, SendCallsTheProcedureAtOnceAndDispatchReturnsItsResult) {
  pf::postMessage(m_window, pf::MSG_USER, 1, 0);
  // Sending bypasses the queue: the procedure runs inside this call although another message was
  // posted earlier, and its result comes straight back.
  EXPECT_EQ(pf::sendMessage(m_window, pf::MSG_USER + 1, 5, 0), kAnswer);
  ASSERT_EQ(g_headlessSeen.size(), 1u);
  EXPECT_EQ(g_headlessSeen[0].message, pf::MSG_USER + 1u);
  EXPECT_EQ(g_headlessSeen[0].wParam, 5u);

  pf::Message m;
  ASSERT_TRUE(pf::peekMessage(m));  // the posted one is still queued, untouched
  EXPECT_EQ(m.wParam, 1u);
  // The message is built by hand, since dispatching does not require that it came from the queue.
  // With a null window there is no procedure to call and the result is 0.
  EXPECT_EQ(pf::dispatchMessage(pf::Message{m_window, pf::MSG_USER + 1, 0, 0}), kAnswer);
  EXPECT_EQ(pf::dispatchMessage(pf::Message{nullptr, pf::MSG_USER + 1, 0, 0}), 0);
}

TEST_F(HeadlessWindowTest, DestroySendsDestroyFirstAndDropsTheWindowsMessages) {
  pf::postMessage(m_window, pf::MSG_USER, 1, 0);
  pf::postMessage(nullptr, pf::MSG_USER, 2, 0);
  // Destroying calls the procedure with MSG_DESTROY and discards what was still queued for the
  // window. The posted MSG_USER is therefore never seen by the procedure, while the message
  // without a window survives.
  ASSERT_TRUE(pf::destroyWindow(m_window));
  ASSERT_EQ(g_headlessSeen.size(), 1u);
  EXPECT_EQ(g_headlessSeen[0].message, pf::MSG_DESTROY);
  EXPECT_FALSE(pf::isWindow(m_window));
  EXPECT_EQ(pf::findWindow(L"Test_Class"), nullptr);

  const auto rest = drain();
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].wParam, 2u);

  // A stale handle is refused everywhere, not used.
  EXPECT_FALSE(pf::destroyWindow(m_window));
  EXPECT_EQ(pf::sendMessage(m_window, pf::MSG_USER + 1, 0, 0), 0);
  // A post to a destroyed window is dropped at once and not queued, as the empty peek shows.
  pf::postMessage(m_window, pf::MSG_USER, 3, 0);
  pf::Message m;
  EXPECT_FALSE(pf::peekMessage(m));
  // Still just the MSG_DESTROY from the first call, so neither the second destroy nor the send
  // reached the procedure.
  EXPECT_EQ(g_headlessSeen.size(), 1u);
}

TEST_F(HeadlessWindowTest, CloseThroughTheDefaultProcedureDestroysTheWindow) {
  pf::postMessage(m_window, pf::MSG_CLOSE, 0, 0);
  pf::Message m;
  ASSERT_TRUE(pf::peekMessage(m));
  // The chain runs inside this one call: the procedure records MSG_CLOSE and passes it to
  // defWindowProc, which destroys the window, and that calls the procedure again with MSG_DESTROY.
  pf::dispatchMessage(m);
  ASSERT_EQ(g_headlessSeen.size(), 2u);
  EXPECT_EQ(g_headlessSeen[0].message, pf::MSG_CLOSE);
  EXPECT_EQ(g_headlessSeen[1].message, pf::MSG_DESTROY);
  EXPECT_FALSE(pf::isWindow(m_window));
}

TEST_F(HeadlessWindowTest, SystemCommandsChangeTheShowState) {
  EXPECT_FALSE(pf::isVisible(m_window));  // created hidden
  pf::showWindow(m_window, pf::Show::Normal);
  EXPECT_TRUE(pf::isVisible(m_window));

  // The recording procedure hands this on to defWindowProc, which does the minimising. A minimised
  // window still counts as visible, as only hiding changes that.
  pf::sendMessage(m_window, pf::MSG_SYSCOMMAND, pf::SYSCMD_MINIMIZE, 0);
  EXPECT_TRUE(pf::isMinimised(m_window));
  EXPECT_TRUE(pf::isVisible(m_window));
  pf::sendMessage(m_window, pf::MSG_SYSCOMMAND, pf::SYSCMD_RESTORE, 0);
  EXPECT_FALSE(pf::isMinimised(m_window));

  pf::showWindow(m_window, pf::Show::Minimise);
  pf::sendMessage(m_window, pf::MSG_SYSCOMMAND, pf::SYSCMD_MAXIMIZE, 0);
  EXPECT_FALSE(pf::isMinimised(m_window));  // a fixed-size window comes back normal
  EXPECT_TRUE(pf::isWindow(m_window));

  pf::showWindow(m_window, pf::Show::Hide);
  EXPECT_FALSE(pf::isVisible(m_window));
  // Anything else the default procedure ignores.
  EXPECT_EQ(pf::defWindowProc(m_window, pf::MSG_SYSCOMMAND, pf::SYSCMD_KEYMENU, 0), 0);
  // Ignored messages return 0 and must leave the window alive.
  EXPECT_EQ(pf::defWindowProc(m_window, pf::MSG_KEYDOWN, 'A', 0), 0);
  EXPECT_TRUE(pf::isWindow(m_window));
}

TEST_F(HeadlessWindowTest, ClassesAreFoundByNameWhateverTheCase) {
  // TEST_class differs from the registered Test_Class just in case, so it counts as the same name.
  // An empty name is refused too.
  pf::WindowClass again;
  again.proc = headlessRecordingProc;
  again.name = L"TEST_class";
  EXPECT_FALSE(pf::registerClass(again));  // the name is taken
  again.name = L"";
  EXPECT_FALSE(pf::registerClass(again));

  EXPECT_EQ(pf::findWindow(L"test_CLASS"), m_window);
  EXPECT_EQ(pf::findWindow(L"Other"), nullptr);
  // Lookup ignores case, but the name is given back in the spelling used at registration.
  EXPECT_EQ(pf::windowClassName(m_window), L"Test_Class");
  EXPECT_EQ(pf::createWindow(L"Unknown", L"t", 0), nullptr);

  // Not while a window of it lives, and only by its own instance.
  EXPECT_FALSE(pf::unregisterClass(L"Test_Class", &m_instance));
  // From here on a living window can no longer be the cause of a refusal, so the next failure is
  // due to the wrong instance alone.
  pf::destroyWindow(m_window);
  pf::Instance other;
  EXPECT_FALSE(pf::unregisterClass(L"Test_Class", &other));
  EXPECT_TRUE(pf::unregisterClass(L"test_class", &m_instance));
  EXPECT_EQ(pf::createWindow(L"Test_Class", L"t", 0), nullptr);
  // Registering succeeds again because unregistering freed the name, and the window created below
  // needs the class.
  ASSERT_TRUE(
      pf::registerClass(pf::WindowClass{0, headlessRecordingProc, &m_instance, nullptr, L"Test_Class"}));

  // With STYLE_VISIBLE a window is shown from the start, unlike the fixture's window, which is
  // created hidden.
  pf::WindowHandle shown = pf::createWindow(L"Test_Class", L"t", pf::STYLE_VISIBLE);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(pf::isVisible(shown));
  pf::destroyWindow(shown);
}

TEST_F(HeadlessWindowTest, GeometryFollowsClientSizeFrameAndFullscreen) {
  // The work area is 40 pixels shorter than the desktop (1024 - 984), so the later checks can tell
  // which of the two was used.
  pf::setHeadlessDesktop(pf::Rect{0, 0, 1280, 1024}, pf::Rect{0, 0, 1280, 984});
  EXPECT_EQ(pf::getDesktopRect().right, 1280);
  EXPECT_EQ(pf::getDesktopWorkArea().bottom, 984);

  // Sets the inner area, and the frame is added around it. The client rectangle therefore starts
  // at 0 and measures exactly 800 by 600.
  pf::setClientSize(m_window, 800, 600);
  const pf::Rect client = pf::getClientRect(m_window);
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.right, 800);
  EXPECT_EQ(client.bottom, 600);

  // The frame rectangle is what adjustWindowRect predicts for the style.
  const pf::Rect onScreen = pf::getClientRectOnScreen(m_window);
  // Starts from the client area in screen coordinates and grows it by the frame of the style,
  // which must give the window rectangle on all four sides.
  const pf::Rect predicted = pf::adjustWindowRect(onScreen, kStyle);
  const pf::Rect frame = pf::getWindowRect(m_window);
  EXPECT_EQ(frame.left, predicted.left);
  EXPECT_EQ(frame.top, predicted.top);
  EXPECT_EQ(frame.right, predicted.right);
  EXPECT_EQ(frame.bottom, predicted.bottom);
  EXPECT_GT(frame.right - frame.left, 800);  // a captioned window has a frame
  // A popup has no frame, so the width of 10 stays 10.
  const pf::Rect bare = pf::adjustWindowRect(pf::Rect{0, 0, 10, 10}, pf::STYLE_POPUP);
  EXPECT_EQ(bare.right - bare.left, 10);

  // The right and bottom edges are the new corner plus the old outer size, so this only moves the
  // window. The client width must still be 800 afterwards.
  pf::setWindowRect(m_window,
                    pf::Rect{10, 20, 10 + frame.right - frame.left, 20 + frame.bottom - frame.top});
  EXPECT_EQ(pf::getWindowRect(m_window).left, 10);
  EXPECT_EQ(pf::getWindowRect(m_window).top, 20);
  EXPECT_EQ(pf::getClientRect(m_window).right, 800);

  // Fullscreen covers the whole desktop, 1280 by 1024 and not the 984 of the work area, and the
  // client area fills it with no frame. Leaving it brings back the earlier position, 10, and the
  // client width of 800.
  pf::setFullscreen(m_window, true);
  EXPECT_TRUE(pf::isFullscreen(m_window));
  EXPECT_EQ(pf::getWindowRect(m_window).right, 1280);
  EXPECT_EQ(pf::getClientRect(m_window).bottom, 1024);
  pf::setFullscreen(m_window, false);
  EXPECT_EQ(pf::getWindowRect(m_window).left, 10);
  EXPECT_EQ(pf::getClientRect(m_window).right, 800);

  pf::setWindowText(m_window, L"Caf\u00e9");
  EXPECT_EQ(pf::getWindowText(m_window), L"Caf\u00e9");
  // The desktop size outlives the fixture, so it is set to 1920 by 1080 for the tests that run
  // afterwards.
  pf::setHeadlessDesktop(pf::Rect{0, 0, 1920, 1080}, pf::Rect{0, 0, 1920, 1040});
}

TEST_F(HeadlessWindowTest, ForegroundCursorAndClipboard) {
  EXPECT_TRUE(pf::setForeground(m_window));
  EXPECT_TRUE(pf::isForeground(m_window));

  // With a window the position is relative to its client area. With null the same point is read in
  // screen coordinates, so x is the client area's left edge plus 15.
  pf::setCursorPos(m_window, 15, 25);
  int x = 0, y = 0;
  pf::getCursorPos(m_window, x, y);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 25);
  const pf::Rect onScreen = pf::getClientRectOnScreen(m_window);
  pf::getCursorPos(nullptr, x, y);  // screen coordinates
  EXPECT_EQ(x, onScreen.left + 15);

  // Each call moves a counter by one and returns the new value. Two calls with true and two with
  // false cancel out, so the counter ends where it began.
  const int start = pf::showCursor(true);
  EXPECT_EQ(pf::showCursor(false), start - 1);
  EXPECT_EQ(pf::showCursor(false), start - 2);
  pf::showCursor(true);

  // The string is UTF-8 with two characters of two bytes each, which must come back byte for byte.
  EXPECT_TRUE(pf::setClipboardText("gr\xc3\xbc\xc3\x9f"));
  EXPECT_EQ(pf::getClipboardText(), "gr\xc3\xbc\xc3\x9f");
}

TEST_F(HeadlessWindowTest, SurfaceRemembersTheClearColourAndCountsPresents) {
  pf::Surface* surface = pf::createSurface(m_window);
  ASSERT_NE(surface, nullptr);
  // Presents are counted from zero for a new surface, and clearing does not count.
  EXPECT_EQ(pf::presentCount(surface), 0u);
  pf::clearSurface(surface, 0xFF102030u);
  pf::presentSurface(surface);
  pf::presentSurface(surface);
  EXPECT_EQ(pf::readPixel(surface, 5, 5), 0xFF102030u);
  EXPECT_EQ(pf::presentCount(surface), 2u);
  // The surface is released while its window still exists, since TearDown destroys the window
  // later.
  pf::destroySurface(surface);
  EXPECT_EQ(pf::createSurface(nullptr), nullptr);
}

TEST(HeadlessPlatform, MessageBoxWithoutADisplayGoesToStandardError) {
  // These tests do not use the fixture, so the backend has to be selected here.
  pf::selectBackend(pf::Backend::Headless);
  testing::internal::CaptureStderr();
  pf::messageBox("Something failed.", "Error", pf::MessageBoxKind::Warning);
  // The title comes first, then a colon and the text, closed by a line break.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Something failed.\n");
  // The box alone says it could not show and leaves standard error to the caller.
  testing::internal::CaptureStderr();
  // The false result tells the caller that nothing was shown, so the caller can decide whether to
  // print the text.
  EXPECT_FALSE(pf::showMessageBox("Something failed.", "Error", pf::MessageBoxKind::Error));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(HeadlessPlatform, MissingIconNamesTheResource) {
  static const std::uint8_t pixels[4] = {1, 2, 3, 4};
  const pf::Icon icon{{pf::IconImage{1, pixels}}};
  pf::Instance instance;
  instance.icons.emplace_back(101, &icon);
  // The lookup goes by number and returns the very pointer that was registered, not a copy, so the
  // icon has to outlive its use.
  EXPECT_EQ(pf::loadIcon(&instance, 101), &icon);
  // Cleared so that the message checked below must come from the failed lookup of 102.
  pf::setLastErrorText("");
  EXPECT_EQ(pf::loadIcon(&instance, 102), nullptr);
  EXPECT_EQ(pf::lastErrorText(),
            "The specified resource type cannot be found in the image file.\n");
  EXPECT_EQ(pf::loadIcon(nullptr, 101), nullptr);
}

}  // namespace
