// Start-up and shut-down of the engine. The constructor first makes sure only
// one copy of the program runs: it takes the instance lock before anything
// else, and a second copy asks the first to come to the front and stops there
// (isSecondInstance), before any service exists. Then it creates the services
// from one table, in a fixed order: each later one relies on the earlier ones
// (the window title comes from the constants, the graphics device and the
// input take the window from the start-up record, the logic registers keys
// with the input). The destructor deletes them from the same table in the
// reverse order, and so does a constructor that fails halfway.
#include "logic/cEngine.h"

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cInAppPurchase.h"
#include "Engine/cServiceTable.h"
#include "Engine/iConstants.h"
#include "Engine/iGraphics.h"
#include "Engine/iInput.h"
#include "Engine/iLogic.h"
#include "Engine/iSettings.h"
#include "Engine/iSoundManager.h"
#include "Engine/iTime.h"
#include "Platform/pfSingleInstance.h"
#include "Platform/pfSystem.h"
#include "config/cConstants.h"
#include "config/cSettings.h"
#include "config/cStringManager.h"
#include "file/cFileManager.h"
#include "graphics/cGraphics.h"
#include "input/cInput.h"
#include "logic/cLogic.h"
#include "logic/cTimer.h"
#include "resource/cResourceManager.h"
#include "services/cAchievementsSystem.h"
#include "services/cReportSystem.h"
#include "sound/cSoundManager.h"
#include "ui/ViewRegistry.h"

namespace Engine {

namespace {

// The embedded icon of the main window.
constexpr int kWindowIconId = 101;
constexpr unsigned kWindowStyle = pf::STYLE_OVERLAPPED | pf::STYLE_CAPTION | pf::STYLE_SYSMENU |
                                  pf::STYLE_MINIMIZEBOX | pf::STYLE_MAXIMIZEBOX;
constexpr const wchar_t* kClassPrefix = L"Tarvosh_";
// Longest wait for the system while draining an empty queue; requests of other
// copies of the program are served at least this often.
constexpr std::uint32_t kDrainWaitMs = 50;

// A row for the process-wide objects the engine installs over whatever was
// installed before (the store, achievements and reports): an existing one is
// deleted first.
template <class T>
cServiceTable::Row replacingRow(const char* name) {
  return {name,
          [] {
            delete T::getInstance();
            new T();
          },
          [] { delete T::getInstance(); }};
}

}  // namespace

// iEngine ---------------------------------------------------------------------

iEngine::iEngine(const EngineStartupRecord* record)
    : m_initHook(record->initHook),
      m_shutdownHook(record->shutdownHook),
      m_hookUserValue(record->hookUserValue) {}

iEngine::~iEngine() = default;

bool iEngine::callInitHook() { return m_initHook ? m_initHook(m_hookUserValue) : true; }

bool iEngine::callShutdownHook() { return m_shutdownHook ? m_shutdownHook(m_hookUserValue) : true; }

iEngine* createEngine(EngineStartupRecord* record) { return new cEngine(record); }

void runEngine(EngineStartupRecord* record) {
  std::unique_ptr<iEngine> engine(createEngine(record));
  if (!engine->isSecondInstance()) engine->run();
}

// Executable and window class ---------------------------------------------------

std::wstring findExecutableModule(const std::vector<std::wstring>& modules) {
  std::wstring last;
  for (const std::wstring& module : modules) {
    if (module.empty()) continue;
    last = module;
    const std::wstring lower = asciiLower(module);
    for (const wchar_t* marker : {L".exe", L".tmp", L".rwg"})
      if (lower.find(marker) != std::wstring::npos) return module;
  }
  return last;
}

std::wstring windowClassNameFor(const std::wstring& modulePath) {
  const std::size_t slash = modulePath.find_last_of(L"/\\");
  if (slash == std::wstring::npos) return std::wstring();
  return asciiLower(kClassPrefix + modulePath.substr(slash + 1));
}

// The service table ------------------------------------------------------------

std::vector<cServiceTable::Row> engineServiceRows(cEngine& engine, EngineStartupRecord* record,
                                                  const std::wstring& className) {
  return {
      serviceRow<cFileManager>("file manager", engine.getDataRoot(), std::string("pack"),
                               record->packFilter),
      serviceRow<cResourceManager>("resource manager"),
      serviceRow<cConstants>("constants", std::string("sys/constants.xml")),
      serviceRow<cSettings>("settings", std::string("sys/settings.xml")),
      {"main window", [&engine, record, className] { engine.createMainWindow(record, className); },
       [&engine] { engine.destroyMainWindow(); }},
      serviceRow<cGraphics, iGraphics>("graphics device", record),
      serviceRow<cInput>("input", record),
      serviceRow<cTimer>("timer"),
      {"sound manager",
       [record] {
         if (!record->noSound) new cSoundManager();
       },
       [] { delete iSoundManager::getInstance(); }},
      serviceRow<cLogic>("logic"),
      serviceRow<cStringManager>("string manager"),
      replacingRow<cDummyInAppPurchase>("in-app purchase"),
      replacingRow<cAchievementsSystem>("achievements system"),
      replacingRow<cReportSystem>("report system"),
  };
}

// cEngine ---------------------------------------------------------------------

cEngine::cEngine(EngineStartupRecord* record) : iEngine(record) {
  m_instance = record->instance;
  m_window = record->window;

  // On this platform the process has one module path worth looking at: the
  // executable's own.
  const std::wstring modulePath = findExecutableModule({pf::executablePath()});
  const std::wstring className = windowClassNameFor(modulePath);
  m_instanceName = record->singleInstance ? className : std::wstring();
  if (!m_instanceName.empty() && !claimInstance()) {
    m_secondInstance = true;
    return;
  }

  const std::size_t slash = modulePath.find_last_of(L"/\\");
  m_dataRoot = slash == std::wstring::npos ? std::wstring() : modulePath.substr(0, slash + 1);
  m_dataRoot += utf8StringToWide(record->dataSubfolder);

  m_services = std::make_unique<cServiceTable>(engineServiceRows(*this, record, className));
  try {
    m_services->create();
  } catch (...) {
    releaseInstance();
    throw;
  }
  installViewPasses();
  if (m_window && !m_instanceName.empty())
    m_listening = pf::listenForInstances(m_instanceName, m_window);
}

bool cEngine::claimInstance() {
  switch (pf::lockInstance(m_instanceName)) {
    case pf::InstanceLock::Taken:
      m_locked = true;
      return true;
    case pf::InstanceLock::HeldElsewhere:
      // Another copy runs, or is still starting: it may not answer yet, and
      // this copy stops either way.
      m_runningCopyAnswered = pf::activateRunningInstance(m_instanceName);
      return false;
    case pf::InstanceLock::Unavailable:
      break;
  }
  // No runtime folder to lock in: only a copy that answers counts.
  std::string why = pf::lastErrorText();
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
  debugPrint("(WW) No instance lock (%s); asking for a running copy instead.", why.c_str());
  m_runningCopyAnswered = pf::activateRunningInstance(m_instanceName);
  return !m_runningCopyAnswered;
}

void cEngine::releaseInstance() {
  if (m_listening) pf::stopListening(m_instanceName);
  m_listening = false;
  if (m_locked) pf::unlockInstance(m_instanceName);
  m_locked = false;
}

cEngine::~cEngine() {
  // The listener goes first: nobody may raise a window that is going away.
  if (m_listening) pf::stopListening(m_instanceName);
  m_listening = false;
  m_services.reset();
  releaseInstance();
}

void cEngine::createMainWindow(EngineStartupRecord* record, const std::wstring& className) {
  if (record->window) return;
  m_window = createWindow(m_instance, className);
  record->window = m_window;
}

void cEngine::destroyMainWindow() {
  if (m_window && pf::isWindow(m_window)) pf::destroyWindow(m_window);
  m_window = nullptr;
  if (!m_className.empty()) pf::unregisterClass(m_className, m_instance);
  m_className.clear();
}

WindowHandle cEngine::createWindow(InstanceHandle instance, const std::wstring& className) {
  std::wstring title;
  if (iConstants* constants = iConstants::getInstance())
    constants->getWString("game", "window_title", &title);
  unsigned width = 800, height = 600;
  if (iSettings* settings = iSettings::getInstance()) {
    settings->getUInt("graphics", "width", &width);
    settings->getUInt("graphics", "height", &height);
  }
  const std::wstring name = className.empty() ? title : className;

  const pf::Icon* icon = pf::loadIcon(instance, kWindowIconId);
  if (!icon) throw cError(getLastErrorText());

  pf::WindowClass windowClass;
  windowClass.style = pf::CLASS_CLASSDC;
  windowClass.proc = engineWndProc;
  windowClass.instance = instance;
  windowClass.icon = icon;
  windowClass.name = name;
  pf::registerClass(windowClass);
  m_className = name;

  WindowHandle window = pf::createWindow(name, title, kWindowStyle);
  pf::setArrowCursor();
  return window;
}

bool cEngine::run() {
  if (m_secondInstance) return true;
  callInitHook();
  pf::Message message;
  for (;;) {
    if (pf::peekMessage(message, true)) {
      if (message.message == pf::MSG_QUIT) break;
      pf::translateMessage(message);
      pf::dispatchMessage(message);
      continue;
    }
    if (iLogic* logic = iLogic::getInstance()) logic->tick();
    if (cInAppPurchase* purchase = cInAppPurchase::getInstance()) purchase->update();
  }
  return callShutdownHook();
}

void cEngine::drainMessages() {
  pf::Message message;
  for (;;) {
    if (!pf::peekMessage(message, true)) {
      pf::waitMessage(kDrainWaitMs);
      continue;
    }
    if (message.message == pf::MSG_QUIT) return;
    pf::translateMessage(message);
    pf::dispatchMessage(message);
  }
}

void cEngine::toggleFullscreen() {
  iSettings* settings = iSettings::getInstance();
  iGraphics* graphics = iGraphics::getInstance();
  if (!settings || !graphics) return;
  bool fullscreen = false;
  bool onlyWindowed = false;
  settings->getBool("graphics", "fullscreen", &fullscreen);
  if (iConstants* constants = iConstants::getInstance())
    constants->getBool("graphics", "only_windowed", &onlyWindowed, false);
  if (onlyWindowed) {
    if (fullscreen) {
      const bool windowed = false;
      settings->setBool("graphics", "fullscreen", &windowed);
      saveSettingsNow();
      graphics->setFlag(true);
    }
    return;
  }
  if (!graphics->windowFitsDesktop()) return;
  const bool toggled = !fullscreen;
  settings->setBool("graphics", "fullscreen", &toggled);
  // The player's choice outlives a crash.
  saveSettingsNow();
  graphics->setFlag(true);
}

void cEngine::maximiseToFullscreen() {
  if (pf::isMinimised(m_window))
    pf::sendMessage(m_window, pf::MSG_SYSCOMMAND, pf::SYSCMD_RESTORE, 0);
  if (iLogic* logic = iLogic::getInstance()) logic->setFlag(false);
  if (iSoundManager* sound = iSoundManager::getInstance()) sound->setPaused(false);
  iSettings* settings = iSettings::getInstance();
  iGraphics* graphics = iGraphics::getInstance();
  if (!settings || !graphics) return;
  bool onlyWindowed = false;
  bool fullscreen = false;
  if (iConstants* constants = iConstants::getInstance())
    constants->getBool("graphics", "only_windowed", &onlyWindowed, false);
  settings->getBool("graphics", "fullscreen", &fullscreen);
  if (!onlyWindowed && !fullscreen) {
    const bool on = true;
    settings->setBool("graphics", "fullscreen", &on);
    saveSettingsNow();
    graphics->setFlag(true);
  }
}

bool cEngine::isNetworkAlive() { return pf::isNetworkAlive(); }

bool cEngine::isOnline() {
  // Both the network test and the connected-state query come down to the same
  // question here: is a non-loopback interface up.
  return pf::isNetworkAlive();
}

}  // namespace Engine
