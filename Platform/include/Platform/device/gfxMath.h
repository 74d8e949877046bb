// Matrix helpers for the device's row-vector matrices (v' = v * M).
#pragma once

#include "Platform/device/gfxTypes.h"

namespace pf::gfx {

// The product a * b: transforming by the result is transforming by a, then b.
Matrix matrixMultiply(const Matrix& a, const Matrix& b);
Matrix matrixTranspose(const Matrix& m);
Matrix matrixScaling(float x, float y, float z);
Matrix matrixTranslation(float x, float y, float z);
// Left-handed orthographic projection of the box [left, right] x [bottom, top]
// x [zNear, zFar] onto clip space x, y in -1..1 (bottom to -1, top to +1) and
// z in 0..1. With top < bottom, y grows downwards as on screen.
Matrix matrixOrthoOffCenterLH(float left, float right, float bottom, float top, float zNear,
                              float zFar);
// x, y, z of the point times the matrix, divided by the resulting w when it is not 0.
Vector3 transformCoord(const Vector3& v, const Matrix& m);

// Where a picture of pictureWidth x pictureHeight shows when it is presented
// in an area of areaWidth x areaHeight (a window's client area): as large as
// fits with its aspect kept, centred, the two bars beside or above and below
// it left black. The whole area when the aspects agree (to the pixel) or any
// size is not positive. Presenting and pointer mapping both use it, so a
// point lands on what is drawn under it.
Rect fitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

}  // namespace pf::gfx
