// Stand-ins for services whose real implementation needs hardware or does not
// exist in this build (the sound manager, a transport), and small recorders.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/DXColor.h"
#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Engine/iConstants.h"
#include "Engine/iGraphics.h"
#include "Engine/iSoundManager.h"
#include "Engine/net/iHttpTransport.h"

namespace test {

// Every call, in order, as short text ("sound.pause(1)", "http.poll", ...).
inline std::vector<std::string>& callLog() {
  // Allocated once and never deleted, so objects destroyed at program exit can still write to it.
  // The function is inline, so all test sources share one log, and entries stay until a test
  // clears them.
  static std::vector<std::string>* log = new std::vector<std::string>();
  return *log;
}

// Notes pausing and updates in the call log, so tests can check their order against graphics and
// transport calls.
class FakeSound : public Engine::iSoundManager {
 public:
  // Does nothing and leaves no entry in the log.
  void playSoundResource(Engine::cSoundResource*) override {}

 public:
  void setPaused(bool paused) override {
    callLog().push_back(paused ? "sound.pause(1)" : "sound.pause(0)");
  }
  void update() override { callLog().push_back("sound.update"); }
};

class FakeHttp : public Engine::iHttpTransport {
 public:
  void poll() override { callLog().push_back("http.poll"); }
};

// A screen of 800 by 600 on which every frame step succeeds. The public fields are the controls: a
// test sets scale, screen or fits, and reads back what was asked for.
class FakeGraphics : public Engine::iGraphics {
 public:
  bool beginFrame() override {
    callLog().push_back("gfx.begin");
    return true;
  }
  bool endFrame() override {
    callLog().push_back("gfx.end");
    return true;
  }
  bool present() override {
    callLog().push_back("gfx.present");
    return true;
  }
  unsigned getWidth() const override { return 800; }
  unsigned getHeight() const override { return 600; }
  float getDisplayScale() const override { return scale; }
  bool getScreenRect(cRect& rect) const override {
    rect = screen;
    return true;
  }
  // Divides by the scale in place, so with scale 2 the point 800,600 becomes 400,300. The scale
  // must not be zero.
  void screenToView(Engine::cVector2& point) const override {
    point.x /= scale;
    point.y /= scale;
  }
  // Keeps the value for getFlag() and logs it, so both the state and the moment of the change can
  // be checked.
  void setFlag(bool pending) override {
    modeChangePending = pending;
    callLog().push_back(pending ? "gfx.modeChange(1)" : "gfx.modeChange(0)");
  }
  bool getFlag() const override { return modeChangePending; }
  bool windowFitsDesktop() const override { return fits; }
  // Only the name is kept; the rectangle is ignored and no file is written.
  void saveScreenshot(const std::wstring& fileName, const cRect&) override {
    screenshots.push_back(fileName);
  }

  float scale = 1.0f;
  cRect screen{0, 0, 800, 600};
  bool fits = true;
  bool modeChangePending = false;
  std::vector<std::wstring> screenshots;
};

// Constants from a table given by the test; absent values behave as absent.
class TableConstants : public Engine::iConstants {
 public:
  std::map<std::string, std::wstring> values;  // "group/name" -> text

  // Leaves the output untouched when the value is absent, unlike the getters with a default, which
  // write that default.
  bool getWString(const std::string& g, const std::string& n, std::wstring* out) override {
    auto it = values.find(g + "/" + n);
    if (it == values.end()) return false;
    *out = it->second;
    return true;
  }
  // Answers absent even if the table holds the key; only wide strings, floats and bools are looked
  // up.
  bool getString(const std::string&, const std::string&, std::string*) override { return false; }
  bool getVector3(const std::string&, const std::string&, float&, float&, float&) override {
    return false;
  }
  bool getColor(const std::string&, const std::string&, DXColor*) override { return false; }
  // An absent value writes the default and returns false. A present one goes through std::stof,
  // which throws if the text does not begin with a number.
  bool getFloat(const std::string& g, const std::string& n, float* out, float def) override {
    auto it = values.find(g + "/" + n);
    *out = it == values.end() ? def : std::stof(it->second);
    return it != values.end();
  }
  bool getULong(const std::string&, const std::string&, unsigned long* out,
                unsigned long def) override {
    *out = def;
    return false;
  }
  bool getLong(const std::string&, const std::string&, long* out, long def) override {
    *out = def;
    return false;
  }
  bool getUInt(const std::string&, const std::string&, unsigned* out, unsigned def) override {
    *out = def;
    return false;
  }
  bool getInt(const std::string&, const std::string&, int* out, int def) override {
    *out = def;
    return false;
  }
  // Only the exact text 1 is true. Other texts, such as true, read as false but still count as
  // present.
  bool getBool(const std::string& g, const std::string& n, bool* out, bool def) override {
    auto it = values.find(g + "/" + n);
    *out = it == values.end() ? def : it->second == L"1";
    return it != values.end();
  }
};

}  // namespace test
