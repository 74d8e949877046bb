/*
 * Builds and applies 4x4 transforms for row vectors, and fits a picture into an area without
 * distorting it. Translation sits in row 3 and transformCoord multiplies the vector from the left,
 * so in matrixMultiply(a, b) the effect of a comes first. The functions share no state.
 */
#include "Platform/device/gfxMath.h"

#include <cstdint>

namespace pf::gfx {

Matrix matrixMultiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

Matrix matrixTranspose(const Matrix& m) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
  return r;
}

Matrix matrixScaling(float x, float y, float z) {
  Matrix r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

Matrix matrixTranslation(float x, float y, float z) {
  Matrix r;
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

// Maps l..r and b..t to -1..1 and zn..zf to 0..1. The two bounds of a pair must differ, or the
// division is by zero.
Matrix matrixOrthoOffCenterLH(float l, float r, float b, float t, float zn, float zf) {
  Matrix m;
  m.m[0][0] = 2.0f / (r - l);
  m.m[1][1] = 2.0f / (t - b);
  m.m[2][2] = 1.0f / (zf - zn);
  m.m[3][0] = (l + r) / (l - r);
  m.m[3][1] = (t + b) / (b - t);
  m.m[3][2] = zn / (zn - zf);
  m.m[3][3] = 1.0f;
  return m;
}

Vector3 transformCoord(const Vector3& v, const Matrix& m) {
  float out[4];
  for (int j = 0; j < 4; ++j)
    out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + m.m[3][j];
  // A w of zero has no finite point, so the undivided values are returned.
  if (out[3] != 0.0f) return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
  return {out[0], out[1], out[2]};
}

Rect fitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  Rect area{0, 0, areaWidth, areaHeight};
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return area;
  const std::int64_t pw = pictureWidth, ph = pictureHeight, aw = areaWidth, ah = areaHeight;
  // Rounded to the nearest pixel, in integers so that equal aspects give the
  // whole area exactly.
  if (pw * ah <= ph * aw) {
    // Adding ph before dividing by 2 * ph rounds to nearest: 4 x 3 in 1920 x 1080 gives 8643 / 6 =
    // 1440, with 240 left free on each side.
    const auto width = static_cast<std::int32_t>((pw * ah * 2 + ph) / (ph * 2));
    area.left = (areaWidth - width) / 2;
    area.right = area.left + width;
  } else {
    const auto height = static_cast<std::int32_t>((ph * aw * 2 + pw) / (pw * 2));
    area.top = (areaHeight - height) / 2;
    area.bottom = area.top + height;
  }
  return area;
}

}  // namespace pf::gfx
