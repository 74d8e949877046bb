// cWorldSelector: the world list of the mission-selection screen: one world
// icon per world of the catalogue in a horizontal row that the player drags
// page by page; a tap on an icon chooses that world. The chosen page is kept
// in the game state ("last_selected_page") so the next visit opens there, the
// chosen world as the game state's current world.
//
// Layout: the "world_selector" element of the screen's layout ("icon_zero_scale",
// "icons_per_page" (at least 1), "slider_speed", "icons_delta",
// "slider_threshold", "info_stars", "page_marker").
#pragma once

#include <memory>
#include <vector>

class cPageMarker;
class cSlidePage;
class cWorldIcon;

namespace Engine {
class iXML;
}

class cWorldSelector {
 public:
  explicit cWorldSelector(Engine::iXML* layoutRoot);
  cWorldSelector(const cWorldSelector&) = delete;
  cWorldSelector& operator=(const cWorldSelector&) = delete;
  virtual ~cWorldSelector();

  void load();
  void unload();
  // 1 when a world was chosen in this frame.
  int update(float elapsed);
  void draw();

  int m_selectedWorld = 0;
  int getPage() const { return m_page; }
  int getIconsPerPage() const { return m_iconsPerPage; }
  float getIconsDelta() const { return m_iconsDelta; }
  cSlidePage* getSlidePage() const { return m_slidePage.get(); }
  cPageMarker* getPageMarker() const { return m_pageMarkerShown ? m_pageMarker.get() : nullptr; }
  const std::vector<std::unique_ptr<cWorldIcon>>& getIcons() const { return m_icons; }

 private:
  Engine::iXML* m_layout = nullptr;
  int m_page = 0;
  float m_iconsDelta = 200.0f;
  int m_iconsPerPage = 1;
  bool m_pageMarkerShown = false;
  std::unique_ptr<cPageMarker> m_pageMarker;
  std::unique_ptr<cSlidePage> m_slidePage;
  std::vector<std::unique_ptr<cWorldIcon>> m_icons;
};
