#include "Gui/scroll/DragSector.h"

#include <algorithm>
#include <cmath>

#include "Engine/ValueParsing.h"
#include "Engine/iXML.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

bool isDragInSector(const Engine::cVector2& p, const Engine::cVector2& q, float sectorStart,
                    float sectorEnd) {
  float lo = sectorStart;
  float hi = sectorEnd;
  float rx = 1.0f;
  if (lo >= kPi) {
    rx = -1.0f;
    lo -= kPi;
    hi -= kPi;
  }
  const Engine::cVector2 d = p - q;
  float a = 0.0f;
  const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y);
  if (length > 0.0) {
    // Clamped, so a drag exactly along the reference axis gives 0 or pi, not NaN.
    const double c = std::clamp(double(d.x) * rx / length, -1.0, 1.0);
    a = float(std::acos(c));
  }
  return lo < a && a < hi;
}

void readDegreesAttribute(Engine::iXML* node, const char* name, float& out) {
  if (!node) return;
  // NaN marks "nothing read": the conversion writes only when it finds a number.
  float degrees = std::nanf("");
  Engine::parseFloatW(degrees, node->getAttribute(name));
  if (!std::isnan(degrees)) out = degrees * kDegreesToRadians;
}
