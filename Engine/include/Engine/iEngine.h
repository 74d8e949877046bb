// The root of the engine: creates every engine service in a fixed order, runs
// the message loop with one frame tick whenever the queue is empty, and deletes
// the services in the reverse order. Only one engine exists per process and
// only one copy of the program runs per executable name: the engine of a
// second copy creates nothing and says so (isSecondInstance); its owner then
// deletes it and ends.
#pragma once

#include <string>
#include <vector>

#include "Engine/cSingleton.h"
#include "Engine/iFileManager.h"
#include "Platform/pfWindow.h"

namespace Engine {

class iHttpTransport;

using WindowHandle = pf::WindowHandle;
using InstanceHandle = pf::InstanceHandle;

using AppHook = bool (*)(void* userValue);

}  // namespace Engine

// Filled by the entry point and handed to the engine constructor, which writes
// the window it creates back into it. Nobody keeps the pointer.
struct EngineStartupRecord {
  EngineStartupRecord(const std::string& dataSubfolder, Engine::InstanceHandle instance,
                      Engine::AppHook initHook, Engine::AppHook shutdownHook, void* hookUserValue,
                      Engine::PackFilter packFilter)
      : instance(instance),
        initHook(initHook),
        shutdownHook(shutdownHook),
        hookUserValue(hookUserValue),
        dataSubfolder(dataSubfolder),
        packFilter(std::move(packFilter)) {}

  Engine::WindowHandle window = nullptr;  // null: the engine creates its window
  Engine::InstanceHandle instance = nullptr;
  bool noSound = false;  // true: no sound manager is created
  Engine::AppHook initHook = nullptr;
  Engine::AppHook shutdownHook = nullptr;
  void* hookUserValue = nullptr;
  std::string dataSubfolder;  // UTF-8, appended to the executable's folder
  bool singleInstance = true;
  Engine::PackFilter packFilter;
};

namespace Engine {

class iEngine : public cSingleton<iEngine> {
 public:
  iEngine(const EngineStartupRecord* record);
  virtual ~iEngine();

  // Runs the init hook, the message loop and the shut-down hook; returns the
  // shut-down hook's result.
  virtual bool run() = 0;
  // True when another copy of the program runs: nothing was created, and the
  // program should end (with exit code 0).
  virtual bool isSecondInstance() const { return false; }
  // For a second copy: whether the running copy answered and was asked to
  // come to the front (false while it is still starting or too busy).
  virtual bool runningCopyAnswered() const { return false; }
  virtual void toggleFullscreen() {}
  bool callInitHook();
  bool callShutdownHook();
  // Dispatches queued messages until a quit message is taken (and consumed).
  virtual void drainMessages() {}
  virtual void reservedHook7(std::uintptr_t, std::uintptr_t) {}
  virtual WindowHandle getWindow() const = 0;
  virtual InstanceHandle getInstance() const = 0;
  virtual void saveBackup(const std::string& summary) {}
  virtual void platformAction() {}
  virtual bool isOnline() = 0;
  virtual void reservedHook13() {}
  virtual void reservedHook14() {}
  virtual void reservedHook15() {}
  virtual void reservedHook16() {}
  // The maximise box: switches to fullscreen without the desktop-fit test.
  virtual void maximiseToFullscreen() {}

  iHttpTransport* getHttpTransport() const { return m_httpTransport; }
  // The transport is owned by whoever sets it; the game sets none.
  void setHttpTransport(iHttpTransport* transport) { m_httpTransport = transport; }

 protected:
  AppHook m_initHook = nullptr;
  AppHook m_shutdownHook = nullptr;
  void* m_hookUserValue = nullptr;
  iHttpTransport* m_httpTransport = nullptr;
};

// The engine, or null. (`iEngine::getInstance` is the module instance handle.)
inline iEngine* getEngine() { return cSingleton<iEngine>::getInstance(); }

// Allocates and constructs the engine; never null.
iEngine* createEngine(EngineStartupRecord* record);
// createEngine, run (unless it is a second instance) and delete.
void runEngine(EngineStartupRecord* record);

}  // namespace Engine
