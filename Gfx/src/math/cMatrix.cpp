/*
 * Fills the rotation part of the matrix from an angle and the axis in m_axis, leaving the
 * translation column alone.
 */
#include "Gfx/math/cMatrix.h"

#include "Engine/MathHelpers.h"

cMatrix::cMatrix() = default;

cMatrix::cMatrix(float angle) { setRotationZ(angle); }

// The axis-angle formula, which needs m_axis to be of unit length.
void cMatrix::setRotation(float angle) {
  const float c = Engine::mathCos(angle);
  const float s = Engine::mathSin(angle);
  const float g = 1.0f - c;
  const float x = m_axis.x, y = m_axis.y, z = m_axis.z;
  m_rows[0][0] = x * x * g + c;
  m_rows[0][1] = x * y * g - z * s;
  m_rows[0][2] = x * z * g + y * s;
  m_rows[1][0] = x * y * g + z * s;
  m_rows[1][1] = y * y * g + c;
  m_rows[1][2] = y * z * g - x * s;
  m_rows[2][0] = x * z * g - y * s;
  m_rows[2][1] = y * z * g + x * s;
  m_rows[2][2] = z * z * g + c;
}

// Writes four cells only; its sine signs are the reverse of setRotation's.
void cMatrix::setRotationZ(float angle) {
  const float c = Engine::mathCos(angle);
  const float s = Engine::mathSin(angle);
  m_rows[0][0] = c;
  m_rows[1][1] = c;
  m_rows[0][1] = m_axis.z * s;
  m_rows[1][0] = -m_axis.z * s;
}
