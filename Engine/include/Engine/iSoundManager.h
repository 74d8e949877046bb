// What the engine core needs of the sound manager: pausing every sound with
// the window's focus, and the per-frame update.
#pragma once

#include "Engine/cSingleton.h"

namespace Engine {

class cSoundResource;

class iSoundManager : public cSingleton<iSoundManager> {
 public:
  virtual ~iSoundManager() = default;
  // Pauses or resumes every sound holding a source and the music.
  virtual void setPaused(bool paused) = 0;
  virtual void update() = 0;
  // Plays a sound resource once on a free source; nothing when none is free.
  virtual void playSoundResource(cSoundResource* resource) = 0;
};

}  // namespace Engine
