// The graphics device: see iGraphics.h. Sizes and shows the main window from
// the settings ("graphics"/"width", "height", "fullscreen"), keeps the logical
// screen, clears and presents frames through the window's drawing surface, and
// applies a pending display-mode change at the next present.
#pragma once

#include "iEngine.h"
#include "iGraphics.h"
#include "Platform/pfSurface.h"

namespace Engine {

class cGraphics : public iGraphics {
 public:
  // Logical screen size when the settings give none.
  static constexpr unsigned kDefaultWidth = 800;
  static constexpr unsigned kDefaultHeight = 600;

  explicit cGraphics(const EngineStartupRecord* record);
  ~cGraphics() override;

  bool beginFrame() override;
  bool endFrame() override;
  bool present() override;
  unsigned getWidth() const override { return m_width; }
  unsigned getHeight() const override { return m_height; }
  float getDisplayScale() const override { return m_displayScale; }
  bool getScreenRect(cRect& rect) const override;
  void screenToView(cVector2& point) const override;
  void setFlag(bool modeChangePending) override { m_modeChangePending = modeChangePending; }
  bool getFlag() const override { return m_modeChangePending; }
  bool windowFitsDesktop() const override;
  void saveScreenshot(const std::wstring& fileName, const cRect& region) override {}

  bool isFullscreen() const { return m_fullscreen; }
  std::uint64_t getPresentCount() const;

 private:
  void applyDisplayMode();

  pf::WindowHandle m_window = nullptr;
  pf::Surface* m_surface = nullptr;
  unsigned m_width = kDefaultWidth;
  unsigned m_height = kDefaultHeight;
  bool m_fullscreen = false;
  bool m_modeChangePending = false;
  float m_displayScale = 1.0f;
};

}  // namespace Engine
