// cPageMarker: the row of page dots under a paged view. One picture, drawn
// once per page: frame 0 for the current page, frame 1 for every other one,
// the row centred on a base point. The owner writes the page count and the
// current page; the marker has no input of its own.
#pragma once

#include <cstdint>

#include "Engine/cVector2.h"

class gfxAnimation2;

namespace Engine {
class iXML;
}

class cPageMarker {
 public:
  // Reads the node's child "page_marker" ("position_y", "delta" and the dot
  // picture "marker"); without it the marker has no picture and draws nothing.
  explicit cPageMarker(Engine::iXML* node);
  cPageMarker(const cPageMarker&) = delete;
  cPageMarker& operator=(const cPageMarker&) = delete;
  virtual ~cPageMarker();

  // Nothing for fewer than two pages. A current page outside the row (an
  // empty slider sets -1) shows every dot as "other".
  void draw();

  gfxAnimation2* getPicture() const { return m_marker; }
  const Engine::cVector2& getBasePosition() const { return m_basePosition; }
  float getSpacing() const { return m_spacing; }

  // Written by the owner.
  std::int32_t m_pageCount = 0;
  std::int32_t m_currentPage = 0;

 private:
  // y of the row when the picture has no placement of its own.
  float m_rowY = 0.0f;
  // Distance between the centres of neighbouring dots.
  float m_spacing = 0.0f;
  gfxAnimation2* m_marker = nullptr;
  Engine::cVector2 m_basePosition;
};
