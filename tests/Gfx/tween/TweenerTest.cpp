#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/cVector2.h"
#include "Gfx/tween/Easing.h"
#include "Gfx/tween/TweenPosition.h"
#include "Gfx/tween/TweenSize.h"
#include "Gfx/tween/Tweener.h"

using namespace tween;
using Engine::cVector2;

namespace {

// Writes down what it hears, with the tween's elapsed time and a value.
struct Recorder : TweenerListener {
  std::vector<std::string> events;
  const float* value = nullptr;
  std::string describe(const char* kind, TweenerParam* p) {
    return std::string(kind) + " " + std::to_string(p->getElapsed()) +
           (value ? " " + std::to_string(*value) : "");
  }
  void onStart(TweenerParam* p) override { events.push_back(describe("start", p)); }
  void onStep(TweenerParam* p) override { events.push_back(describe("step", p)); }
  void onComplete(TweenerParam* p) override { events.push_back(describe("complete", p)); }
};

// The drawable that position and size tweens move.
struct Marker {
  cVector2 position;
  cVector2 scale{1.0f, 1.0f};
  int moves = 0;
  void setPosition(const cVector2& p) {
    position = p;
    ++moves;
  }
  void setDrawScale(const cVector2& s) { scale = s; }
};

}  // namespace

TEST(TweenerTest, WithoutDelayTheFirstStepStartsAndMoves) {
  Tweener tweener;
  Recorder rec;
  float x = 0.0f;
  rec.value = &x;
  TweenerParam tween(1.0f, kLinear, kEaseIn, 0.0f);
  tween.addProperty(&x, 10.0f, 2.0f);
  tweener.addTween(&tween);
  tweener.addListener(&rec);

  tweener.step(0.25f);
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"start 0.000000 0.000000", "step 0.250000 4.000000"}));
  EXPECT_TRUE(tween.isStarted());
}

TEST(TweenerTest, DelayIsWaitedOutAndItsRemainderDropped) {
  Tweener tweener;
  float x = -1.0f;
  TweenerParam tween(1.0f, kLinear, kEaseOut, 0.5f);
  tween.addProperty(&x, 1.0f, 0.0f);
  EXPECT_FALSE(tween.isRunning());
  tweener.addTween(&tween);

  tweener.step(0.3f);
  EXPECT_FALSE(tween.isRunning());
  tweener.step(0.3f);  // 0.6 passes the delay: running, nothing applied yet
  EXPECT_TRUE(tween.isRunning());
  EXPECT_EQ(tween.getElapsed(), 0.0f);
  EXPECT_EQ(x, -1.0f);
  tweener.step(0.3f);
  EXPECT_NEAR(x, 0.3f, 1e-6f);
}

TEST(TweenerTest, LastStepClampsWritesFinalValuesAndCompletes) {
  for (int tr = 0; tr < kTransitionCount; ++tr) {
    if (tr == kMyTest) continue;  // its curve stops short of the end
    for (int type = kEaseIn; type <= kEaseInOut; ++type) {
      Tweener tweener;
      Recorder rec;
      float x = 0.0f, y = 0.0f;
      TweenerParam tween(0.5f, tr, type, 0.0f);
      tween.addProperty(&x, 3.0f, 1.0f);
      tween.addProperty(nullptr, 9.0f, 9.0f);  // skipped
      tween.addProperty(&y, -2.0f, 5.0f);
      tweener.addTween(&tween);
      tweener.addListener(&rec);
      tweener.step(0.3f);
      tweener.step(0.3f);
      EXPECT_EQ(tween.getElapsed(), 0.5f);
      EXPECT_NEAR(x, 3.0f, 1e-5f) << tr << "/" << type;
      EXPECT_NEAR(y, -2.0f, 1e-5f) << tr << "/" << type;
      ASSERT_EQ(rec.events.size(), 4u);
      EXPECT_EQ(rec.events[2].substr(0, 4), "step");
      EXPECT_EQ(rec.events[3].substr(0, 8), "complete");
      EXPECT_EQ(tweener.getTweenCount(), 0u);
      tweener.step(0.3f);  // a completed tween is no longer stepped
      EXPECT_EQ(rec.events.size(), 4u);
    }
  }
}

TEST(TweenerTest, UnknownEaseTypeWritesZero) {
  Tweener tweener;
  float a = 7.0f;
  TweenerParam odd(1.0f, kQuad, 3, 0.0f);
  odd.addProperty(&a, 5.0f, 1.0f);
  tweener.addTween(&odd);
  tweener.step(0.1f);
  EXPECT_EQ(a, 0.0f);
  EXPECT_TRUE(tweener.hasTween(&odd));
}

// A tween of no length completes in its first step. It ends where its curve
// puts elapsed 0: a curve that names one end before it divides by the
// duration says which end; every other curve jumps to the end value.
TEST(TweenerTest, AZeroLengthTweenEndsWhereItsCurveSaysOrAtItsEnd) {
  struct Case {
    int transition, easeType;
    float expected;
  };
  const Case cases[] = {
      {kExpo, kEaseOut, 5.0f},   {kExpo, kEaseInOut, 1.0f},   {kExpo, kEaseIn, 1.0f},
      {kElastic, kEaseInOut, 1.0f}, {kQuad, kEaseInOut, 5.0f}, {kLinear, kEaseIn, 5.0f},
      {kBounce, kEaseOut, 5.0f},
  };
  for (const Case& c : cases) {
    Tweener tweener;
    Recorder rec;
    float x = 7.0f;
    TweenerParam instant(0.0f, c.transition, c.easeType, 0.0f);
    instant.addProperty(&x, 5.0f, 1.0f);
    tweener.addTween(&instant);
    tweener.addListener(&rec);
    tweener.step(0.1f);
    EXPECT_EQ(x, c.expected) << c.transition << "/" << c.easeType;
    ASSERT_EQ(rec.events.size(), 3u) << c.transition << "/" << c.easeType;
    EXPECT_EQ(rec.events[2].substr(0, 8), "complete");
    EXPECT_FALSE(tweener.hasTween(&instant));
  }
  // The wave markers' flight with no time to fly: the marker stays at its
  // start.
  Tweener tweener;
  Marker marker;
  TweenPosition<Marker> flight(&marker, {10.0f, 20.0f}, {300.0f, 400.0f}, 0.0f, kExpo, kEaseInOut,
                               0.0f, false);
  flight.attach(&tweener);
  tweener.step(0.016f);
  EXPECT_EQ(marker.position.x, 10.0f);
  EXPECT_EQ(marker.position.y, 20.0f);
  EXPECT_EQ(tweener.getTweenCount(), 0u);
  EXPECT_FALSE(tweener.hasListener(&flight));
}

TEST(TweenerTest, ListenersMayRemoveThemselvesOrOthersDuringNotification) {
  struct Remover : Recorder {
    Tweener* tweener = nullptr;
    TweenerListener* victim = nullptr;
    void onComplete(TweenerParam* p) override {
      Recorder::onComplete(p);
      tweener->removeListener(this);
      if (victim) tweener->removeListener(victim);
    }
  };
  Tweener tweener;
  Remover first, second;
  Recorder third, fourth;
  first.tweener = second.tweener = &tweener;
  second.victim = &third;
  float x = 0.0f;
  TweenerParam tween(0.1f, kLinear, kEaseIn, 0.0f);
  tween.addProperty(&x, 1.0f, 0.0f);
  tweener.addTween(&tween);
  for (TweenerListener* l : std::vector<TweenerListener*>{&first, &second, &third, &fourth})
    tweener.addListener(l);
  tweener.step(1.0f);
  EXPECT_EQ(first.events.size(), 3u);
  EXPECT_EQ(second.events.size(), 3u);
  EXPECT_EQ(third.events.size(), 2u);  // removed before its onComplete
  EXPECT_EQ(fourth.events.size(), 3u);
  EXPECT_FALSE(tweener.hasListener(&first));
  EXPECT_TRUE(tweener.hasListener(&fourth));
}

TEST(TweenerTest, ATweenDeletedByACallbackIsSkipped) {
  struct Killer : TweenerListener {
    Tweener* tweener = nullptr;
    TweenerParam* victim = nullptr;
    void onStart(TweenerParam*) override {}
    void onStep(TweenerParam*) override {
      if (!victim) return;
      tweener->removeTween(victim);
      delete victim;
      victim = nullptr;
    }
    void onComplete(TweenerParam*) override {}
  };
  Tweener tweener;
  Killer killer;
  killer.tweener = &tweener;
  float x = 0.0f, y = 0.0f;
  TweenerParam first(1.0f, kLinear, kEaseIn, 0.0f);
  first.addProperty(&x, 1.0f, 0.0f);
  auto* second = new TweenerParam(1.0f, kLinear, kEaseIn, 0.0f);
  second->addProperty(&y, 1.0f, 0.0f);
  killer.victim = second;
  tweener.addTween(&first);
  tweener.addTween(second);
  tweener.addListener(&killer);
  tweener.step(0.5f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(tweener.getTweenCount(), 1u);
}

TEST(TweenerTest, ATweenChainedOnCompletionMovesInTheSameStep) {
  // On the first tween's completion: starts the next tween of the chain and
  // brings in a listener for it.
  struct Chain : Recorder {
    Tweener* tweener = nullptr;
    TweenerParam* first = nullptr;
    TweenerParam* next = nullptr;
    Recorder* newcomer = nullptr;
    void onComplete(TweenerParam* p) override {
      Recorder::onComplete(p);
      if (p != first) return;
      tweener->addTween(next);
      tweener->addListener(newcomer);
    }
  };
  Tweener tweener;
  float x = 0.0f, y = 0.0f;
  TweenerParam first(0.1f, kLinear, kEaseIn, 0.0f);
  first.addProperty(&x, 1.0f, 0.0f);
  TweenerParam next(1.0f, kLinear, kEaseIn, 0.0f);
  next.addProperty(&y, 1.0f, 0.0f);
  Recorder newcomer;
  newcomer.value = &y;
  Chain chain;
  chain.tweener = &tweener;
  chain.first = &first;
  chain.next = &next;
  chain.newcomer = &newcomer;
  tweener.addTween(&first);
  tweener.addListener(&chain);

  tweener.step(0.25f);
  EXPECT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.25f);  // the next tween started and moved in this step
  EXPECT_TRUE(next.isStarted());
  // The newcomer joined during first's completion: it hears the rest of it,
  // then the whole start of the next tween.
  EXPECT_EQ(newcomer.events,
            (std::vector<std::string>{"complete 0.100000 0.000000", "start 0.000000 0.000000",
                                      "step 0.250000 0.250000"}));
  EXPECT_EQ(tweener.getTweenCount(), 1u);
  tweener.step(0.25f);
  EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST(TweenPictureTest, ThereAndBackChainRunsWithoutAGapAndCleansUp) {
  // The way out deletes itself on completion; the listener then sends the
  // marker back with a second self-deleting tween. The way back must not
  // take the way out's address while the tweener still uses it: it would
  // hear the way out's completion as its own and be dropped with it.
  struct SendBack : TweenerListener {
    Tweener* tweener = nullptr;
    Marker* marker = nullptr;
    TweenerParam* out = nullptr;
    void onStart(TweenerParam*) override {}
    void onStep(TweenerParam*) override {}
    void onComplete(TweenerParam* p) override {
      if (p != out) return;  // `out` is still alive: deleted when the step ends
      auto* back = new TweenPosition<Marker>(marker, {10.0f, 0.0f}, {0.0f, 0.0f}, 1.0f, kLinear,
                                             kEaseIn, 0.0f, true);
      back->attach(tweener);
    }
  };
  Tweener tweener;
  Marker marker;
  auto* out = new TweenPosition<Marker>(&marker, {0.0f, 0.0f}, {10.0f, 0.0f}, 0.5f, kLinear,
                                        kEaseIn, 0.0f, true);
  out->attach(&tweener);
  SendBack sendBack;
  sendBack.tweener = &tweener;
  sendBack.marker = &marker;
  sendBack.out = out;
  tweener.addListener(&sendBack);

  tweener.step(0.75f);  // out arrives and back already covers 0.75 of its second
  EXPECT_FLOAT_EQ(marker.position.x, 2.5f);
  EXPECT_EQ(tweener.getTweenCount(), 1u);
  tweener.step(1.0f);
  EXPECT_EQ(marker.position.x, 0.0f);
  EXPECT_EQ(tweener.getTweenCount(), 0u);
}

TEST(TweenPictureTest, ASelfDeletingTweenLivesUntilItsStepEnds) {
  // Listeners after it still hear its completion and may read it; it is gone
  // once the step is over.
  struct Counted : TweenPosition<Marker> {
    using TweenPosition<Marker>::TweenPosition;
    int* deletions = nullptr;
    ~Counted() override { ++*deletions; }
  };
  Tweener tweener;
  Marker marker;
  int deletions = 0;
  auto* move = new Counted(&marker, {0.0f, 0.0f}, {4.0f, 0.0f}, 0.5f, kLinear, kEaseIn, 0.0f, true);
  move->deletions = &deletions;
  move->attach(&tweener);
  Recorder after;  // reads the elapsed time of every tween it hears of
  tweener.addListener(&after);
  tweener.step(1.0f);
  EXPECT_EQ(after.events.back(), "complete 0.500000");
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(marker.position.x, 4.0f);
  EXPECT_EQ(tweener.getTweenCount(), 0u);
  EXPECT_TRUE(tweener.hasListener(&after));
}

TEST(TweenPictureTest, PositionTweenMovesTheMarkerAndDeletesItself) {
  Tweener tweener;
  Recorder other;
  tweener.addListener(&other);
  Marker marker;
  auto* move = new TweenPosition<Marker>(&marker, {0.0f, 100.0f}, {50.0f, 0.0f}, 1.0f, kExpo,
                                         kEaseOut, 0.0f, true);
  move->attach(&tweener);
  EXPECT_EQ(move->getTweener(), &tweener);
  tweener.step(0.0f);  // start: the marker is placed at the start value
  EXPECT_EQ(marker.moves, 2);
  EXPECT_EQ(marker.position.x, 0.0f);
  EXPECT_EQ(marker.position.y, 100.0f);
  tweener.step(0.5f);
  EXPECT_GT(marker.position.x, 45.0f);  // Expo out covers most of the way early
  EXPECT_LT(marker.position.y, 5.0f);
  tweener.step(0.6f);  // completes and deletes itself (the sanitizer checks)
  EXPECT_EQ(marker.position.x, 50.0f);
  EXPECT_EQ(marker.position.y, 0.0f);
  EXPECT_EQ(tweener.getTweenCount(), 0u);
  EXPECT_TRUE(tweener.hasListener(&other));
  EXPECT_EQ(other.events.back().substr(0, 8), "complete");
}

TEST(TweenPictureTest, SizeTweenDrivesTheDrawingScaleAndCanHeadBack) {
  Tweener tweener;
  Marker marker;
  TweenSize<Marker> grow(&marker, {1.0f, 1.0f}, {2.0f, 3.0f}, 1.0f, kLinear, kEaseIn, 0.0f, false);
  grow.attach(&tweener);
  tweener.step(1.0f);
  EXPECT_EQ(marker.scale.x, 2.0f);
  EXPECT_EQ(marker.scale.y, 3.0f);
  EXPECT_FALSE(tweener.hasListener(&grow));  // left the tweener, still alive

  TweenSize<Marker> shrink(&marker, {1.0f, 1.0f}, {2.0f, 3.0f}, 1.0f, kLinear, kEaseIn, 0.0f,
                           false);
  shrink.initReturnProperties();
  tweener.addTween(&shrink);
  tweener.addListener(&shrink);
  tweener.step(1.0f);
  EXPECT_EQ(marker.scale.x, 1.0f);
  EXPECT_EQ(marker.scale.y, 1.0f);
}
