/*
 * Runs the whole game inside a test process, on private folders, a clock that the driver moves and
 * input that the test makes up. The constructor lays out the files, replaces the platform's hooks
 * and creates the engine; stop, also called by the destructor, shuts down and puts the hooks back.
 * These hooks are process-wide, so drivers should follow one another and not overlap. Input waits
 * until step, which empties the message queue and then ticks the game's logic. Plain methods post
 * platform messages and feed the input devices, while the window methods push SDL events through
 * the real window. Widgets are found by layout name, measured in picture units and turned into
 * window points for clicking.
 */
#include "GameDriver.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <tuple>
#include <utility>

#include "App/AppHooks.h"
#include "App/ModeMachine.h"
#include "App/WindowIcon.h"
#include "Battle/cGame.h"
#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cTextureSubstitutions.h"
#include "Engine/iEngine.h"
#include "Engine/iFile.h"
#include "Engine/iFileManager.h"
#include "Engine/iGraphics.h"
#include "Engine/iLogic.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"
#include "Gui/panels/guiTiledImage.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiImage.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/cDefectiveProfileDlg.h"
#include "Platform/device/gfxDevice.h"
#include "Platform/pfInput.h"
#include "Platform/pfSystem.h"
#include "Platform/pfWindow.h"
#include "Progress/cGameState.h"
#include "Progress/cTutorialManager.h"
#include "Widgets/cGlowCheckBox.h"
#include "decode/PngDecoder.h"
#include "file/cCryptFile.h"
#include "font_gen/PngWriter.h"
#include "input/cInput.h"
#include "services/cReportSystem.h"

namespace fs = std::filesystem;

namespace test {

namespace {

// Whether frames draw (see setDrawing); every driver starts drawing.
bool g_drawing = true;

// Primitives dropped before rasterisation (the graphics library's switch,
// reached without its headers): draw calls and clears produce no pixel.
void setRasterizerDiscard(bool discard) {
  constexpr unsigned kRasterizerDiscard = 0x8C89;
  using Switch = void (*)(unsigned);
  // The symbol is looked up among the libraries already loaded. Without a GL library the lookup
  // gives null and nothing is switched.
  if (auto fn = reinterpret_cast<Switch>(dlsym(RTLD_DEFAULT, discard ? "glEnable" : "glDisable")))
    fn(kRasterizerDiscard);
}

// The bundled data, each file a link, so a driver costs no copy; folders are
// real, so a test can put its own files among them.
void linkTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  // Each link stores the path as it is walked here, so `from` must be absolute: a relative target
  // would be resolved from the link's own folder.
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const fs::path target = to / entry.path().filename();
    if (entry.is_directory())
      linkTree(entry.path(), target);
    else
      fs::create_symlink(entry.path(), target);
  }
}

void writeOver(const fs::path& path, const std::string& bytes) {
  // The path may be a link into the source tree. Writing through it would change the bundled file
  // itself, so the link goes first.
  fs::remove(path);
  writeFile(path, bytes);
}

std::string settingsAt1024x768() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<main>\n"
         "  <graphics width=\"1024\" height=\"768\" fullscreen=\"0\"/>\n"
         "  <Sound Sound=\"1\" Music=\"1\"/>\n</main>\n";
}

pf::WParam pointParam(int x, int y) {
  // x fills the low 16 bits and y the high ones: (512, 384) becomes 0x01800200. The masks keep a
  // negative x from spilling into y.
  return pf::WParam((std::uint32_t(y) & 0xFFFF) << 16 | (std::uint32_t(x) & 0xFFFF));
}

guiObject* findLiveWidget(const std::string& layout, const std::string& element) {
  const std::vector<guiManager*>& managers = guiManager::getLiveManagers();
  // The list is walked from its end, so when two managers hold the same layout element the later
  // entry wins.
  for (auto manager = managers.rbegin(); manager != managers.rend(); ++manager)
    for (guiObject* object : (*manager)->getObjects())
      if (object->m_layoutFile == layout && object->m_layoutElement == element) return object;
  return nullptr;
}

// The sprite at `at`, moved to its anchor (a screen edge or the centre) the
// way it is drawn and takes presses.
void setBounds(WidgetInfo& info, gfxSprite* sprite, Engine::cVector2 at) {
  if (!sprite) return;
  // `at` is a copy, so anchoring it for the measurement leaves the caller's position alone.
  if (*sprite->getAnchor() != 0) sprite->applyAnchor(at);
  cRect bounds;
  sprite->getBounds(at, &bounds);
  info.x = float(bounds.left);
  info.y = float(bounds.top);
  info.width = float(bounds.right - bounds.left);
  info.height = float(bounds.bottom - bounds.top);
}

float spriteExtent(gfxSprite* sprite, bool horizontal) {
  // A piece that is missing counts as zero, so a panel without some of its corners can still be
  // measured.
  if (!sprite) return 0;
  cRect bounds;
  sprite->getBounds(Engine::cVector2(0, 0), &bounds);
  return horizontal ? bounds.right - bounds.left : bounds.bottom - bounds.top;
}

// A tiled panel: its corner pieces plus the repeated edges between them.
void setTiledBounds(WidgetInfo& info, guiTiledImage& panel) {
  const Engine::cVector2 at = panel.getPosition() + panel.m_origin;
  info.x = at.x;
  info.y = at.y;
  // Pieces 0, 1 and 2 make a row, with 1 repeated. Corners 16 wide and five tiles of 32 give 16 +
  // 160 + 16 = 192. The height does the same with pieces 0, 3 and 6.
  info.width = spriteExtent(panel.getPiece(0), true) +
               float(panel.getTilesCount()[0]) * spriteExtent(panel.getPiece(1), true) +
               spriteExtent(panel.getPiece(2), true);
  info.height = spriteExtent(panel.getPiece(0), false) +
                float(panel.getTilesCount()[1]) * spriteExtent(panel.getPiece(3), false) +
                spriteExtent(panel.getPiece(6), false);
}

// A text's box: its layout size from its position, except a single line
// centred on its position.
void setTextBounds(WidgetInfo& info, guiText& text) {
  gfxFont* font = text.getFont();
  if (!font) return;
  const Engine::cVector2 at = *font->getPosition() + text.m_origin;
  const Engine::cVector2 size = *font->getSize();
  info.width = size.x;
  info.height = size.y;
  info.x = font->getAlign() == 0 && !font->isMultiline() ? at.x - size.x / 2 : at.x;
  info.y = at.y;
}

}  // namespace

// Every analytics report the game sends, written down in order.
class ReportRecorder : public Engine::iReportDelegate {
 public:
  static constexpr const char* kName = "game_driver_recorder";
  // The recorder keeps a reference, so the vector passed in must outlive it.
  explicit ReportRecorder(std::vector<ReportedEvent>& out) : m_out(out) {}

  bool isActive() override { return true; }
  void onNotifyA() override {}
  void onNotifyB() override {}
  void onSimpleEvent(const char* event) override { add("event", event, nullptr); }
  void onEventWithParamsAlt(const char* event, va_list* pairs) override {
    add("event", event, pairs);
  }
  void onEvent(const char* event, va_list* pairs) override { add("event", event, pairs); }
  void onTimedEventBegin(const char* event) override { add("begin", event, nullptr); }
  void onTimedEventBeginWithParams(const char* event, va_list* pairs) override {
    add("begin", event, pairs);
  }
  void onTimedEventEnd(const char* event) override { add("end", event, nullptr); }
  void onTimedEventEndWithParams(const char* event, va_list* pairs) override {
    add("end", event, pairs);
  }

 private:
  // Folds the different callbacks into one list: both forms of an event become "event", and the
  // timed ones "begin" and "end", with or without parameters.
  void add(const char* kind, const char* event, va_list* pairs) {
    ReportedEvent report{kind, event ? event : "", {}};
    if (pairs) {
      va_list cursor;
      // Reading a copy leaves the sender's argument list where it was for whoever reads it next.
      va_copy(cursor, *pairs);
      // The list holds names and values in turn up to a null name. "level", "3", null gives one
      // pair; a name followed by a null value is dropped and ends the reading.
      while (const char* name = va_arg(cursor, const char*)) {
        const char* value = va_arg(cursor, const char*);
        if (!value) break;
        report.pairs.emplace_back(name, value);
      }
      va_end(cursor);
    }
    m_out.push_back(std::move(report));
  }

  std::vector<ReportedEvent>& m_out;
};

// Screenshot ------------------------------------------------------------------------

bool Screenshot::savePng(const fs::path& path) const {
  // Pixels hold red, green and blue from bit 16 down, while the encoder takes them as bytes in
  // that order. 0x00FF8000 becomes FF 80 00 FF: alpha is written as opaque whatever the pixel
  // holds.
  std::vector<unsigned char> rgba(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    rgba[i * 4 + 0] = (pixels[i] >> 16) & 0xFF;
    rgba[i * 4 + 1] = (pixels[i] >> 8) & 0xFF;
    rgba[i * 4 + 2] = pixels[i] & 0xFF;
    rgba[i * 4 + 3] = 0xFF;
  }
  const std::vector<unsigned char> png = fontgen::encodePng(rgba, width, height);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return bool(out);
}

std::optional<Screenshot> Screenshot::loadPng(const fs::path& path) {
  const std::string bytes = readFile(path);
  unsigned width = 0, height = 0;
  std::unique_ptr<unsigned char[]> bgra;
  if (!Engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), width,
                         height, bgra))
    return std::nullopt;
  Screenshot shot;
  shot.width = width;
  shot.height = height;
  shot.pixels.resize(std::size_t(width) * height);
  for (std::size_t i = 0; i < shot.pixels.size(); ++i) {
    const unsigned char* p = &bgra[i * 4];
    // The decoder delivers blue first, so the bytes are put together in reverse. Alpha is kept
    // from the file, but differingShare does not look at it.
    shot.pixels[i] =
        std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
  }
  return shot;
}

double Screenshot::differingShare(const Screenshot& other, int tolerance) const {
  // Pictures of different size, or without pixels, count as wholly different, so a failed capture
  // cannot pass for a match.
  if (width != other.width || height != other.height || pixels.empty()) return 1.0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int((pixels[i] >> shift) & 0xFF) - int((other.pixels[i] >> shift) & 0xFF)) >
          tolerance) {
        // The break counts a pixel once however many channels differ. With four pixels, one of
        // them with red 10 against 13, a tolerance of 2 gives 0.25 and a tolerance of 3 gives 0.
        ++differing;
        break;
      }
  return double(differing) / double(pixels.size());
}

// GameDriver ------------------------------------------------------------------------

GameDriver::GameDriver() : GameDriver(Options()) {}

GameDriver::GameDriver(Options options) : m_options(std::move(options)) { start(); }

// Order matters here: the files, the environment and the platform hooks must be ready before the
// engine is created, and the report recorder must be in place before the init hook runs.
void GameDriver::start() {
  // As the game's entry does.
  pf::tuneMemoryAllocator();
  m_programFolder = m_dir.path() / "game";
  m_userFolder = m_dir.path() / "user";
  linkTree(fs::path(sourceDir()) / "data", m_programFolder / "data");
  // Written before the test's own data files, so that a settings.xml among those takes its place.
  writeOver(m_programFolder / "data/sys/settings.xml", settingsAt1024x768());
  for (const auto& [name, bytes] : m_options.dataFiles)
    writeOver(m_programFolder / "data" / name, bytes);
  // Removal comes after the replacements, so a name given in both lists ends up missing.
  for (const std::string& name : m_options.removedDataFiles)
    fs::remove(m_programFolder / "data" / name);
  // writeFile follows links, so names here should stay out of "data", whose files link to the
  // source tree; dataFiles is meant for those.
  for (const auto& [name, bytes] : m_options.programFiles) writeFile(m_programFolder / name, bytes);
  for (const auto& [name, bytes] : m_options.userFiles) writeFile(m_userFolder / name, bytes);
  if (m_options.desktop) {
    const auto [width, height] = *m_options.desktop;
    // The second rectangle is 40 lower than the desktop, as if a task bar took the space:
    // 1920x1080 leaves 1920x1040.
    pf::setHeadlessDesktop(pf::Rect{0, 0, width, height}, pf::Rect{0, 0, width, height - 40});
    pf::setSdlDesktop(pf::Rect{0, 0, width, height}, pf::Rect{0, 0, width, height - 40});
  }
  setenv("XDG_DATA_HOME", m_userFolder.c_str(), 1);
  // The 0 keeps a video driver already named in the environment, while the data folder and the
  // sound driver are replaced whatever was set.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 1);

  pf::selectBackend(m_options.headless ? pf::Backend::Headless : pf::Backend::Sdl);
  // Messages left by an earlier driver in the same process must not reach the new game.
  pf::clearMessageQueue();
  // Time moves only when the frame timer sleeps.
  pf::setClock([this] { return m_clockMs; });
  // A sleep returns at once and moves the clock by the time asked for, so a wait of 16 ms costs no
  // real time and the game still sees 16 ms pass.
  pf::setSleeper([this](std::uint32_t ms) { m_clockMs += ms; });
  pf::setYielder([] {});
  pf::setOnlineCheck([] { return false; });
  // No browser starts. The last argument is noted for the test, and true tells the game that the
  // opening worked.
  pf::setWebOpener([this](const std::vector<std::string>& argv) {
    if (argv.size() > 1) m_opened.push_back(argv.back());
    return true;
  });
  // This and the hooks above capture the driver, so stop must replace them before the object goes.
  Engine::setDebugSink([this](const std::string& line) { m_log.push_back(line); });
  Engine::seedRandom(m_options.seed);
  App::setGameObjectFactories(m_options.factories ? *m_options.factories
                                                  : App::defaultGameObjectFactories());

  m_instance = std::make_unique<pf::Instance>();
  m_instance->icons.push_back({App::kWindowIconId, &App::windowIcon()});
  const fs::path exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
  // The data folder is handed over relative to the executable's folder: from /build/tests to
  // /tmp/x/game it reads "../../tmp/x/game/".
  EngineStartupRecord record(fs::relative(m_programFolder, exeFolder).string() + "/",
                             m_instance.get(), App::onInit, App::onShutdown, nullptr, nullptr);
  record.singleInstance = false;
  m_engine.reset(Engine::createEngine(&record));
  // Joined before the init hook below, so reports sent while the game initialises are recorded as
  // well.
  if (auto* reports = dynamic_cast<Engine::cReportSystem*>(Engine::iReportSystem::getInstance())) {
    m_recorder = std::make_unique<ReportRecorder>(m_reports);
    reports->addDelegate(ReportRecorder::kName, m_recorder.get());
  }
  m_engine->callInitHook();
  // The flag is shared by the process, and an earlier driver may have left it off.
  g_drawing = true;
}

GameDriver::~GameDriver() { stop(); }

void GameDriver::stop() {
  // A test may call stop itself; the destructor's call then finds the work done.
  if (m_stopped) return;
  m_stopped = true;
  // The shutdown hook needs the engine alive, so it runs before the reset. The recorder is taken
  // off in between, while the report system can still be asked for.
  runShutdown();
  if (auto* reports = dynamic_cast<Engine::cReportSystem*>(Engine::iReportSystem::getInstance()))
    reports->removeDelegate(ReportRecorder::kName);
  m_engine.reset();
  // The layouts' substitution table outlives the game in a process (a real
  // one ends there); the next driver reads its own data's "textures.xml".
  delete cTextureSubstitutions::getInstance();
  pf::clearMessageQueue();
  Engine::setDebugSink(nullptr);
  pf::setClock({});
  pf::setSleeper({});
  pf::setYielder({});
  pf::setOnlineCheck({});
  pf::setWebOpener({});
  App::setGameObjectFactories(App::defaultGameObjectFactories());
  // The desktop is put back only if this driver changed it.
  if (m_options.desktop) {
    pf::setHeadlessDesktop(pf::Rect{0, 0, 1920, 1080}, pf::Rect{0, 0, 1920, 1040});
    pf::setSdlDesktop(pf::Rect{}, pf::Rect{});
  }
}

void GameDriver::runShutdown() {
  // The shutdown hook runs once, whether a quit message or stop comes first. With m_quit set,
  // later calls of step do nothing.
  if (m_quit || !m_engine) return;
  m_quit = true;
  m_engine->callShutdownHook();
}

void GameDriver::step(int ticks) {
  for (int i = 0; i < ticks && !m_quit; ++i) {
    pf::Message message;
    // The queue is emptied before each tick, so input posted by the test reaches the game ahead of
    // the logic that reacts to it.
    while (!m_quit && pf::peekMessage(message, true)) {
      if (message.message == pf::MSG_QUIT) {
        // A quit message ends the game at once: the messages behind it and the ticks still due are
        // dropped.
        runShutdown();
        return;
      }
      pf::translateMessage(message);
      pf::dispatchMessage(message);
    }
    if (Engine::iLogic* logic = Engine::iLogic::getInstance()) logic->tick();
  }
}

// The condition is tested before each step and once more at the end, so a limit of 10 means at
// most 10 steps and 11 tests, and a limit of 0 still tests once.
bool GameDriver::stepUntil(const std::function<bool()>& condition, int limit) {
  for (int i = 0; i < limit && !m_quit; ++i) {
    if (condition()) return true;
    step();
  }
  return condition();
}

// No frame runs here; the next step sees the whole jump at once.
void GameDriver::advanceClock(std::int64_t milliseconds) { m_clockMs += milliseconds; }

void GameDriver::movePointer(int x, int y) {
  // Both ways of following the pointer are served: the position that can be asked for changes now,
  // the move message waits for the next step.
  pf::setCursorPos(m_engine->getWindow(), x, y);
  pf::postMessage(m_engine->getWindow(), pf::MSG_MOUSEMOVE, 0, pf::LParam(pointParam(x, y)));
}

void GameDriver::press(int x, int y) {
  movePointer(x, y);
  // The button goes straight to the device, not through the queue. Without a step between press
  // and release the game would have no frame with the button down.
  if (auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance()))
    input->mouseDevice()->feedMouseButton(0, true);
}

void GameDriver::release(int x, int y) {
  movePointer(x, y);
  if (auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance()))
    input->mouseDevice()->feedMouseButton(0, false);
}

namespace {
// The SDL window behind the game's window (found by its title), or null.
SDL_Window* sdlWindowOf(pf::WindowHandle window) {
  // With no SDL video there is no window to find, and the window methods then push nothing.
  if (!window || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  const std::string title = Engine::wideToUtf8(pf::getWindowText(window));
  // SDL 2 offers no list of its windows, so the ids are tried in turn. They grow with each window
  // made, which matters when many drivers run in one process.
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_Window* sdl = SDL_GetWindowFromID(id))
      if (title == SDL_GetWindowTitle(sdl)) return sdl;
  return nullptr;
}

// The event joins SDL's own queue, so it travels the same way as one from a real mouse.
void pushButton(SDL_Window* window, bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.timestamp = SDL_GetTicks();
  e.button.windowID = SDL_GetWindowID(window);
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void pushKey(SDL_Window* window, bool down, SDL_Scancode scan) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.timestamp = SDL_GetTicks();
  e.key.windowID = SDL_GetWindowID(window);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scan;
  // The key symbol follows from the scan code by SDL's current keyboard layout, so the two agree
  // as in a real event.
  e.key.keysym.sym = SDL_GetKeyFromScancode(scan);
  SDL_PushEvent(&e);
}
}  // namespace

void GameDriver::windowTapKey(const char* keyName) {
  SDL_Window* window = sdlWindowOf(m_engine->getWindow());
  const SDL_Scancode scan = SDL_GetScancodeFromName(keyName);
  // Without a window or with an unknown key name nothing is pushed, but both steps still run, so
  // the game advances by the same two frames.
  const bool known = window && scan != SDL_SCANCODE_UNKNOWN;
  if (known) pushKey(window, true, scan);
  step();
  if (known) pushKey(window, false, scan);
  step();
}

void GameDriver::windowMove(int x, int y) {
  SDL_Window* window = sdlWindowOf(m_engine->getWindow());
  if (!window) return;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.timestamp = SDL_GetTicks();
  e.motion.windowID = SDL_GetWindowID(window);
  // Moves made during a press carry the left button, as a real drag does.
  e.motion.state = m_windowButtonDown ? SDL_BUTTON_LMASK : 0;
  e.motion.x = x;
  e.motion.y = y;
  // Relative motion counts from the last move pushed: from (100, 100) to (130, 90) it is 30 and
  // -10.
  e.motion.xrel = x - m_windowPointerX;
  e.motion.yrel = y - m_windowPointerY;
  SDL_PushEvent(&e);
  m_windowPointerX = x;
  m_windowPointerY = y;
}

void GameDriver::windowPress(int x, int y) {
  windowMove(x, y);
  if (SDL_Window* window = sdlWindowOf(m_engine->getWindow())) pushButton(window, true, x, y);
  // Set after the move to the spot, so that move still shows a free pointer and the following ones
  // show a drag.
  m_windowButtonDown = true;
}

void GameDriver::windowRelease(int x, int y) {
  // The button still counts as held during this move, so a drag reaches the release point before
  // it ends.
  windowMove(x, y);
  if (SDL_Window* window = sdlWindowOf(m_engine->getWindow())) pushButton(window, false, x, y);
  m_windowButtonDown = false;
}

void GameDriver::windowClick(int x, int y) {
  windowPress(x, y);
  // Gives the game a frame with the button down; the step after the release gives it one with the
  // button up.
  step();
  windowRelease(x, y);
  step();
}

void GameDriver::windowRightClick(int x, int y) {
  windowMove(x, y);
  SDL_Window* window = sdlWindowOf(m_engine->getWindow());
  // m_windowButtonDown stays as it is, because the motion mask built from it stands for the left
  // button.
  if (window) pushButton(window, true, x, y, SDL_BUTTON_RIGHT);
  step();
  if (window) pushButton(window, false, x, y, SDL_BUTTON_RIGHT);
  step();
}

void GameDriver::windowFocus(bool gained) {
  if (SDL_Window* window = sdlWindowOf(m_engine->getWindow())) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
  }
  step();
}

// Runs two frames, one after the press and one after the release, and the press and release work
// without an SDL window.
void GameDriver::click(int x, int y) {
  press(x, y);
  step();
  release(x, y);
  step();
}

void GameDriver::key(unsigned virtualKey) {
  // Down and up wait in the queue together and are both handled in the next step. The keyboard
  // device is not fed, so code that reads held keys needs holdKey or tapKey.
  pf::postMessage(m_engine->getWindow(), pf::MSG_KEYDOWN, virtualKey, 1);
  pf::postMessage(m_engine->getWindow(), pf::MSG_KEYUP, virtualKey, pf::LParam(1u << 31 | 1u));
}

// Serves both ways of reading a key: the device holds it until releaseKey, and the window gets a
// message unless virtualKey is 0. The scan code sits from bit 16 up, above a repeat count of 1:
// 0x1C gives 0x001C0001.
void GameDriver::holdKey(std::uint8_t scanCode, unsigned virtualKey) {
  if (auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance()))
    input->keyboardDevice()->feedKey(scanCode, true);
  if (virtualKey)
    pf::postMessage(m_engine->getWindow(), pf::MSG_KEYDOWN, virtualKey,
                    pf::LParam(1u | std::uint32_t(scanCode) << 16));
}

void GameDriver::releaseKey(std::uint8_t scanCode, unsigned virtualKey) {
  if (auto* input = dynamic_cast<Engine::cInput*>(Engine::iInput::getInstance()))
    input->keyboardDevice()->feedKey(scanCode, false);
  if (virtualKey)
    pf::postMessage(
        m_engine->getWindow(), pf::MSG_KEYUP, virtualKey,
        pf::KEYDATA_RELEASE | pf::KEYDATA_REPEAT | pf::LParam(1u | std::uint32_t(scanCode) << 16));
}

void GameDriver::tapKey(std::uint8_t scanCode, unsigned virtualKey) {
  holdKey(scanCode, virtualKey);
  // Without this frame the key would be up again before the game could see it held.
  step();
  releaseKey(scanCode, virtualKey);
  step();
}

// Sends the character alone, with no key going down or up, and takes effect at the next step.
void GameDriver::character(std::uint32_t codePoint) {
  pf::postMessage(m_engine->getWindow(), pf::MSG_CHAR, codePoint, 1);
}

void GameDriver::closeWindow() { pf::postMessage(m_engine->getWindow(), pf::MSG_CLOSE, 0, 0); }

void GameDriver::setActive(bool active) {
  pf::postMessage(m_engine->getWindow(), pf::MSG_ACTIVATEAPP, active ? 1 : 0, 0);
}

void GameDriver::resizeWindow(int width, int height) {
  pf::resizeFromOutside(m_engine->getWindow(), width, height);
}

void GameDriver::altEnter() {
  pf::postMessage(m_engine->getWindow(), pf::MSG_SYSKEYDOWN, pf::VKEY_RETURN, pf::KEYDATA_ALT | 1);
  pf::postMessage(m_engine->getWindow(), pf::MSG_SYSKEYUP, pf::VKEY_RETURN,
                  pf::KEYDATA_ALT | pf::KEYDATA_RELEASE | pf::KEYDATA_REPEAT | 1);
}

std::optional<WidgetInfo> GameDriver::findWidget(const std::string& layout,
                                                 const std::string& element) const {
  // Hidden widgets are found too, so callers that mean to click must look at `visible` first.
  guiObject* object = findLiveWidget(layout, element);
  if (!object) return std::nullopt;
  return describeWidget(object);
}

std::vector<std::pair<std::string, WidgetInfo>> GameDriver::visibleWidgets() const {
  std::vector<std::pair<std::string, WidgetInfo>> found;
  for (guiManager* manager : guiManager::getLiveManagers())
    for (guiObject* object : manager->getObjects()) {
      // Widgets made in code carry no layout names and are left out here; shownWidgets lists them
      // by id.
      if (object->m_layoutFile.empty() || object->m_layoutElement.empty()) continue;
      WidgetInfo info = describeWidget(object);
      if (!info.visible || info.width <= 0 || info.height <= 0) continue;
      found.emplace_back(object->m_layoutFile + "#" + object->m_layoutElement, info);
    }
  return found;
}

std::vector<std::pair<std::string, WidgetInfo>> GameDriver::shownWidgets(
    const std::vector<guiManager*>& managers) {
  std::vector<std::pair<std::string, WidgetInfo>> found;
  for (guiManager* manager : managers) {
    if (!manager) continue;
    for (guiObject* object : manager->getObjects()) {
      WidgetInfo info = describeWidget(object);
      // Widgets without an area are passed over, among them those whose picture is missing.
      if (!info.visible || info.width <= 0 || info.height <= 0) continue;
      // "<layout file>#<element>", or "#<id>" for a widget made in code.
      std::string key = object->m_layoutFile;
      key += '#';
      key += object->m_layoutFile.empty() ? std::to_string(object->m_id) : object->m_layoutElement;
      found.emplace_back(std::move(key), info);
    }
  }
  return found;
}

// Position and size come from the kind of widget, tried as button, image, tiled panel and text in
// turn. Another kind gets its two flags and nothing more.
WidgetInfo GameDriver::describeWidget(guiObject* object) {
  WidgetInfo info;
  info.visible = object->isVisible();
  info.enabled = object->isEnabled();
  if (auto* button = dynamic_cast<guiButton*>(object)) {
    gfxSprite* visual = button->getCurrentVisual();
    // The visual is the picture the button shows in its present state, so the box follows what the
    // player sees.
    if (visual) setBounds(info, visual, *visual->getPosition() + button->m_origin);
    if (guiText* caption = button->getCaption(0))
      info.text = Engine::wideToUtf8(caption->getText());
  } else if (auto* image = dynamic_cast<guiImage*>(object)) {
    if (gfxSprite* sprite = image->getSprite())
      setBounds(info, sprite, *sprite->getPosition() + image->m_origin);
  } else if (auto* panel = dynamic_cast<guiTiledImage*>(object)) {
    setTiledBounds(info, *panel);
  } else if (auto* text = dynamic_cast<guiText*>(object)) {
    setTextBounds(info, *text);
    info.text = Engine::wideToUtf8(text->getText());
  }
  return info;
}

std::pair<int, int> GameDriver::windowPointOf(float x, float y) const {
  Engine::cVector2 point(x, y);
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  if (!graphics) return {int(x), int(y)};
  graphics->viewToScreen(point);
  cRect screen;
  // Clicks count from the window's corner, so the offset of the picture's screen rectangle is
  // taken off.
  if (graphics->getScreenRect(screen)) {
    point.x -= screen.left;
    point.y -= screen.top;
  }
  // Floor rounds towards the lower pixel on both sides of zero: -0.5 becomes -1, where a plain
  // cast would give 0 and land inside the window.
  return {int(std::floor(point.x)), int(std::floor(point.y))};
}

void GameDriver::clickInPicture(float x, float y) {
  const auto [wx, wy] = windowPointOf(x, y);
  click(wx, wy);
}

bool GameDriver::clickWidget(const std::string& layout, const std::string& element) {
  const std::optional<WidgetInfo> widget = findWidget(layout, element);
  if (!widget || !widget->visible) return false;
  // The middle is cut to whole picture units before it is converted: x 10 with width 25 gives
  // 22.5, so 22. True tells that a click was made, not that the widget reacted.
  clickInPicture(float(int(widget->x + widget->width / 2)),
                 float(int(widget->y + widget->height / 2)));
  return true;
}

void GameDriver::windowClickInPicture(float x, float y) {
  const auto [wx, wy] = windowPointOf(x, y);
  windowClick(wx, wy);
}

bool GameDriver::windowClickWidget(const std::string& layout, const std::string& element) {
  const std::optional<WidgetInfo> widget = findWidget(layout, element);
  if (!widget || !widget->visible) return false;
  windowClickInPicture(widget->x + widget->width / 2, widget->y + widget->height / 2);
  return true;
}

// The button is still held on return, so the caller can look at the carried state and then finish
// with windowRelease at the returned point.
std::pair<int, int> GameDriver::windowCarry(float fromX, float fromY, float toX, float toY) {
  auto [x, y] = windowPointOf(fromX, fromY);
  windowPress(x, y);
  step(2);
  // A first short move, 30 picture units up, takes the pointer off its start before the long jump,
  // with frames in between for the game to follow.
  std::tie(x, y) = windowPointOf(fromX, fromY - 30.0f);
  windowMove(x, y);
  step(2);
  const std::pair<int, int> end = windowPointOf(toX, toY);
  windowMove(end.first, end.second);
  step(3);
  return end;
}

// Walks the player's way: splash, main menu, profile name, comics, battle. The clicks after the
// splash go through the SDL window, so a driver without one does not get past the menu. False is
// returned at the first stage that does not appear.
bool GameDriver::enterFirstMissionAsNewPlayer(const std::string& name) {
  const auto running = [this](int wanted, int frames) {
    return stepUntil([&] { return mode() == wanted && appState() == App::kRunning; }, frames);
  };
  if (!skipSplash()) return false;
  for (int i = 0; i < 60 && !running(App::kMainMenu, 10); ++i) windowClickInPicture(512, 384);
  if (mode() != App::kMainMenu) return false;
  step(5);
  // Each byte is sent as a code point of its own, so the name has to be plain ASCII.
  for (char c : name) character(std::uint32_t(c));
  step(2);
  if (!windowClickWidget("mainmenu/profile_create.xml", "btnok")) return false;
  step(10);
  if (!windowClickWidget("mainmenu/mainmenu.xml", "btnplay") || !running(App::kComics, 300))
    return false;
  step(5);
  if (!windowClickWidget("comics/comics.xml", "btnskipcomics") || !running(App::kBattle, 600))
    return false;
  step(10);
  return true;
}

int GameDriver::mode() const { return App::getCurrentMode(); }

int GameDriver::appState() const { return App::getAppState(); }

bool GameDriver::logContains(const std::string& part) const {
  for (const std::string& line : m_log)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

std::string GameDriver::userFileBytes(const std::string& relative) const {
  // The added "/" makes whole names match: "save.xml" finds "x/save.xml" but not "autosave.xml".
  // The first match in the folder walk is returned, and an empty string when there is none.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_userFolder))
    if (entry.is_regular_file() && entry.path().generic_string().size() >= relative.size() &&
        entry.path().generic_string().ends_with("/" + relative))
      return readFile(entry.path());
  return std::string();
}

// The pointer leaves the start by leaveDy first and jumps to the target after that, so the game
// has frames in which to notice the drag before it ends. The button is up again on return.
void GameDriver::drag(int fromX, int fromY, int toX, int toY, int leaveDy) {
  press(fromX, fromY);
  step(2);
  movePointer(fromX, fromY + leaveDy);
  step(2);
  movePointer(toX, toY);
  step(3);
  release(toX, toY);
  step(3);
}

namespace {
// The middle of the battle's check box `id` as the player sees it; none while
// the battle or its box has no picture.
std::optional<std::pair<float, float>> battleBoxMiddle(int id) {
  cGame* battle = getGame();
  auto* box = battle ? dynamic_cast<cGlowCheckBox*>(battle->getGui()->getObject(id)) : nullptr;
  const gfxSprite* visual = box ? box->getCurrentVisual() : nullptr;
  if (!visual) return std::nullopt;
  Engine::cVector2 at;
  box->getVisualPosition(at);
  // The position is cut to whole units before half the displayed size is added: 700.6 with a width
  // of 32 gives 716.
  return std::make_pair(float(int(at.x) + visual->getDisplayedWidth() / 2),
                        float(int(at.y) + visual->getDisplayedHeight() / 2));
}
}  // namespace

bool GameDriver::clickBattleBox(int id) {
  // The place is worked out anew for each click, so a box that has moved is still hit. With no box
  // or picture nothing is clicked and no frame runs.
  const auto middle = battleBoxMiddle(id);
  if (!middle) return false;
  clickInPicture(middle->first, middle->second);
  step(2);
  return true;
}

bool GameDriver::windowClickBattleBox(int id) {
  const auto middle = battleBoxMiddle(id);
  if (!middle) return false;
  windowClickInPicture(middle->first, middle->second);
  step(2);
  return true;
}

bool GameDriver::clickButton(guiButton* button) {
  // A null button is allowed and gives false, as a hidden one does.
  gfxSprite* visual = button ? button->getCurrentVisual() : nullptr;
  if (!visual || !button->isVisible()) return false;
  // Where the button takes presses: its picture's place, anchored, less the hotspot.
  Engine::cVector2 at = *visual->getPosition() + button->getOrigin();
  if (*visual->getAnchor() != 0) visual->applyAnchor(at);
  clickInPicture(float(int(at.x) + visual->getDisplayedWidth() / 2 - visual->getHotspot()->x),
                 float(int(at.y) + visual->getDisplayedHeight() / 2 - visual->getHotspot()->y));
  step();
  return true;
}

std::map<std::string, std::string> GameDriver::userFiles() const {
  return filesBelow(m_userFolder);
}

std::map<std::string, std::string> GameDriver::filesBelow(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // A folder that does not exist yet counts as one without files, while the directory iterator
  // would throw.
  if (!fs::exists(folder)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder).generic_string()] = readFile(entry.path());
  return files;
}

bool GameDriver::skipSplash() {
  // Tells whether the splash was seen within 10 frames, not whether it has gone: the click needs
  // further frames to take effect, and callers wait for the next mode themselves.
  const bool shown =
      stepUntil([&] { return mode() == App::kSplash && appState() == App::kRunning; }, 10);
  if (shown) click(512, 384);
  return shown;
}

bool GameDriver::runUntilRunning(int mode, int frames) {
  return stepUntil([&] { return this->mode() == mode && appState() == App::kRunning; }, frames);
}

bool GameDriver::enterMainMenuWithProfile() {
  step(3);
  // A splash without pictures (its layout damaged) ends by itself.
  if (!skipSplash() && mode() == App::kSplash) return false;
  for (int i = 0; i < 60 && !runUntilRunning(App::kMainMenu, 10); ++i) {
    // The notice of a damaged profile holds the screen under it until its
    // button is pressed, as a player presses it.
    const auto notice =
        findWidget(cDefectiveProfileDlg::kLayout, cDefectiveProfileDlg::kCloseButton);
    if (notice && notice->visible)
      clickWidget(cDefectiveProfileDlg::kLayout, cDefectiveProfileDlg::kCloseButton);
    else
      click(512, 384);
  }
  cGameState* state = cGameState::getInstance();
  if (mode() != App::kMainMenu || !state) return false;
  state->ensureProfile();
  state->setIntValue("not_first_time_game_started", 1);
  return true;
}

namespace {
void drawNothing() {}
}  // namespace

void GameDriver::setDrawing(bool on) {
  // Remembered beside the callback so that drawFrame knows which one to put back. The logic goes
  // on ticking either way.
  g_drawing = on;
  if (Engine::iLogic* logic = Engine::iLogic::getInstance())
    logic->setDrawCallback(on ? App::onDraw : drawNothing);
}

bool GameDriver::isDrawing() { return g_drawing; }

// Draws one real frame without a tick, so the battle or menu does not move on. Rasterising and the
// draw callback are switched on for it if needed and put back as they were afterwards.
void GameDriver::drawFrame() {
  Engine::iLogic* logic = Engine::iLogic::getInstance();
  if (!logic || m_quit) return;
  if (!m_rasterizing) setRasterizerDiscard(false);
  logic->setDrawCallback(App::onDraw);
  logic->draw();
  if (!g_drawing) logic->setDrawCallback(drawNothing);
  if (!m_rasterizing) setRasterizerDiscard(true);
}

void GameDriver::setRasterizing(bool on) {
  // A headless driver has no drawing library to switch, and after a quit the switch is left alone.
  if (m_options.headless || m_quit || on == m_rasterizing) return;
  m_rasterizing = on;
  setRasterizerDiscard(!on);
}

void GameDriver::endLessonsBut(const std::vector<int>& kept) {
  cTutorialManager& lessons = *getTutorialManager();
  for (int type = 0; type < cTutorialManager::kTypeCount; ++type) {
    // Lessons in the list stay as they are. Each other type is both removed and marked as shown,
    // so it neither runs now nor counts as still to come.
    if (std::find(kept.begin(), kept.end(), type) != kept.end()) continue;
    lessons.removeTutorial(type);
    lessons.markTutorialShown(type);
  }
}

std::string GameDriver::plainUserFile(const std::string& stored) {
  // Drops the four-byte mark that storedUserFile puts in front. The min keeps substr from throwing
  // on shorter input, which gives an empty text instead.
  std::string text = stored.substr(std::min<std::size_t>(4, stored.size()));
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = char(text[i] ^ Engine::cCryptFile::kScrambleKey[i % 4]);
  return text;
}

std::string GameDriver::storedUserFile(std::string text) {
  // The key repeats every four bytes and counts from the start of the text, not of the mark. XOR
  // undoes itself, so plainUserFile returns exactly the text given here.
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = char(text[i] ^ Engine::cCryptFile::kScrambleKey[i % 4]);
  return "SECF" + text;
}

bool GameDriver::enterBattle(int worldIndex, int missionIndex) {
  cGameState* state = cGameState::getInstance();
  if (!state) return false;
  // The choice of mission has to be stored before the switch, which then starts the battle from
  // it.
  state->m_currentWorld = worldIndex;
  state->m_currentMission = missionIndex;
  App::switchMode(App::kBattle, true);
  // Waits up to 600 frames; false when the battle is not running by then or there is no game
  // object.
  return runUntilRunning(App::kBattle, 600) && getGame();
}

Screenshot GameDriver::screenshot() const {
  // The back buffer holds no current picture while drawing or rasterising is off, so a frame is
  // drawn first. The cast is needed because drawFrame is not const.
  if (!g_drawing || !m_rasterizing) const_cast<GameDriver*>(this)->drawFrame();
  Screenshot shot;
  Engine::iGraphics* graphics = Engine::iGraphics::getInstance();
  pf::gfx::Device* device = graphics ? graphics->getDevice() : nullptr;
  // Without a device the shot keeps no pixels, and differingShare rates it as wholly different.
  if (device) device->readBackBuffer(shot.pixels, shot.width, shot.height);
  return shot;
}

bool GameDriver::saveScreenshot(const fs::path& path) const { return screenshot().savePng(path); }

// Takes a file name and reads through the game's own file manager, unlike the member of the same
// name, which decodes bytes already at hand. A file the manager does not know gives an empty
// string.
std::string plainUserFile(const std::string& relative) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  if (!files || !files->fileExists(relative)) return {};
  std::unique_ptr<Engine::iFile> file(files->openRead(relative, Engine::kFileAccessRead));
  std::string bytes(file->getSize(), '\0');
  // Cut to the count really read, so a short read leaves no zero bytes at the end. An empty file
  // is not read at all.
  bytes.resize(bytes.empty() ? 0 : file->read(bytes.data(), std::uint32_t(bytes.size())));
  return bytes;
}

}  // namespace test
