// TweenPicture<Value, Picture>: a self-applying tween of a two-component value
// (current, from, to) that moves a picture it does not own; the picture must
// outlive the tween. TweenPosition and TweenSize are its two kinds.
//
// Picture is the drawable being moved (the wave-entry marker in the battle HUD);
// it needs setPosition(const Engine::cVector2&) for TweenPosition and
// setDrawScale(const Engine::cVector2&) for TweenSize.
#pragma once

#include "Gfx/tween/TweenAutoParam.h"

template <class Value, class Picture>
class TweenPicture : public TweenAutoParam {
 public:
  TweenPicture(Picture* picture, const Value& from, const Value& to, float time, int transition,
               int easeType, float delay, bool deleteOnComplete)
      : TweenAutoParam(time, transition, easeType, delay, deleteOnComplete),
        m_current(from),
        m_from(from),
        m_to(to),
        m_picture(picture) {}

  // Fills the property records, then registers the tween and its listener
  // with the tweener.
  void attach(tween::Tweener* tweener) {
    initProperties();
    m_tweener = tweener;
    tweener->addTween(this);
    tweener->addListener(this);
  }

  const Value& getCurrent() const { return m_current; }
  const Value& getFrom() const { return m_from; }
  const Value& getTo() const { return m_to; }
  Picture* getPicture() const { return m_picture; }

  // current moves towards `to`.
  void initProperties() override { addForwardProperties(); }
  // Heads back: the destination becomes the starting point.
  void initReturnProperties() override {
    m_to = m_from;
    addForwardProperties();
  }

 protected:
  void addForwardProperties() {
    addProperty(&m_current.x, m_to.x, m_current.x);
    addProperty(&m_current.y, m_to.y, m_current.y);
  }

  Value m_current;
  Value m_from;
  Value m_to;
  Picture* m_picture;
};
