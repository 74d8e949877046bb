// The nine anchors as a pair of sides: which point of a rectangle an anchor
// names, per axis. A Far side counts the offset inward from the right or
// bottom edge; Near and Centre count it rightwards and downwards.
#pragma once

enum class AnchorSide { Near, Centre, Far };

struct AnchorSides {
  AnchorSide x;
  AnchorSide y;
};

// Anchors: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left, 4 centre,
// 5 top-centre, 6 right-centre, 7 bottom-centre, 8 left-centre. Returns false
// for any other value; callers then leave the offset as it is.
inline bool anchorSides(int anchor, AnchorSides* out) {
  constexpr AnchorSide N = AnchorSide::Near, C = AnchorSide::Centre, F = AnchorSide::Far;
  constexpr AnchorSides table[9] = {{N, N}, {F, N}, {F, F}, {N, F}, {C, C},
                                    {C, N}, {F, C}, {C, F}, {N, C}};
  if (anchor < 0 || anchor > 8) return false;
  *out = table[anchor];
  return true;
}
