// Anchors and small drawing utilities shared by widgets and game objects:
// placing an offset against one of nine anchor points of a parent rectangle
// or of the logical screen, turning an angle towards a target in bounded
// steps, formatting a time span as hh:mm:ss, a few plane-geometry tests and
// reading a "path" attribute.
//
// Anchors: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 centre,
// 5 top-centre, 6 right-centre, 7 bottom-centre, 8 left-centre. Offsets that
// count from an edge point inward; any other value leaves the offset as it is.
// Both anchor functions add the renderer's view offset for every anchor (and
// create the renderer when it does not exist yet).
#pragma once

#include <list>
#include <string>

#include "Engine/cVector2.h"

namespace Engine {
class iXML;
}

// size: the parent's width and height; centre: its centre point. (x, y) is the
// offset on entry and the position on return.
void resolveAnchor(const int* anchor, const Engine::cVector2& centre, const int* size, float* x,
                   float* y);
// resolveAnchor with the whole logical screen as the parent.
void resolveScreenAnchor(const int* anchor, float* x, float* y);

// Turns *angle by `step` towards `target` (the shorter way) in passes counted
// in steps of `tolerance` up to `maxTurn`; true as soon as the angle lies
// within the tolerance. A tolerance of 0 or less makes a single pass.
bool turnAngleTowards(float step, float target, float tolerance, float maxTurn, float* angle);

// "hh:mm:ss", each field at least two digits.
std::string formatTimeHMS(float seconds);
std::wstring formatTimeHMSW(float seconds);

// The two points at distance `radius` from `centre` on the line through the
// centre perpendicular to `direction`, the one with the larger x first; empty
// when direction.y is 0 or the radius is 0. `point` does not change the result.
std::list<Engine::cVector2> intersectLineCircle(const Engine::cVector2& point,
                                                const Engine::cVector2& direction,
                                                const float& radius,
                                                const Engine::cVector2& centre);
// Intersection of the lines a1-a2 and b1-b2; parallel lines are not detected
// (the result is then not finite).
void getLineIntersection(const Engine::cVector2& a1, const Engine::cVector2& a2,
                         const Engine::cVector2& b1, const Engine::cVector2& b2,
                         Engine::cVector2* out);
bool segmentsIntersect(const Engine::cVector2& a1, const Engine::cVector2& a2,
                       const Engine::cVector2& b1, const Engine::cVector2& b2);
// 1 when r lies on the positive side of p->q, -1 on the negative side, 0 on it.
int getSideOfLine(const float& px, const float& py, const float& qx, const float& qy,
                  const float& rx, const float& ry);

// The node's "path" attribute in UTF-8; empty for a null node.
std::string getPathAttribute(Engine::iXML* node);
