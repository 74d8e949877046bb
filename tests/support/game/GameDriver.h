// GameDriver: the whole game in this process, headless, for tests that play
// it the way a player would.
//
// What it sets up: the real engine and the application's hooks over a
// temporary data folder (the bundled data/ plus the files a test overrides)
// and a temporary user folder; SDL's offscreen OpenGL (real drawing, read
// back as pixels) at 1024 x 768; OpenAL Soft's null output; an injected clock
// that only moves when the frame timer sleeps, so each tick is one frame of
// 16 ms and nothing really sleeps; the engine's random generator seeded. The
// web opener, the debug log and the quit are recorded instead of acted on.
//
// How to use it:
//
//   test::GameDriver game;                       // first frame not run yet
//   game.stepUntil([&] { return game.mode() == App::kMainMenu; }, 600);
//   game.click(512, 400);                        // logical 1024 x 768 pixels
//   game.step(10);
//   game.character(27);                          // Escape
//   game.tapKey(57);                             // Space on the keyboard device
//   game.closeWindow();
//   EXPECT_TRUE(game.hasQuit());
//   game.saveScreenshot("menu.png");
//
//   // Rasterising is most of what a frame costs. Where no pixel is read on
//   // every frame, a flow runs without it; a screenshot still draws its frame:
//   game.setRasterizing(false);                 // the draw pass runs, no pixel
//   test::GameDriver::setDrawing(false);         // not even the draw pass
//
//   // A widget by the layout that described it and its element's name:
//   auto quit = game.findWidget("mainmenu/confirmation_exit.xml", "btnleft");
//   ASSERT_TRUE(quit && quit->visible);
//   game.clickWidget("mainmenu/confirmation_exit.xml", "btnleft");
//   EXPECT_EQ(game.reportedEvents().back().name, "...");  // analytics
//
// Screens a test needs instead of the game's own come through
// Options::factories (stand-ins that answer scripted screen codes). One
// driver at a time per process; each leaves nothing behind when destroyed, so
// the next one starts as a new process would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "App/GameObjects.h"
#include "TestSupport.h"

class guiButton;
class guiManager;
class guiObject;

namespace Engine {
class iEngine;
}
namespace pf {
struct Instance;
}

namespace test {

class ReportRecorder;

// An image read back or loaded: ARGB pixels, rows top down.
struct Screenshot {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint32_t> pixels;

  // Writes it as PNG; false when the file cannot be written.
  bool savePng(const std::filesystem::path& path) const;
  static std::optional<Screenshot> loadPng(const std::filesystem::path& path);
  // Share of pixels whose channels differ from `other`'s by more than
  // `tolerance`; 1 when the sizes differ.
  double differingShare(const Screenshot& other, int tolerance = 8) const;
};

// A live widget as a test sees it. The rectangle is in the placed picture's
// units (logical pixels), on the screen (the owner's origin added); a text's
// is its layout box.
struct WidgetInfo {
  bool visible = false;
  bool enabled = false;
  float x = 0, y = 0, width = 0, height = 0;
  // A text's text, a button's first caption (UTF-8); empty otherwise.
  std::string text;
};

// An analytics report as the game sent it: kind "event" (with or without
// pairs), "begin" or "end" of a timed event, the event's name and its
// name/value pairs in order.
struct ReportedEvent {
  std::string kind;
  std::string name;
  std::vector<std::pair<std::string, std::string>> pairs;
};

class GameDriver {
 public:
  struct Options {
    // Files written over the bundled data, by path below data/.
    std::map<std::string, std::string> dataFiles;
    // Bundled files taken away, by path below data/ (a game without them).
    std::vector<std::string> removedDataFiles;
    // Files put beside the program (next to data/), by name.
    std::map<std::string, std::string> programFiles;
    // The screens; empty: the game's own.
    std::optional<App::GameObjectFactories> factories;
    unsigned seed = 1;
    // The headless backend instead of SDL's offscreen OpenGL: the recording
    // device keeps textures in memory and draws nothing (no screenshots).
    bool headless = false;
    // Files put in the user folder before the start, by path below it, as
    // stored (for a start over an earlier run's profile: see userFiles()).
    std::map<std::string, std::string> userFiles;
    // The desktop's size (its work area 40 pixels shorter), on either
    // backend; none: the backend's own (headless 1920 x 1080, offscreen
    // 1024 x 768). Fullscreen covers it: the back buffer and the screenshots
    // have its size, while the offscreen window stays at 1024 x 768 and is
    // shown the picture fitted into it (clickInPicture maps the points).
    std::optional<std::pair<int, int>> desktop;
  };

  GameDriver();
  explicit GameDriver(Options options);
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // Frames ---------------------------------------------------------------------
  // Runs `ticks` frames (each: the queued window messages, then one logic
  // tick). Stops early once the game has quit.
  void step(int ticks = 1);
  // Steps until the condition holds (checked before every frame) or `limit`
  // frames ran; true when it held.
  bool stepUntil(const std::function<bool()>& condition, int limit);
  // The player clicks the splash away as soon as it shows: afterwards every
  // long-lived object of the game exists. False when no splash came to run.
  bool skipSplash();
  // Steps until the screen of `mode` runs (loaded, not fading in or out);
  // false when it did not within `frames` frames.
  bool runUntilRunning(int mode, int frames);
  // The splash clicked away (and a damaged-profile notice closed with its
  // button) until the main menu runs, then a profile that has started the
  // game before (no first-start comics): false when the menu never came.
  bool enterMainMenuWithProfile();
  // From there, the battle of that world index and mission, once it runs.
  bool enterBattle(int worldIndex, int missionIndex);
  // In the running battle, every lesson but those `kept` ends and counts as
  // seen, so that none comes up in a test about something else.
  static void endLessonsBut(const std::vector<int>& kept = {});
  // A user file as stored (signed and scrambled) and its readable text.
  static std::string plainUserFile(const std::string& stored);
  static std::string storedUserFile(std::string text);
  // Moves the injected clock on without a frame (a slow load, a long pause).
  void advanceClock(std::int64_t milliseconds);
  // Frames with or without drawing: off, only the simulation runs. Each
  // driver starts with drawing on. Rasterising is most of what a frame
  // costs, so a test that checks no pixel while it steps turns it off; a
  // screenshot taken meanwhile draws the current frame first (drawFrame).
  static void setDrawing(bool on);
  static bool isDrawing();
  // Frames that run the whole draw pass, as a player's do (widgets placed,
  // drawn animations stepped), while the graphics card produces no pixel:
  // for flows whose frames the test reads no pixel of. A screenshot taken
  // meanwhile draws the current frame with pixels (one more draw pass).
  // Each driver starts with pixels on.
  void setRasterizing(bool on);
  // Draws what the game shows now into the back buffer, without a tick.
  void drawFrame();
  std::int64_t clockMs() const { return m_clockMs; }

  // Input (logical 1024 x 768 coordinates) ---------------------------------------
  void movePointer(int x, int y);
  void press(int x, int y);
  void release(int x, int y);
  // press, a frame, release, a frame.
  void click(int x, int y);
  // A key press (virtual-key code) with the character it types, and release.
  void key(unsigned virtualKey);
  void character(std::uint32_t codePoint);
  // A key held down on the keyboard device (its scan code, as the game reads
  // it with isKeyDown) until released; with a virtual-key code the window
  // gets the key's messages too, as a real key sends both. Pressing a held
  // key again is no new press.
  void holdKey(std::uint8_t scanCode, unsigned virtualKey = 0);
  void releaseKey(std::uint8_t scanCode, unsigned virtualKey = 0);
  // holdKey, a frame, releaseKey, a frame.
  void tapKey(std::uint8_t scanCode, unsigned virtualKey = 0);
  // The window's close box.
  void closeWindow();
  // The mouse as a desktop moves it (logical coordinates, the window's
  // pixels): SDL mouse events for the game window, which the message pump
  // takes from SDL's queue like any other and the platform layer turns into
  // window messages and mouse-device records. press and release above feed
  // the mouse device themselves and skip the window; these do not. Nothing
  // without SDL's window (the headless backend).
  void windowMove(int x, int y);
  void windowPress(int x, int y);
  void windowRelease(int x, int y);
  // windowPress, a frame, windowRelease, a frame.
  void windowClick(int x, int y);
  // The right button pressed at (x, y), a frame, released, a frame; the left
  // button stays as it was (held through it when a drag holds it).
  void windowRightClick(int x, int y);
  // The window loses (false) or gains (true) the keyboard focus, as the
  // desktop tells SDL (another window clicked, Alt+Tab), and a frame.
  void windowFocus(bool gained);
  // A key as a desktop's keyboard sends it, named as SDL names keys
  // ("Escape", "A"): an SDL key-down event for the game window, a frame, the
  // key-up, a frame. The message pump and the keyboard device take them
  // from SDL as they take a player's. Nothing without SDL's window.
  void windowTapKey(const char* keyName);
  // The pointer pressed at one point, moved `leaveDy` pixels off it (a list
  // or the towers bar sees which way the drag goes), on to the other point
  // and released there, with the frames a player's hand takes between.
  void drag(int fromX, int fromY, int toX, int toY, int leaveDy = -30);
  // The window pixel where the player sees the point (x, y) of the placed
  // picture (the logical screen, or the screen's own picture: iGraphics::
  // setPictureSize); in a window of the picture's size the point itself.
  std::pair<int, int> windowPointOf(float x, float y) const;
  // A click where the player sees that point.
  void clickInPicture(float x, float y);
  // Clicks the middle of a widget (see findWidget) where the player sees it;
  // false, and no click, when there is no such widget or it is hidden.
  bool clickWidget(const std::string& layout, const std::string& element);
  // The same two through the window (windowClick): a click where the player
  // sees the point, and on the middle of a shown widget.
  void windowClickInPicture(float x, float y);
  bool windowClickWidget(const std::string& layout, const std::string& element);
  // A new player's way into the first mission, all through the window: the
  // splash clicked away, `name` typed and accepted, "Play", the comics
  // skipped; false where a step fails (the mode then tells which).
  bool enterFirstMissionAsNewPlayer(const std::string& name);
  // A drag through the window, from where the player sees (fromX, fromY)
  // (moved 30 pixels up off it first, as a hand leaves the towers bar) to
  // where the player sees (toX, toY), the button still held there; the
  // window point of the end, for the windowRelease that drops it.
  std::pair<int, int> windowCarry(float fromX, float fromY, float toX, float toY);
  // Clicks the middle of a button as it was last drawn (for the widgets no
  // layout names); false, and no click, when it is hidden or has no picture.
  bool clickButton(guiButton* button);
  // Clicks the middle of the running battle's check box `id` (pause,
  // speed-up) and runs two frames; false, and no click, without it.
  bool clickBattleBox(int id);
  // The same through the window (windowClickInPicture).
  bool windowClickBattleBox(int id);
  // The window loses (false) or regains (true) the focus.
  void setActive(bool active);
  // The user (or the window manager) resizes the window: its client area is
  // width x height from the next frame on, the logical screen stays and is
  // shown fitted into it, and input coordinates are the window's pixels (no
  // longer logical ones). A fullscreen window keeps its size.
  void resizeWindow(int width, int height);
  // Alt+Enter, the fullscreen switch (carried out at the next frame's present).
  void altEnter();

  // Ends the game as quitting would and deletes the engine, whose services
  // write what they keep (the settings) on the way out. The user folder stays
  // readable (userFiles) until the driver is destroyed, and another driver
  // may start meanwhile.
  void stop();

  // What happened ----------------------------------------------------------------
  int mode() const;
  int appState() const;
  // The game asked to quit (and has shut down).
  bool hasQuit() const { return m_quit; }
  // Addresses handed to the web opener, in order.
  const std::vector<std::string>& openedAddresses() const { return m_opened; }
  // Analytics reports, in order.
  const std::vector<ReportedEvent>& reportedEvents() const { return m_reports; }
  // Debug log lines, in order.
  const std::vector<std::string>& log() const { return m_log; }
  bool logContains(const std::string& part) const;
  const std::filesystem::path& userFolder() const { return m_userFolder; }
  const std::filesystem::path& programFolder() const { return m_programFolder; }
  // A file of the user folder as stored on disk (signed, scrambled); empty
  // when missing.
  std::string userFileBytes(const std::string& relative) const;
  // Every file of the user folder, by path below it, as stored.
  std::map<std::string, std::string> userFiles() const;
  // Every file below a folder (another run's user folder), by path below it.
  static std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder);

  // The newest live widget made from `element` of the layout file `layout`
  // (a path below data/, as the game names it); none when no screen or
  // dialog holds one now.
  std::optional<WidgetInfo> findWidget(const std::string& layout, const std::string& element) const;
  // Every live widget a layout names that shows now with a size, as
  // "layout#element" with its rectangle (as findWidget gives it).
  std::vector<std::pair<std::string, WidgetInfo>> visibleWidgets() const;
  // The same for the widgets of these managers, also those no layout names
  // (the battle's counters, its "Paused" caption, the towers bar's slots):
  // those are named "#id" after their id in their manager.
  static std::vector<std::pair<std::string, WidgetInfo>> shownWidgets(
      const std::vector<guiManager*>& managers);

  // The back buffer of the last frame drawn; with drawing off, the current
  // frame is drawn for it first.
  Screenshot screenshot() const;
  bool saveScreenshot(const std::filesystem::path& path) const;

 private:
  void start();
  void runShutdown();
  static WidgetInfo describeWidget(guiObject* object);
  bool m_stopped = false;
  bool m_rasterizing = true;

  Options m_options;
  TempDir m_dir;
  std::filesystem::path m_programFolder;
  std::filesystem::path m_userFolder;
  std::unique_ptr<pf::Instance> m_instance;
  std::unique_ptr<Engine::iEngine> m_engine;
  std::int64_t m_clockMs = 1'700'000'000'000;
  bool m_quit = false;
  // Where the window events left the pointer, and its left button.
  int m_windowPointerX = 0, m_windowPointerY = 0;
  bool m_windowButtonDown = false;
  std::vector<std::string> m_opened;
  std::vector<std::string> m_log;
  std::vector<ReportedEvent> m_reports;
  // Registered with the report system while the engine lives.
  std::unique_ptr<ReportRecorder> m_recorder;
};

// A screen a test plays on: a window of that size, or fullscreen on a
// desktop of that size.
struct Screen {
  const char* name;
  int width = 1024, height = 768;
  bool fullscreen = false;
};

// A user file as the game reads it (plain text), through the live file
// manager; empty when there is none.
std::string plainUserFile(const std::string& relative);

}  // namespace test
