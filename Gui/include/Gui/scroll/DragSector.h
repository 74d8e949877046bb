// The direction test shared by the drag-and-drop classifiers: whether the
// movement from q to p lies strictly inside the sector [start, end] (radians).
// The angle is unsigned (0 to pi) against the positive x axis, or against the
// negative x axis when start is pi or more (pi is then taken off both
// bounds), so a sector of 45 to 135 degrees takes upward and downward drags
// alike.
#pragma once

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}

bool isDragInSector(const Engine::cVector2& p, const Engine::cVector2& q, float sectorStart,
                    float sectorEnd);

// A float attribute given in degrees, in radians; a missing or empty one
// leaves out unchanged.
void readDegreesAttribute(Engine::iXML* node, const char* name, float& out);
