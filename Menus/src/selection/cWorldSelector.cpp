/*
 * Lets the player slide through pages of world icons and pick one by tapping. load() reads the
 * page settings and makes an icon for each world found in the catalogue, while the slide page
 * tracks the drag offset and current page. draw() places the icons from these, so update() tests a
 * tap against the positions last drawn. A hit stores the page and world in the game state and
 * returns 1.
 */
#include "Menus/selection/cWorldSelector.h"

#include <cmath>

#include "Battle/cWorld.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gfx/render/gfxRenderer.h"
#include "Menus/selection/cWorldIcon.h"
#include "Progress/MissionAwards.h"
#include "Progress/WorldsTable.h"
#include "Progress/cGameState.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cPageMarker.h"
#include "Widgets/cSlidePage.h"

namespace {

constexpr const char* kLastPageKey = "last_selected_page";

// The stars of the medals of every mission of the world; 0 without its
// mission file.
int worldTotal(Engine::iXML* world) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle missions = adoptXml(resources->getXML(getWorldPath(world)));
  return sumMissionMedalAwards(missions.get());
}

}  // namespace

cWorldSelector::cWorldSelector(Engine::iXML* layoutRoot) : m_layout(layoutRoot) {
  if (cGameState* state = cGameState::getInstance()) {
    // Reopens the page of the last pick; load() limits it once the number of worlds is known.
    m_page = state->getIntValue(kLastPageKey, 0);
    m_selectedWorld = state->m_currentWorld;
  }
}

cWorldSelector::~cWorldSelector() {
  unload();
  // The mission list's own icons live until the screen is rebuilt.
  clearMissionIcons();
}

void cWorldSelector::load() {
  m_slidePage = std::make_unique<cSlidePage>();
  float zeroScale = 0.0f;
  Engine::iXML* selector = nullptr;
  if (m_layout && m_layout->getChild("world_selector", selector)) {
    Engine::parseFloatW(zeroScale, selector->getAttribute("icon_zero_scale"));
    Engine::parseIntW(m_iconsPerPage, selector->getAttribute("icons_per_page"));
    // A page holds at least one icon: the page arithmetic divides by it.
    if (m_iconsPerPage < 1) m_iconsPerPage = 1;
    // The default goes in before the parse; set afterwards, it would overwrite the layout's value.
    m_slidePage->m_speed = 3000.0f;
    Engine::parseFloatW(m_slidePage->m_speed, selector->getAttribute("slider_speed"));
    Engine::parseFloatW(m_iconsDelta, selector->getAttribute("icons_delta"));
    // Three icons 250 apart make a page 750 wide, the same distance by which draw() shifts the row
    // per page.
    m_slidePage->m_pageWidth = int(float(m_iconsPerPage) * m_iconsDelta);
    m_slidePage->m_dragThreshold = 100.0f;
    Engine::parseFloatW(m_slidePage->m_dragThreshold, selector->getAttribute("slider_threshold"));
  }
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  const XmlHandle catalogue = adoptXml(resources ? resources->getXML("game/worlds.xml") : nullptr);
  Engine::iXML* worlds = nullptr;
  if (catalogue.get() && catalogue->getChild("worlds", worlds)) {
    const int count = worlds->getChildCount();
    // This is the index of the last page: 7 worlds at 3 per page give int(6 / 3) = 2.
    const int last = count > 0 ? int(float(count - 1) / float(m_iconsPerPage)) : 0;
    // As unsigned, a negative stored page becomes a huge number and so also ends up on the last
    // page.
    if (unsigned(m_page) >= unsigned(last)) m_page = last;
    for (int i = 0; i < count; ++i) {
      Engine::iXML* world = findWorldNode(catalogue.get(), i);
      // A missing world leaves no hole in the row; the icons after it move up but keep their
      // catalogue index.
      if (!world) continue;
      auto icon = std::make_unique<cWorldIcon>(world, zeroScale, selector, i, worldTotal(world));
      icon->m_state = 0;
      m_icons.push_back(std::move(icon));
    }
  }
  // Counts the icons really made, rounded up: 7 icons at 3 per page need 3 pages.
  const int pages = int(std::ceil(float(m_icons.size()) / float(m_iconsPerPage)));
  m_slidePage->m_pageCount = pages;
  if (pages > 1) {
    m_pageMarkerShown = true;
    m_pageMarker = std::make_unique<cPageMarker>(selector);
    m_pageMarker->m_pageCount = pages;
  }
  m_slidePage->m_currentPage = m_page;
}

// The page and the selected world survive, so the mission selector can still ask for the world and
// a later load() reopens the same page.
void cWorldSelector::unload() {
  m_icons.clear();
  m_slidePage.reset();
}

int cWorldSelector::update(float elapsed) {
  // As long as the slide page's update() returns true, no tap is looked at.
  if (!m_slidePage || m_slidePage->update(elapsed)) return 0;
  Engine::cVector2 tap;
  if (!m_slidePage->wasTapped(&tap)) return 0;
  for (const std::unique_ptr<cWorldIcon>& icon : m_icons) {
    if (!icon->containsPoint(tap)) continue;
    // Page and world are recorded only on a hit; sliding alone does not change the stored page.
    m_page = m_slidePage->m_currentPage;
    cGameState* state = cGameState::getInstance();
    if (state) state->setIntValue(kLastPageKey, m_page);
    // The icon's own world, also when a catalogue gap shifted the row.
    m_selectedWorld = icon->getWorldIndex();
    if (state) state->m_currentWorld = m_selectedWorld;
    return 1;
  }
  return 0;
}

void cWorldSelector::draw() {
  if (!m_slidePage) return;
  const float offset = m_slidePage->m_offset;
  const int page = m_slidePage->m_currentPage;
  if (m_pageMarkerShown && m_pageMarker) m_pageMarker->m_currentPage = page;
  const float width = float(gfxRenderer::screenWidth());
  const float height = float(gfxRenderer::screenHeight());
  const float n = float(m_iconsPerPage);
  // Centres the current page. With width 1000, 3 icons 250 apart, page 1 and no offset, the row
  // starts at 250 - 750 = -500, which puts the page's icons at 250, 500 and 750.
  float x = (width - (n - 1.0f) * m_iconsDelta) * 0.5f - n * m_iconsDelta * float(page) + offset;
  for (const std::unique_ptr<cWorldIcon>& icon : m_icons) {
    // Positions are set for every icon on each frame, including those off screen, and the scale
    // follows from them.
    icon->setPosition(Engine::cVector2(x, height * 0.5f));
    icon->draw();
    x += m_iconsDelta;
  }
  if (m_pageMarkerShown && m_pageMarker) m_pageMarker->draw();
}
