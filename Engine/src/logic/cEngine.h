// The engine object: see iEngine.h. Owns the main window and every engine
// service; the services are reached through their own singleton pointers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Engine/cServiceTable.h"
#include "Engine/iEngine.h"

namespace Engine {

class cEngine : public iEngine {
 public:
  // When another copy of the program runs (or is starting), asks it to come
  // to the front and creates nothing: isSecondInstance tells the caller, and
  // run returns at once. Otherwise creates every service; throws what a
  // service constructor throws, after deleting the services made before it.
  explicit cEngine(EngineStartupRecord* record);
  ~cEngine() override;
  bool isSecondInstance() const override { return m_secondInstance; }
  bool runningCopyAnswered() const override { return m_runningCopyAnswered; }

  bool run() override;
  void toggleFullscreen() override;
  void drainMessages() override;
  WindowHandle getWindow() const override { return m_window; }
  InstanceHandle getInstance() const override { return m_instance; }
  bool isOnline() override;
  // The lighter online check: the network test alone.
  bool isNetworkAlive();

  // Registers the window class and creates the hidden main window.
  WindowHandle createWindow(InstanceHandle instance, const std::wstring& className);
  // The main-window row of the service table: creates the window unless the
  // record brings one (and writes it back there); destroys it and unregisters
  // its class.
  void createMainWindow(EngineStartupRecord* record, const std::wstring& className);
  void destroyMainWindow();
  const std::wstring& getClassName() const { return m_className; }
  // The folder the file manager is rooted at (the executable's folder plus the
  // start-up record's data subfolder).
  const std::wstring& getDataRoot() const { return m_dataRoot; }

  void maximiseToFullscreen() override;

 private:
  // Takes the instance lock; false when another copy holds it (that copy is
  // asked to come to the front).
  bool claimInstance();
  void releaseInstance();

  InstanceHandle m_instance = nullptr;
  WindowHandle m_window = nullptr;
  std::wstring m_className;
  std::wstring m_dataRoot;
  std::wstring m_instanceName;  // the single-instance name; empty: no check
  bool m_secondInstance = false;
  bool m_runningCopyAnswered = false;
  bool m_locked = false;
  bool m_listening = false;
  std::unique_ptr<cServiceTable> m_services;
};

// The engine's services in creation order (deleted in reverse): file manager,
// resource manager, constants, settings, main window, graphics device, input,
// timer, sound manager (unless the record says no sound), logic, string
// manager, in-app purchase store, achievements system, report system. The last
// three replace (delete) any instance that exists already.
std::vector<cServiceTable::Row> engineServiceRows(cEngine& engine, EngineStartupRecord* record,
                                                  const std::wstring& className);

// The main window's procedure.
pf::LResult engineWndProc(pf::WindowHandle window, unsigned message, pf::WParam wParam,
                          pf::LParam lParam);

// Executable lookup among the process's modules: the first whose lower-cased
// path contains ".exe", ".tmp" or ".rwg"; otherwise the last one.
std::wstring findExecutableModule(const std::vector<std::wstring>& modules);
// "Tarvosh_" + the file name of `modulePath`, lower-cased; empty when the path
// has no folder part.
std::wstring windowClassNameFor(const std::wstring& modulePath);

}  // namespace Engine
