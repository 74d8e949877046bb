// Pages of games: page i starts at x = (W - PW) / 2 + (i - P) * S + O, with PW
// the width of a page's cells, S the stride between pages (PW plus
// "next_page_offset"), P the current page and O the drag offset; the cells of
// a page fill row by row.
#include "Menus/cMoregames.h"

#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Engine/iReportSystem.h"
#include "Gfx/render/gfxRenderer.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gui/widgets/guiButtonEx.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Menus/cMoregamesItem.h"
#include "Widgets/BackKey.h"
#include "Widgets/XmlDocument.h"
#include "Widgets/cPageMarker.h"
#include "Widgets/cSlidePage.h"

namespace {

constexpr float kDefaultSliderSpeed = 3000.0f;
constexpr float kDefaultSliderThreshold = 100.0f;

// "3x2" and the like: two integers separated by one character of any kind.
void parseScheme(const std::wstring& text, int& columns, int& rows) {
  if (text.empty()) return;
  std::size_t used = 0;
  try {
    columns = std::stoi(text, &used);
    if (used + 1 < text.size()) rows = std::stoi(text.substr(used + 1));
  } catch (const std::exception&) {
  }
}

}  // namespace

// Without the layout the page holds no games or widgets, yet the show event below is still
// reported. The event goes out once per object, so a menu that keeps this object and only sets
// m_isActive again does not repeat it.
cMoregames::cMoregames()
    : m_guiManager(std::make_unique<guiManager>()), m_slidePage(std::make_unique<cSlidePage>()) {
  if (const XmlHandle document = adoptXml(openLayout(kLayout))) {
    Engine::iXML* root = document.get();
    m_background = std::make_unique<gfxSprite>(root, "background");
    auto* back = new guiButtonEx(kBackButton, root, "btnback");
    back->m_layoutFile = kLayout;
    back->m_layoutElement = "btnback";
    m_guiManager->addObject(back);
    m_title = std::make_unique<guiText>(kTitleId, root, "title");
    Engine::iXML* selector = nullptr;
    if (root->getChild("game_selector", selector)) {
      m_slidePage->m_speed = kDefaultSliderSpeed;
      Engine::parseFloatW(m_slidePage->m_speed, selector->getAttribute("slider_speed"));
      parseScheme(selector->getAttribute("icons_scheme"), m_columns, m_rows);
      Engine::parseVector2W(m_iconsDelta, selector->getAttribute("icons_delta"));
      Engine::parseVector2W(m_iconSize, selector->getAttribute("icon_size"));
      Engine::parseFloatW(m_nextPageOffset, selector->getAttribute("next_page_offset"));
      Engine::parseFloatW(m_yOffset, selector->getAttribute("y_offset"));
      // The slider's page width includes the gap between pages, so one page step matches the
      // stride in layoutGames. With 3 columns, 100 wide cells, 20 between them and a page offset
      // of 40: 2 * 20 + 3 * 100 + 40 = 380. A fraction is cut off.
      m_slidePage->m_pageWidth = int(float(m_columns - 1) * m_iconsDelta.x +
                                     float(m_columns) * m_iconSize.x + m_nextPageOffset);
      m_slidePage->m_dragThreshold = kDefaultSliderThreshold;
      Engine::parseFloatW(m_slidePage->m_dragThreshold, selector->getAttribute("slider_threshold"));
    }
    Engine::iXML* list = nullptr;
    if (root->getChild("gameslist", list)) {
      Engine::iXML* game = nullptr;
      for (unsigned i = 0; list->getChildAt(i, game, nullptr); ++i)
        m_games.push_back(new cMoregamesItem(game));
    }
    // A grid without columns or rows still holds one game per page.
    const float perPage = float(std::max(m_columns, 1) * std::max(m_rows, 1));
    // Rounded up so that a part-filled last page counts: 7 games on a 3 by 2 grid make 2 pages,
    // and no games make 0.
    m_slidePage->m_pageCount = int(std::ceil(float(m_games.size()) / perPage));
    if (m_slidePage->m_pageCount > 1) {
      m_hasPageMarker = true;
      m_pageMarker = std::make_unique<cPageMarker>(selector);
      m_pageMarker->m_pageCount = m_slidePage->m_pageCount;
    }
    m_slidePage->m_currentPage = 0;
  }
  if (Engine::iReportSystem* reports = Engine::iReportSystem::getInstance())
    reports->reportSimpleEvent("show_moregames");
}

// The games are held by plain pointers and owned here.
cMoregames::~cMoregames() {
  for (cMoregamesItem* game : m_games) delete game;
  m_games.clear();
}

int cMoregames::getPageCount() const { return m_slidePage->m_pageCount; }

// True means the page is to be closed; the caller then clears m_isActive. The widgets come first,
// and while the pointer is over one of them the slider is not updated, so a press there neither
// drags the pages nor picks a game.
bool cMoregames::update(float elapsed) {
  if (!m_isActive) return true;
  bool overWidget = false;
  if (m_guiManager->update(elapsed, &overWidget) == kBackButton) return true;
  // The back key leaves the page as its button does.
  if (takeBackRequest()) return true;
  if (overWidget) return false;
  if (m_slidePage->update(elapsed)) return false;
  Engine::cVector2 tap;
  if (m_slidePage->wasTapped(&tap)) {
    // Cleared first, so a tap that misses the games leaves -1. Hits are tested against the cell
    // positions stored by the last draw.
    m_lastTapped = -1;
    for (std::size_t i = 0; i < m_games.size(); ++i) {
      if (m_games[i]->containsPoint(tap)) {
        m_lastTapped = int(i);
        break;
      }
    }
  }
  return false;
}

// Places and draws the games in one pass, those of the neighbouring pages included, so that they
// slide into view during a drag.
void cMoregames::layoutGames() {
  // The same clamp as in the constructor keeps the page count and the layout in step, and perPage
  // above zero for the divisions below.
  const int columns = std::max(m_columns, 1);
  const int rows = std::max(m_rows, 1);
  const int page = m_slidePage->m_currentPage;
  if (m_pageMarker) m_pageMarker->m_currentPage = page;
  const float pageWidth = float(columns - 1) * m_iconsDelta.x + float(columns) * m_iconSize.x;
  const float pageHeight = float(rows - 1) * m_iconsDelta.y + float(rows) * m_iconSize.y;
  const float stride = pageWidth + m_nextPageOffset;
  const float top = (float(gfxRenderer::screenHeight()) - pageHeight) * 0.5f + m_yOffset;
  const std::size_t perPage = std::size_t(columns * rows);
  for (std::size_t index = 0; index < m_games.size(); ++index) {
    // With 3 columns and 2 rows, game 7 is on page 1 in cell 1: second column, first row, one
    // stride to the right while page 0 is current.
    const int i = int(index / perPage);
    const int cell = int(index % perPage);
    const float left = (float(gfxRenderer::screenWidth()) - pageWidth) * 0.5f +
                       float(i - page) * stride + m_slidePage->m_offset;
    m_games[index]->m_cellPosition =
        Engine::cVector2(left + float(cell % columns) * (m_iconSize.x + m_iconsDelta.x),
                         top + float(cell / columns) * (m_iconSize.y + m_iconsDelta.y));
    m_games[index]->draw();
  }
}

void cMoregames::draw() {
  if (!m_isActive) return;
  if (m_background) m_background->draw();
  layoutGames();
  if (m_hasPageMarker && m_pageMarker) m_pageMarker->draw();
  m_guiManager->draw();
  if (m_title) m_title->draw();
}
