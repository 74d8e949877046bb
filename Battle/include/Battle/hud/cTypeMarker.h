// cTypeMarker: the marker of one enemy kind, a sprite from the kind's
// description in "game/main_wave_marker.xml". As a plain marker (the kind
// panel, flying markers) it only moves. As a stack marker of an entry point
// it counts down to its group's start: while the group is further off than
// "warning_delta" it shrinks to "small_size", and it grows back to
// "big_size" when the time left reaches it (1.46 s each, Expo ease-out).
//
// The marker owns the size tweens it starts (kept until it is destroyed); its
// two tweeners only refer to them and are emptied before they go. Without a
// "big_size" the marker keeps scale 1.
#pragma once

#include <memory>
#include <vector>

#include "Battle/cWave.h"
#include "Engine/cVector2.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Gfx/tween/Tweener.h"

class TweenAutoParam;

class cTypeMarker : public gfxSprite {
 public:
  static constexpr int kPlainKind = 4;
  static constexpr float kSizeTweenTime = 1.46f;

  // A plain marker (kind 4, scale 1, never changes size).
  explicit cTypeMarker(Engine::iXML* description);
  // A stack marker counting down to the group's start from the wave time.
  cTypeMarker(Engine::iXML* description, const cWave::sGroupInfo& group, float elapsed);
  ~cTypeMarker() override;
  cTypeMarker(const cTypeMarker&) = delete;
  cTypeMarker& operator=(const cTypeMarker&) = delete;

  // Counts down (not while the battle is paused) and starts a shrink or grow
  // when the time left crosses the warning delta; true when it started one.
  bool updateSize(float dt);
  // At the point, scaled by the marker's scale.
  void drawAt(Engine::cVector2 position) override;
  void setScale(float x, float y) { m_drawScale = Engine::cVector2(x, y); }
  // Written by the size tweens.
  void setDrawScale(const Engine::cVector2& scale) { m_drawScale = scale; }

  float getKey() const { return m_key; }
  int getKind() const { return m_kind; }
  float getTimeLeft() const { return m_timeLeft; }
  const Engine::cVector2& getDrawScale() const { return m_drawScale; }
  const Engine::cVector2& getCurrentSize() const { return m_currentSize; }
  const Engine::cVector2& getBigSize() const { return m_bigSize; }
  const Engine::cVector2& getSmallSize() const { return m_smallSize; }
  std::size_t getOwnedTweenCount() const { return m_ownedTweens.size(); }

 private:
  void startSizeTween(tween::Tweener& tweener, const Engine::cVector2& from,
                      const Engine::cVector2& to, float time);
  void clearTweens();
  Engine::cVector2 sizeRatio(const Engine::cVector2& size) const;

  float m_key = 0.0f;
  float m_timeLeft = 0.0f;
  float m_warningDelta = 0.0f;
  int m_kind = kPlainKind;
  Engine::cVector2 m_bigSize;
  Engine::cVector2 m_smallSize;
  Engine::cVector2 m_currentSize;
  tween::Tweener m_shrinkTweener;
  tween::Tweener m_growTweener;
  float m_growDuration = 0.0f;
  float m_shrinkDuration = 0.0f;
  Engine::cVector2 m_drawScale{1.0f, 1.0f};
  std::vector<std::unique_ptr<TweenAutoParam>> m_ownedTweens;
};
