// What the engine core needs of the sound manager: pausing every sound with
// the window's focus, and the per-frame update.
#pragma once

#include "cSingleton.h"

namespace Engine {

class iSoundManager : public cSingleton<iSoundManager> {
 public:
  virtual ~iSoundManager() = default;
  // Pauses or resumes every sound holding a source and the music.
  virtual void setPaused(bool paused) = 0;
  virtual void update() = 0;
};

}  // namespace Engine
