// The engine object: see iEngine.h. Owns the main window and every engine
// service; the services are reached through their own singleton pointers.
#pragma once

#include <string>
#include <vector>

#include "Engine/iEngine.h"

namespace Engine {

class cEngine : public iEngine {
 public:
  // Ends the process with exit code 0 when another copy of the program runs
  // (before any service exists). Throws what a service constructor throws.
  explicit cEngine(EngineStartupRecord* record);
  ~cEngine() override;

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
  const std::wstring& getClassName() const { return m_className; }
  // The folder the file manager is rooted at (the executable's folder plus the
  // start-up record's data subfolder).
  const std::wstring& getDataRoot() const { return m_dataRoot; }

  // Switches to fullscreen from the maximise command (no desktop-fit test).
  void maximiseToFullscreen();

 private:
  void createServices(EngineStartupRecord* record, const std::wstring& className);

  InstanceHandle m_instance = nullptr;
  WindowHandle m_window = nullptr;
  std::wstring m_className;
  std::wstring m_dataRoot;
  std::wstring m_instanceName;  // the single-instance name; empty: no check
  bool m_listening = false;
};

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
