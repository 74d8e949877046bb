// Stand-in screens for the mode machine: each answers the screen codes a test
// scripts, writes what is called on it to a shared call log, precaches the
// documents the test gives it and clears the frame to its own colour.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "App/GameObjects.h"
#include "App/cModeScreen.h"
#include "App/iLoadingProgress.h"
#include "Gfx/render/gfxRenderer.h"

namespace test {

struct StubScript {
  std::vector<std::string> calls;
  // Codes answered by the next updates of each mode's screen (then 0).
  std::deque<int> codes[7];
  // Precache documents per mode.
  std::vector<std::string> precache[7];
  // Elapsed times the running screens were given.
  std::vector<float> updateTimes;
  // Called inside every loadStep (a slow load moves the clock on).
  std::function<void()> onLoadStep;
  int screensMade[7] = {};
};

class StubScreen : public cModeScreen {
 public:
  StubScreen(StubScript& script, int mode, std::string name)
      : m_script(script), m_mode(mode), m_name(std::move(name)) {
    m_precacheDirs = script.precache[mode];
    ++script.screensMade[mode];
    log("made");
  }
  ~StubScreen() override { log("deleted"); }

  void beginLoading() override {
    log("begin");
    collectPrecacheList();
  }
  bool loadStep() override {
    log("load");
    if (m_script.onLoadStep) m_script.onLoadStep();
    return cResourceLoader::loadStep();
  }
  void unloadResources() override {
    log("unload");
    cResourceLoader::unloadResources();
  }
  int update(float dt) override {
    log("update");
    m_script.updateTimes.push_back(dt);
    // A splash makes the game's objects, one stage per frame, before it ends.
    if (m_mode == 0 && !App::createGameObjectsStep()) return 0;
    std::deque<int>& codes = m_script.codes[m_mode];
    if (codes.empty()) return 0;
    const int code = codes.front();
    codes.pop_front();
    return code;
  }
  void draw() override {
    log("draw");
    const float shade = float(m_mode + 1) / 8.0f;
    if (gfxRenderer* renderer = gfxRenderer::getInstance())
      renderer->clear(shade, 0.2f, 1 - shade, 1);
  }
  void onPause(bool paused) override { log(paused ? "pause" : "resume"); }
  void storeProgress() override { log("store"); }
  void setScreenState(int state) override { log("page " + std::to_string(state)); }
  void refreshAfterReload() override { log("refresh"); }

 private:
  void log(const std::string& what) { m_script.calls.push_back(m_name + "." + what); }

  StubScript& m_script;
  int m_mode;
  std::string m_name;
};

class StubProgressBar : public iLoadingProgress {
 public:
  explicit StubProgressBar(StubScript& script) : m_script(script) {
    m_script.calls.push_back("bar.made");
  }
  void show(bool shown) override { m_script.calls.push_back(shown ? "bar.shown" : "bar.hidden"); }
  void showRandomTip() override {}
  void setProgress(float progress) override { values.push_back(progress); }

  std::vector<float> values;

 private:
  StubScript& m_script;
};

// Stand-ins for every screen the script names (all seven by default).
inline App::GameObjectFactories stubFactories(StubScript& script, const std::vector<int>& modes = {
                                                                      0, 1, 2, 3, 4, 5, 6}) {
  static const char* kNames[] = {"splash", "menu",    "selection", "battle",
                                 "shop",   "options", "comics"};
  App::GameObjectFactories made;
  made.loadingProgressBar = [&script] { return new StubProgressBar(script); };
  std::function<cModeScreen*()>* slots[] = {&made.splash, &made.mainMenu, &made.missionSelection,
                                            &made.battle, &made.shop,     &made.options,
                                            &made.comics};
  for (int mode : modes)
    *slots[mode] = [&script, mode] { return new StubScreen(script, mode, kNames[mode]); };
  return made;
}

// The calls of the log that start with `prefix`, in order.
inline std::vector<std::string> callsOf(const StubScript& script, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& call : script.calls)
    if (call.rfind(prefix, 0) == 0) out.push_back(call);
  return out;
}

}  // namespace test
