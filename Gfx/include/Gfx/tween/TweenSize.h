// TweenSize: moves a picture's drawing scale (x, y) from `from` to `to`.
#pragma once

#include "Engine/cVector2.h"
#include "Gfx/tween/TweenPicture.h"

template <class Picture>
class TweenSize : public TweenPicture<Engine::cVector2, Picture> {
 public:
  using TweenPicture<Engine::cVector2, Picture>::TweenPicture;

  void applyToTarget() override { this->m_picture->setDrawScale(this->m_current); }
};
