// cMoregamesItem: one game of the more-games page: its pictures and texts,
// placed relative to the top-left corner of its grid cell, which the page sets
// every frame. Owns its pictures and texts.
#pragma once

#include <vector>

#include "Engine/cVector2.h"

class gfxFont;
class gfxSprite;

namespace Engine {
class iXML;
}

class cMoregamesItem {
 public:
  // Reads "images" (sprites), "texts" (fonts) and "msgAppStore" (one more
  // font, last) of the game's element.
  explicit cMoregamesItem(Engine::iXML* node);
  ~cMoregamesItem();
  cMoregamesItem(const cMoregamesItem&) = delete;
  cMoregamesItem& operator=(const cMoregamesItem&) = delete;

  void draw();
  // Any picture holds the point (the cell position as offset).
  bool containsPoint(const Engine::cVector2& point);

  Engine::cVector2 m_cellPosition{0.0f, 0.0f};
  std::vector<gfxSprite*> m_pictures;
  std::vector<gfxFont*> m_texts;
};
