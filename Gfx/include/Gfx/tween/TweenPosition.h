// TweenPosition: moves a picture's position from `from` to `to`.
#pragma once

#include "Engine/cVector2.h"
#include "Gfx/tween/TweenPicture.h"

template <class Picture>
class TweenPosition : public TweenPicture<Engine::cVector2, Picture> {
 public:
  using TweenPicture<Engine::cVector2, Picture>::TweenPicture;

  void applyToTarget() override { this->m_picture->setPosition(this->m_current); }
};
