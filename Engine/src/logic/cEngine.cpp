// Start-up and shut-down of the engine. The constructor first makes sure only
// one copy of the program runs (a second copy hands over to the first and ends
// with exit code 0 before any service exists), then creates the services in a
// fixed order: each later one relies on the earlier ones (the window title
// comes from the constants, the graphics device and the input take the window
// from the start-up record, the logic registers keys with the input). The
// destructor deletes them in the reverse dependencies' order.
#include "logic/cEngine.h"

#include <cstdlib>

#include "Engine/EngineErrors.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cInAppPurchase.h"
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

std::wstring asciiLower(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

template <class T>
void deleteService() {
  delete T::getInstance();
}

}  // namespace

// iEngine ---------------------------------------------------------------------

iEngine::iEngine(const EngineStartupRecord* record)
    : m_initHook(record->initHook),
      m_shutdownHook(record->shutdownHook),
      m_hookUserValue(record->hookUserValue) {}

iEngine::~iEngine() {
  std::vector<iEngineListener*> listeners;
  listeners.swap(m_listeners);
  for (iEngineListener* listener : listeners) listener->onEngineDeleted();
}

bool iEngine::callInitHook() { return m_initHook ? m_initHook(m_hookUserValue) : true; }

bool iEngine::callShutdownHook() { return m_shutdownHook ? m_shutdownHook(m_hookUserValue) : true; }

iEngine* createEngine(EngineStartupRecord* record) { return new cEngine(record); }

void runEngine(EngineStartupRecord* record) {
  iEngine* engine = createEngine(record);
  engine->run();
  delete engine;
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

// cEngine ---------------------------------------------------------------------

cEngine::cEngine(EngineStartupRecord* record) : iEngine(record) {
  m_instance = record->instance;
  m_window = record->window;

  // On this platform the process has one module path worth looking at: the
  // executable's own.
  const std::wstring modulePath = findExecutableModule({pf::executablePath()});
  const std::wstring className = windowClassNameFor(modulePath);
  m_instanceName = record->singleInstance ? className : std::wstring();
  if (!m_instanceName.empty() && pf::activateRunningInstance(m_instanceName)) {
    std::exit(0);
  }

  const std::size_t slash = modulePath.find_last_of(L"/\\");
  m_dataRoot = slash == std::wstring::npos ? std::wstring() : modulePath.substr(0, slash + 1);
  m_dataRoot += utf8StringToWide(record->dataSubfolder);

  createServices(record, className);
  installViewPasses();
  if (m_window && !m_instanceName.empty())
    m_listening = pf::listenForInstances(m_instanceName, m_window);
}

void cEngine::createServices(EngineStartupRecord* record, const std::wstring& className) {
  new cFileManager(m_dataRoot, "pack", record->packFilter);
  new cResourceManager();
  new cConstants("sys/constants.xml");
  new cSettings("sys/settings.xml");
  if (!record->window) {
    m_window = createWindow(m_instance, className);
    record->window = m_window;
  }
  new cGraphics(record);
  new cInput(record);
  new cTimer();
  if (!record->noSound) new cSoundManager();
  new cLogic();
  new cStringManager();
  cInAppPurchase::install(new cDummyInAppPurchase());
  cAchievementsSystem::install(new cAchievementsSystem());
  cReportSystem::install(new cReportSystem());
}

cEngine::~cEngine() {
  deleteService<iLogic>();
  deleteService<iStringManager>();
  deleteService<iSoundManager>();
  deleteService<iTime>();
  deleteService<iInput>();
  deleteService<iGraphics>();
  deleteService<iSettings>();
  deleteService<iConstants>();
  deleteService<iResourceManager>();
  deleteService<iFileManager>();
  cInAppPurchase::install(nullptr);
  cAchievementsSystem::install(nullptr);
  cReportSystem::install(nullptr);

  if (m_listening) pf::stopListening(m_instanceName);
  if (m_window && pf::isWindow(m_window)) pf::destroyWindow(m_window);
  m_window = nullptr;
  if (!m_className.empty()) pf::unregisterClass(m_className, m_instance);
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
  if (!icon) throw cNarrowError(getLastErrorText());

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
    if (!pf::peekMessage(message, true)) continue;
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
      graphics->setFlag(true);
    }
    return;
  }
  if (!graphics->windowFitsDesktop()) return;
  const bool toggled = !fullscreen;
  settings->setBool("graphics", "fullscreen", &toggled);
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
