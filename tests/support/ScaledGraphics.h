// A graphics device that only has a display scale and a logical size: for
// services that read them or map pointer positions, tested without a window.
#pragma once

#include "Engine/cRect.h"
#include "Engine/cVector2.h"
#include "Engine/iGraphics.h"

namespace test {

class ScaledGraphics : public Engine::iGraphics {
 public:
  bool beginFrame() override { return true; }
  bool endFrame() override { return true; }
  bool present() override { return true; }
  unsigned getWidth() const override { return width; }
  unsigned getHeight() const override { return height; }
  float getDisplayScale() const override { return scale; }
  bool getScreenRect(cRect&) const override { return false; }
  void screenToView(Engine::cVector2& p) const override {
    p.x /= scale;
    p.y /= scale;
  }
  void setFlag(bool) override {}
  bool getFlag() const override { return false; }
  bool windowFitsDesktop() const override { return true; }
  void saveScreenshot(const std::wstring&, const cRect&) override {}

  float scale = 1.0f;
  unsigned width = 800, height = 600;
};

}  // namespace test
