// The flying units' tweens: the value rule of each kind at its edges.
#include <gtest/gtest.h>

#include "Battle/enemies/cExpoTween.h"
#include "Battle/enemies/cLinearTween.h"

TEST(SerializableTween, DurationEdgesOfBothKinds) {
  cLinearTween linearZero(2.0f, 8.0f, 0.0f);
  EXPECT_EQ(linearZero.step(1.0f), 2.0f);  // keeps its start forever
  cExpoTween expoZero(2.0f, 8.0f, 0.0f);
  EXPECT_EQ(expoZero.step(0.5f), 8.0f);  // the end at once

  // A negative duration (a target below the start for an accelerating
  // tween) yields the end value from the first step on.
  cLinearTween negative(10.0f, 4.0f, -3.0f);
  EXPECT_EQ(negative.step(0.016f), 4.0f);
  EXPECT_TRUE(negative.isFinished());

  cLinearTween linear(0.0f, 10.0f, 2.0f);
  EXPECT_FLOAT_EQ(linear.step(0.5f), 2.5f);
  EXPECT_FLOAT_EQ(linear.step(5.0f), 10.0f);
  EXPECT_TRUE(linear.isFinished());
  EXPECT_FLOAT_EQ(linear.step(1.0f), 10.0f);
  EXPECT_FLOAT_EQ(linear.step(0.0f), 10.0f);
}
