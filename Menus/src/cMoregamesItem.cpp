/*
 * Draws one game of a page from the pictures and texts in its layout node, and tells whether a
 * point hits it. The owner sets m_cellPosition before drawing; positions from the layout are
 * offsets from it.
 */
#include "Menus/cMoregamesItem.h"

#include "Engine/cXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/text/gfxFont.h"

// A null node gives an empty item, which draws nothing and is never hit.
cMoregamesItem::cMoregamesItem(Engine::iXML* node) {
  if (!node) return;
  Engine::iXML* group = nullptr;
  if (node->getChild("images", group)) {
    Engine::iXML* child = nullptr;
    for (unsigned i = 0; group->getChildAt(i, child, nullptr); ++i)
      m_pictures.push_back(new gfxSprite(child, nullptr));
  }
  group = nullptr;
  if (node->getChild("texts", group)) {
    Engine::iXML* child = nullptr;
    for (unsigned i = 0; group->getChildAt(i, child, nullptr); ++i)
      m_texts.push_back(new gfxFont(child));
  }
  Engine::iXML* store = nullptr;
  if (node->getChild("msgAppStore", store)) m_texts.push_back(new gfxFont(store));
}

cMoregamesItem::~cMoregamesItem() {
  for (gfxFont* text : m_texts) delete text;
  for (gfxSprite* picture : m_pictures) delete picture;
}

void cMoregamesItem::draw() {
  for (gfxSprite* picture : m_pictures)
    picture->drawTransformed(m_cellPosition + *picture->getPosition(), 0.0f, 1.0f, 1.0f);
  for (gfxFont* text : m_texts) text->drawAt(m_cellPosition + *text->getPosition());
}

// Only the pictures take taps; a text reaching beyond them does not.
bool cMoregamesItem::containsPoint(const Engine::cVector2& point) {
  for (gfxSprite* picture : m_pictures)
    if (picture->containsPoint(point, m_cellPosition)) return true;
  return false;
}
