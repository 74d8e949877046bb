// cBurn: damage shown on a battle object as a particle effect chosen by how
// much of the object is left. Its owner hands it a level (health as a share
// of full health); the effect of the first band whose threshold lies above the
// level runs, none when the level is at or above every threshold. The
// emitter is the burn's own (an external emitter of the particle manager,
// which advances it); the burn places, draws and deletes it. Within one band
// the same emitter keeps running; a band change replaces it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/cVector2.h"

class cEmitter;

namespace Engine {
class iXML;
}

class cBurn {
 public:
  struct Band {
    float threshold = 0.0f;  // applies to levels below this
    std::string effect;      // particle effect name
  };

  // One band per child element ("threshold", "effect"), sorted by threshold.
  // A null node gives no bands.
  explicit cBurn(Engine::iXML* node);
  cBurn(const cBurn&) = delete;
  cBurn& operator=(const cBurn&) = delete;
  virtual ~cBurn();

  void setLevel(float level);
  // Remembered, and applied to the running effect.
  void setPosition(const Engine::cVector2& pos);
  void draw();
  // Nothing: the particle manager advances the emitter.
  void update(float elapsed) {}

  bool isActive() const { return m_active; }
  std::int32_t getCurrentBand() const { return m_currentBand; }
  cEmitter* getEmitter() const { return m_emitter; }
  const std::vector<Band>& getBands() const { return m_bands; }

 private:
  void stop();

  bool m_active = false;
  std::int32_t m_currentBand = -1;
  cEmitter* m_emitter = nullptr;
  Engine::cVector2 m_position{0.0f, 0.0f};
  std::vector<Band> m_bands;
};
