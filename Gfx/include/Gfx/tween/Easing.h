// Easing curves of the tweens (namespace tween).
//
// Every curve maps (t elapsed, b start, c change, d duration) to a value; most
// give b at t = 0 and b + c at t = d. Arithmetic is single precision, with
// square roots, sines, cosines and powers of two taken in double precision and
// rounded back. Curves are stateless; tweens pick one from the transition table
// by number.
#pragma once

namespace tween {

class Easing {
 public:
  virtual ~Easing() = default;
  virtual float easeIn(float t, float b, float c, float d) const = 0;
  virtual float easeOut(float t, float b, float c, float d) const = 0;
  virtual float easeInOut(float t, float b, float c, float d) const = 0;
};

#define TWEEN_EASING_CLASS(Name)                                        \
  class Name : public Easing {                                          \
   public:                                                              \
    float easeIn(float t, float b, float c, float d) const override;    \
    float easeOut(float t, float b, float c, float d) const override;   \
    float easeInOut(float t, float b, float c, float d) const override; \
  };

TWEEN_EASING_CLASS(Linear)
TWEEN_EASING_CLASS(Sine)
TWEEN_EASING_CLASS(Quint)
TWEEN_EASING_CLASS(Quart)
TWEEN_EASING_CLASS(Quad)
TWEEN_EASING_CLASS(Expo)
TWEEN_EASING_CLASS(Elastic)
TWEEN_EASING_CLASS(Cubic)
TWEEN_EASING_CLASS(Circ)
TWEEN_EASING_CLASS(Bounce)
TWEEN_EASING_CLASS(Back)

#undef TWEEN_EASING_CLASS

// Bounce with a softer coefficient (5.5625 for 7.5625). Its easeOut stops at
// b + 0.9958678 c and its pieces do not join; easeIn and easeInOut are built
// on its own easeOut.
class MyTest : public Bounce {
 public:
  float easeOut(float t, float b, float c, float d) const override;
};

// Transition numbers carried by tweens.
enum Transition {
  kLinear = 0,
  kSine = 1,
  kQuint = 2,
  kQuart = 3,
  kQuad = 4,
  kExpo = 5,
  kElastic = 6,
  kCubic = 7,
  kCirc = 8,
  kBounce = 9,
  kBack = 10,
  kMyTest = 11,
  kTransitionCount = 12
};

// Ease types carried by tweens; any other value drives every property to 0.
enum EaseType { kEaseIn = 0, kEaseOut = 1, kEaseInOut = 2 };

// The curve of a transition number; a number outside 0..11 gives Linear.
const Easing& getTransition(int transition);

}  // namespace tween
