/*
 * Works out which parts of the shop screen a tool tip should spare or point at. keepShopControls
 * hands the buttons and the title to the target, and starsBalanceRect joins the star icon with its
 * count. Both rely on textRect for the place of the letters, and without an open shop view they
 * add nothing or return an empty rectangle.
 */
#include "ShopHints.h"

#include <string>

#include "Gfx/text/gfxFont.h"
#include "Gui/panels/cTabbedControlBase.h"
#include "Gui/panels/cTabbedControlPageBase.h"
#include "Gui/widgets/guiButton.h"
#include "Gui/widgets/guiManager.h"
#include "Gui/widgets/guiText.h"
#include "Shop/cShopExtendedView.h"
#include "Widgets/cToolTip.h"

namespace shop_hints {

namespace {

void unite(cRect& into, const cRect& rect) {
  // An empty rectangle is skipped, or its corners would stretch the result to a place where
  // nothing is shown.
  if (rect.isEmpty || rect.getWidth() <= 0.0f || rect.getHeight() <= 0.0f) return;
  into.extend(rect.left, rect.top);
  into.extend(rect.right, rect.bottom);
}

}  // namespace

void keepButtons(ToolTipTarget& around, guiManager* manager) {
  if (!manager) return;
  for (guiObject* object : manager->getObjects())
    if (dynamic_cast<guiButton*>(object)) around.keep(object);
}

void keepShopControls(ToolTipTarget& around) {
  cShopExtendedView* view = cShopExtendedView::getInstance();
  if (!view) return;
  keepButtons(around, view->getChildManager());
  // The title names the screen: a balloon over its letters hides the name.
  around.keep(textRect(dynamic_cast<guiText*>(view->getChild("title"))));
  cTabbedControlBase* tabs = view->getTabControl();
  if (!tabs) return;
  for (cTabbedControlPageBase* page : tabs->getPages()) {
    keepButtons(around, page->getTabManager());
    // Tabs are kept for each page, but the contents just for the active one.
    if (page->isActive()) keepButtons(around, page->getChildManager());
  }
}

cRect textRect(guiText* text) {
  gfxFont* font = text ? text->getFont() : nullptr;
  // Missing or hidden text gives an empty rectangle, which unite ignores.
  if (!font || !text->isVisible()) return cRect();
  const Engine::cVector2 at = *font->getPosition() + text->getOrigin();
  Engine::cVector2 size = *font->getSize();
  float left = at.x, top = at.y;
  if (size.x <= 0.0f || size.y <= 0.0f) {
    // No box: one line as wide as its letters, standing on its point (the
    // letters rise above it), placed by the alignment (0 centred, 2 ending
    // there).
    const std::wstring& line = text->getText();
    size = Engine::cVector2(font->getLineWidth(line.c_str(), false), font->getLineHeight());
    // Centred text 40 wide and 20 high at (100, 50) covers x 80 to 120 and y 30 to 50.
    top -= size.y;
    if (font->getAlign() == 0) left -= size.x / 2;
    if (font->getAlign() == 2) left -= size.x;
  } else if (font->getAlign() == 0 && !font->isMultiline()) {
    // A centred single line has its point in the middle of the box: at x 100 with width 60 it
    // starts at 70.
    left -= size.x / 2;
  }
  cRect rect;
  rect.extend(left, top);
  rect.extend(left + size.x, top + size.y);
  return rect;
}

cRect starsBalanceRect() {
  cShopExtendedView* view = cShopExtendedView::getInstance();
  if (!view) return cRect();
  cRect rect;
  unite(rect, ToolTipTarget::screenRectOf(view->getChild("star_icon")));
  unite(rect, textRect(dynamic_cast<guiText*>(view->getChild("info_stars"))));
  return rect;
}

}  // namespace shop_hints
