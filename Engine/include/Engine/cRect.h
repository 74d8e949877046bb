// cRect: a float rectangle (left, top, right, bottom) with a flag for a
// rectangle that has no extent yet. Edges are not kept ordered.
//
// Note the asymmetry: the copy constructor clears `isEmpty`, assignment copies it.
#pragma once

#include "Engine/cVector2.h"

struct cRect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  bool isEmpty = true;

  cRect() = default;
  cRect(const cRect& o)
      : left(o.left), top(o.top), right(o.right), bottom(o.bottom), isEmpty(false) {}
  // The sums are formed in integers, then converted.
  cRect(int x, int y, int width, int height)
      : left(float(x)),
        top(float(y)),
        right(float(x + width)),
        bottom(float(y + height)),
        isEmpty(false) {}
  cRect& operator=(const cRect& o) = default;

  bool operator==(const cRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const cRect& o) const { return !(*this == o); }

  float getWidth() const { return right - left; }
  float getHeight() const { return bottom - top; }
  Engine::cVector2 getSize() const { return {right - left, bottom - top}; }
  Engine::cVector2 getCenter() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
  void offset(const Engine::cVector2& d);
  void inflate(const Engine::cVector2& d);
  // Grows to contain the point; an empty rectangle becomes that point.
  void extend(float x, float y);
  // Half-open: the right and bottom edges are outside.
  bool containsPoint(const Engine::cVector2& p) const;
  // Strict overlap: rectangles that only touch do not intersect.
  bool intersects(const cRect& o) const;
  // Closed overlap: touching rectangles overlap.
  bool overlaps(const cRect& o) const;
  // The point at that distance along the outline, clockwise from the top-left
  // corner; distances above the perimeter wrap, negative ones do not.
  Engine::cVector2 getPerimeterPoint(float distance) const;
};
