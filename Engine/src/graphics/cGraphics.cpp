#include "graphics/cGraphics.h"

#include "cRect.h"
#include "cVector2.h"
#include "iSettings.h"

namespace Engine {

cGraphics::cGraphics(const EngineStartupRecord* record) : m_window(record->window) {
  if (iSettings* settings = iSettings::getInstance()) {
    int width = static_cast<int>(m_width), height = static_cast<int>(m_height);
    settings->getInt("graphics", "width", &width);
    settings->getInt("graphics", "height", &height);
    if (width > 0 && height > 0) {
      m_width = static_cast<unsigned>(width);
      m_height = static_cast<unsigned>(height);
    }
    settings->getBool("graphics", "fullscreen", &m_fullscreen);
  }
  if (!m_window) return;
  applyDisplayMode();
  pf::showWindow(m_window, pf::Show::Normal);
  pf::setForeground(m_window);
  m_surface = pf::createSurface(m_window);
}

cGraphics::~cGraphics() {
  if (iSettings* settings = iSettings::getInstance())
    settings->setBool("graphics", "fullscreen", &m_fullscreen);
  pf::destroySurface(m_surface);
}

void cGraphics::applyDisplayMode() {
  pf::setClientSize(m_window, static_cast<int>(m_width), static_cast<int>(m_height));
  pf::setFullscreen(m_window, m_fullscreen);
  m_displayScale = 1.0f;
  if (m_fullscreen) {
    const pf::Rect desktop = pf::getDesktopRect();
    const int desktopHeight = desktop.bottom - desktop.top;
    if (desktopHeight > 0) m_displayScale = static_cast<float>(desktopHeight) / m_height;
  }
}

bool cGraphics::beginFrame() {
  if (!m_surface) return false;
  pf::clearSurface(m_surface, 0xFF000000u);
  return true;
}

bool cGraphics::endFrame() { return m_surface != nullptr; }

bool cGraphics::present() {
  if (m_modeChangePending) {
    m_modeChangePending = false;
    bool fullscreen = m_fullscreen;
    if (iSettings* settings = iSettings::getInstance())
      settings->getBool("graphics", "fullscreen", &fullscreen);
    m_fullscreen = fullscreen;
    if (m_window) applyDisplayMode();
  }
  if (!m_surface) return false;
  pf::presentSurface(m_surface);
  return true;
}

std::uint64_t cGraphics::getPresentCount() const {
  return m_surface ? pf::presentCount(m_surface) : 0;
}

bool cGraphics::getScreenRect(cRect& rect) const {
  if (!m_window) return false;
  const pf::Rect r = m_fullscreen ? pf::getWindowRect(m_window) : pf::getClientRect(m_window);
  rect = cRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  return true;
}

void cGraphics::screenToView(cVector2& point) const {
  if (m_displayScale > 0.0f) {
    point.x /= m_displayScale;
    point.y /= m_displayScale;
  }
}

bool cGraphics::windowFitsDesktop() const {
  const pf::Rect work = pf::getDesktopWorkArea();
  if (!m_window) return false;
  const pf::Rect frame = pf::getWindowRect(m_window);
  const pf::Rect client = pf::getClientRect(m_window);
  const int frameWidth = (frame.right - frame.left) - (client.right - client.left);
  const int frameHeight = (frame.bottom - frame.top) - (client.bottom - client.top);
  return static_cast<int>(m_width) + frameWidth <= work.right - work.left &&
         static_cast<int>(m_height) + frameHeight <= work.bottom - work.top;
}

}  // namespace Engine
